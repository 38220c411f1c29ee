#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/FigureStyle.h"
#include "content/art/FrameGeometry.h"
#include "content/art/Pose.h"

namespace content {

// A posed figure as drawn, with the geometry measured from the drawing.
struct PaintedFigure {
    Canvas image;                    // cropped to the drawn pixels
    std::vector<uint8_t> bodyAlpha;  // per image pixel: the alpha of the body's parts alone
    FrameGeometry geometry;
    // Covered pixels (image coordinates) of every part, tagged shape and prop drawn.
    std::map<std::string, PixelBox> bounds;
    // Every joint and the grip points "grip_b", "grip_f", in image coordinates (a pixel's
    // centre is at +0.5).
    std::map<std::string, Vec2> points;
};

// Draws a figure kind in a pose and measures what it drew, so the frame geometry always matches
// the picture:
// - A pixel is covered when its alpha is at least kCoveredAlpha (half covered or more).
// - The body is every part not marked otherwise (props and loose details such as a scarf's
//   tails are not), each with its outline; its alpha is what those parts alone composite to.
// - Origin: y is the lowest covered row of the two feet (the sole of the lower foot: the ground
//   line for a standing frame), x the middle of the feet's horizontal extent, rounded down; a
//   pose may fix either in figure space instead.
// - Feet rect: x1 the leftmost covered column of either foot, x2 the rightmost column of the
//   front foot (the foot that reaches further right); y1 the sole row of the back foot and y2
//   that of the front foot, so feet points 1 and 2 are the two soles.
// - Crash rect: the bounds of the covered body pixels. Crash bitmap: 8 columns of
//   ceil(width / 8) whole pixels from the crash rect's left, rows of kCrashCellHeight pixels
//   from its top; a cell is set when it holds a covered body pixel. Whole-pixel columns keep
//   the game's column starts (each truncated from the one before) exactly on the cell borders.
// - Attack rect: zero unless the pose is an attack (the bounds of the striking parts), a ledge
//   hang (the hand's bounds: (x1, y2) is the heel of the hand resting on the ledge) or a bar
//   hang ((x2, y2) is the hand's grip point, x1 and y1 the hand's upper back bounds).
// Faults in a pose (unknown joints, parts or props) throw std::invalid_argument.
class FigurePainter {
public:
    static constexpr uint8_t kCoveredAlpha = 128;
    static constexpr int kCrashColumns = 8;
    static constexpr int kCrashCellHeight = 8;

    explicit FigurePainter(const FigureStyle& style) : m_style(style) {}

    // variant: 0 .. the style's VariantCount() - 1.
    PaintedFigure Paint(const Pose& pose, int variant = 0) const;

private:
    const FigureStyle& m_style;
};

}  // namespace content
