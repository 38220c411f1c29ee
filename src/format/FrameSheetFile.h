#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/ByteReader.h"

// A frame sheet file (.anf): the sheet name, the texture count and the frames, each a texture
// index followed by a frame-info record of 84 bytes plus one byte per crash bitmap row.

// One frame entry.
struct FrameSheetFrameDesc {
    int32_t textureIndex = 0;  // 0 .. textureCount - 1
    float rectX = 0;           // the frame's rectangle on its texture, pixels, y downward
    float rectY = 0;
    float width = 0;
    float height = 0;
    // Origin x, y; then attack, feet and crash rects as x1, y1, x2, y2, relative to the origin.
    std::array<float, 14> frameInfo = {};
    float crashCellWidth = 0;
    float crashCellHeight = 0;
    std::vector<uint8_t> crashRows;  // one byte per row, top row first; the row count is size()

    size_t offset = 0;  // where the entry starts in the file (not written)

    // Every field takes part, the recorded offsets included.
    friend bool operator==(const FrameSheetFrameDesc&, const FrameSheetFrameDesc&) = default;
};

struct FrameSheetDesc {
    std::string name;          // matched by actions and pattern sets
    int32_t textureCount = 0;  // at least 1
    std::vector<FrameSheetFrameDesc> frames;

    friend bool operator==(const FrameSheetDesc&, const FrameSheetDesc&) = default;
};

// Size of an entry without its crash rows: the texture index and the fixed part of the record.
constexpr size_t kFrameSheetEntryMinSize = 4 + 84;

// Fails (one log line) on truncation, a name of 64 bytes or more, a negative frame or row
// count, a texture count below 1 and a texture index outside the sheet's textures.
bool ParseFrameSheetFile(ByteReader& r, FrameSheetDesc* out);
std::vector<uint8_t> WriteFrameSheetFile(const FrameSheetDesc& desc);
