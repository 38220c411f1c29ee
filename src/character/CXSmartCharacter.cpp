/*
 * Steers a character to a point across the map's areas by raising events, never by writing its
 * position. A command stores the target in the shared m_move, and CmdMoveToPoint asks the map for
 * a route, packed as link choices in m_routeWord, or marks the move deferred when it cannot start
 * yet. CheckMoveTo then has to run repeatedly: it refreshes the front feet, lets the current mode
 * choose the events to raise, and finally plans a deferred move again. SetInfoToNextArea takes one
 * choice from the word per leg and picks direction and mode, until the last leg heads for the
 * target itself. A patrol route feeds its spots in as new targets whenever no move is running.
 */
#include "character/CXSmartCharacter.h"

#include <cmath>

#include "character/MoveConstants.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/CXObjInMapRoute.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/ObjTypeKind.h"
#include "map/RouteWord.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"

namespace {

// The attribute is narrowed to eight bits before the test, so a bit above the lowest eight would
// never be found set.
bool HasAreaAttr(const CXMapArea* area, uint32_t bit) {
    return (static_cast<uint8_t>(area->GetAttr()) & bit) != 0;
}

// Zero gives 0, which as a move direction means there is no way left to go: CheckMoveToDestination
// takes it as arrived.
int SignOf(float v) {
    if (v > 0) return 1;
    if (v < 0) return -1;
    return 0;
}

// The area's level lies in [low, high).
bool LevelWithin(const CXMapArea* area, int low, int high) {
    return low <= area->GetLevel() && area->GetLevel() < high;
}

// Drops the choice just used, so that RouteFirstChoice yields the one after it. The shift is done
// unsigned because a word with its top bit set is negative, and shifting that as a signed value is
// not portable.
int32_t ShiftRoute(int32_t word) {
    return static_cast<int32_t>(static_cast<uint32_t>(word) << kRouteChoiceBits);
}

}  // namespace

bool CXSmartCharacter::IsHero() const {
    return m_staticInfo.objType && m_staticInfo.objType->GetType() == kObjTypeHero;
}

bool CXSmartCharacter::IsEnemy() const {
    return m_staticInfo.objType && m_staticInfo.objType->GetType() == kObjTypeEnemy;
}

void CXSmartCharacter::SetPatrolRoute(const CXObjInMapRoute* route, int startSpot) {
    // A route without spots has nowhere to send the character.
    m_patrolRoute = route && route->GetCountSpot() > 0 ? route : nullptr;
    // Kept as given and later passed to GetPosSpot without a range check, so it has to be a valid
    // spot of the route.
    m_patrolSpot = startSpot;
    m_patrolForward = true;
}

// The point is read for the move command only; there it must not be null, because SetEventMoveTo
// dereferences it.
void CXSmartCharacter::SetEventWithCmdPos(int command, const POS_POINT* point) {
    if (command == kCmdMoveTo) {
        SetEventMoveTo(point);
    } else {
        SetEventWithCmd(command);
    }
}

// From here the target's x steers instead of an area, so the next areas are cleared. A character
// standing exactly at the target's x gets direction 0 and arrives at the next check.
void CXSmartCharacter::SetLastLeg() {
    m_move->mode = kMoveModeLastLeg;
    m_move->nextArea = -1;
    m_move->areaAfterNext = -1;
    m_move->direction = SignOf(m_move->target.x - m_info->pos.x);
}

// Handles a new target in one of four ways: refuses a point in a special area, ignores the target
// already being walked to, shifts the target within the running plan, or plans afresh.
void CXSmartCharacter::SetEventMoveTo(const POS_POINT* point) {
    if (!m_map) return;
    const int area = m_map->SearchAreaIndex(*point);
    if (area >= 0 && HasAreaAttr(m_map->GetArea(area), kAreaAttrSpecial)) {
        // An enemy remembers the refused pair of areas, so CmdMoveToPoint returns early for a
        // target in that area while the enemy is still in the same one.
        if (IsEnemy()) {
            m_blockedFromArea = m_infoPrivate->areaIndex;
            m_blockedToArea = area;
        }
        return;
    }
    if (GetState(kCharStateMoveToPoint)) {
        if (point->x == m_move->target.x && point->y == m_move->target.y) return;
        const CXMapArea* goal = m_map->GetArea(m_move->goalArea);
        // Inside the goal area a small redirect, or one where the plan could not differ, moves
        // the target without planning again.
        if (goal && goal->IsPointInArea(*point) &&
            (m_move->routeCount == 1 || m_move->legArea == goal ||
             std::fabs(point->x - m_move->target.x) < kMoveRedirectKeepPlan)) {
            m_move->target = *point;
            // The gait and the wall near the goal both depend on the target's x, so both are
            // decided anew for the moved target.
            m_move->pace = kMovePaceStart;
            m_move->wallCheckPending = true;
            m_move->wallNearGoal = 0;
            // Other modes take their direction from the next area, which the redirect leaves
            // alone. With equal x the old direction stays, and the arrival test compares the feet
            // with the new target.
            if (m_move->mode == kMoveModeLastLeg) {
                if (m_info->pos.x < m_move->target.x) {
                    m_move->direction = 1;
                } else if (m_info->pos.x > m_move->target.x) {
                    m_move->direction = -1;
                }
            }
            return;
        }
    }
    m_move->frontFeetX = GetFrontFeetX();
    m_move->target = *point;
    CmdMoveToPoint();
}

// Plans from the current position to m_move->target. It has three outcomes besides a plan: a
// blocked pair of areas returns at once, a character that cannot start now is left deferred for
// CheckMoveTo to retry, and a failed search is remembered as blocked.
void CXSmartCharacter::CmdMoveToPoint() {
    if (!m_map) return;
    m_infoPrivate->areaIndex = m_map->SearchAreaIndex(m_info->pos, m_infoPrivate->areaIndex);
    const int areaIndex = m_infoPrivate->areaIndex;
    const CXMapArea* area = m_map->GetArea(areaIndex);

    // A plan that failed from here to there is not tried again.
    const CXMapArea* blockedTo = m_map->GetArea(m_blockedToArea);
    if (areaIndex == m_blockedFromArea && blockedTo && blockedTo->IsPointInArea(m_move->target)) {
        return;
    }

    const bool hanging = GetState(kCharStateHanging) != 0;
    // Planning needs a known, ordinary area to start from and a character free to act. One that
    // hangs may plan only while its pattern accepts the hang-move-on event, since that event is
    // how CheckMoveTo gets it going.
    if (GetState(kCharStateInAirMask) || GetPatternAttr(kPatternAttrMoveDeferMask) || !area ||
        HasAreaAttr(area, kAreaAttrSpecial) ||
        (hanging && !(m_info->pattern->GetEventBit() & kCharEventHangMoveOn))) {
        SetState(kCharStateMoveDeferred);
        return;
    }

    // A move under way (or waiting at a gateway for this plan) is ended before planning without
    // the stop event; should the plan fail, that move still has to be stopped, or the gait it
    // left running carries the character on with no move to steer it.
    const bool underWay = GetState(kCharStateMoveToPoint | kCharStateMoveDeferred) != 0;
    EndMoveTo(false);
    if (hanging) {
        // While hanging, no leg is set up: nextArea stays the area hung in and the route word
        // stays unshifted. CheckMoveTo reads both in this state to decide between pulling up and
        // moving on.
        m_move->mode = kMoveModeHangStart;
    } else {
        // A plan made while hanging that failed leaves no move to end, and so its mode behind.
        m_move->mode = kMoveModeWalkOn;
        if (m_info->motionFrame && m_info->motionFrame->GetAttr(kFrameAttrPushUpOnly)) {
            SetState(kCharStateMoveDeferred);
            return;
        }
    }

    // SetInfoToNextArea first turns nextArea into the current leg, so the walk has to begin with
    // the area the character stands in. planArea keeps that start for the level comparisons at
    // gateways.
    m_move->nextArea = areaIndex;
    m_move->planArea = area;
    // A goal that cannot be found leaves MakeRoute's goal unwritten; none is remembered then.
    m_move->goalArea = -1;
    float cost = 0;
    m_routeWord =
        m_map->MakeRoute(&m_info->pos, &m_move->target, areaIndex, &m_move->goalArea,
                         &m_move->routeCount, &cost, GetAttr(kObjTypeAttrNoStackedDrop) == 0);
    if (m_routeWord == kRouteWordNone) {
        m_blockedFromArea = areaIndex;
        m_blockedToArea = m_move->goalArea;
        if (underWay) m_eventManager->AddEvent1(kCharEventStop);
    } else {
        SetState(kCharStateMovePlanned);
        if (m_move->mode != kMoveModeHangStart) {
            m_move->pace = kMovePaceStart;
            // A leftover edge would be taken by the climbing mode as its cliff, since it looks one
            // up only when this is null.
            m_move->landingEdge = nullptr;
            SetInfoToNextArea(true);
        }
        m_move->wallCheckPending = true;
        m_move->wallNearGoal = 0;
    }
    // Cleared last, for success and failure alike. The first leg cannot set it again, as
    // SetInfoToNextArea defers only when it is not called for the first leg.
    UnsetState(kCharStateMoveDeferred);
}

bool CXSmartCharacter::CmdMoveToObj(const S_CHARACTER_INFO* target) {
    // Points into the target's own info rather than at a copy, so that info must stay alive as
    // long as the pointer is used. The plan itself works on the copied position below.
    m_move->followedPoint = &target->pos;
    m_move->target = target->pos;
    CmdMoveToPoint();
    if (m_routeWord == kRouteWordNone) {
        UnsetState(kCharStateMoveToObj);
        return false;
    }
    SetState(kCharStateMoveToObj);
    m_move->followedArea = m_map ? m_map->SearchArea(*m_move->followedPoint) : nullptr;
    return true;
}

// Makes nextArea the current leg and works out the next one. True tells the caller to do nothing
// more in this step: the move has ended, is waiting to be planned again, or has just switched to
// its last leg because the leg is the goal area. False lets the caller go on and raise a step,
// also when the last leg begins early on shared land.
bool CXSmartCharacter::SetInfoToNextArea(bool first) {
    S_MOVE_INFO& mv = *m_move;
    const float x = m_info->pos.x;
    mv.legArea = m_map->GetArea(mv.nextArea);
    const CXMapArea* leg = mv.legArea;
    const CXMapArea* goal = m_map->GetArea(mv.goalArea);
    const CXMapArea* start = mv.planArea;

    if (mv.nextArea == mv.goalArea) {
        SetLastLeg();
        return true;
    }
    if (!leg || !goal || !start) {
        EndMoveTo(true);
        return true;
    }

    const int startLevel = start->GetLevel();
    const int goalLevel = goal->GetLevel();
    const POS_RECT* legRect = leg->GetRect();
    const POS_RECT* goalRect = goal->GetRect();
    // The first leg skips the gateways. Otherwise a plan made while standing in one would be
    // deferred again at once, and never start.
    if (!first) {
        // A gateway on the way: the route beyond it is planned again from here.
        const bool levelGate =
            HasAreaAttr(leg, kAreaAttrLevelGate) &&
            ((startLevel < goalLevel && LevelWithin(leg, startLevel, goalLevel)) ||
             (goalLevel < startLevel && LevelWithin(leg, goalLevel, startLevel)));
        const bool leftGate = HasAreaAttr(leg, kAreaAttrNoExitLeft) && goalRect->x2 <= legRect->x1;
        const bool rightGate =
            HasAreaAttr(leg, kAreaAttrNoExitRight) && goalRect->x1 >= legRect->x2;
        if (levelGate || leftGate || rightGate) {
            // Ended without the stop event, so the gait is not broken off. The deferred state has
            // to follow the end, and CheckMoveTo then plans again later in the same pass.
            EndMoveTo(false);
            SetState(kCharStateMoveDeferred);
            return true;
        }
    }

    // The land underfoot already reaches the target's x at the goal's level, so the remaining
    // choices are dropped and the character walks straight there.
    if (leg->GetLevel() == goalLevel && IsSameLand(mv.target.x)) {
        SetLastLeg();
        return false;
    }

    // For a word holding the choices A, B, C, this leg follows A and the shift brings B to the
    // front. B is then only peeked at for areaAfterNext, without shifting, so the next call still
    // finds it as its own first choice.
    mv.nextArea = leg->GetLinkArea(RouteFirstChoice(m_routeWord));
    m_routeWord = ShiftRoute(m_routeWord);
    const CXMapArea* next = m_map->GetArea(mv.nextArea);
    if (!next) {
        // The word leads out of the area graph: no plan to follow.
        EndMoveTo(true);
        return true;
    }
    const POS_RECT* nextRect = next->GetRect();

    // Climbing towards a gateway that touches this leg on the same level, the move is deferred but
    // not ended. CmdMoveToPoint therefore still sees it as under way and can stop it if the new
    // plan fails.
    if (!first && next->GetLevel() == leg->GetLevel() && HasAreaAttr(next, kAreaAttrLevelGate) &&
        (legRect->x2 == nextRect->x1 || legRect->x1 == nextRect->x2) && startLevel < goalLevel &&
        LevelWithin(next, startLevel, goalLevel)) {
        SetState(kCharStateMoveDeferred);
        return true;
    }

    mv.areaAfterNext =
        mv.nextArea == mv.goalArea ? -1 : next->GetLinkArea(RouteFirstChoice(m_routeWord));

    if (x <= nextRect->x1) {
        mv.direction = 1;
    } else if (x >= nextRect->x2) {
        mv.direction = -1;
    } else {
        // The character is already between the next area's sides, above or below it, so there is
        // no side to head for and the mode stays as it was.
        mv.direction = 0;
        return false;
    }

    // Free space between the facing sides of the two areas: a leg ending at 100 and a next area
    // starting at 130 on the right give 30. Overlapping areas give a negative value and so never
    // count as a gap.
    const float separation =
        mv.direction > 0 ? nextRect->x1 - legRect->x2 : legRect->x1 - nextRect->x2;
    if (separation > kMoveGapSeparation) {
        if (next->GetLevel() == leg->GetLevel()) {
            // A returned edge implies that mv.gap was set as well, which is why the edge is tested
            // before the gap's rectangle is read.
            mv.landingEdge = GetJumpFWDstAttr(next, mv.direction);
            // A gap that cannot be jumped ends the move, and the leg reports it as ended so that
            // the walk does not raise its next step on top of the stop.
            if (!mv.landingEdge ||
                mv.gap->GetRect()->x2 - mv.gap->GetRect()->x1 > kMoveRunJumpGap) {
                EndMoveTo(true);
                return true;
            }
            // On equal levels the width of the hole decides: up to kMoveWalkJumpGap a plain jump
            // will do, and from there to kMoveRunJumpGap it takes a running one.
            mv.mode = mv.gap->GetRect()->x2 - mv.gap->GetRect()->x1 > kMoveWalkJumpGap
                          ? kMoveModeRunJump
                          : kMoveModeJump;
        } else if (next->GetLevel() >= leg->GetLevel()) {
            return false;
        } else {
            mv.landingEdge = GetJumpFWDstAttr(next, mv.direction);
            if (!mv.landingEdge) {
                EndMoveTo(true);
                return true;
            }
            const POS_RECT* gapRect = mv.gap->GetRect();
            const POS_RECT* edgeRect = mv.landingEdge->GetRect();
            // For a landing on a lower area, the distance runs from the side of the hole where the
            // jump begins to the near end of the landing land. Going right with the hole at 200
            // and the land starting at 260, d is 60.
            const float d =
                mv.direction <= 0 ? gapRect->x2 - edgeRect->x2 : edgeRect->x1 - gapRect->x1;
            if (d > kMoveRunJumpGap) {
                EndMoveTo(true);
                return true;
            }
            mv.mode = d > kMoveWalkJumpGap ? kMoveModeRunJump : kMoveModeJump;
        }
        return false;
    }

    if (next->GetLevel() == leg->GetLevel()) {
        // The direction is not 0 here, so x lies at or beyond a side of the next area; this holds
        // only exactly on the shared border. That area then counts as entered, and the call takes
        // one more choice from the word.
        if (nextRect->x1 <= x && x <= nextRect->x2) return SetInfoToNextArea(false);
        return false;
    }
    mv.mode = next->GetLevel() < leg->GetLevel() ? kMoveModeDrop : kMoveModeClimbStep;
    return false;
}

// Follows the land chain from underfoot towards direction until it meets a hole, which it stores
// as m_move->gap. It returns the land to come down on: on equal levels the next land in the chain,
// otherwise the land at the side of next that faces the jump. Null means there is no such land,
// though the gap may have been changed by then.
CXMapAttr* CXSmartCharacter::GetJumpFWDstAttr(const CXMapArea* next, int direction) {
    int index = m_info->landAttr1;
    if (index < 0) index = m_info->landAttr2;
    if (index < 0) index = m_map->GetMapAttrIndex(m_map->GetLandAttrInArea(m_move->legArea));
    if (index < 0) return nullptr;

    // Link 0 leads to the left and link 1 to the right. The step count is shared by both searches
    // below, so together they stay within the number of map attributes.
    const int end = direction < 0 ? 0 : 1;
    const int attrCount = m_map->GetCountMapAttr();
    // Land chains are walked at most once round, so a chain linked into itself cannot hang.
    int steps = 0;
    while (m_map->GetMapAttr(index)->GetID() != static_cast<int>(kMapAttrHole)) {
        index = m_map->GetMapAttr(index)->GetLinkAttrIndex(end);
        if (index < 0 || index >= attrCount || ++steps > attrCount) return nullptr;
    }
    m_move->gap = m_map->GetMapAttr(index);

    const CXMapArea* leg = m_move->legArea;
    if (leg && next->GetLevel() != leg->GetLevel()) {
        const CXMapAttr* edge = direction < 0 ? m_map->GetLandAttrMeetAreaRightEdge(next)
                                              : m_map->GetLandAttrMeetAreaLeftEdge(next);
        const int edgeIndex = m_map->GetMapAttrIndex(edge);
        return edgeIndex < 0 ? nullptr : m_map->GetMapAttr(edgeIndex);
    }
    while (m_map->GetMapAttr(index)->GetID() != static_cast<int>(kMapAttrLand)) {
        index = m_map->GetMapAttr(index)->GetLinkAttrIndex(end);
        if (index < 0 || index >= attrCount || ++steps > attrCount) return nullptr;
    }
    return m_map->GetMapAttr(index);
}

// Both ends of the land count as on it. A character with no land underfoot shares land with
// nothing.
bool CXSmartCharacter::IsSameLand(float x) const {
    const int index = m_info->landAttr1 >= 0 ? m_info->landAttr1 : m_info->landAttr2;
    if (index < 0 || !m_map) return false;
    const POS_RECT* rect = m_map->GetMapAttr(index)->GetRect();
    return rect->x1 <= x && x <= rect->x2;
}

// The order matters: a running move is steered first, so whatever defers it there is planned again
// further down in the same pass. The patrol comes last and starts only when no move is left.
void CXSmartCharacter::CheckMoveTo() {
    if (!m_map) return;
    S_MOVE_INFO& mv = *m_move;
    if (GetState(kCharStateMoveToPoint)) {
        mv.frontFeetX = GetFrontFeetX();
        if (mv.mode == kMoveModeHangStart) {
            // It let go before the plan could begin, so the route from the hanging place no longer
            // applies.
            if (!GetState(kCharStateHanging)) {
                EndMoveTo(false);
                SetState(kCharStateMoveDeferred);
            } else {
                const CXMapArea* hungIn = m_map->GetArea(mv.nextArea);
                const CXMapArea* above =
                    hungIn ? m_map->GetArea(hungIn->GetLinkArea(RouteFirstChoice(m_routeWord)))
                           : nullptr;
                // Pulling up fits only when the route's first choice leads to a higher area;
                // otherwise the character moves on from where it hangs.
                if (mv.nextArea != mv.goalArea && above && above->GetLevel() > hungIn->GetLevel()) {
                    m_eventManager->AddEvent1(kCharEventHangPullUp);
                } else {
                    m_eventManager->AddEvent1(kCharEventHangMoveOn);
                }
            }
        } else if (GetState(kCharStateMoveDeferred)) {
            // A move waiting for its new plan is still steered while the character rises; in other
            // states it just waits.
            if (GetState(kCharStateRising)) {
                if (mv.mode == kMoveModeLastLeg) {
                    CheckMoveToDestination();
                } else {
                    CheckMoveToNextArea();
                }
            }
        } else {
            const CXMapArea* next = m_map->GetArea(mv.nextArea);
            // Landing is the expected end of a drop leg, so it must not trigger a new plan once
            // the character is inside the next area.
            const bool droppedIntoNext =
                mv.mode == kMoveModeDrop && next && next->IsPointInArea(m_info->pos);
            if (m_eventManager->GetEventBit(kCharEventLandingMask) && !droppedIntoNext) {
                // A landing the plan did not lead to: plan again from where it happened.
                CmdMoveToPoint();
            } else if (mv.mode == kMoveModeLastLeg) {
                CheckMoveToDestination();
            } else {
                CheckMoveToNextArea();
            }
        }
    }
    if (GetState(kCharStateMoveDeferred)) {
        mv.frontFeetX = GetFrontFeetX();
        CmdMoveToPoint();
        return;
    }
    if (m_patrolRoute && m_infoPrivate->areaIndex >= 0 && !GetState(kCharStateMoveToPoint)) {
        SetEventMoveTo(m_patrolRoute->GetPosSpot(m_patrolSpot));
    }
}

void CXSmartCharacter::CheckMoveToDestination() {
    S_MOVE_INFO& mv = *m_move;
    const float f = mv.frontFeetX;
    // The front feet decide, not the position. Going right to 300, feet at 300 or beyond have
    // arrived; going left, feet at 300 or less have.
    const bool arrived = (mv.direction > 0 && f >= mv.target.x) ||
                         (mv.direction < 0 && f <= mv.target.x) || mv.direction == 0;
    if (arrived) {
        if (m_patrolRoute) {
            EndMoveTo(false);
            const int count = m_patrolRoute->GetCountSpot();
            // The spots are walked back and forth without repeating an end. With three spots the
            // order is 0, 1, 2, 1, 0, 1: stepping to 3 turns back to spot 1, and stepping to -1
            // turns forward to spot 1.
            if (m_patrolForward) {
                if (++m_patrolSpot >= count) {
                    m_patrolSpot = count - 2;
                    m_patrolForward = false;
                }
            } else if (--m_patrolSpot < 0) {
                m_patrolSpot = 1;
                m_patrolForward = true;
            }
            // A route of one spot has nowhere else to go.
            if (m_patrolSpot < 0 || m_patrolSpot >= count) m_patrolSpot = 0;
            SetEventMoveTo(m_patrolRoute->GetPosSpot(m_patrolSpot));
        } else {
            EndMoveTo(true);
        }
        return;
    }

    const bool hero = IsHero();
    // The map is searched once per plan or redirect and the answer kept in wallNearGoal.
    // Characters other than the hero never search, so the wall does not change their gait.
    if (hero && mv.wallCheckPending) {
        mv.wallNearGoal =
            m_map->GetWallWithArea(mv.goalArea, mv.target.x, mv.direction, kMoveGoalWallRange) ? 1
                                                                                               : 0;
        mv.wallCheckPending = false;
    }
    if (static_cast<float>(mv.direction) * m_info->direction > 0) {
        if (m_eventManager->GetEventBit(kCharEventWallFront)) {
            EndMoveTo(false);
        } else if (hero && mv.wallNearGoal) {
            // With a wall close to the goal the hero keeps running up to the target instead of
            // slowing down through RunOrWalk.
            m_eventManager->AddEvent1(kCharEventRun);
        } else {
            // Multiplying by the facing makes the distance positive on either side: feet at 160,
            // target 100 and facing -1 give 60.
            RunOrWalk((mv.target.x - f) * m_info->direction);
        }
    } else if (GetState(kCharStateMoveFreshMask)) {
        m_eventManager->AddEvent1(kCharEventTurn);
    }
}

// The pace only ever slows: from the start it can drop to walking and then to short steps, but not
// back. A distance wavering around a threshold therefore cannot make the gait flicker. While
// running the pace stays at its start, so each call measures the distance afresh.
void CXSmartCharacter::RunOrWalk(float distance) {
    S_MOVE_INFO& mv = *m_move;
    uint32_t event = kCharEventShortStep;
    switch (mv.pace) {
        case kMovePaceStep:
            break;
        case kMovePaceWalk:
            if (distance < kMoveWalkDistance) {
                mv.pace = kMovePaceStep;
            } else {
                event = kCharEventWalk;
            }
            break;
        default:  // the start of a walk
            if (distance >= kMoveRunDistance) {
                event = kCharEventRun;
            } else if (distance >= kMoveWalkDistance) {
                mv.pace = kMovePaceWalk;
                event = kCharEventWalk;
            } else {
                mv.pace = kMovePaceStep;
            }
            break;
    }
    m_eventManager->AddEvent1(event);
}

// Runs one step of the current mode. The jumping and climbing modes return from the switch;
// walking on and dropping fall through to the code below it, which advances the legs and picks the
// gait.
void CXSmartCharacter::CheckMoveToNextArea() {
    S_MOVE_INFO& mv = *m_move;
    const float f = mv.frontFeetX;
    const float facing = m_info->direction;
    bool against = static_cast<float>(mv.direction) * facing < 0;
    const POS_RECT* gapRect = mv.gap ? mv.gap->GetRect() : nullptr;
    const bool overGap =
        gapRect && gapRect->x1 < f && f < gapRect->x2 && GetPatternAttr(kPatternAttrOverGap) != 0;
    float g = 0;
    // Distance left before the hole, one pixel short of its side. Going right with the hole at 200
    // and the feet at 150, g is 49; it turns negative once the feet are past the side. Only the
    // jump modes read it.
    if (gapRect) g = mv.direction < 1 ? f - (gapRect->x2 + 1) : gapRect->x1 - 1 - f;
    const CXMapArea* next = m_map->GetArea(mv.nextArea);
    CXEventManager* events = m_eventManager.get();

    switch (mv.mode) {
        case kMoveModeJump:
            if (overGap) {
                mv.mode = kMoveModeOverGap;
            } else if (against) {
                events->AddEvent1(kCharEventTurn);
            } else if (GetPatternAttr(kPatternAttrRunOverGaps)) {
                CheckEventJumpFW(mv.landingEdge, g);
            } else if (GetPatternAttr(kPatternAttrRunJumpMask)) {
                mv.mode = kMoveModeRunJump;
                CheckEventRunJumpFW(mv.landingEdge, g);
            } else {
                events->AddEvent1(kCharEventRun);
                CheckEventJumpFW(mv.landingEdge, g);
            }
            return;
        case kMoveModeRunJump:
            if (overGap) {
                mv.mode = kMoveModeOverGap;
            } else if (against) {
                events->AddEvent1(kCharEventTurn);
            } else if (g < kMoveRunUpDistance) {
                // Too close to run up: jump when already running, else back off for a run-up.
                if (GetPatternAttr(kPatternAttrWallRebound)) {
                    CheckEventRunJumpFW(mv.landingEdge, g);
                } else if (!GetPatternAttr(kPatternAttrOverGap)) {
                    events->AddEvent1(kCharEventStepBack);
                }
            } else {
                events->AddEvent1(kCharEventRun);
                mv.mode = kMoveModeRunUp;
            }
            return;
        case kMoveModeRunUp:
            if (overGap) {
                mv.mode = kMoveModeOverGap;
            } else if (GetPatternAttr(kPatternAttrWallRebound)) {
                CheckEventRunJumpFW(mv.landingEdge, g);
            } else {
                events->AddEvent1(kCharEventRun);
            }
            return;
        case kMoveModeOverGap:
            if (next && next->IsPointInArea(m_info->pos) && m_info->motionFrame &&
                m_info->motionFrame->GetAttr(kFrameAttrFeetPoint1)) {
                // Mode and edge are reset before the next leg is set up, because SetInfoToNextArea
                // may fill in both for a further jump.
                mv.mode = kMoveModeWalkOn;
                mv.landingEdge = nullptr;
                SetInfoToNextArea(false);
            } else if (GetPatternAttr(kPatternAttrMayStepAside)) {
                EndMoveTo(false);
            }
            return;
        case kMoveModeClimbing:
            if (GetState(kCharStateHanging)) {
                events->AddEvent1(kCharEventHangPullUp);
            } else if (next && next->IsPointInArea(m_info->pos)) {
                // The next leg is not taken here; the following check arrives in walking mode,
                // finds the position inside the area and advances then.
                mv.mode = kMoveModeWalkOn;
                mv.landingEdge = nullptr;
            } else {
                CheckEventHang(mv.landingEdge);
                if (GetPatternAttr(kPatternAttrMayStepAside)) EndMoveTo(false);
            }
            return;
        case kMoveModeTakeOff:
            if (GetPatternAttr(kPatternAttrJump)) mv.mode = kMoveModeClimbing;
            events->AddEvent1(kCharEventStepFoot);
            return;
        case kMoveModeClimbStep: {
            if (!mv.landingEdge) {
                // Looked up once and kept in landingEdge, so later steps turn towards and approach
                // the same cliff. Without a cliff the climb is impossible and the move stops.
                const CXMapAttr* cliff = m_map->GetCliffToJump(&m_info->pos, mv.nextArea);
                const int cliffIndex = m_map->GetMapAttrIndex(cliff);
                if (cliffIndex < 0) {
                    EndMoveTo(true);
                    return;
                }
                mv.landingEdge = m_map->GetMapAttr(cliffIndex);
            }
            // A cliff open to the left is climbed facing right, any other facing left.
            const float climbFacing = mv.landingEdge->GetLinkAttrIndex(0) < 0 ? 1.0f : -1.0f;
            if (climbFacing != facing) {
                events->AddEvent1(kCharEventTurn);
            } else {
                CheckPosToUpCliff(mv.landingEdge);
            }
            return;
        }
        default:
            break;
    }

    // Walking on (and dropping): move on to the next leg on entering or passing the next area.
    if (GetState(kCharStateOffLandMask)) return;
    if (next) {
        const POS_RECT* r = next->GetRect();
        const float x = m_info->pos.x;
        const float y = m_info->pos.y;
        const bool inside = r->y1 <= y && y <= r->y2 && r->x1 < x && x < r->x2;
        // Passing ignores the height, so a fast step that jumps clean over a narrow area still
        // advances the route.
        const bool passed = (x < r->x1 && mv.direction < 0) || (x > r->x2 && mv.direction > 0);
        if (inside || passed) {
            if (SetInfoToNextArea(false)) return;
            SetState(kCharStateMovedArea);
            // The new leg may lead the other way, so the value computed at the top no longer
            // holds. For the same reason the areas are fetched again below.
            against = static_cast<float>(mv.direction) * facing < 0;
        }
    }
    if (!GetState(kCharStateMoveFreshMask)) return;

    // A route that turns back up into the area after next, close by, walks instead of running.
    bool near = false;
    const CXMapArea* leg = mv.legArea;
    const CXMapArea* nextNow = m_map->GetArea(mv.nextArea);
    const CXMapArea* after = m_map->GetArea(mv.areaAfterNext);
    if (after && leg && nextNow && after->GetLevel() > leg->GetLevel()) {
        const POS_RECT* n = nextNow->GetRect();
        const POS_RECT* a = after->GetRect();
        const float x = m_info->pos.x;
        if (mv.direction > 0) {
            // Going right, the area after next must lie wholly left of the next one, with its
            // right side less than kMoveDoubleBackRange ahead. With that side at 180 and x at 150,
            // the 30 left are compared with the range.
            near = n->x1 >= a->x2 && a->x2 - x < kMoveDoubleBackRange;
        } else if (mv.direction < 0) {
            near =
                leg->GetRect()->x1 >= n->x2 && n->x2 <= a->x1 && x - a->x1 < kMoveDoubleBackRange;
        }
    }
    if (against) {
        events->AddEvent1(near ? kCharEventStepBack : kCharEventTurn);
    } else {
        events->AddEvent1(near ? kCharEventWalk : kCharEventRun);
    }
}

// Brings the feet to the distance from which the climb works, then starts the take-off. Too near
// or too far is corrected with a climb step or a short step; only between kMoveClimbNear and
// kMoveClimbFar does the mode change.
void CXSmartCharacter::CheckPosToUpCliff(CXMapAttr* cliff) {
    const float facing = m_info->direction;
    // Distance to the cliff's left side along the facing: a side at 400 with the feet at 430 and
    // facing -1 gives 30.
    const float a = (cliff->GetRect()->x1 - m_move->frontFeetX) * facing;
    CXEventManager* events = m_eventManager.get();
    if (a >= kMoveWalkDistance) {
        events->AddEvent1(a < kMoveRunDistance ? kCharEventWalk : kCharEventRun);
        return;
    }
    // Somebody hangs on it: wait without a word.
    if (cliff->GetValue1() >= 0) return;
    events->AddEvent1(kCharEventStepFoot);
    if (m_info->motionFrame && m_info->motionFrame->GetAttr(kFrameAttrJumpDecision)) {
        if (a < kMoveClimbNear) {
            events->AddEvent1(kCharEventClimbStep | kCharEventJump);
        } else if (a > kMoveClimbFar) {
            events->AddEvent1(kCharEventShortStep | kCharEventJump);
        } else {
            m_move->mode = kMoveModeTakeOff;
        }
    } else if (GetPatternAttr(kPatternAttrRunOverGaps)) {
        // Here the jump is raised at every distance. On a jump-decision frame, by contrast, the
        // middle range only changes the mode, and no jump is raised by this method.
        events->AddEvent1(kCharEventJump);
        if (a < kMoveClimbNear) {
            events->AddEvent1(kCharEventClimbStep);
        } else if (a > kMoveClimbFar) {
            events->AddEvent1(kCharEventShortStep);
        } else {
            m_move->mode = kMoveModeTakeOff;
        }
    }
}

void CXSmartCharacter::EndMoveTo(bool stopEvent) {
    EndMoveTo(stopEvent, false);
}

void CXSmartCharacter::EndMoveTo(bool stopEvent, bool replan) {
    // Without a running move nothing happens, not even the stop event, so callers may end a move
    // twice without stopping the character again.
    if (!GetState(kCharStateMoveToPoint)) return;
    if (stopEvent) m_eventManager->AddEvent1(kCharEventStop);
    UnsetState(kCharStateMoveEndMask);
    m_move->mode = kMoveModeWalkOn;
    // Set after the states are cleared, so that clearing them cannot wipe out the request for a
    // new plan.
    if (replan) SetState(kCharStateMoveDeferred);
}
