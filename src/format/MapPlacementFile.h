#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

// The ".xom" file of a map: where its characters start.

// 25 bytes.
struct MapPlacementDesc {
    int32_t objTypeIndex = 0;  // into the resource set's object-type list
    uint8_t attr = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t linkedRoute = -1;  // patrol route; negative for none
    int32_t startSpot = 0;
    int32_t startPatternIndex = 0;
    size_t offset = 0;
};

struct MapPlacementFileDesc {
    std::vector<MapPlacementDesc> placements;
};

constexpr size_t kMapPlacementRecordSize = 25;

// Reads a whole ".xom" file; fails (one log line) on a count that does not fit or on bytes after
// the last record. Indices into other tables are the map's to check.
bool ParseMapPlacementFile(ByteReader& r, MapPlacementFileDesc* out);
std::vector<uint8_t> WriteMapPlacementFile(const MapPlacementFileDesc& desc);
