#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Option flag bits of a motion frame: which parts of its option block are present. The parts
// follow the record in the order 0x80, 0x40, 0x01.
constexpr uint8_t kFrameOptionSecondary = 0x01;  // secondary frame: index, x and y offsets
constexpr uint8_t kFrameOptionSound = 0x40;      // a sound effect when the frame becomes current
// Four 32-bit values; for a character's frame the sound is then not played while it rises or
// is airborne.
constexpr uint8_t kFrameOptionQuietInAir = 0x80;

// Bytes each part adds to the 29 of the record.
constexpr int kFrameOptionSecondarySize = 12;
constexpr int kFrameOptionSoundSize = 5;
constexpr int kFrameOptionQuietInAirSize = 16;

inline constexpr NamedBit kMotionFrameOptionNames[] = {
    {kFrameOptionSecondary, "Secondary"},
    {kFrameOptionSound, "Sound"},
    {kFrameOptionQuietInAir, "QuietInAir"},
};
