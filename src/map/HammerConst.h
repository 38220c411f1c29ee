#pragma once

// The multi-joint hammers' swing. (The swing step, 2 degrees, is CXMap::kHammerSwingStep.)
// A joint turns at most this far either way, times its 1-based place in the chain.
constexpr float kHammerJointLimitDegrees = 26.0f;
// The head spins this far per step in the swing's direction, without limit.
constexpr float kHammerHeadSpinDegrees = 5.0f;
// Degrees become radians with this value of pi, not the full-precision one: the joints'
// offsets, and with them where the head strikes, are those it gives.
constexpr float kHammerPi = 3.1416f;
