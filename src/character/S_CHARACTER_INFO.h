#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

class CXFrameInfo;
class CXMotionFrame;
class CXPattern;
class CXPatternLink;
struct S_CHARACTER_STATIC_INFO;
struct S_PATTERN_LINK_INFO_FRAME;

// A character's playback and physics state. The forecasts copy it whole and play the copy
// forward, so it holds no owned memory: every pointer refers to loaded data or to its owner.
struct S_CHARACTER_INFO {
    S_CHARACTER_STATIC_INFO* staticInfo = nullptr;
    int hitPoint = 0;
    POS_POINT pos;     // the origin of the current frame: the feet
    POS_POINT oldPos;  // at the end of the previous step
    const CXPattern* pattern = nullptr;
    int motionFrameIndex = 0;
    const CXMotionFrame* motionFrame = nullptr;
    const CXFrameInfo* frameInfo = nullptr;
    int frameStartCycle = 0;  // the cycle at which the current motion frame began
    uint32_t state = 0;       // kCharState* bits
    float direction = 1;      // facing: +1 right, -1 left; multiplied into x offsets
    // The pending link, taken when its entry's switch frame ends, and that entry.
    const CXPatternLink* link = nullptr;
    const S_PATTERN_LINK_INFO_FRAME* linkEntry = nullptr;
    int landAttr1 = -1;  // map attr under feet point 1, -1 for none
    int landAttr2 = -1;  // under feet point 2
    int fallAttr = -1;   // the hole or land a falling body must stay over
    int push = 0;        // applied once per step, then halved
};
