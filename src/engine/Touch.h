#pragma once

#include "engine/Types.h"

namespace engine {

// One finger on the screen. The id stays the same from began to ended or cancelled. Locations
// are in view pixels: origin at the top-left of the game area, y downward.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 startLocation;
    Vec2 previousLocation;  // where it was before its last move

    Vec2 GetDelta() const {
        return {location.x - previousLocation.x, location.y - previousLocation.y};
    }
};

}  // namespace engine
