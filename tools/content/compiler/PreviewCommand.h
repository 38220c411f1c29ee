#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "content/art/Rgba.h"

namespace content {

// preview MAP.xmm -o FILE.png [--scale S]: draws a map's geometry and actors as a PNG for
// checking a map by eye. The map's .xor, .xom and .xtg are read from beside the .xmm when they
// exist; so are the actions and sheets its objects use, for the objects' rectangles and, when
// the sheets' textures are there too, their pictures (objects without them are drawn as
// markers). The scale is pixels per map unit (at most 2000 pixels for the longer side unless
// given). Returns the process exit code: 0, 1 when a file cannot be read or drawn, 2 for bad
// arguments.
int RunPreviewCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// overview MAP.xmm... -o FILE.png [--width W] [--columns N]: one sheet of the previews of many
// maps, each drawn W pixels wide (default 1600), in N columns (default 2) in the order given,
// for looking over a whole set of maps at once. Exit codes as for preview.
int RunOverviewCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The colours of the preview's layers, for its legend and for tests that look at its pixels.
inline constexpr Rgba kPreviewBackground{24, 26, 30, 255};
inline constexpr Rgba kPreviewMapFill{44, 48, 56, 255};
inline constexpr Rgba kPreviewArea{74, 144, 226, 255};
inline constexpr Rgba kPreviewLand{90, 209, 90, 255};
inline constexpr Rgba kPreviewHole{230, 70, 70, 255};
inline constexpr Rgba kPreviewWall{255, 154, 60, 255};
inline constexpr Rgba kPreviewCliff{60, 214, 224, 255};
inline constexpr Rgba kPreviewOtherAttr{170, 170, 120, 255};
inline constexpr Rgba kPreviewTrigger{245, 205, 66, 255};
inline constexpr Rgba kPreviewPlacement{250, 250, 250, 255};
inline constexpr Rgba kPreviewRoute{186, 130, 255, 255};
inline constexpr Rgba kPreviewObject{150, 155, 165, 255};
inline constexpr Rgba kPreviewBar{255, 92, 205, 255};

}  // namespace content
