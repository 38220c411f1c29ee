#pragma once

#include <cstdint>

#include "format/NamedBit.h"

// Object-type attribute bits, copied into a character's attribute word at set-up.
// Elite enemy: tougher, hits harder and blocks the stage clear while active.
constexpr uint32_t kObjTypeAttrElite = 0x00200000;
constexpr uint32_t kObjTypeAttrNoScatter = 0x00400000;  // enemy that does not scatter at start

inline constexpr NamedBit kObjTypeAttrNames[] = {
    {kObjTypeAttrElite, "Elite"},
    {kObjTypeAttrNoScatter, "NoScatter"},
};
