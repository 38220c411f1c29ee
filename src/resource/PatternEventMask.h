#pragma once

#include <cstdint>

// A pattern lists the events it listens to by number; the mask holds event n as bit
// 0x80000000 >> n, so event 0 is the top bit. Numbers outside 0 … 31 name no bit.
constexpr int32_t kPatternEventNumberCount = 32;

constexpr uint32_t PatternEventMaskBit(int32_t number) {
    if (number < 0 || number >= kPatternEventNumberCount) return 0;
    return 0x80000000u >> number;
}

static_assert(PatternEventMaskBit(0) == 0x80000000u);
static_assert(PatternEventMaskBit(31) == 0x1u);
static_assert(PatternEventMaskBit(32) == 0);
