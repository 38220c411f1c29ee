#pragma once

#include <cstdint>

class CXFrameInfo;

// The option block of a motion frame: a secondary frame drawn beside the primary one and a sound
// effect. Only the parts named in flags were read; the others stay zero.
struct S_MOTION_FRAME_OPTION {
    uint8_t flags = 0;                        // kFrameOption* bits
    uint32_t values[4] = {};                  // the 16-byte part, kept as it stands
    uint8_t soundByte = 0;                    // the byte before the sound number, kept as it stands
    int soundNumber = 0;                      // sound effect played when the frame becomes current
    const CXFrameInfo* frameInfo2 = nullptr;  // the secondary frame (the absolute index)
    int frameIndex2 = 0;  // as stored: negative draws in front of the primary frame
    // Where the secondary frame is drawn from the owner's position (x times its facing).
    float offsetX2 = 0;
    float offsetY2 = 0;

    // Whether the secondary frame is drawn in front of the primary one.
    bool IsFrame2InFront() const { return frameIndex2 < 0; }
};
