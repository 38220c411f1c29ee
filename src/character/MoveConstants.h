#pragma once

#include <cstdint>

#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "resource/PatternAttr.h"

// Bit groups and distances of the smart movement: how a character sent to a point decides, step
// by step, which movement event to raise. Single bits keep the names of their own tables.

// Object-type attribute bit: the character's routes never leave an area for one that is not
// higher unless the two share a vertical edge (no drops onto a stacked area below).
constexpr uint32_t kObjTypeAttrNoStackedDrop = 0x40000000;

// Pattern attribute groups.
// Any of them: a plan asked for now waits until the pattern is left.
constexpr uint32_t kPatternAttrMoveDeferMask = kPatternAttrMoveToCheck | kPatternAttrOverGap;
// Any of them: a pattern already running or carrying over a gap, where a walk-jump becomes a
// run-jump.
constexpr uint32_t kPatternAttrRunJumpMask = kPatternAttrOverGap | kPatternAttrWallRebound;
static_assert(kPatternAttrMoveDeferMask == 0x03000000);
static_assert(kPatternAttrRunJumpMask == 0x02400000);

// State bit groups.
// Set when a route is planned: moving, and moved into the next area this step.
constexpr uint32_t kCharStateMovePlanned = kCharStateMoveToPoint | kCharStateMovedArea;
// Cleared when a move ends: the deferred plan, the move, the follow and the not-steerable bit.
constexpr uint32_t kCharStateMoveEndMask =
    kCharStateMoveDeferred | kCharStateMoveToPoint | kCharStateMoveToObj | kCharStateNotSteerable;
// Either: the pattern changed or the character entered the next area this step.
constexpr uint32_t kCharStateMoveFreshMask = kCharStateChangeMotion | kCharStateMovedArea;
// Either: not standing on land, so a walking leg raises nothing.
constexpr uint32_t kCharStateOffLandMask = kCharStateHanging | kCharStateAirborne;
static_assert(kCharStateMovePlanned == 0xc0);
static_assert(kCharStateMoveEndMask == 0x100000a2);
static_assert(kCharStateMoveFreshMask == 0x01000040);

// Event bit groups.
// Either landing: after one the mover checks it landed where the plan expects.
constexpr uint32_t kCharEventLandingMask = kCharEventHardLanding | kCharEventSoftLanding;
static_assert(kCharEventLandingMask == 0x00280000);

// Distances, in map units.
// A redirected target this close to the old one in the same goal area keeps the plan.
constexpr float kMoveRedirectKeepPlan = 10;
// The hero looks for a wall this far beyond the goal, in the walking direction.
constexpr float kMoveGoalWallRange = 96;
// Gaps: up to this wide a walk-jump, up to kMoveRunJumpGap a run-jump, wider refused.
constexpr float kMoveWalkJumpGap = 140;
constexpr float kMoveRunJumpGap = 232;
// Areas more than this far apart horizontally have a gap between them.
constexpr float kMoveGapSeparation = 1;
// A run-jump closer than this to the gap backs off first; farther away it runs up.
constexpr float kMoveRunUpDistance = 112;
// A route that doubles back up into the area after next within this distance walks, not runs.
constexpr float kMoveDoubleBackRange = 120;
// The pace of a walk by the distance left: run from kMoveRunDistance, walk from
// kMoveWalkDistance, short steps below.
constexpr float kMoveRunDistance = 210;
constexpr float kMoveWalkDistance = 80;
// At the foot of a step: closer than kMoveClimbNear climbs at once, farther than kMoveClimbFar
// steps up first, in between takes off.
constexpr float kMoveClimbNear = 7;
constexpr float kMoveClimbFar = 15;

// The pace of a walk (S_MOVE_INFO::pace).
constexpr int kMovePaceStart = 1;
constexpr int kMovePaceWalk = 2;
constexpr int kMovePaceStep = 3;
