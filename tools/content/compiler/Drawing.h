#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/Rgba.h"
#include "content/art/Shape.h"
#include "content/compiler/JsonCursor.h"

namespace content {

// A picture made of simple vector shapes, for the frames of glyph, interface and scenery
// sheets. Shapes are painted in their order, each over the ones before it, on a transparent
// canvas; coordinates are image pixels with x to the right and y downward, and pixel (i, j)
// covers i..i+1, j..j+1, so a rect on whole numbers fills whole pixels with crisp edges.
class Drawing {
public:
    using Palette = std::map<std::string, Rgba>;

    // Reads an array of shapes:
    //   {"rect": [x, y, w, h], "radius": r}          rounded when radius > 0
    //   {"ellipse": [cx, cy], "radius": r | [rx, ry], "turn": degrees}
    //   {"polygon": [[x, y], ...]}                    three points or more, non-zero winding
    //   {"line": [[x, y], ...], "width": w, "closed": false}
    //   {"text": "TEXT", "at": [x, y], "scale": 1, "align": "left" | "center" | "right"}
    // each with "color" (a palette key, "#RRGGBB" or "#RRGGBBAA") and, except text, an optional
    // "outline": {"color": c, "width": w} painted under the shape. Faults throw a ContentError at
    // the shape's path.
    static Drawing FromJson(const JsonCursor& shapes, const Palette& palette);

    // The colour a source names: a palette key or a hex colour.
    static Rgba ReadColour(const JsonCursor& at, const Palette& palette);
    // Whether the built-in font draws the character (a space always counts).
    static bool HasGlyph(char c);

    Canvas Paint(int width, int height) const;

private:
    struct Item {
        bool isText = false;
        Shape shape;
        Rgba colour;
        float outlineWidth = 0;
        Rgba outlineColour;
        std::string text;
        int x = 0;  // text: top-left of the first glyph
        int y = 0;
        int scale = 1;
    };

    std::vector<Item> m_items;
};

}  // namespace content
