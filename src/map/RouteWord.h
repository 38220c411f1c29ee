#pragma once

#include <cstdint>

// A planned route as one word: the link to leave each area by, two bits per area, the first
// area's choice in the top two bits. The mover reads the top choice and shifts the word left by
// kRouteChoiceBits at each area it passes.
constexpr int kRouteWordSteps = 16;
constexpr int kRouteChoiceBits = 2;
constexpr uint32_t kRouteChoiceMask = 0x3;

// MakeRoute's answers that are not a route: no route (or no valid goal), and the start area
// already being the goal area.
constexpr int kRouteWordNone = -1;
constexpr int kRouteWordSameArea = 1;

// The shift of the choice made at a search depth (0 … kRouteWordSteps - 1).
constexpr int RouteChoiceShift(int depth) {
    return 32 - kRouteChoiceBits * (depth + 1);
}

// The choice the word makes first.
constexpr int RouteFirstChoice(int32_t word) {
    return static_cast<int>((static_cast<uint32_t>(word) >> RouteChoiceShift(0)) &
                            kRouteChoiceMask);
}
