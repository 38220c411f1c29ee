#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Area attribute bits (the area's signed attribute byte): what route planning, movement and the
// attack formation read from an area.
constexpr uint32_t kAreaAttrNoGoal = 0x04;  // never a route goal
constexpr uint32_t kAreaAttrMarked = 0x08;  // listed at load in the map's marked-area list
// No exit to the right, and a gateway for goals lying to the right (route bit 0x10000000).
constexpr uint32_t kAreaAttrNoExitRight = 0x10;
// No exit to the left, and a gateway for goals lying to the left (route bit 0x20000000).
constexpr uint32_t kAreaAttrNoExitLeft = 0x20;
// Level gateway; also tested when a character moves on to the next area.
constexpr uint32_t kAreaAttrLevelGate = 0x40;
// Special area (makes the signed byte negative): touched targets go onto the land under them, no
// land edge is searched, enemies may join the formation from it.
constexpr uint32_t kAreaAttrSpecial = 0x80;

inline constexpr NamedBit kAreaAttrNames[] = {
    {kAreaAttrNoGoal, "NoGoal"},           {kAreaAttrMarked, "Marked"},
    {kAreaAttrNoExitRight, "NoExitRight"}, {kAreaAttrNoExitLeft, "NoExitLeft"},
    {kAreaAttrLevelGate, "LevelGate"},     {kAreaAttrSpecial, "Special"},
};
