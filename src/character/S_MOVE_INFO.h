#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

class CXMapArea;
class CXMapAttr;

// Leg kinds of a move (S_MOVE_INFO::mode): what the mover is doing on the leg it walks now.
constexpr int8_t kMoveModeWalkOn = 0;      // walk on towards the next area
constexpr int8_t kMoveModeLastLeg = 1;     // walk to the target point in the goal area
constexpr int8_t kMoveModeClimbStep = 2;   // walk to the foot of a step and climb it
constexpr int8_t kMoveModeTakeOff = 3;     // at the foot of the step, waiting for the jump
constexpr int8_t kMoveModeClimbing = 4;    // in the climb jump, catching the ledge
constexpr int8_t kMoveModeJump = 7;        // jump a gap from a walk
constexpr int8_t kMoveModeRunJump = 8;     // run-jump a gap
constexpr int8_t kMoveModeRunUp = 9;       // running up to a wide gap
constexpr int8_t kMoveModeOverGap = 10;    // in the air over the gap
constexpr int8_t kMoveModeDrop = 11;       // walk off the edge down to a lower area
constexpr int8_t kMoveModeHangStart = -1;  // planned while hanging: move on from the ledge

// A smart character's move to a point: the target, the leg being walked and what the leg needs
// (a gap to jump, a cliff to climb), refreshed every step by the mover.
struct S_MOVE_INFO {
    int8_t mode = kMoveModeWalkOn;
    int goalArea = -1;  // the area of the target point
    POS_POINT target;
    const CXMapArea* legArea = nullptr;   // the area of the leg being walked
    const CXMapArea* planArea = nullptr;  // where the character stood when the route was planned
    // The area entered next, -1 on the last leg; while in kMoveModeHangStart, the area hung in.
    int nextArea = -1;
    int areaAfterNext = -1;
    int direction = 0;  // +1 walking right, -1 left, 0 already there
    float frontFeetX = 0;
    int routeCount = 0;  // routes the last plan found
    int pace = 0;        // kMovePace*
    // The land beyond a gap, or the cliff point to climb.
    CXMapAttr* landingEdge = nullptr;
    CXMapAttr* gap = nullptr;  // the hole being jumped
    bool wallCheckPending = false;
    int wallNearGoal = 0;  // the hero found a wall near the goal: he runs all the way
    const POS_POINT* followedPoint = nullptr;  // the position of the character followed
    const CXMapArea* followedArea = nullptr;   // its area when the follow began
};
