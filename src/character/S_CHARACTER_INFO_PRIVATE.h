#pragma once

#include <cstdint>

class CXMapAttr;
class CXMotionFrame;
class CXPatternLink;
struct S_PATTERN_LINK_INFO_FRAME;

// A character's bookkeeping of the last step and of the links it took.
struct S_CHARACTER_INFO_PRIVATE {
    const CXPatternLink* lastLink = nullptr;  // taken by the last pattern change
    const CXMotionFrame* oldMotionFrame = nullptr;
    // Feet points 1 and 2 (absolute) at the end of the previous step.
    float feetX1 = 0;
    float feetY1 = 0;
    float feetX2 = 0;
    float feetY2 = 0;
    float lastDx = 0;  // movement of the last step
    float lastDy = 0;
    float menuWalk = 0;             // a menu figure's walking direction: -1, 0, +1
    CXMapAttr* hangAttr = nullptr;  // the ledge hung on; the character occupies it
    int areaIndex = -1;
    // The next link of an attack or avoid route, kept by the fighter.
    const CXPatternLink* routeLink = nullptr;
    const S_PATTERN_LINK_INFO_FRAME* routeLinkEntry = nullptr;
    uint8_t colorR = 0;  // tint applied to the sprite when drawn
    uint8_t colorG = 0;
    uint8_t colorB = 0;
};
