#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// The type field of an object type: which kind of character a placement makes. Values not
// listed are further fighters.
constexpr int32_t kObjTypeHero = 0;
constexpr int32_t kObjTypeEnemy = 1;
constexpr int32_t kObjTypeInterface = 3;
constexpr int32_t kObjTypeMenu = 4;

inline constexpr NamedBit kObjTypeKindNames[] = {
    {kObjTypeHero, "Hero"},
    {kObjTypeEnemy, "Enemy"},
    {kObjTypeInterface, "Interface"},
    {kObjTypeMenu, "Menu"},
};
