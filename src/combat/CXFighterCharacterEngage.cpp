// The fighter-level decisions that turn distances and forecasts into action: the enemies'
// walk-up-and-strike rule and slot keeping in the attack formation, and the two entry points
// that run the route searches in their fixed order, SetAttackForNPC (enemies) and SetAttack
// (the hero), falling back on a movement event when nothing fits.
#include <cmath>

#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "resource/CXMotion.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/PatternAttr.h"

namespace {

// A member further than this from its slot runs to it instead of walking.
constexpr float kSlotRunDistance = 132;
// An ahead member that is busy this close (beyond the set's average width) is swapped with.
constexpr float kSwapReach = 384;
// An ahead member that has fallen back this far behind is swapped with.
constexpr float kFallenBack = 64;
// A front member further than this (beyond the average width) from its slot runs to it.
constexpr float kApproachRunDistance = 132;
// The hero keeps waiting in an avoid only while the attack is at most this many steps off.
constexpr int kAvoidWaitKept = 5;
// Front distances at which the hero walks or runs up instead of waiting in an avoid.
constexpr float kHeroRunDistance = 200;
constexpr float kHeroWalkDistance = 135;
// The gap behind the target beyond which the hero's ordinary routes are tried in second order.
constexpr float kGapSecondOrder = 132;
// Events a committed enemy attack makes obsolete: the steps, trap reactions, runs, turns and
// guards raised earlier in the step.
constexpr uint32_t kEventsDroppedOnAttack = kCharEventStepBack | kCharEventWalk | kCharEventTrapA |
                                            kCharEventTrapB | kCharEventRun | kCharEventTurn |
                                            kCharEventGuard;
// The combined value is pinned at compile time: renumbering one of these event bits, or adding one
// to the set, stops the build here instead of silently changing what a committed attack drops.
static_assert(kEventsDroppedOnAttack == 0x0340c030);

// A missing character, pattern or motion answers false, so callers may pass a null neighbour and
// have it treated as not busy.
bool HasMotionAttr(const S_CHARACTER_INFO* info, uint32_t mask) {
    return info != nullptr && info->pattern != nullptr && info->pattern->GetMotion() != nullptr &&
           info->pattern->GetMotion()->GetAttr(mask) != 0;
}

int FighterId(const S_CHARACTER_INFO* info) {
    return info != nullptr && info->staticInfo != nullptr ? info->staticInfo->kindIndex : -1;
}

}  // namespace

// Returns 1 when the rule asks for an attack, and raises no event for it: starting the attack is
// left to the caller. Otherwise the events are raised here, and the result is 2 if they include a
// run or a step back and 0 for other movement, so 0 does not mean that nothing was raised.
int CXFighterCharacter::AttackPC(const S_CHARACTER_INFO_FIGHT* hero) {
    const float targetX =
        (hero->attackRoute != nullptr && m_actionPlan->GetAttr() == kPlanKindWalkUp)
            ? m_strikeX
            : hero->info->pos.x;
    const uint32_t events = AttackPCForSimul(m_info, targetX, GetState(kCharStateChangeMotion) != 0,
                                             m_eventManager->GetEventBit());
    if (events == 0) return 0;
    if (events & kCharEventAttack) return 1;
    m_eventManager->AddEvent1(events);
    return (events & (kCharEventRun | kCharEventStepBack)) ? 2 : 0;
}

// engaged is read as well as written: if it comes in true, the front member gets 1 without any
// distance being measured. The results are 0 for nothing to start, 1 for an attack, 2 for a run or
// step back raised by AttackPC, and 4 for a member still on the wrong side of the hero.
int CXFighterCharacter::DetectPC(const S_CHARACTER_INFO_FIGHT* hero, bool* engaged) {
    if (m_fight.attackRoute != nullptr || m_fight.avoidRoute != nullptr ||
        !GetState(kCharStateFormation)) {
        *engaged = false;
        return 0;
    }
    const float heroX = hero->info->pos.x;
    const float x = m_info->pos.x;
    // A left member that has got past the hero reports 4 until its x is no greater than his; then
    // the mark becomes the plain left place and the same call goes on. With the hero at 500, a
    // member at 520 returns 4 and one at 500 goes on.
    if (m_formation.place == kFormationPlaceLeftPast) {
        if (x > heroX) {
            *engaged = false;
            return 4;
        }
        m_formation.place = kFormationPlaceLeft;
    } else if (m_formation.place == kFormationPlaceRightPast) {
        if (x < heroX) {
            *engaged = false;
            return 4;
        }
        m_formation.place = kFormationPlaceRight;
    }
    // Index 0 is the one place that can be told to attack. AttackPC judges the distance only if
    // neither engaged nor crowding has let the member through already.
    if (m_formation.index == 0) {
        if (*engaged) return 1;
        if (m_formation.crowded) {
            *engaged = true;
            return 1;
        }
        const int r = AttackPC(hero);
        *engaged = r != 0;
        return r;
    }
    // A member marked to swap keeps its side: the side it stands on.
    const bool left = m_formation.place == kFormationPlaceLeft ||
                      (m_formation.place != kFormationPlaceRight && x < heroX);
    if (left) {
        BackupAttackPCLeftFormation(hero->info, hero->curTarget);
    } else {
        BackupAttackPCRightFormation(hero->info, hero->curTarget);
    }
    *engaged = false;
    return 0;
}

// Keeps a waiting member on its slot at the hero's left, where facing him means a positive
// direction. A call raises at most one movement event and may mark the member for a swap.
void CXFighterCharacter::BackupAttackPCLeftFormation(const S_CHARACTER_INFO* /*hero*/,
                                                     int heroTarget) {
    const S_CHARACTER_INFO* ahead = m_formation.ahead;
    const float x = m_info->pos.x;
    const float slot = m_formation.slotX;
    const float avg = m_staticInfo.patternMgr->GetAverageCrashWidth();
    // A slot that still lies in the facing direction is reached before turning round: 200 beyond
    // it runs, 100 walks. A busy neighbour or a crowded place makes the member turn at once.
    if (m_info->direction < 0) {
        // Facing away from the hero, on his left.
        if (x > slot && !HasMotionAttr(ahead, kMotionAttrBusy) && !m_formation.crowded) {
            m_eventManager->AddEvent1(x - slot > kSlotRunDistance ? kCharEventRun : kCharEventWalk);
        } else {
            m_eventManager->AddEvent1(kCharEventTurn);
        }
        return;
    }
    // The gap is signed, so a busy ahead member that already stands behind this one also passes
    // the distance test. With an average width of 80 it may be up to 464 in front.
    if (ahead != nullptr && HasMotionAttr(ahead, kMotionAttrBusy) &&
        (ahead->state & kCharStateChangeMotion) && ahead->pos.x - x <= avg + kSwapReach)
        m_formation.place = kFormationPlaceSwap;
    // A mark set just now or in an earlier step ends the call before any movement is raised.
    if (m_formation.place == kFormationPlaceSwap) return;
    if (x > slot) {
        if (m_formation.crowded != 1) m_eventManager->AddEvent1(kCharEventStepBack);
    } else {
        m_eventManager->AddEvent1(kCharEventWalk);
    }
    // This runs after the movement event, which stays raised even if the mark is set. At x 500 an
    // ahead member at 430 has fallen back far enough (below 436), unless it is the hero's current
    // target.
    if (!HasMotionAttr(m_info, kMotionAttrBusy) && ahead != nullptr &&
        ahead->pos.x < x - kFallenBack && FighterId(ahead) != heroTarget)
        m_formation.place = kFormationPlaceSwap;
}

// Mirror of the left version: the position and facing tests are reversed and the thresholds are
// the same, so a change to one side's rule belongs in the other too.
void CXFighterCharacter::BackupAttackPCRightFormation(const S_CHARACTER_INFO* /*hero*/,
                                                      int heroTarget) {
    const S_CHARACTER_INFO* ahead = m_formation.ahead;
    const float x = m_info->pos.x;
    const float slot = m_formation.slotX;
    const float avg = m_staticInfo.patternMgr->GetAverageCrashWidth();
    if (m_info->direction > 0) {
        // Facing away from the hero, on his right.
        if (x < slot && !HasMotionAttr(ahead, kMotionAttrBusy) && !m_formation.crowded) {
            m_eventManager->AddEvent1(slot - x > kSlotRunDistance ? kCharEventRun : kCharEventWalk);
        } else {
            m_eventManager->AddEvent1(kCharEventTurn);
        }
        return;
    }
    if (ahead != nullptr && HasMotionAttr(ahead, kMotionAttrBusy) &&
        (ahead->state & kCharStateChangeMotion) && x - ahead->pos.x <= avg + kSwapReach)
        m_formation.place = kFormationPlaceSwap;
    if (m_formation.place == kFormationPlaceSwap) return;
    if (x < slot) {
        if (m_formation.crowded != 1) m_eventManager->AddEvent1(kCharEventStepBack);
    } else {
        m_eventManager->AddEvent1(kCharEventWalk);
    }
    if (!HasMotionAttr(m_info, kMotionAttrBusy) && ahead != nullptr &&
        ahead->pos.x > x + kFallenBack && FighterId(ahead) != heroTarget)
        m_formation.place = kFormationPlaceSwap;
}

// Moves a left member to its slot without the neighbour tests and swap marks of the backup
// version.
void CXFighterCharacter::AttackPCLeftAtNotAttack(const S_CHARACTER_INFO* /*hero*/) {
    const float x = m_info->pos.x;
    const float slot = m_formation.slotX;
    if (m_info->direction < 0) {
        if (x > slot && !m_formation.crowded) {
            m_eventManager->AddEvent1(x - slot > kSlotRunDistance ? kCharEventRun : kCharEventWalk);
        } else {
            m_eventManager->AddEvent1(kCharEventTurn);
        }
        return;
    }
    if (x > slot) {
        if (!m_formation.crowded) m_eventManager->AddEvent1(kCharEventStepBack);
        return;
    }
    const float avg = m_staticInfo.patternMgr->GetAverageCrashWidth();
    // The run threshold grows with the set's average width: at 80, a gap of 212 still walks and
    // 213 runs.
    m_eventManager->AddEvent1(slot - x > avg + kApproachRunDistance ? kCharEventRun
                                                                    : kCharEventWalk);
}

void CXFighterCharacter::AttackPCRightAtNotAttack(const S_CHARACTER_INFO* /*hero*/) {
    const float x = m_info->pos.x;
    const float slot = m_formation.slotX;
    if (m_info->direction > 0) {
        if (x < slot && !m_formation.crowded) {
            m_eventManager->AddEvent1(slot - x > kSlotRunDistance ? kCharEventRun : kCharEventWalk);
        } else {
            m_eventManager->AddEvent1(kCharEventTurn);
        }
        return;
    }
    if (x < slot) {
        if (!m_formation.crowded) m_eventManager->AddEvent1(kCharEventStepBack);
        return;
    }
    const float avg = m_staticInfo.patternMgr->GetAverageCrashWidth();
    m_eventManager->AddEvent1(x - slot > avg + kApproachRunDistance ? kCharEventRun
                                                                    : kCharEventWalk);
}

// Tries the route kinds in the order extra, made, ordinary. best doubles as the found flag: while
// it stays above kSearchFoundMax the next kind is searched, and any accepted route ends the chain.
void CXFighterCharacter::SetAttackForNPC(const S_CHARACTER_INFO_FIGHT* hero, bool noFallback) {
    const S_CHARACTER_INFO* heroInfo = hero->info;
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = heroInfo;
    search.targetPlan = hero->actionPlan;
    search.startCycle = m_cycle + 1;
    const float x = m_info->pos.x;
    search.targetBehind = m_info->direction < 0 ? heroInfo->pos.x > x : x > heroInfo->pos.x;
    search.enemyMode = 1;
    if (hero->actionPlan == nullptr || hero->actionPlan->GetCountStep() < 1) return;

    const CXPattern* pattern = m_info->pattern;
    const int extra = pattern->GetCountExAttackRoute();
    const int count = pattern->GetCountAttackRoute();
    int best = kSearchNotFound;
    search.routeEnd = extra;
    int grade = SetAttack_1(&search, 0, 0, &best, false, 0);
    if (best > kSearchFoundMax) {
        search.routeEnd = pattern->GetCountAttackRouteLinkMade();
        grade = SetAttackMade_1(&search, 0, 0, &best, grade);
    }
    if (best > kSearchFoundMax) {
        search.routeEnd = count;
        SetAttack_1(&search, extra, 1, &best, false, grade);
    }
    // The fallback depends on the pattern: one without ordinary routes gets the plain attack
    // event, one that may step aside steps back from a hero behind it or walks toward one in
    // front, and others raise nothing.
    if (best > kSearchFoundMax) {
        if (noFallback) return;
        if (count == extra) {
            m_eventManager->AddEvent1(kCharEventAttack);
        } else if (pattern->GetAttr(kPatternAttrMayStepAside)) {
            m_eventManager->AddEvent1(search.targetBehind ? kCharEventStepBack : kCharEventWalk);
        }
        return;
    }
    // AttackPC measures to m_strikeX while the plan is of the walk-up kind and the hero has an
    // attack route, so the kind is cleared once a real route replaces the walk-up.
    if (m_actionPlan->GetAttr() == kPlanKindWalkUp) m_actionPlan->SetAttr(kPlanKindNone);
    SetPatternAtAttackRouteMade();
    m_eventManager->DelEvent(kEventsDroppedOnAttack);
}

// Answers 1 only when the demanded side has a target, given as an index of zero or more. Otherwise
// it raises the movement that leads to that side and answers 0; side 0 answers 0 with no event.
int CXFighterCharacter::CheckAttackStep(int side, int leftTarget, int rightTarget) {
    if (side < 0) {
        if (leftTarget >= 0) return 1;
        if (m_info->direction < 0) {
            m_eventManager->AddEvent1(kCharEventWalk);
        } else if (rightTarget < 0) {
            m_eventManager->AddEvent1(kCharEventTurn);
        } else {
            // An enemy stands on the side being faced, so the fighter backs toward the wanted side
            // without turning away from it. Side -1, facing right, no left target and right target
            // 3 ends here.
            m_eventManager->AddEvent1(kCharEventStepBack);
        }
        return 0;
    }
    if (side > 0) {
        if (rightTarget >= 0) return 1;
        if (m_info->direction > 0) {
            m_eventManager->AddEvent1(kCharEventWalk);
        } else if (leftTarget < 0) {
            m_eventManager->AddEvent1(kCharEventTurn);
        } else {
            m_eventManager->AddEvent1(kCharEventStepBack);
        }
    }
    return 0;
}

// Returns false in one case, with nothing raised or reserved: no route fits, the target is near in
// front and neither attacking nor in a hit-part motion, and the pattern has ordinary routes.
bool CXFighterCharacter::SetAttack(const S_CHARACTER_INFO* target, const CXActionPlan* targetPlan,
                                   float gapBehindTarget, const S_CHARACTER_INFO_FIGHT* enemyBehind,
                                   int side) {
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = target;
    search.targetPlan = targetPlan;
    search.startCycle = m_cycle + 1;
    search.enemyMode = 0;
    m_reboundCount = 0;

    const float x = m_info->pos.x;
    const float tx = target->pos.x;
    float frontDistance = 0;
    // side picks the direction to the target, and 0 means straight ahead for either facing. Facing
    // left at 500 with the target at 380 and side -1 gives a front distance of 120.
    if (m_info->direction < 0) {
        search.targetBehind = side <= 0 ? 0 : 1;
        frontDistance = side <= 0 ? x - tx : tx - x;
    } else {
        search.targetBehind = side < 0 ? 1 : 0;
        frontDistance = side < 0 ? x - tx : tx - x;
    }
    const bool behind = search.targetBehind != 0;
    const CXPattern* pattern = m_info->pattern;
    const int extra = pattern->GetCountExAttackRoute();
    const int count = pattern->GetCountAttackRoute();
    const bool targetAttacking = targetPlan->GetAttr() == kPlanKindAttack;

    if (targetPlan->GetCountStep() > 0) {
        int best = kSearchNotFound;
        int grade = 0;
        search.routeEnd = extra;
        grade = SetAttack_1(&search, 0, 0, &best, false, grade);
        int order = 0;
        // The second order applies only with no enemy behind, a steerable target and a gap that is
        // negative or above 132; a gap of 100 keeps the first order. The extra routes use order 0
        // in both of their passes.
        if (enemyBehind != nullptr) {
            search.enemyBehind = enemyBehind->info;
        } else if (!(target->state & kCharStateNotSteerable) &&
                   (gapBehindTarget < 0 || gapBehindTarget > kGapSecondOrder)) {
            order = 1;
        }
        // Unlike the enemy version, the hero goes on searching after a hit: grade carries over, so
        // a later pass can replace the committed route, and only a full grade stops the passes.
        if (grade != kGradeFull) {
            search.routeEnd = count;
            grade = SetAttack_1(&search, extra, order, &best, false, grade);
        }
        if (grade != kGradeFull) {
            search.routeEnd = pattern->GetCountAttackRouteLinkMade();
            grade = SetAttackMade_1(&search, 0, 0, &best, grade);
        }
        if (grade != kGradeFull) {
            search.routeEnd = extra;
            grade = SetAttack_1(&search, 0, 0, &best, true, grade);
        }
        if (grade != kGradeFull) {
            search.routeEnd = count;
            SetAttack_1(&search, extra, order, &best, true, grade);
        }
        if (best <= kSearchFoundMax && m_fight.attackRoute != nullptr) {
            SetPatternAtAttackRouteMade();
            return true;
        }
        if (targetAttacking) {
            int avoidBest = kSearchNotFound;
            search.routeEnd = pattern->GetCountAvoidRoute();
            SetAvoid_1(&search, &avoidBest, side);
            if (m_fight.avoidRoute != nullptr) {
                // SetAvoid_1 has already committed the avoid route at this point, so returning
                // here keeps it.
                if (m_avoidWait <= kAvoidWaitKept) return true;
                // A long wait: keep standing in the avoid only when the target is close in
                // front and the pattern may hold; otherwise close in instead.
                bool drop = true;
                if (behind) {
                    m_eventManager->AddEvent1(kCharEventTurn);
                } else if (frontDistance > kHeroRunDistance) {
                    m_eventManager->AddEvent1(kCharEventRun);
                } else if (frontDistance > kHeroWalkDistance) {
                    m_eventManager->AddEvent1(kCharEventWalk);
                } else if (pattern->GetAttr(kPatternAttrMayStepAside)) {
                    drop = false;
                }
                if (!drop) return true;
                // Takes back the avoid that was just committed, including the repeat event
                // SetAvoid_1 raises for waits above 1. The approach event raised above stays, and
                // the attack is reserved for the next motion change.
                m_eventManager->DelEvent(kCharEventAvoidRepeat);
                UnsetState(kCharStateAvoidStep);
                m_infoPrivate->routeLink = nullptr;
                m_infoPrivate->routeLinkEntry = nullptr;
                EndAvoid();
                SetAttackReserve(kAttackReserveOnMotionChange, side);
                return true;
            }
        }
    }

    // A target behind is turned to before its distance counts, and beyond 200 the hero runs.
    // Closer in he walks up to a target whose motion carries a hit-part bit, guards against one
    // that attacks, and may strike at the rest.
    uint32_t event = 0;
    if (behind) {
        event = kCharEventTurn;
    } else if (frontDistance > kHeroRunDistance) {
        event = kCharEventRun;
    } else if (HasMotionAttr(target, kMotionAttrHitPartMask)) {
        event = kCharEventWalk;
    } else if (!targetAttacking) {
        if (count != extra) return false;
        if (!(pattern->GetEventBit() & kCharEventAttack)) {
            SetAttackReserve(kAttackReserveOnMotionChange, side);
            return true;
        }
        event = kCharEventAttack;
    } else {
        event = kCharEventGuard;
    }
    m_eventManager->AddEvent1(event);
    SetAttackReserve(kAttackReserveOnMotionChange, side);
    return true;
}
