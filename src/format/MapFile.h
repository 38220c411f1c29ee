#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;

// The ".xmm" file of a map: its size, geometry (attributes and areas), map objects, object groups
// and point lists. Values stay as stored (integers that the game turns into floats included);
// the offset members record where a record was read, for checks the game makes later, and are
// never written.

// One name of the action list: kept only when the action's sheet is the local sheet list's entry
// at sheetIndex.
struct MapActionNameDesc {
    std::string name;
    int32_t sheetIndex = 0;
    size_t offset = 0;
};

// 25 bytes, or 17 for a cliff point, which stores no second point.
struct MapAttrDesc {
    uint8_t id = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t link0 = -1;  // attribute joined at the first (left) end; negative for none
    int32_t link1 = -1;  // at the second (right) end
    size_t offset = 0;
};

// 37 bytes.
struct MapAreaDesc {
    uint8_t attr = 0;
    int32_t level = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    std::array<int32_t, 4> links = {-1, -1, -1, -1};  // areas reachable from it; negative for none
    size_t offset = 0;
};

// 24 bytes: a motion an object can be switched to, with three values kept but not used.
struct MapObjPatternMotionDesc {
    int32_t actionIndex = 0;  // into the map's local action list
    int32_t motionIndex = 0;
    int32_t startFrame = 0;
    int32_t extra = 0;
    int32_t extraX = 0;
    int32_t extraY = 0;
    size_t offset = 0;
};

// 16 bytes.
struct MapObjEventPatternDesc {
    uint32_t patternCode = 0;
    int32_t startPatternIndex = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    size_t offset = 0;
};

// 53 bytes plus its pattern motions and event patterns.
struct MapObjDesc {
    int32_t unused = 0;
    int32_t actionIndex = 0;  // into the map's local action list
    int32_t motionIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int8_t level = 0;             // drawing level, kMapObjMinLevel to kMapObjMaxLevel
    int32_t scrollPercent = 100;  // 100 moves with the map, 0 stays on the screen
    float scaleX = 1;             // above kMapObjFitScale: stretched to the screen width
    float scaleY = 1;             // above kMapObjFitScale: stretched to the screen height
    float flipX = 1;
    std::array<uint8_t, 8> unused2 = {};
    std::vector<MapObjPatternMotionDesc> patternMotions;
    std::vector<MapObjEventPatternDesc> eventPatterns;
    size_t offset = 0;
};

// 20 bytes.
struct MapGroupDesc {
    uint32_t flags = 0;
    int32_t firstObject = 0;
    int32_t lastObject = 0;  // inclusive
    int32_t speed = 0;
    int32_t cycle = 0;
    size_t offset = 0;
};

struct MapPointDesc {
    int32_t x = 0;
    int32_t y = 0;
};

// 8 bytes plus 8 per point.
struct MapPointListDesc {
    int32_t unused = 0;
    std::vector<MapPointDesc> points;
    size_t offset = 0;
};

struct MapFileDesc {
    // Both name lists are stored only when the map has objects; WriteMapFile drops them otherwise.
    std::vector<std::string> sheetNames;
    std::vector<MapActionNameDesc> actionNames;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t playType = 0;
    std::vector<int32_t> skippedTable;
    std::vector<MapAttrDesc> attrs;
    // Positive values fail the parse: no layout for what they would count is known.
    int32_t reservedCount1 = 0;
    int32_t reservedCount2 = 0;
    std::vector<MapAreaDesc> areas;
    std::vector<MapObjDesc> objects;
    std::vector<MapGroupDesc> groups;
    std::vector<MapPointListDesc> pointLists;
};

// The attribute ids the layout depends on: a cliff point's record is shorter, and an id above
// the last one means the records are misread. The map's own id table agrees with these.
constexpr uint32_t kMapFileAttrIdCliff = 3;
constexpr uint32_t kMapFileAttrIdLast = 5;

constexpr size_t kMapAttrRecordSize = 25;
constexpr size_t kMapCliffRecordSize = 17;
constexpr size_t kMapAreaRecordSize = 37;
constexpr size_t kMapObjRecordMinSize = 53;
constexpr size_t kMapObjPatternMotionSize = 24;
constexpr size_t kMapObjEventPatternSize = 16;
constexpr size_t kMapGroupRecordSize = 20;
constexpr size_t kMapPointListMinSize = 8;
constexpr size_t kMapPointSize = 8;

constexpr int kMapObjMinLevel = -100;
constexpr int kMapObjMaxLevel = 100;
// A scale above this in a map-object record asks for the object to be stretched to the screen.
constexpr float kMapObjFitScale = 10.0f;

// Bytes a map attribute record of that id takes.
constexpr size_t MapAttrRecordSize(uint32_t id) {
    return id == kMapFileAttrIdCliff ? kMapCliffRecordSize : kMapAttrRecordSize;
}

// Reads a whole ".xmm" file. Checks what the file alone can tell: counts against the bytes left,
// names, attribute ids, object levels, the reserved counts, attribute and area links and group
// object ranges inside their own tables, and that nothing follows the point lists. Returns false
// (one log line) on the first fault.
bool ParseMapFile(ByteReader& r, MapFileDesc* out);
std::vector<uint8_t> WriteMapFile(const MapFileDesc& desc);
