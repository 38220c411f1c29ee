#pragma once

#include <cstdint>

class CXActionPlan;
class CXAttackRoute;
class CXAvoidRoute;
class CXMotion;
struct S_CHARACTER_INFO;

// A fighter's route state: the attack or avoid route it follows (the avoid route is always
// looked at first; at most one is followed), its step in it and its target. Opponents read it
// through pointers, so it points at the fighter's own character info and plan.
struct S_CHARACTER_INFO_FIGHT {
    S_CHARACTER_INFO* info = nullptr;
    const CXAttackRoute* attackRoute = nullptr;
    const CXAvoidRoute* avoidRoute = nullptr;
    int routeStep = -1;  // the route link being played; -1 once the route ended
    CXActionPlan* actionPlan = nullptr;
    const CXMotion* lastAttackMotion = nullptr;  // of the last finished attack
    float lastAttackDir = 0;                     // hero: direction of the previous attack
    uint8_t attackDirChanged = 0;                // hero: this attack faces the other way
    float reachExtension = 0;  // added to this step's attack rect after a push; used once
    int curTarget = -1;        // fighter id attacked or avoided, -1 none
    int forcedEventCount = 0;  // steps the forecast replays the forced event bits
    uint32_t forcedEventBits = 0;
};
