#pragma once

#include <cstdint>

#include "format/ActionFile.h"

namespace testing_support {

// A motion-frame record shown for the given number of steps: its duration is steps × 0.033 s
// plus a little, so the game's truncating conversion gives exactly that count back.
MotionFrameDesc FrameForSteps(int32_t frameIndex, int steps, int32_t moveX = 0, int32_t moveY = 0,
                              uint32_t attr = 0);

}  // namespace testing_support
