#pragma once

#include <cstdint>

#include "base/NamedBit.h"
#include "format/MapFile.h"

// Map attribute ids: what kind of geometry a map attribute record holds. A cliff point stores
// one point; every other id stores two.
constexpr uint32_t kMapAttrLand = 0;   // land line, x1 <= x2: stood on, and a ceiling from below
constexpr uint32_t kMapAttrWall = 1;   // vertical wall segment
constexpr uint32_t kMapAttrKind2 = 2;  // read like a two-point attribute; nothing tests it
constexpr uint32_t kMapAttrCliff = 3;  // cliff point (x1, y1) from which a jump is planned
constexpr uint32_t kMapAttrKind4 = 4;  // read like a two-point attribute; nothing tests it
constexpr uint32_t kMapAttrHole = 5;   // stretch of a land chain without ground

// The highest id a map file may hold; anything above it means the records are misread.
constexpr uint32_t kMapAttrLastId = kMapAttrHole;

static_assert(kMapAttrCliff == kMapFileAttrIdCliff);
static_assert(kMapAttrLastId == kMapFileAttrIdLast);

inline constexpr NamedBit kMapAttrIdNames[] = {
    {kMapAttrLand, "Land"},   {kMapAttrWall, "Wall"},   {kMapAttrKind2, "Kind2"},
    {kMapAttrCliff, "Cliff"}, {kMapAttrKind4, "Kind4"}, {kMapAttrHole, "Hole"},
};
