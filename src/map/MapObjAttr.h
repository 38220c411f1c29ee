#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Map-object attribute bits, set at load from the object's record and motion.
// The motion has kMotionAttrBonusLevelFrame: the play scene draws the hero's bonus-level frame.
constexpr uint32_t kMapObjAttrBonusFrame = 0x20;
constexpr uint32_t kMapObjAttrFitHeight = 0x40;  // scaled to the screen height; drawn centred
constexpr uint32_t kMapObjAttrFitWidth = 0x80;   // scaled to the screen width; drawn centred

inline constexpr NamedBit kMapObjAttrNames[] = {
    {kMapObjAttrBonusFrame, "BonusFrame"},
    {kMapObjAttrFitHeight, "FitHeight"},
    {kMapObjAttrFitWidth, "FitWidth"},
};
