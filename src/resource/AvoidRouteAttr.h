#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Avoid route attribute bits. All but kAvoidRouteAttrMirrored are derived at load from the
// avoid motion's attribute word.
constexpr uint32_t kAvoidRouteAttrRollWithRock = 0x02000000;  // never chosen by the avoid search
constexpr uint32_t kAvoidRouteAttrBehind = 0x10000000;        // evades an attacker behind the owner
constexpr uint32_t kAvoidRouteAttrFront = 0x20000000;         // evades an attacker in front
// Mirrored geometry; also swaps which motion sense gives kAvoidRouteAttrBehind and Front.
constexpr uint32_t kAvoidRouteAttrMirrored = 0x80000000;

inline constexpr NamedBit kAvoidRouteAttrNames[] = {
    {kAvoidRouteAttrRollWithRock, "RollWithRock"},
    {kAvoidRouteAttrBehind, "Behind"},
    {kAvoidRouteAttrFront, "Front"},
    {kAvoidRouteAttrMirrored, "Mirrored"},
};
