#pragma once

#include "content/dump/JsonValues.h"
#include "format/FrameSheetFile.h"

namespace content {

// A frame sheet as an author reads it: each frame's texture rect [x, y, width, height], origin,
// attack, feet and crash rects [x1, y1, x2, y2] and its crash bitmap as one string per row ('#'
// solid, '.' empty, column 0 first).
OrderedJson FrameSheetToJson(const FrameSheetDesc& desc);
OrderedJson CrashRowsToJson(const std::vector<uint8_t>& rows);

}  // namespace content
