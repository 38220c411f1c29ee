#pragma once

#include <cstdint>

// A group of consecutive map objects acting together: a hammer, a train, an emblem or a part of
// the result board (kGroup* flags).
struct S_MAP_OBJ_GROUP {
    uint32_t flags = 0;
    int firstObject = 0;
    int lastObject = 0;  // inclusive
    float speed = 0;     // a train's move per step; a hammer's swing direction (1.0 at load)
    int cycle = 0;       // steps of a train cycle; on the result map it selects the case
    int tick = 0;        // counted by the play scene
};
