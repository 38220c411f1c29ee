#pragma once

#include <array>

class CXFighterCharacter;

// The two queues of enemies lined up left and right of the hero while he stands on one piece
// of land, each ordered from the member nearest him (the front, index 0) outwards. Only front
// members engage; the others keep a slot at a fixed spacing, swap with a busy member ahead and
// leave when they fall off the land or get past the hero. The stage world owns one formation,
// rebuilds it when the hero comes to new land and updates it every running step in the order
// CheckPositionChange, CheckReserveMemberToIn, SetSpaceObjToObj.
//
// Members are fighters of the stage world; the formation never owns them. Each member's place,
// index, neighbours, slot and crowded flag live in its own formation record
// (CXFighterCharacter::GetInfoInAttackFormation), which the formation keeps in step with the
// queue arrays: after every change the records' index, ahead and behind follow queue order.
class CXAttackFormation {
public:
    // Members a queue can hold; the arrays have room for twice as many.
    static constexpr int kMaxQueue = 9;
    static constexpr int kQueueCapacity = 18;
    static constexpr int kMaxReserve = 10;
    // An enemy goes in front of a member only when it is more than this much nearer the hero.
    static constexpr float kInsertLead = 18;
    // A new member's first slot lies this far out from where it stands.
    static constexpr float kFirstSlotOffset = 30;
    // Slot spacing never exceeds this.
    static constexpr float kMaxSpacing = 132;
    // Room a member needs behind it for every member from it outwards.
    static constexpr float kRoomPerMember = 72;

    CXAttackFormation() = default;

    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    CXFighterCharacter* GetPC() const { return m_pc; }
    void SetPC(CXFighterCharacter* hero) { m_pc = hero; }
    int GetCurAreaPC() const { return m_curAreaPC; }
    void SetCurAreaPC(int area) { m_curAreaPC = area; }
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    float GetLeftEdge() const { return m_leftEdge; }
    void SetLeftEdge(float x) { m_leftEdge = x; }
    float GetRightEdge() const { return m_rightEdge; }
    void SetRightEdge(float x) { m_rightEdge = x; }
    bool IsGateLeft() const { return m_gateLeft; }
    bool IsGateRight() const { return m_gateRight; }
    void InitGate() { m_gateLeft = m_gateRight = false; }
    void SetLeftGate() { m_gateLeft = true; }
    void SetRightGate() { m_gateRight = true; }
    // Empties both queues' counts; the members' records are left to the caller.
    void InitCountEnemy() { m_countLeft = m_countRight = 0; }
    int GetCountLeftEnemy() const { return m_countLeft; }
    int GetCountRightEnemy() const { return m_countRight; }
    // Member i of a queue (0 = front); null outside the queue.
    CXFighterCharacter* GetLeftChar(int i) const;
    CXFighterCharacter* GetRightChar(int i) const;
    int GetCountReserve() const { return m_countReserve; }
    CXFighterCharacter* GetReserveChar(int i) const;

    // Sorts an enemy into a queue, only while active: in front of the first member nearer the
    // hero by more than kInsertLead that is not attacking, else at the end while there is room.
    // A full queue pushes its last member out. True when the enemy took a place; an enemy
    // already in that queue is not added again.
    bool AddLeftEnemy(CXFighterCharacter* enemy);
    bool AddRightEnemy(CXFighterCharacter* enemy);
    // Removes member i and closes the gap; the removed member's record is left to the caller.
    void DelLeftEnemy(int i);
    void DelRightEnemy(int i);
    // A member leaves the formation: place none, out of the formation state and, unless it
    // takes no move commands, sent back towards the hero.
    void ReleaseMember(CXFighterCharacter* member);
    // Drops the members that no longer stand on the hero's land, moves the members that got
    // past the hero to the other queue, then carries out the swaps members asked for.
    void CheckPositionChange();

    // An active enemy outside the queues that stands on the hero's land between the edges goes
    // into the reserve and stops moving.
    void CheckReserve(CXFighterCharacter* enemy);
    // Place reserve; listed while fewer than kMaxReserve wait. False (place unchanged) when the
    // reserve is full, so that the enemy is considered again at the next step.
    bool AddReserveMember(CXFighterCharacter* enemy);
    // Sorts every waiting enemy on the hero's level into the queue of its side, then clears the
    // reserve.
    void CheckReserveMemberToIn();
    void ClearReserveMember();

    // Gives every member its slot and crowded flag for the hero's current x.
    void SetSpaceObjToObj();

    // The hero has left the land: every member of both queues gets place none and loses the
    // formation state and its neighbours, the reserve is cleared, and the formation is left
    // inactive, without hero and empty. Marking members to come back to the hero is the
    // caller's.
    void Dissolve();

private:
    using Queue = std::array<CXFighterCharacter*, kQueueCapacity>;

    bool AddEnemy(Queue& queue, int& count, CXFighterCharacter* enemy, int side);
    void DelEnemy(Queue& queue, int& count, int i, int side);
    void CheckPositionChangeSide(int side);
    void SwapMarked(Queue& queue, int count, int side);
    static void RebuildLinks(Queue& queue, int count);

    bool m_active = false;
    int m_curAreaPC = -1;
    int m_level = 0;
    CXFighterCharacter* m_pc = nullptr;
    float m_leftEdge = 0;
    float m_rightEdge = 0;
    bool m_gateLeft = false;
    bool m_gateRight = false;
    int m_countLeft = 0;
    int m_countRight = 0;
    Queue m_left{};
    Queue m_right{};
    int m_countReserve = 0;
    std::array<CXFighterCharacter*, kMaxReserve> m_reserve{};
};
