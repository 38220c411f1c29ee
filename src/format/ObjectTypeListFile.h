#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

// An object-type list file ("Menu.xoi", "Stage.xoi"): the kinds of character that map placements
// name by index.

// 61 bytes.
struct ObjectTypeDesc {
    int32_t type = 0;  // kObjType* value
    uint32_t attr = 0;
    std::array<uint8_t, 41> unused = {};
    uint32_t patternCode = 0;
    int32_t hitPoint = 0;
    int32_t npcImageIndex = 0;
    size_t offset = 0;
};

struct ObjectTypeListDesc {
    std::vector<ObjectTypeDesc> types;
};

constexpr size_t kObjectTypeRecordSize = 61;

// Reads a whole object-type list; fails (one log line) on a count that does not fit or on bytes
// after the last record.
bool ParseObjectTypeListFile(ByteReader& r, ObjectTypeListDesc* out);
std::vector<uint8_t> WriteObjectTypeListFile(const ObjectTypeListDesc& desc);
