/*
 * Fills map file records from plain arguments, for tests that build their maps in code.
 */
#include "support/MapRecords.h"

namespace testing_support {

MapAttrDesc Attr(uint32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t link0,
                 int32_t link1) {
    MapAttrDesc a;
    // Narrowed to the record's byte, so only the low eight bits of id survive.
    a.id = static_cast<uint8_t>(id);
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.link0 = link0;
    a.link1 = link1;
    return a;
}

MapAttrDesc Cliff(int32_t x, int32_t y) {
    // A point needs no second corner, hence the zeros; both links keep their default of -1.
    return Attr(kMapFileAttrIdCliff, x, y, 0, 0);
}

MapAreaDesc Area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level, uint8_t attr,
                 std::array<int32_t, 4> links) {
    MapAreaDesc a;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.level = level;
    a.attr = attr;
    a.links = links;
    return a;
}

}  // namespace testing_support
