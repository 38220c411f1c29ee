#pragma once

#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "format/FrameSheetFile.h"

namespace content {

// A picture of every frame of a sheet in a grid, for checking geometry by eye: each frame's
// pixels on a checkerboard with its crash bitmap cells (cyan), crash rect (blue), feet rect and
// feet points (green), attack rect (red) and origin (a yellow cross), and its index.
class ContactSheet {
public:
    static constexpr Rgba kCrashColour{40, 90, 255, 255};
    static constexpr Rgba kCellColour{0, 200, 230, 60};
    static constexpr Rgba kFeetColour{0, 170, 60, 255};
    static constexpr Rgba kAttackColour{235, 30, 40, 255};
    static constexpr Rgba kOriginColour{255, 210, 0, 255};
    // The title and the colour legend take this many rows at the top.
    static constexpr int kHeaderHeight = 26;

    struct Options {
        int scale = 2;        // each frame pixel drawn as scale × scale
        int maxWidth = 1600;  // the grid wraps to stay within this many pixels, when it can
    };

    struct FrameStyle {
        bool mirrored = false;  // facing left: x mirrored about the origin, as the game does
        bool checker = true;    // the frame's rectangle on a checkerboard
        bool feet = true;       // the feet rect and points
    };

    // One frame with its overlays, its origin at (originX, originY) of the canvas.
    static void DrawFrameAt(Canvas& out, const FrameSheetFrameDesc& frame,
                            const std::vector<Canvas>& textures, int originX, int originY,
                            int scale, const FrameStyle& style);

    // textures[i] is texture i of the sheet; a frame whose texture or rect is missing is drawn
    // crossed out.
    static Canvas Draw(const FrameSheetDesc& sheet, const std::vector<Canvas>& textures,
                       const Options& options);
};

// `sheet SHEET.anf -o FILE.png [--scale N]`, the arguments after the command word. The
// textures are read from beside the sheet (SHEET00.png, SHEET01.png, ...). Returns 0 on
// success, 1 when a file cannot be read, parsed or written, 2 for bad arguments; messages go
// to stderr.
int RunSheetCommand(const std::vector<std::string>& args);

}  // namespace content
