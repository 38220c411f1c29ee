#pragma once

#include <cmath>

// Motion-frame delays are counted in simulation steps; sources and files give them in seconds.
// Header-only, so the content compiler converts exactly as the game does without linking it.

constexpr float kMotionSecondsPerStep = 0.033f;

// Whole steps in seconds, truncated; false when the count does not fit an int (NaN included).
inline bool ConvertSecondsToDelay(float seconds, int* delay) {
    // The division stays in float: durations written as 0.033 must give exactly one step.
    const float steps = std::trunc(seconds / kMotionSecondsPerStep);
    // ±2^31 are floats; NaN fails both tests.
    if (!(steps >= -2147483648.0f && steps < 2147483648.0f)) return false;
    *delay = static_cast<int>(steps);
    return true;
}
