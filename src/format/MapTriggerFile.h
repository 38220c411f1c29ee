#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

// The ".xtg" file of a map: its triggers, each linking who may fire it to what it acts on.

// 44 bytes.
struct MapTriggerDesc {
    uint32_t attr = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    int32_t width = 0;  // the full width; the game keeps half of it
    int32_t height = 0;
    int32_t subjectIndex = -1;        // placement index, or a kTriggerSubject* value
    int32_t objectIndex = -1;         // placement index, kTriggerObjectFirer, or negative for none
    int32_t objectMapObjIndex = -1;   // map object acted on; negative for none
    int32_t objectTriggerIndex = -1;  // trigger acted on; negative for none
    size_t offset = 0;
};

struct MapTriggerFileDesc {
    std::vector<MapTriggerDesc> triggers;
};

constexpr size_t kMapTriggerRecordSize = 44;

// Reads a whole ".xtg" file; fails (one log line) on a count that does not fit, an object trigger
// index outside the file's own triggers, or bytes after the last record. Placement and map-object
// indices are the map's to check.
bool ParseMapTriggerFile(ByteReader& r, MapTriggerFileDesc* out);
std::vector<uint8_t> WriteMapTriggerFile(const MapTriggerFileDesc& desc);
