/*
 * Keeps two arrays of enemies, left and right of the hero, sorted from the nearest outwards, and
 * mirrors each array's order into the records its members carry. Enemies come in through the
 * reserve, which CheckReserve fills and CheckReserveMemberToIn empties into the queues, or by
 * crossing from the opposite queue. Insertion, removal and swapping end in RebuildLinks, so index
 * and neighbours follow the array. Requests travel the other way: a place value of "swap" or
 * "past" found in a record is carried out by CheckPositionChange. SetSpaceObjToObj then turns the
 * final order into slots, so it has to run after the other two.
 */
#include "combat/CXAttackFormation.h"

#include <algorithm>

#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "combat/S_INFO_IN_ATTACK_FORMATION.h"
#include "map/CXMapArea.h"

namespace {

// The sign of a side is also the direction outwards from the hero along x.
constexpr int kLeft = -1;
constexpr int kRight = 1;

int8_t QueuePlace(int side) {
    return side < 0 ? kFormationPlaceLeft : kFormationPlaceRight;
}

// Returns a reference into the fighter itself, so writing to it changes what the fighter reads
// about its place. The fighter must not be null.
S_INFO_IN_ATTACK_FORMATION& Record(CXFighterCharacter* fighter) {
    return *fighter->GetInfoInAttackFormation();
}

float PosX(const CXFighterCharacter* fighter) {
    return fighter->GetCharacterInfo()->pos.x;
}

// Holding an active attack route counts as attacking; such a member is passed over as an insertion
// point and is not swapped back.
bool IsAttacking(const CXFighterCharacter* fighter) {
    return fighter->GetActiveAttackRoute() != nullptr;
}

// The level of the area the fighter stands in; false when it has none.
bool GetAreaLevel(const CXFighterCharacter* fighter, int* level) {
    // A fighter without an area has no level to compare. Callers treat that as not being on the
    // hero's land, and the output is left untouched.
    const CXMapArea* area = fighter->GetCurArea();
    if (area == nullptr) return false;
    *level = area->GetLevel();
    return true;
}

}  // namespace

CXFighterCharacter* CXAttackFormation::GetLeftChar(int i) const {
    // Testing against the count and not the array size matters, because InitCountEnemy resets only
    // the counts and leaves old pointers in the array.
    return i >= 0 && i < m_countLeft ? m_left[static_cast<size_t>(i)] : nullptr;
}

CXFighterCharacter* CXAttackFormation::GetRightChar(int i) const {
    return i >= 0 && i < m_countRight ? m_right[static_cast<size_t>(i)] : nullptr;
}

CXFighterCharacter* CXAttackFormation::GetReserveChar(int i) const {
    return i >= 0 && i < m_countReserve ? m_reserve[static_cast<size_t>(i)] : nullptr;
}

bool CXAttackFormation::AddLeftEnemy(CXFighterCharacter* enemy) {
    return AddEnemy(m_left, m_countLeft, enemy, kLeft);
}

bool CXAttackFormation::AddRightEnemy(CXFighterCharacter* enemy) {
    return AddEnemy(m_right, m_countRight, enemy, kRight);
}

// Works in three stages: find the insertion index, make room by dropping the last member of a full
// queue, then shift and insert. Only this queue is searched for duplicates, so a member crossing
// sides can briefly stand in both until the caller deletes it from the old one.
bool CXAttackFormation::AddEnemy(Queue& queue, int& count, CXFighterCharacter* enemy, int side) {
    if (!m_active || enemy == nullptr) return false;
    const auto end = queue.begin() + count;
    if (std::find(queue.begin(), end, enemy) != end) return false;
    // Cleared before a place is found, so an enemy refused further down loses this bit too.
    enemy->UnsetState(kCharStateReissueMove);

    // Going outwards from the front, the first member that is not attacking and stands more
    // than the lead further out than the enemy gives up its place to it.
    const float x = PosX(enemy);
    // Starting at count means "append". On the left with members at 450 and 400, an enemy at 430
    // fails against the first (430 > 468) but passes against the second (430 > 418), giving index
    // 1. At 415 it passes neither and goes to the end.
    int at = count;
    for (int i = 0; i < count; ++i) {
        CXFighterCharacter* member = queue[static_cast<size_t>(i)];
        const float memberX = PosX(member);
        const bool nearer = side < 0 ? x > memberX + kInsertLead : x < memberX - kInsertLead;
        if (nearer && !IsAttacking(member)) {
            at = i;
            break;
        }
    }
    // A full queue takes the enemy only if it displaces somebody; otherwise nothing in the queue
    // has been touched yet.
    if (at == count && count >= kMaxQueue) return false;

    if (count >= kMaxQueue) {
        // The last member is pushed out. It is in no queue any more, so it also loses the
        // formation state and its neighbours; it stays where it is and finds its way back in
        // through the reserve.
        CXFighterCharacter* pushed = queue[static_cast<size_t>(count - 1)];
        // The record is cleared here because RebuildLinks visits current members only and would
        // leave the old neighbours in place.
        S_INFO_IN_ATTACK_FORMATION& out = Record(pushed);
        out.place = kFormationPlaceNone;
        out.ahead = out.behind = nullptr;
        pushed->UnsetState(kCharStateFormation);
        // With nine members the count drops to eight. The insertion index is at most eight here,
        // so it still lies within the queue or right at its end.
        --count;
    }
    // Runs from the back so that each member is copied before its entry is overwritten.
    for (int i = count; i > at; --i)
        queue[static_cast<size_t>(i)] = queue[static_cast<size_t>(i - 1)];
    queue[static_cast<size_t>(at)] = enemy;
    ++count;

    enemy->SetState(kCharStateFormation);
    S_INFO_IN_ATTACK_FORMATION& record = Record(enemy);
    record.place = QueuePlace(side);
    record.crowded = 0;
    // A provisional slot measured from the enemy's own position; SetSpaceObjToObj replaces it with
    // one measured from the hero.
    record.slotX = side < 0 ? x - kFirstSlotOffset : x + kFirstSlotOffset;
    RebuildLinks(queue, count);
    return true;
}

void CXAttackFormation::DelLeftEnemy(int i) {
    DelEnemy(m_left, m_countLeft, i, kLeft);
}

void CXAttackFormation::DelRightEnemy(int i) {
    DelEnemy(m_right, m_countRight, i, kRight);
}

// An index outside the queue is ignored. The removed member's record is not touched, which lets a
// caller that has already given it a new place keep that place.
void CXAttackFormation::DelEnemy(Queue& queue, int& count, int i, int side) {
    if (i < 0 || i >= count) return;
    // The member behind gets a new member ahead: a swap it asked for with the old one is void.
    if (i + 1 < count) {
        // Must happen before the shift, while the member behind is still found at i + 1.
        S_INFO_IN_ATTACK_FORMATION& next = Record(queue[static_cast<size_t>(i + 1)]);
        if (next.place == kFormationPlaceSwap) next.place = QueuePlace(side);
    }
    for (int k = i; k + 1 < count; ++k)
        queue[static_cast<size_t>(k)] = queue[static_cast<size_t>(k + 1)];
    --count;
    queue[static_cast<size_t>(count)] = nullptr;
    RebuildLinks(queue, count);
}

// Changes only the member's record and state; the array still holds it until the caller runs
// DelEnemy. The move command needs a hero to aim at, so it is skipped when none is set.
void CXAttackFormation::ReleaseMember(CXFighterCharacter* member) {
    S_INFO_IN_ATTACK_FORMATION& record = Record(member);
    record.place = kFormationPlaceNone;
    record.ahead = record.behind = nullptr;
    member->UnsetState(kCharStateFormation);
    if (!member->GetState(kCharStateNotSteerable) && m_pc != nullptr) {
        member->CmdMoveToObj(m_pc->GetCharacterInfo());
    }
}

// Both sides are sorted out before any swap, so swaps work on the queues as they stand after
// departures and crossings. A member that crosses from left to right is tested once more by the
// right side's pass.
void CXAttackFormation::CheckPositionChange() {
    CheckPositionChangeSide(kLeft);
    CheckPositionChangeSide(kRight);
    SwapMarked(m_left, m_countLeft, kLeft);
    SwapMarked(m_right, m_countRight, kRight);
}

void CXAttackFormation::CheckPositionChangeSide(int side) {
    Queue& queue = side < 0 ? m_left : m_right;
    int& count = side < 0 ? m_countLeft : m_countRight;
    const float edge = side < 0 ? m_leftEdge : m_rightEdge;
    const int8_t pastHero = side < 0 ? kFormationPlaceLeftPast : kFormationPlaceRightPast;

    // Goes from the back because DelEnemy moves later members down by one; those have been tested
    // already, so none is skipped. The count is a reference and shrinks with each removal.
    for (int i = count - 1; i >= 0; --i) {
        CXFighterCharacter* member = queue[static_cast<size_t>(i)];
        const S_CHARACTER_INFO* info = member->GetCharacterInfo();
        int level = 0;
        // The level is read only for an active member with an area; in the other cases it leaves
        // without further tests.
        bool leaves = !member->GetState(kCharStateActive) || !GetAreaLevel(member, &level);
        if (!leaves) {
            const bool airborne = member->GetState(kCharStateAirborne) != 0;
            // Off the land on its own side: beyond the edge and falling, or walking away.
            const bool beyondEdge = side < 0 ? info->pos.x < edge : info->pos.x > edge;
            const bool facingOut = side < 0 ? info->direction < 0 : info->direction > 0;
            // A member on a greater level may stay while airborne, but one on a lesser level
            // leaves even in the air. On the hero's level, being beyond the edge is not enough: a
            // member on the ground there that faces back inwards keeps its place.
            leaves = (level > m_level && !airborne) || level < m_level ||
                     (level == m_level && beyondEdge && (airborne || facingOut));
        }
        if (leaves) {
            // The hero's info is handed to the move command while the member is still listed; its
            // record is already cleared, and the rebuild in DelEnemy no longer reaches it.
            ReleaseMember(member);
            DelEnemy(queue, count, i, side);
        } else if (Record(member).place == pastHero) {
            // A member that cannot be taken by the other queue (full, nobody to displace)
            // leaves the formation rather than stay in neither.
            const bool moved = side < 0 ? AddRightEnemy(member) : AddLeftEnemy(member);
            if (!moved) ReleaseMember(member);
            // By now the member's record describes its place in the other queue, and the rebuild
            // here touches only those who remain in this one.
            DelEnemy(queue, count, i, side);
        }
    }
}

// Starts at index 1, since the front member has nobody ahead. Requests are handled front to back:
// with A, B, C where B and C both ask, B passes A, then C finds A ahead and passes it too, giving
// B, C, A.
void CXAttackFormation::SwapMarked(Queue& queue, int count, int side) {
    bool swapped = false;
    for (int i = 1; i < count; ++i) {
        CXFighterCharacter* member = queue[static_cast<size_t>(i)];
        S_INFO_IN_ATTACK_FORMATION& record = Record(member);
        if (record.place != kFormationPlaceSwap) continue;
        // The request is used up even when the member ahead is attacking, so it has to be made
        // again for a later step.
        record.place = QueuePlace(side);
        CXFighterCharacter*& ahead = queue[static_cast<size_t>(i - 1)];
        if (IsAttacking(ahead)) continue;
        queue[static_cast<size_t>(i)] = ahead;
        ahead = member;
        swapped = true;
    }
    // Links are rebuilt once after the whole pass, as the loop itself reads only the array and the
    // place values.
    if (swapped) RebuildLinks(queue, count);
}

void CXAttackFormation::RebuildLinks(Queue& queue, int count) {
    for (int i = 0; i < count; ++i) {
        S_INFO_IN_ATTACK_FORMATION& record = Record(queue[static_cast<size_t>(i)]);
        record.index = i;
        // The front has nobody ahead and the last member nobody behind; null marks both ends.
        record.ahead = i > 0 ? queue[static_cast<size_t>(i - 1)]->GetCharacterInfo() : nullptr;
        record.behind =
            i + 1 < count ? queue[static_cast<size_t>(i + 1)]->GetCharacterInfo() : nullptr;
    }
}

void CXAttackFormation::CheckReserve(CXFighterCharacter* enemy) {
    if (!m_active || enemy == nullptr) return;
    if (!enemy->GetStateAllSet(kCharStateInPlayMask)) return;
    // Whoever is queued or already waiting has another place value, which keeps an enemy from
    // being listed twice.
    if (Record(enemy).place != kFormationPlaceNone) return;
    int level = 0;
    if (!GetAreaLevel(enemy, &level) || level != m_level) return;
    const float x = PosX(enemy);
    // Both edges are exclusive: an enemy standing exactly on one is not taken.
    if (!(m_leftEdge < x && x < m_rightEdge)) return;
    // The move is ended only for an enemy that was listed; with a full reserve it walks on.
    if (AddReserveMember(enemy)) enemy->EndMoveTo(true);
}

bool CXAttackFormation::AddReserveMember(CXFighterCharacter* enemy) {
    // Marking an enemy that is not listed would leave it waiting for a sorting that never
    // comes: only the listed ones are sorted or cleared.
    if (m_countReserve >= kMaxReserve) return false;
    Record(enemy).place = kFormationPlaceReserve;
    m_reserve[static_cast<size_t>(m_countReserve++)] = enemy;
    return true;
}

// Queue places are handed out in the order of the reserve. Without a hero there is no side to
// choose, and the waiting enemies are simply let go.
void CXAttackFormation::CheckReserveMemberToIn() {
    if (m_pc != nullptr) {
        const float heroX = PosX(m_pc);
        for (int i = 0; i < m_countReserve; ++i) {
            CXFighterCharacter* enemy = m_reserve[static_cast<size_t>(i)];
            int level = 0;
            if (!GetAreaLevel(enemy, &level) || level != m_level) continue;
            const float x = PosX(enemy);
            // An enemy at exactly the hero's x goes to the left queue.
            if (m_leftEdge < x && x <= heroX) {
                AddLeftEnemy(enemy);
            } else if (heroX < x && x < m_rightEdge) {
                AddRightEnemy(enemy);
            }
        }
    }
    // Enemies that found no place are let go here as well, so CheckReserve can consider them
    // afresh.
    ClearReserveMember();
}

void CXAttackFormation::ClearReserveMember() {
    for (int i = 0; i < m_countReserve; ++i) {
        S_INFO_IN_ATTACK_FORMATION& record = Record(m_reserve[static_cast<size_t>(i)]);
        // An enemy just sorted into a queue already has a left or right place, which must survive;
        // only those still waiting are reset.
        if (record.place == kFormationPlaceReserve) record.place = kFormationPlaceNone;
        m_reserve[static_cast<size_t>(i)] = nullptr;
    }
    m_countReserve = 0;
}

void CXAttackFormation::SetSpaceObjToObj() {
    if (m_pc == nullptr) return;
    const float heroX = PosX(m_pc);
    for (int side : {kLeft, kRight}) {
        const Queue& queue = side < 0 ? m_left : m_right;
        const int n = side < 0 ? m_countLeft : m_countRight;
        if (n <= 0) continue;
        const float land = side < 0 ? heroX - m_leftEdge : m_rightEdge - heroX;
        // Dividing by n + 1 leaves one spacing free between the last slot and the edge. With the
        // hero at 500, the left edge at 100 and three members, 400 / 4 gives slots at 400, 300 and
        // 200. A single member would get 200, is capped at 132 and stands at 368.
        const float spacing = std::min(land / static_cast<float>(n + 1), kMaxSpacing);
        for (int i = 0; i < n; ++i) {
            CXFighterCharacter* member = queue[static_cast<size_t>(i)];
            S_INFO_IN_ATTACK_FORMATION& record = Record(member);
            const float x = PosX(member);
            // Measured from where the member stands now, not from its slot, out to the edge of the
            // land.
            const float room = side < 0 ? x - m_leftEdge : m_rightEdge - x;
            // The flag flips only when the room is strictly past the need, so a member standing
            // exactly at it keeps what it had.
            const float need = static_cast<float>(n - i) * kRoomPerMember;
            // Of three members the front one needs 216 and the last 72. With the left edge at 100,
            // a front member at 300 has 200 and becomes crowded; it is relieved only beyond 316.
            if (record.crowded && need < room) {
                record.crowded = 0;
            } else if (!record.crowded && need > room) {
                record.crowded = 1;
            }
            const float offset = static_cast<float>(i + 1) * spacing;
            record.slotX = side < 0 ? heroX - offset : heroX + offset;
        }
    }
}

void CXAttackFormation::Dissolve() {
    for (Queue* queue : {&m_left, &m_right}) {
        const int count = queue == &m_left ? m_countLeft : m_countRight;
        for (int i = 0; i < count; ++i) {
            // A reference to the array entry, so setting it to null below empties the queue
            // itself.
            CXFighterCharacter*& member = (*queue)[static_cast<size_t>(i)];
            S_INFO_IN_ATTACK_FORMATION& record = Record(member);
            record.place = kFormationPlaceNone;
            record.ahead = record.behind = nullptr;
            member->UnsetState(kCharStateFormation);
            member = nullptr;
        }
    }
    // The counts may be reset only after the loop, which needs them to reach the members. Level,
    // edges and gates keep their values.
    InitCountEnemy();
    ClearReserveMember();
    m_pc = nullptr;
    m_active = false;
}
