#pragma once

#include <cstdint>
#include <vector>

// A pattern lists the events it listens to by number; the mask holds event n as bit
// 0x80000000 >> n, so event 0 is the top bit. Numbers outside 0 … 31 name no bit.
constexpr int32_t kPatternEventNumberCount = 32;

constexpr uint32_t PatternEventMaskBit(int32_t number) {
    if (number < 0 || number >= kPatternEventNumberCount) return 0;
    return 0x80000000u >> number;
}

// The event numbers of the bits of mask, in rising order: the list a pattern stores.
inline std::vector<int32_t> PatternEventNumbers(uint32_t mask) {
    std::vector<int32_t> numbers;
    for (int32_t n = 0; n < kPatternEventNumberCount; ++n) {
        if (mask & PatternEventMaskBit(n)) numbers.push_back(n);
    }
    return numbers;
}

static_assert(PatternEventMaskBit(0) == 0x80000000u);
static_assert(PatternEventMaskBit(31) == 0x1u);
static_assert(PatternEventMaskBit(32) == 0);
