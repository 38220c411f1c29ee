#pragma once

#include <cstdint>

#include "base/SharedTypes.h"
#include "character/CXCharacter.h"
#include "character/S_MOVE_INFO.h"

class CXMapArea;
class CXMapAttr;
class CXObjInMapRoute;

// A character that can be sent to a point of the map, or after another character, and gets
// there on its own: it plans a route over the map's areas and then, once per step, raises the
// event that makes its patterns walk, run, turn, jump a gap, climb a step or drop to a lower
// area. It never moves itself; its pattern links turn the events into motion and the physics
// keeps it on the map. Enemies with a patrol route walk it back and forth while idle.
class CXSmartCharacter : public CXCharacter {
public:
    // The command SetEventWithCmdPos turns into a move to its point.
    static constexpr int kCmdMoveTo = 3;

    CXSmartCharacter() = default;

    // The placement's patrol route (null for none), walked from spot startSpot on, forward.
    void SetPatrolRoute(const CXObjInMapRoute* route, int startSpot);
    // kCmdMoveTo moves to point; any other command goes to SetEventWithCmd.
    void SetEventWithCmdPos(int command, const POS_POINT* point);
    // Starts a move to point, or redirects the move under way.
    void SetEventMoveTo(const POS_POINT* point);
    // Plans a route to the stored target (or defers the plan while it cannot be made).
    void CmdMoveToPoint();
    // Moves to the target's current position and keeps its position as the followed point;
    // false when no route leads there.
    bool CmdMoveToObj(const S_CHARACTER_INFO* target);

    // The per-step driver, after the character's event handling and trigger check.
    void CheckMoveTo();
    // The last leg: walk or run to the target, turn to it, stop there.
    void CheckMoveToDestination();
    // Every other leg, by its mode.
    void CheckMoveToNextArea();
    // Sets up the leg towards the next area of the route (first: right after planning). True
    // when the move was finished or deferred to a new plan.
    bool SetInfoToNextArea(bool first);
    // At a step: walks to the cliff point, then takes the climb decision.
    void CheckPosToUpCliff(CXMapAttr* cliff);
    // The land beyond the gap between the leg area and next, walking in direction; the gap is
    // kept as the move's gap. Null when the land links do not lead there.
    CXMapAttr* GetJumpFWDstAttr(const CXMapArea* next, int direction);
    // x lies on the land line the feet stand on.
    bool IsSameLand(float x) const;
    // Walk, run or short step for the distance left to the target, by the pace of the walk.
    void RunOrWalk(float distance);
    // Ends the move under way (nothing when none): with stopEvent the stop event is raised; with
    // replan a new plan is made as soon as possible.
    void EndMoveTo(bool stopEvent);
    void EndMoveTo(bool stopEvent, bool replan);

    S_MOVE_INFO* GetMoveInfo() { return m_move; }
    const S_MOVE_INFO* GetMoveInfo() const { return m_move; }
    int32_t GetRouteWord() const { return m_routeWord; }
    const CXObjInMapRoute* GetPatrolRoute() const { return m_patrolRoute; }
    int GetPatrolSpot() const { return m_patrolSpot; }
    bool GetPatrolForward() const { return m_patrolForward; }
    int GetBlockedFromArea() const { return m_blockedFromArea; }
    int GetBlockedToArea() const { return m_blockedToArea; }

protected:
    int32_t m_routeWord = 0;  // kRouteWordNone after a failed plan
    S_MOVE_INFO* m_move = &m_moveData;
    S_MOVE_INFO m_moveData;
    const CXObjInMapRoute* m_patrolRoute = nullptr;
    int m_patrolSpot = 0;
    bool m_patrolForward = true;
    // The last start and goal areas between which planning failed, or an enemy was refused.
    int m_blockedFromArea = -1;
    int m_blockedToArea = -1;

private:
    // The mode 1 leg: walk to the target, facing it.
    void SetLastLeg();
    bool IsHero() const;
    bool IsEnemy() const;
};
