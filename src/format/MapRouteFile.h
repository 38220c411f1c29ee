#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

// The ".xor" file of a map: the patrol routes its placements may follow.

struct MapRouteSpotDesc {
    int32_t x = 0;
    int32_t y = 0;
};

// 8 bytes plus 8 per spot. A stored spot count of 0 or less means no spots.
struct MapRouteDesc {
    int32_t unused = 0;
    std::vector<MapRouteSpotDesc> spots;
    size_t offset = 0;
};

struct MapRouteFileDesc {
    std::vector<MapRouteDesc> routes;
};

constexpr size_t kMapRouteMinSize = 8;
constexpr size_t kMapRouteSpotSize = 8;

// Reads a whole ".xor" file; fails (one log line) on a count that does not fit or on bytes after
// the last route.
bool ParseMapRouteFile(ByteReader& r, MapRouteFileDesc* out);
std::vector<uint8_t> WriteMapRouteFile(const MapRouteFileDesc& desc);
