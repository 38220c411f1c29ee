#pragma once

#include <vector>

class CXAction;
class CXMotion;

// One entry of a link: a range of the source motion's frames and what happens when the link
// switches from a frame in it.
struct S_PATTERN_LINK_INFO_FRAME {
    int firstSourceFrame = 0;  // 0 for the first entry, else the previous last source frame + 1
    int lastSourceFrame = 0;
    // The source frame at whose end the switch happens; at or beyond the source motion's frame
    // count the switch happens as soon as the current frame lies in the range.
    int switchFrame = 0;
    int targetFrame = 0;  // the frame of the link's motion to continue at
    float xOffset = 0;    // the owner moves by (x offset × facing, y offset) on the switch
    float yOffset = 0;
};

// Where a link leads: held by the link that carries it and shared by the links that point at it.
struct S_PATTERN_LINK_INFO {
    const CXAction* action = nullptr;
    const CXMotion* motion = nullptr;  // played after the switch
    int targetPatternIndex = 0;
    int entryCount = 0;
    std::vector<S_PATTERN_LINK_INFO_FRAME> entries;
};
