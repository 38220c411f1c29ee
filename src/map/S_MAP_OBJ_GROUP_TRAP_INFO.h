#pragma once

#include <vector>

#include "base/SharedTypes.h"

class CXMapObj;

// The precomputed swing of one multi-joint hammer: every joint's offset at every step of the
// cycle and the box the head sweeps, so the trap logic can foresee where the head will be.
struct S_MAP_OBJ_GROUP_TRAP_INFO {
    int jointCount = 0;  // the head included
    int firstJoint = 0;  // object index of the first joint
    CXMapObj* head = nullptr;
    int stepsPerCycle = 0;
    // One table per joint of stepsPerCycle offsets; the head's is the last one.
    std::vector<std::vector<POS_POINT>> jointOffsets;
    const std::vector<POS_POINT>* headOffsets = nullptr;
    float direction = 1;     // +1 or -1
    float swingStep = 2.0f;  // degrees per step
    int curStep = -1;        // -1 before the first step
    POS_RECT sweptBox;       // the union of the head's attack rect over the cycle
    int turnStep = 0;        // the step at which the swing last turned
};
