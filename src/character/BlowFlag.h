#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Blow flags of a hit (the event manager's attack dir and part): where the blow goes, whether it
// is mortal and which part of the body it strikes.
constexpr uint32_t kBlowPartLow = 0x00000001;
constexpr uint32_t kBlowPartMiddle = 0x00000002;
constexpr uint32_t kBlowPartHigh = 0x00000004;
constexpr uint32_t kBlowMortal = 0x10000000;
constexpr uint32_t kBlowTowardPlusX = 0x20000000;
constexpr uint32_t kBlowTowardMinusX = 0x40000000;

inline constexpr NamedBit kBlowFlagNames[] = {
    {kBlowPartLow, "Low"},   {kBlowPartMiddle, "Middle"},       {kBlowPartHigh, "High"},
    {kBlowMortal, "Mortal"}, {kBlowTowardPlusX, "TowardPlusX"}, {kBlowTowardMinusX, "TowardMinusX"},
};
