/*
 * Fills a motion-frame record from plain arguments, turning the step count into seconds and
 * passing the other values through as given.
 */
#include "support/MotionFrameFixture.h"

namespace testing_support {

MotionFrameDesc FrameForSteps(int32_t frameIndex, int steps, int32_t moveX, int32_t moveY,
                              uint32_t attr) {
    MotionFrameDesc f;
    f.frameIndex = frameIndex;
    f.seconds = 0.033f * static_cast<float>(steps) + 0.005f;
    f.moveX = moveX;
    f.moveY = moveY;
    f.attr = attr;
    return f;
}

}  // namespace testing_support
