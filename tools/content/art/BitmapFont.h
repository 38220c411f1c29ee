#pragma once

#include <string>

#include "content/art/Canvas.h"

namespace content {

// A tiny built-in 3 × 5 pixel font (digits, capital letters and a few signs) for labels on
// diagnostic pictures; lower-case letters are drawn as capitals, unknown characters as blanks.
class BitmapFont {
public:
    static constexpr int kGlyphWidth = 3;
    static constexpr int kGlyphHeight = 5;
    static constexpr int kAdvance = 4;

    // Draws text with its top-left at (x, y), each font pixel a scale × scale block.
    static void Draw(Canvas& canvas, int x, int y, const std::string& text, Rgba colour,
                     int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);
};

}  // namespace content
