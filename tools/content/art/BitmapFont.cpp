/*
 * Draws text from a table of small bitmaps: each character is looked up on its own and each set
 * bit of its rows becomes one filled square, so labels are blended and clipped by the canvas like
 * other rectangles.
 */
#include "content/art/BitmapFont.h"

#include <cctype>
#include <cstdint>

namespace content {

namespace {

// Five rows of three bits per glyph, the high bit on the left.
struct Glyph {
    char c;
    uint8_t rows[5];
};

// Rows run from top to bottom: 'A' is 2, 5, 7, 5, 5, or .#. #.# ### #.# #.# with # for a set bit.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}}, {'/', {1, 1, 2, 4, 4}},
    {'#', {5, 7, 5, 7, 5}}, {'+', {0, 2, 7, 2, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
    {'=', {0, 7, 0, 7, 0}}, {'_', {0, 0, 0, 0, 7}}, {',', {0, 0, 0, 2, 4}},
};

const Glyph* FindGlyph(char c) {
    // toupper is undefined for negative values other than EOF, so a plain char goes through
    // unsigned char first.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == upper) return &g;
    }
    return nullptr;
}

}  // namespace

void BitmapFont::Draw(Canvas& canvas, int x, int y, const std::string& text, Rgba colour,
                      int scale) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = FindGlyph(text[i]);
        // A character without a glyph still takes up its cell, because gx comes from the index.
        if (!g) continue;
        const int gx = x + static_cast<int>(i) * kAdvance * scale;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                // Column 0 tests bit 4, column 1 bit 2 and column 2 bit 1.
                if (g->rows[row] & (4 >> col))
                    canvas.FillRect(gx + col * scale, y + row * scale, scale, scale, colour);
            }
        }
    }
}

int BitmapFont::TextWidth(const std::string& text, int scale) {
    if (text.empty()) return 0;
    // The gap after the last character is left out: three characters at scale 2 are (3 * 4 - 1) *
    // 2 = 22 pixels wide.
    return (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

}  // namespace content
