/*
 * Runs the enemies' side of a fight around the hero: it builds and dissolves the formation of
 * enemies to the hero's left and right, and decides which of them attacks, approaches or walks
 * over. A formation becomes active on the stretch of land the hero stands on and takes in the
 * enemies found there. Members go through the attack decision, while enemies without a place are
 * passed to the movement code, which searches for the hero and orders moves. The two halves share
 * the place stored in each fighter's formation record and the reissue-move state, through which a
 * failed or interrupted move is ordered again later.
 */
#include <cmath>

#include "base/GameRandom.h"
#include "character/CXEventManager.h"
#include "character/CharacterState.h"
#include "combat/CXActionPlan.h"
#include "combat/CXAttackFormation.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapTrigger.h"
#include "map/MapAreaAttr.h"
#include "map/MapTriggerAttr.h"
#include "map/ObjTypeAttr.h"
#include "resource/CXPattern.h"
#include "resource/PatternAttr.h"
#include "world/CXWorldStage.h"

namespace {

// Squared distance within which an elite enemy always comes for the hero.
constexpr float kEliteNoticeSq = 1048576.0f;
// An enemy facing away notices the hero behind it within this distance.
constexpr float kNoticeBehind = 500;
// Odds of the two fronts' turn-taking: the hero counts as busy with an avoid only (1 in 4), the
// left front yields (3 in 4), the right front yields (7 in 8).
constexpr int kBusyOdds = 4;
constexpr int kLeftYieldOdds = 4;
constexpr int kRightYieldOdds = 8;

bool IsAirborne(const CXCharacter* c) {
    return c->GetState(kCharStateAirborne) != 0;
}

}  // namespace

// Acts only when the hero's area index differs from the one the formation recorded. If the new
// area has the same level and the hero is still between the edges, the formation survives and just
// records the new index. With no area, another level or a position outside the edges, it is
// dissolved.
void CXWorldStage::CheckAttackFormation(CXAttackFormation* f, CXFighterCharacter* hero) {
    if (!f->GetActive()) return;
    const int area = hero->GetCurAreaIndex();
    if (area == f->GetCurAreaPC()) return;
    const CXMapArea* heroArea = hero->GetCurArea();
    const float x = hero->GetCharacterInfo()->pos.x;
    if (heroArea == nullptr || x < f->GetLeftEdge() || x > f->GetRightEdge() ||
        heroArea->GetLevel() != f->GetLevel()) {
        // Side -1 walks the left list and side 1 the right. Members are flagged before Dissolve
        // because they are read from the formation itself. The flag makes CheckMove send them
        // after the hero again; those marked not steerable are left alone.
        for (int side = -1; side <= 1; side += 2) {
            const int count = side < 0 ? f->GetCountLeftEnemy() : f->GetCountRightEnemy();
            for (int i = 0; i < count; ++i) {
                CXFighterCharacter* m = side < 0 ? f->GetLeftChar(i) : f->GetRightChar(i);
                if (m && !m->GetState(kCharStateNotSteerable)) m->SetState(kCharStateReissueMove);
            }
        }
        f->Dissolve();
        return;
    }
    f->SetCurAreaPC(area);
}

// An active formation only gets its upkeep. Otherwise a new one is built, and the checks that can
// reject it come before the first change to the formation, so a hero without an area, not in play
// or without land edges leaves it as it was.
void CXWorldStage::SetAttackFormation(CXAttackFormation* f, CXFighterCharacter* hero) {
    if (f->GetActive()) {
        f->CheckPositionChange();
        f->CheckReserveMemberToIn();
        f->SetSpaceObjToObj();
        return;
    }
    const CXMapArea* area = hero->GetCurArea();
    if (area == nullptr || !hero->GetStateAllSet(kCharStateInPlayMask)) return;
    S_INFO_IN_ATTACK_FORMATION* record = hero->GetInfoInAttackFormation();
    const POS_POINT at = hero->GetCharacterInfo()->pos;
    float leftEdge = 0;
    float rightEdge = 0;
    // Start from the no-wall values, so that a side for which GetLandEdge reports no wall still
    // has a defined limit in the hero's record.
    float leftWall = S_INFO_IN_ATTACK_FORMATION::kNoWallLeft;
    float rightWall = S_INFO_IN_ATTACK_FORMATION::kNoWallRight;
    if (!m_map->GetLandEdge(&at, area, &leftEdge, &rightEdge, &leftWall, &rightWall)) return;
    record->leftWall = leftWall;
    record->rightWall = rightWall;
    f->SetPC(hero);
    S_CHARACTER_INFO_FIGHT* fight = hero->GetCharacterInfoFight();
    fight->lastAttackMotion = nullptr;
    fight->lastAttackDir = 0;
    f->SetCurAreaPC(hero->GetCurAreaIndex());
    f->SetLevel(area->GetLevel());
    f->SetLeftEdge(leftEdge);
    f->SetRightEdge(rightEdge);
    record->leftEdge = leftEdge;
    record->rightEdge = rightEdge;
    f->InitCountEnemy();
    f->InitGate();
    const POS_RECT* areaRect = area->GetRect();
    for (int i = 0; i < m_map->GetCountTrigger(); ++i) {
        const CXMapTrigger* trigger = m_map->GetTrigger(i);
        if (!(trigger->GetAttr() & kTriggerAttrGate)) continue;
        const float tx = trigger->GetZone()->centerX;
        const float ty = trigger->GetZone()->centerY;
        // The height is tested against the hero's area, but the x against the land edges of the
        // formation.
        if (ty < areaRect->y1 || ty > areaRect->y2 || tx < leftEdge || tx > rightEdge) continue;
        // The gate belongs to the nearer edge, and a tie goes right. With edges 0 and 1000, a
        // trigger at 300 gives 700 > 300 and so a left gate; one at 500 gives a right gate.
        if (rightEdge - tx > tx - leftEdge) {
            f->SetLeftGate();
        } else {
            f->SetRightGate();
        }
    }
    f->SetActive(true);
    // Clear old places before adding anyone. An enemy not added below keeps this value, and
    // CheckObjAttackFormation then hands it to CheckMove.
    for (CXFighterCharacter* enemy : m_enemies)
        enemy->GetInfoInAttackFormation()->place = kFormationPlaceNone;
    const float hx = at.x;
    for (CXFighterCharacter* enemy : m_enemies) {
        if (!enemy->GetStateAllSet(kCharStateInPlayMask)) continue;
        const CXMapArea* ea = enemy->GetCurArea();
        if (ea == nullptr || ea->GetLevel() != f->GetLevel()) continue;
        const float x = enemy->GetCharacterInfo()->pos.x;
        // An enemy at exactly the hero's x counts as left, and one exactly on an edge is left out.
        // With edges 100 and 900 and the hero at 500, x = 500 joins the left, 501 the right and
        // 900 neither.
        if (leftEdge < x && x <= hx) {
            f->AddLeftEnemy(enemy);
        } else if (hx < x && x < rightEdge) {
            f->AddRightEnemy(enemy);
        }
    }
    hero->SetBonusAtAttackFormationChange(f->GetCountLeftEnemy() + f->GetCountRightEnemy());
    f->SetSpaceObjToObj();
}

// Decides one enemy's action. Stay and step-back countdowns come first and end the call while they
// run; then the plan, a reserved attack or DetectPC sets engage; then the two fronts take turns;
// only then is an attack chosen.
void CXWorldStage::CheckObjAttackFormation(CXFighterCharacter* e, CXAttackFormation* f) {
    if (e->GetCurArea() == nullptr) return;
    CXFighterCharacter* h = f->GetPC();
    if (h == nullptr) return;
    S_INFO_IN_ATTACK_FORMATION* record = e->GetInfoInAttackFormation();
    // Enemies without a place move freely. One whose place is neither left, right nor none gets no
    // decision here.
    if (record->place != kFormationPlaceLeft && record->place != kFormationPlaceRight) {
        if (record->place == kFormationPlaceNone) CheckMove(e, f);
        return;
    }
    const int eId = GetFighterId(e);
    const S_CHARACTER_INFO_FIGHT* hf = h->GetCharacterInfoFight();
    CXActionPlan* plan = e->GetActionPlan();
    // The two flags differ when the hero is only avoiding with this enemy as target: that keeps
    // the plan alive at the next check, but ends a stay or step back.
    const bool aimedAtE = hf->curTarget == eId && (hf->attackRoute || hf->avoidRoute);
    const bool attackAimedAtE = hf->curTarget == eId && hf->attackRoute;
    if (plan->GetAttr() != kPlanKindNone && !aimedAtE) plan->SetAttr(kPlanKindNone);

    // The countdown holds only while the plan is still to keep the motion. If the plan was dropped
    // above, the stay ends and the enemy decides in this same call.
    if (e->GetStay() > 0) {
        if (plan->GetAttr() == kPlanKindKeepMotion) {
            e->DecStay();
            if (!attackAimedAtE) {
                e->EndStay();
                plan->SetAttr(kPlanKindNone);
            }
            e->SetAttackReserved(kAttackReserveNone);
            return;
        }
        e->EndStay();
    }
    if (e->GetStepBW() > 0) {
        if (plan->GetAttr() == kPlanKindStepBack) {
            // The event is set before the count drops, and only on a motion change.
            if (e->GetState(kCharStateChangeMotion)) e->SetEventStepBW();
            e->DecStepBW();
            if (!attackAimedAtE) {
                e->EndStepBW();
                plan->SetAttr(kPlanKindNone);
            }
            e->SetAttackReserved(kAttackReserveNone);
            return;
        }
        e->EndStepBW();
    }

    bool engage = false;
    bool noFallback = false;
    if (plan->GetAttr() == kPlanKindWalkUp) {
        engage = e->AttackPC(hf) == 1;
    } else {
        if (plan->GetAttr() != kPlanKindNone && !attackAimedAtE) plan->SetAttr(kPlanKindNone);
        if (e->GetAttackReserved() == kAttackReserveNextStep) {
            engage = true;
            e->SetAttackReserved(kAttackReserveNone);
        } else if (e->GetAttackReserved() == kAttackReserveOnMotionChange &&
                   e->GetState(kCharStateChangeMotion)) {
            e->SetAttackReserved(kAttackReserveNone);
        }
        // A remaining plan overrides a reserved attack, so DetectPC decides again and may set
        // engage through the pointer.
        if (plan->GetAttr() != kPlanKindNone) engage = false;
        if (!engage) {
            const int r = e->DetectPC(hf, &engage);
            if (r == 2) noFallback = true;
            if (r == 4 && attackAimedAtE) h->EndAttack(false, true);
        }
    }

    // Turn-taking applies only with enemies on both sides. If one side is empty, engage stands for
    // whichever member raised it.
    if (engage && f->GetCountLeftEnemy() > 0 && f->GetCountRightEnemy() > 0) {
        CXFighterCharacter* leftFront = f->GetLeftChar(0);
        CXFighterCharacter* rightFront = f->GetRightChar(0);
        const S_CHARACTER_INFO* hinfo = h->GetCharacterInfo();
        bool busy = false;
        if (hf->attackRoute) {
            // During a hero attack, three rolls in four count as busy outright; the fourth is busy
            // only if an avoid route is also set. Avoiding without attacking is busy without a
            // roll.
            busy = GameRandom::Rand() % kBusyOdds != 0;
            if (!busy) busy = hf->avoidRoute != nullptr;
        } else if (hf->avoidRoute) {
            busy = true;
        }
        auto approach = [&](CXFighterCharacter* front) {
            if (front == leftFront) {
                front->AttackPCLeftAtNotAttack(hinfo);
            } else {
                front->AttackPCRightAtNotAttack(hinfo);
            }
        };
        if (e != leftFront && e != rightFront) {
            engage = false;
        } else if (busy) {
            // A front held back by a busy hero still closes in, unless it is the hero's current
            // target.
            engage = false;
            if (hf->curTarget != eId) approach(e);
        } else if (e == leftFront) {
            // The roll is made only when the other front is attacking or guarding. The left front
            // then goes ahead one time in four, the right front one time in eight.
            if ((rightFront->GetActiveAttackRoute() ||
                 rightFront->GetPatternAttr(kPatternAttrGuard)) &&
                GameRandom::Rand() % kLeftYieldOdds != 0) {
                engage = false;
                approach(e);
            }
        } else if ((leftFront->GetActiveAttackRoute() ||
                    leftFront->GetPatternAttr(kPatternAttrGuard)) &&
                   GameRandom::Rand() % kRightYieldOdds != 0) {
            engage = false;
            approach(e);
        }
    }

    if (engage && h->SimulateActionPC() > 0) {
        e->SetAttackForNPC(hf, noFallback);
        // The target is set only if SetAttackForNPC left an active route.
        if (e->GetActiveAttackRoute()) e->SetCurTarget(GetFighterId(h));
    }
}

// A refused command raises the reissue state, so the next CheckMove tries again.
void CXWorldStage::OrderMoveToHero(CXFighterCharacter* enemy, CXFighterCharacter* hero) {
    if (!enemy->CmdMoveToObj(hero->GetCharacterInfo())) enemy->SetState(kCharStateReissueMove);
}

void CXWorldStage::CheckMove(CXFighterCharacter* e, CXAttackFormation* f) {
    CXFighterCharacter* h = f->GetPC();
    if (h == nullptr) return;
    if (e->GetState(kCharStateReissueMove)) {
        // Clear the state before ordering: OrderMoveToHero sets it again on failure, and clearing
        // afterwards would lose that retry.
        e->UnsetState(kCharStateReissueMove);
        OrderMoveToHero(e, h);
    }
    const CXMapArea* ea = e->GetCurArea();
    const CXMapArea* ha = h->GetCurArea();
    if (e->GetState(kCharStateMoveToObj)) {
        const int goal = e->GetMoveInfo()->goalArea;
        // The goal is stale once the hero has left the goal area. A new order is given only if the
        // hero's area is another one on the same level with no wall between, or one level away
        // with neither wall nor land between; otherwise the old move goes on.
        if (ea && ha && goal != h->GetCurAreaIndex()) {
            const POS_POINT& ep = e->GetCharacterInfo()->pos;
            const POS_POINT& hp = h->GetCharacterInfo()->pos;
            const bool sameLevel =
                ea != ha && ea->GetLevel() == ha->GetLevel() && !m_map->IsWallBetween(ep, hp);
            const bool nextLevel = std::abs(ea->GetLevel() - ha->GetLevel()) == 1 &&
                                   !m_map->IsWallOrLandBetween(ep, hp);
            if (sameLevel || nextLevel) OrderMoveToHero(e, h);
        }
    } else {
        SearchPC(h, e);
    }
    e->CheckMoveTo();
    f->CheckReserve(e);
}

// Elite enemies notice by distance alone, ignoring facing, levels and walls. Others must pass the
// facing test, then the area tests.
void CXWorldStage::SearchPC(CXFighterCharacter* h, CXFighterCharacter* e) {
    const POS_POINT& ep = e->GetCharacterInfo()->pos;
    const POS_POINT& hp = h->GetCharacterInfo()->pos;
    if (e->GetAttr(kObjTypeAttrElite)) {
        const float dx = hp.x - ep.x;
        const float dy = hp.y - ep.y;
        if (dx * dx + dy * dy < kEliteNoticeSq) OrderMoveToHero(e, h);
        return;
    }
    // Positive means the hero is in front, where this test sets no distance limit. With direction
    // 1 and the enemy at x = 1000, a hero at 700 gives -300 and is noticed; at 500 it gives -500
    // and is not.
    const float ahead = (hp.x - ep.x) * e->GetDirection();
    if (!(ahead >= 0 || -ahead < kNoticeBehind)) return;
    const CXMapArea* ea = e->GetCurArea();
    const CXMapArea* ha = h->GetCurArea();
    if (ea == nullptr || ha == nullptr) return;
    const bool bothStepAside =
        e->GetPatternAttr(kPatternAttrMayStepAside) && h->GetPatternAttr(kPatternAttrMayStepAside);
    // Within one shared area neither walls nor the step-aside attributes matter. Areas more than
    // one level apart rule out noticing.
    if (ea != ha) {
        const int levels = std::abs(ea->GetLevel() - ha->GetLevel());
        if (levels == 0) {
            if (bothStepAside || m_map->IsWallBetween(ep, hp)) return;
        } else if (levels == 1) {
            if (bothStepAside || m_map->IsWallOrLandBetween(ep, hp)) return;
        } else {
            return;
        }
    }
    OrderMoveToHero(e, h);
}

// Returns the nearest enemy on the given side that qualifies to join from outside, or null if
// there is none. The list is walked backwards and a later candidate must be strictly nearer, so at
// equal distance the higher index wins.
CXFighterCharacter* CXWorldStage::CheckNPCMoveToAttackFormation(CXFighterCharacter* h, int side) {
    const CXMapArea* ha = h->GetCurArea();
    if (ha == nullptr) return nullptr;
    const float hx = h->GetCharacterInfo()->pos.x;
    const S_INFO_IN_ATTACK_FORMATION* record = h->GetInfoInAttackFormation();
    CXFighterCharacter* best = nullptr;
    float bestDist = 0;
    for (int i = GetCountEnemy() - 1; i >= 0; --i) {
        CXFighterCharacter* e = m_enemies[static_cast<size_t>(i)];
        if (!e->GetStateAllSet(kCharStateInPlayMask)) continue;
        const CXMapArea* ea = e->GetCurArea();
        if (ea == nullptr) continue;
        const float x = e->GetCharacterInfo()->pos.x;
        if (side < 0 ? x > hx : x < hx) continue;
        // A negative left wall means there is none, while the right wall is compared directly.
        if (side < 0 && record->leftWall >= 0 && x < record->leftWall) continue;
        if (side > 0 && x > record->rightWall) continue;
        bool accepted = false;
        if (ea->GetLevel() == ha->GetLevel() - 1) {
            accepted = IsAirborne(e) && (static_cast<uint8_t>(ea->GetAttr()) & kAreaAttrSpecial);
        } else if (ea->GetLevel() == ha->GetLevel()) {
            // The sign of the area attribute is itself the condition here. The edge tests are
            // exact float comparisons, so the area must begin or end precisely where the
            // formation's land stops.
            accepted = !IsAirborne(e) && ea->GetAttr() < 0 &&
                       (ea->GetRect()->x1 == m_formation->GetRightEdge() ||
                        ea->GetRect()->x2 == m_formation->GetLeftEdge());
        }
        if (!accepted) continue;
        const float d = std::fabs(x - hx);
        if (best == nullptr || d < bestDist) {
            best = e;
            bestDist = d;
        }
    }
    return best;
}

// Rolling rocks and traps: the hero's and the enemies' reactions. The rock list is kept
// (fighters entering a rolling pattern join it), but neither side reacts to rocks yet, and
// enemies replay forced trap events without choosing new ones; see docs/stage-world.md.
bool CXWorldStage::CheckRock(CXFighterCharacter*, int, CXFighterCharacter*, CXFighterCharacter*) {
    return false;
}

int CXWorldStage::CheckRockNPC(CXFighterCharacter* e) {
    if (m_rocks.empty()) return 0;
    return e->GetActiveAvoidRoute() ? 1 : 0;
}

// Replays one forced event per call and returns true when it handled one. With a count of 3, three
// calls add the event and the fourth returns false. A land-search pattern drops the remaining
// events, yet that call still returns true.
bool CXWorldStage::CheckTrapNPC(CXFighterCharacter* e) {
    S_CHARACTER_INFO_FIGHT* fight = e->GetCharacterInfoFight();
    if (fight->forcedEventCount > 0) {
        if (e->GetPatternAttr(kPatternAttrLandSearch)) {
            fight->forcedEventCount = 0;
        } else {
            e->GetEventManager()->AddEvent1(fight->forcedEventBits);
            --fight->forcedEventCount;
        }
        return true;
    }
    return false;
}
