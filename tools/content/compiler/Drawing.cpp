/*
 * Reads a JSON list of shapes into items and paints them onto a canvas. FromJson does all the
 * checking and resolves colours, defaults and text alignment, so Paint only has to walk the
 * finished items in order. Faults are reported through the cursor of the value at fault, which
 * gives the message its file and path. Geometric shapes all end up as one Shape, while text keeps
 * its string and position and is drawn by the bitmap font.
 */
#include "content/compiler/Drawing.h"

#include <algorithm>
#include <initializer_list>

#include "content/Diagnostics.h"
#include "content/art/BitmapFont.h"

namespace content {

namespace {

// A misspelt key must not fall back to a default without a word.
Vec2 ReadPoint(const JsonCursor& at) {
    if (!at.IsArray() || at.Size() != 2) at.Fail("expected [x, y]");
    return Vec2{at[0].Float(), at[1].Float()};
}

std::vector<Vec2> ReadPoints(const JsonCursor& at, size_t minimum, const char* what) {
    if (!at.IsArray() || at.Size() < minimum) {
        at.Fail(std::string("expected ") + what + ": an array of " + std::to_string(minimum) +
                " or more [x, y] points");
    }
    std::vector<Vec2> points;
    for (const JsonCursor& p : at.Elements())
        points.push_back(ReadPoint(p));
    return points;
}

float ReadPositive(const JsonCursor& at) {
    const float v = at.Float();
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers.
    if (!(v > 0)) at.Fail("must be greater than 0");
    return v;
}

}  // namespace

Rgba Drawing::ReadColour(const JsonCursor& at, const Palette& palette) {
    const std::string text = at.String();
    // The palette is asked first, so a key that itself looks like a hex colour means the palette's
    // entry.
    if (auto it = palette.find(text); it != palette.end()) return it->second;
    if (const auto hex = ParseHexColor(text)) return *hex;
    at.Fail("\"" + text + "\" is neither a palette colour nor \"#RRGGBB\" / \"#RRGGBBAA\"");
}

bool Drawing::HasGlyph(char c) {
    // A space leaves no pixels, so the probe below would report it as missing.
    if (c == ' ') return true;
    // The font knows its glyphs only by drawing them.
    Canvas probe(BitmapFont::kGlyphWidth, BitmapFont::kGlyphHeight);
    // Draws the one character on an empty canvas of glyph size; a single pixel that is not fully
    // transparent proves that the glyph exists.
    BitmapFont::Draw(probe, 0, 0, std::string(1, c), Rgba{255, 255, 255, 255});
    for (int y = 0; y < probe.Height(); ++y) {
        for (int x = 0; x < probe.Width(); ++x) {
            if (probe.AlphaAt(x, y) != 0) return true;
        }
    }
    return false;
}

Drawing Drawing::FromJson(const JsonCursor& shapes, const Palette& palette) {
    if (!shapes.IsArray()) shapes.Fail("expected an array of shapes");
    Drawing drawing;
    for (const JsonCursor& s : shapes.Elements()) {
        if (!s.IsObject()) s.Fail("expected a shape object");
        // Counting the kinds refuses both a shape with none and one with two, such as "rect"
        // together with "line". The chain below relies on this: its last branch takes the shape to
        // be text without asking.
        int kinds = 0;
        for (const char* k : {"rect", "ellipse", "polygon", "line", "text"})
            kinds += s.Has(k) ? 1 : 0;
        if (kinds != 1) {
            s.Fail(
                "a shape is exactly one of \"rect\", \"ellipse\", \"polygon\", \"line\" and "
                "\"text\"");
        }
        Item item;
        item.colour = ReadColour(s["color"], palette);
        if (s.Has("rect")) {
            // Each kind lists its own keys, so a key that belongs to another kind, such as "width"
            // on a rect, is refused instead of being ignored.
            s.AllowOnly({"rect", "radius", "color", "outline", "note"});
            const JsonCursor r = s["rect"];
            if (!r.IsArray() || r.Size() != 4) r.Fail("expected [x, y, width, height]");
            const float x = r[0].Float();
            const float y = r[1].Float();
            const float w = ReadPositive(r[2]);
            const float h = ReadPositive(r[3]);
            const float radius = s.FloatOr("radius", 0);
            // Beyond half the shorter side the shrunken rect below would turn inside out. At
            // exactly half, its shorter side has length 0.
            if (radius < 0 || 2 * radius > std::min(w, h)) {
                s["radius"].Fail("must be between 0 and half the rect's shorter side");
            }
            // A rounded rect is the rect shrunk by its radius and grown back round.
            const float x1 = x + radius;
            const float y1 = y + radius;
            const float x2 = x + w - radius;
            const float y2 = y + h - radius;
            // For [10, 10, 20, 8] with radius 3 the inner corners run from (13, 13) to (27, 15),
            // and growing by 3 brings the outer edges back to 10..30 and 10..18.
            item.shape = Shape::Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
            if (radius > 0) item.shape = item.shape.Grown(radius);
        } else if (s.Has("ellipse")) {
            s.AllowOnly({"ellipse", "radius", "turn", "color", "outline", "note"});
            const Vec2 centre = ReadPoint(s["ellipse"]);
            const JsonCursor r = s["radius"];
            Vec2 radii;
            // A single number serves as both radii and gives a circle; a pair gives the horizontal
            // and vertical radius before the turn.
            if (r.IsArray()) {
                if (r.Size() != 2) r.Fail("expected a radius or [rx, ry]");
                radii = Vec2{ReadPositive(r[0]), ReadPositive(r[1])};
            } else {
                const float radius = ReadPositive(r);
                radii = Vec2{radius, radius};
            }
            item.shape = Shape::Ellipse(centre, radii, s.FloatOr("turn", 0));
        } else if (s.Has("polygon")) {
            s.AllowOnly({"polygon", "color", "outline", "note"});
            item.shape = Shape::Polygon(ReadPoints(s["polygon"], 3, "a polygon"));
        } else if (s.Has("line")) {
            s.AllowOnly({"line", "width", "closed", "color", "outline", "note"});
            const float width = s.Has("width") ? ReadPositive(s["width"]) : 1.0f;
            item.shape =
                Shape::Stroke(ReadPoints(s["line"], 2, "a line"), width, s.BoolOr("closed", false));
        } else {
            // "outline" is missing from this list on purpose of the format: text has none, so its
            // outlineWidth stays 0.
            s.AllowOnly({"text", "at", "scale", "align", "color", "note"});
            item.isText = true;
            item.text = s["text"].String();
            // A character without a glyph would leave a blank in the picture without a word, so it
            // is refused here, while the source path is still known.
            for (char c : item.text) {
                if (!HasGlyph(c)) {
                    s["text"].Fail(std::string("the font has no glyph for '") + c +
                                   "' (it has digits, letters, space and - . : / # + ( ) = _ ,)");
                }
            }
            const JsonCursor at = s["at"];
            if (!at.IsArray() || at.Size() != 2) at.Fail("expected [x, y]");
            item.x = at[0].Int();
            item.y = at[1].Int();
            item.scale = s.Has("scale") ? s["scale"].Int(1, 64) : 1;
            const std::string align = s.StringOr("align", "left");
            // Alignment is settled here by moving x, so Paint can treat every text as
            // left-aligned. With x = 100 and a width of 11, "center" starts at 95 (11 / 2 is 5 in
            // whole numbers) and "right" at 89.
            const int width = BitmapFont::TextWidth(item.text, item.scale);
            if (align == "center") {
                item.x -= width / 2;
            } else if (align == "right") {
                item.x -= width;
            } else if (align != "left") {
                s["align"].Fail("expected \"left\", \"center\" or \"right\"");
            }
        }
        if (auto outline = s.Optional("outline")) {
            outline->AllowOnly({"color", "width", "note"});
            item.outlineColour = ReadColour((*outline)["color"], palette);
            // An explicit width must be above 0 and a missing one means 1, so in Paint a width of
            // 0 can only mean that the shape has no outline.
            item.outlineWidth = outline->Has("width") ? ReadPositive((*outline)["width"]) : 1.0f;
        }
        drawing.m_items.push_back(std::move(item));
    }
    return drawing;
}

Canvas Drawing::Paint(int width, int height) const {
    Canvas canvas(width, height);
    for (const Item& item : m_items) {
        if (item.isText) {
            BitmapFont::Draw(canvas, item.x, item.y, item.text, item.colour, item.scale);
            continue;
        }
        // The outline is the whole shape grown by the width and painted first; the shape then
        // covers its middle and leaves a rim outside its own edge. A rect 10 wide with an outline
        // of 2 therefore takes up 14 pixels.
        if (item.outlineWidth > 0)
            canvas.FillShape(item.shape.Grown(item.outlineWidth), item.outlineColour);
        canvas.FillShape(item.shape, item.colour);
    }
    return canvas;
}

}  // namespace content
