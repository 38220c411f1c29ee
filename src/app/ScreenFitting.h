#pragma once

#include <optional>

#include "engine/Types.h"
#include "engine/View.h"

// The design resolution the game asks the engine for, chosen from the screen's pixel size at
// launch. Kept free of the engine's state so the choice can be checked for any screen.
class ScreenFitting {
public:
    struct Fit {
        engine::Size design;
        engine::ResolutionPolicy policy;
    };

    // The design resolution and policy for a screen of width × height pixels, or nothing when
    // the window keeps the screen's own size (screens from 4:3 to just short of 2:1 that are
    // 960 to 1280 pixels wide).
    static std::optional<Fit> Compute(float width, float height);
};
