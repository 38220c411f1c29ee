#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Attack route attribute bits.
constexpr uint32_t kAttackRouteAttrMade = 0x00008000;  // made attack route (set by its reader)
// Grabs a bar, then attacks; may repeat with the same motion; its hits earn a score bonus.
constexpr uint32_t kAttackRouteAttrBar = 0x04000000;
constexpr uint32_t kAttackRouteAttrBonusScore = 0x08000000;  // with the link's DamageHalf option
// Derived at load: exactly one of kAttackRouteAttrMirrored and the attack motion striking
// backwards; the route is for a target behind the attacker.
constexpr uint32_t kAttackRouteAttrBehind = 0x40000000;
constexpr uint32_t kAttackRouteAttrMirrored = 0x80000000;  // judged on the owner's other side

inline constexpr NamedBit kAttackRouteAttrNames[] = {
    {kAttackRouteAttrMade, "Made"},
    {kAttackRouteAttrBar, "Bar"},
    {kAttackRouteAttrBonusScore, "BonusScore"},
    {kAttackRouteAttrBehind, "Behind"},
    {kAttackRouteAttrMirrored, "Mirrored"},
};
