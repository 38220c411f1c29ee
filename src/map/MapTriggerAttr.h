#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Trigger attribute bits: when the world lets a trigger fire and what kind it is. A word of 0
// never fires.
constexpr uint32_t kTriggerAttrOneShot = 0x80000000;        // the word is cleared once it turns on
constexpr uint32_t kTriggerAttrWhilePlaying = 0x20000000;   // fires only while the world plays
constexpr uint32_t kTriggerAttrGate = 0x00010000;           // wall gate / formation gate
constexpr uint32_t kTriggerAttrActiveEnemy = 0x00008000;    // subject -3: active enemies fire it
constexpr uint32_t kTriggerAttrInactiveEnemy = 0x00004000;  // subject -3: inactive enemies do
constexpr uint32_t kTriggerAttrPosInZone = 0x00000080;    // fires when the position is in the zone
constexpr uint32_t kTriggerAttrFrameInZone = 0x00000040;  // fires when the frame rect overlaps it
// Turned on while an elite enemy is still active at the end of the stage.
constexpr uint32_t kTriggerAttrEliteAtEnd = 0x00000001;

inline constexpr NamedBit kMapTriggerAttrNames[] = {
    {kTriggerAttrOneShot, "OneShot"},
    {kTriggerAttrWhilePlaying, "WhilePlaying"},
    {kTriggerAttrGate, "Gate"},
    {kTriggerAttrActiveEnemy, "ActiveEnemy"},
    {kTriggerAttrInactiveEnemy, "InactiveEnemy"},
    {kTriggerAttrPosInZone, "PosInZone"},
    {kTriggerAttrFrameInZone, "FrameInZone"},
    {kTriggerAttrEliteAtEnd, "EliteAtEnd"},
};
