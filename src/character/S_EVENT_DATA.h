#pragma once

#include <cstdint>

// What an event manager remembers of the jump, the fall and the last hit.
struct S_EVENT_DATA {
    int jumpCycle = 0;  // cycle at which the current jump started
    int jumpStep = 0;   // next index into the jump table; -1 after the jump's top
    int fallStartCycle = 0;
    float fallStartY = 0;
    float fallDir = 0;  // sideways push direction of the current fall: -1, 0, +1
    int damage = 0;     // of the last hit
    int pushValue = 0;
    uint32_t attackDirAndPart = 0;  // blow flags of the last hit (kBlow*)
};
