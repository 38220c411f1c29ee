#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

// The player's options, kept by the file manager and changed in place by the play scene. The
// button positions are in window pixels; their defaults depend on the window size, so the file
// manager fills them in when it sets the defaults.
struct S_OPTION_USED_FS {
    bool soundOn = true;
    float volume = 0.5f;      // 0 … 1, from the in-play sound scroll
    float volumeCopy = 0.5f;  // follows volume; handed to the sound manager as the music volume
    bool backgroundShown = true;
    float viewScale = 1.0f;          // the play view's zoom; 0 means it was never set
    float attackButtonScale = 1.0f;  // 0.1 … 2
    POS_POINT leftButton;
    POS_POINT rightButton;
    int32_t buttonsFollowTouch = 0;  // non-zero: a touch in a button's zone moves the button
};
