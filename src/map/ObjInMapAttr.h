#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Placement attribute bits (the placement's signed attribute byte).
// Starts facing left; an attack button placed with it is the left button.
constexpr uint32_t kObjInMapAttrFaceLeft = 0x80;

inline constexpr NamedBit kObjInMapAttrNames[] = {
    {kObjInMapAttrFaceLeft, "FaceLeft"},
};
