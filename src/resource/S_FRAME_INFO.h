#pragma once

#include "base/SharedTypes.h"

// The geometry of one frame as stored in a sheet: 14 floats in file order. Everything but the
// origin is relative to the origin, with x given for a thing facing right; a thing facing left
// covers x from -x2 to -x1 instead.
struct S_FRAME_INFO {
    float originX = 0;    // from the frame's left edge, pixels
    float originY = 0;    // from the frame's top edge, pixels (map y runs downward)
    POS_RECT attackRect;  // what an attack from this frame reaches; also hand and bar points
    POS_RECT feetRect;    // the base: x extent of the feet, y extent for the map physics
    POS_RECT crashRect;   // the body that can be hit; the crash bitmap subdivides it
};
static_assert(sizeof(S_FRAME_INFO) == 14 * sizeof(float), "S_FRAME_INFO is 14 packed floats");
