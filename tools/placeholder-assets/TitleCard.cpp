/*
 * Composes the title card from back to front, since each fill blends over the earlier ones: sky,
 * glow, emblem, title, then the rule. The helpers only build contours in pixel coordinates, and
 * Canvas does the filling. Shadows are the same contours moved by Offset and drawn before the
 * shape that casts them. Positions and sizes are fixed, with the title's left edge worked out from
 * its length so that it stays centred.
 */
#include "placeholder-assets/TitleCard.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace placeholder {

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

constexpr Color kSkyTop = {0.05, 0.07, 0.17};
constexpr Color kSkyBottom = {0.38, 0.07, 0.12};
constexpr Color kGlow = {0.55, 0.22, 0.20};
constexpr Color kGold = {0.91, 0.71, 0.24};
constexpr Color kBlade = {0.97, 0.95, 0.90};
constexpr Color kCrimson = {0.80, 0.14, 0.18};
constexpr Color kShadow = {0.0, 0.0, 0.0};

constexpr Point kEmblemCentre = {480.0, 250.0};

// Block letters five cells wide and seven high; only the letters of the title are needed.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;

struct Glyph {
    char letter;
    std::array<std::string_view, kGlyphRows> rows;
};

// A letter added to the title needs an entry here, with seven rows of five characters each; a lit
// cell is '#'.
constexpr Glyph kGlyphs[] = {
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};

// The reference points into the constant table, so it stays valid. A letter without a glyph
// throws, which stops the card from being drawn with a gap in its title.
const Glyph& FindGlyph(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) return glyph;
    }
    throw std::logic_error(std::string("no block glyph for '") + letter + "'");
}

Contour Circle(Point centre, double radius) {
    // With 128 sides, the polygon strays from a true circle of radius 142 by only about 0.04
    // pixels.
    constexpr int kSegments = 128;
    Contour circle;
    for (int i = 0; i < kSegments; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kSegments;
        circle.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return circle;
}

// A blade from tail to tip, widest at the given fraction of the way: the strike mark.
Contour Blade(Point tail, Point tip, double halfWidth, double widest) {
    const double dx = tip.x - tail.x;
    const double dy = tip.y - tail.y;
    const double length = std::hypot(dx, dy);
    // The direction turned a quarter turn and scaled to halfWidth, so the blade is twice that
    // across at its widest. Tail and tip must differ, or the length is zero. For the main strike,
    // dx is 320, dy is -275 and the length about 422, which gives a normal of about (15.6, 18.2).
    const Point normal = {-dy / length * halfWidth, dx / length * halfWidth};
    const Point middle = {tail.x + dx * widest, tail.y + dy * widest};
    return {tail,
            {middle.x + normal.x, middle.y + normal.y},
            tip,
            {middle.x - normal.x, middle.y - normal.y}};
}

// Takes the shape by value, so the caller's contours stay in place and can be drawn over their own
// shadow.
std::vector<Contour> Offset(std::vector<Contour> shape, Point by) {
    for (Contour& contour : shape) {
        for (Point& p : contour) {
            p.x += by.x;
            p.y += by.y;
        }
    }
    return shape;
}

// The title in block letters leaning forwards. Each horizontal run of lit cells becomes one
// slanted bar, so neighbouring cells share no anti-aliased edge and leave no seam.
std::vector<Contour> BlockText(std::string_view text, Point topLeft, double cell, double slant) {
    std::vector<Contour> shape;
    for (size_t index = 0; index < text.size(); ++index) {
        const Glyph& glyph = FindGlyph(text[index]);
        // Each letter advances by its five columns plus one empty one, which is 72 pixels for a
        // cell of 12.
        const double left = topLeft.x + static_cast<double>(index) * (kGlyphColumns + 1) * cell;
        for (int row = 0; row < kGlyphRows; ++row) {
            const double top = topLeft.y + row * cell;
            const double bottom = top + cell;
            const double baseline = topLeft.y + kGlyphRows * cell;
            const std::string_view cells = glyph.rows[row];
            for (int column = 0; column < kGlyphColumns;) {
                if (cells[column] != '#') {
                    ++column;
                    continue;
                }
                // Finds the end of the run, one past its last lit cell. The row ".###." gives one
                // bar over columns 1 to 3, while "#...#" gives two.
                int end = column;
                while (end < kGlyphColumns && cells[end] == '#')
                    ++end;
                const double x0 = left + column * cell;
                const double x1 = left + end * cell;
                // The shift grows with height above the baseline: at a cell of 12 and a slant of
                // 0.22 it is 18.48 pixels at the top of the letter and 0 at its foot. A row's
                // bottom shift equals the top shift of the row below, so stems run straight. The
                // bars meet without overlapping, which matters because an overlap would be cut out
                // as a hole.
                const double topLean = (baseline - top) * slant;
                const double bottomLean = (baseline - bottom) * slant;
                shape.push_back({{x0 + topLean, top},
                                 {x1 + topLean, top},
                                 {x1 + bottomLean, bottom},
                                 {x0 + bottomLean, bottom}});
                column = end;
            }
        }
    }
    return shape;
}

}  // namespace

Canvas DrawTitleCard() {
    Canvas card(kWidth, kHeight);
    // This replaces every pixel, so it must precede all other drawing.
    card.FillVerticalGradient(kSkyTop, kSkyBottom);
    card.AddGlow(kEmblemCentre, 330.0, kGlow, 0.6);

    // Emblem: a gold ring around a darkened disc, cut by a white blade with two crimson
    // speed streaks beside it, all leaning the way the title does.
    card.FillShape({Circle(kEmblemCentre, 122.0)}, kShadow, 0.35);
    // The second circle lies inside the first and cuts the hole, leaving a ring 18 pixels wide.
    // The disc's radius of 122 leaves a narrow band of untouched background inside it.
    card.FillShape({Circle(kEmblemCentre, 142.0), Circle(kEmblemCentre, 124.0)}, kGold);
    const std::vector<Contour> strike = {Blade({330.0, 385.0}, {650.0, 110.0}, 24.0, 0.55)};
    const std::vector<Contour> streaks = {Blade({352.0, 425.0}, {612.0, 200.0}, 8.0, 0.5),
                                          Blade({300.0, 340.0}, {520.0, 150.0}, 6.0, 0.5)};
    // The streaks go between the strike's shadow and the strike itself, so the white blade stays
    // on top wherever they meet.
    card.FillShape(Offset(strike, {7.0, 7.0}), kShadow, 0.4);
    card.FillShape(streaks, kCrimson);
    card.FillShape(strike, kBlade);

    constexpr std::string_view kTitle = "SIDESTRIKE";
    constexpr double kCell = 12.0;
    constexpr double kSlant = 0.22;
    // The last letter needs no gap after it, hence the minus one: ten letters take 59 cells, or
    // 708 pixels.
    const double textWidth = (kTitle.size() * (kGlyphColumns + 1) - 1) * kCell;
    const double lean = kGlyphRows * kCell * kSlant;
    // The lean pushes the top of the last letter further right, so it counts towards the width
    // being centred: (960 - 708 - 18.48) / 2 puts the left edge at 116.76.
    const Point textTopLeft = {(kWidth - textWidth - lean) / 2.0, 440.0};
    const std::vector<Contour> title = BlockText(kTitle, textTopLeft, kCell, kSlant);
    // All letters go into one fill, so the half-opaque shadow is blended just once per pixel.
    card.FillShape(Offset(title, {5.0, 5.0}), kShadow, 0.5);
    card.FillShape(title, kBlade);

    // A thin gold rule under the title, as wide as the letters.
    const double ruleTop = textTopLeft.y + kGlyphRows * kCell + 22.0;
    // The lower corners sit 1.2 pixels further left over a height of 5, so the ends of the rule
    // lean at nearly the same angle as the letters.
    card.FillShape({{{textTopLeft.x, ruleTop},
                     {textTopLeft.x + textWidth + lean, ruleTop},
                     {textTopLeft.x + textWidth + lean - 1.2, ruleTop + 5.0},
                     {textTopLeft.x - 1.2, ruleTop + 5.0}}},
                   kGold);
    return card;
}

}  // namespace placeholder
