#pragma once

#include <cstdint>

class CXMotionFrame;
class CXPattern;

// One step of a forecast: where the fighter stands, what it shows and what it is doing.
struct S_ACTION_PLAN_INFO {
    float x = 0;
    float y = 0;
    const CXMotionFrame* motionFrame = nullptr;
    const CXPattern* pattern = nullptr;
    uint32_t state = 0;   // the character state word (kCharState*) at that step
    float direction = 1;  // facing: +1 right, -1 left
};
