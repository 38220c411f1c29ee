#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Object-type attribute bits, copied into a character's attribute word at set-up.
// Elite enemy: tougher, hits harder and blocks the stage clear while active.
constexpr uint32_t kObjTypeAttrElite = 0x00200000;
constexpr uint32_t kObjTypeAttrNoScatter = 0x00400000;  // enemy that does not scatter at start
// With kObjTypeAttrNoScatter: a defeated enemy always comes back, not only while an enemy that
// does not come back still stands.
constexpr uint32_t kObjTypeAttrAlwaysRespawn = 0x00100000;

inline constexpr NamedBit kObjTypeAttrNames[] = {
    {kObjTypeAttrElite, "Elite"},
    {kObjTypeAttrNoScatter, "NoScatter"},
    {kObjTypeAttrAlwaysRespawn, "AlwaysRespawn"},
};
