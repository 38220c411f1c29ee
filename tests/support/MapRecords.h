#pragma once

#include <array>
#include <cstdint>

#include "format/MapFile.h"

namespace testing_support {

// Map file records for fixtures, in the units of the map file.
// A land line, wall, hole or cliff point with its links to the neighbouring attributes.
MapAttrDesc Attr(uint32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t link0 = -1,
                 int32_t link1 = -1);
// A cliff point: a ledge's corner where a character can hang.
MapAttrDesc Cliff(int32_t x, int32_t y);
// An area with its level, attribute bits and up to four linked areas.
MapAreaDesc Area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level = 0,
                 uint8_t attr = 0, std::array<int32_t, 4> links = {-1, -1, -1, -1});

}  // namespace testing_support
