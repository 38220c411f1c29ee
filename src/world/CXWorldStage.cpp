/*
 * Plays a fight stage one step at a time. SetObjectStage drives it in a fixed order: formation and
 * command first, then traps, enemies and the hero, whose attacks gather in m_attacks, and only
 * then the hits, so that everyone has moved before damage is dealt. A command passes through
 * ManageCmdAttackPreCheck, which may release a reserved one, then ManageCmdAttack and CheckAttack,
 * which start a route or reserve another try for a later step. The clear state is worked out anew
 * in each step while the stage is open. InitStateWorld must have run before the first step.
 */
#include "world/CXWorldStage.h"

#include <algorithm>
#include <cmath>

#include "character/CXEventManager.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXActionPlan.h"
#include "combat/CXAttackFormation.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapTrigger.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapTriggerAttr.h"
#include "map/ObjTypeAttr.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "world/TriggerState.h"

namespace {

// The hero's pending events that still allow the end-of-step wall re-check.
bool IsWallRecheckEvents(uint32_t events) {
    // Tests for equality, not for bits: a wall event that comes with another event does not pass.
    return events == 0 || events == kCharEventWallFront || events == kCharEventWallBehind;
}

}  // namespace

CXWorldStage::CXWorldStage() = default;
// Defined here, where CXAttackFormation is a complete type, as deleting m_formation requires.
CXWorldStage::~CXWorldStage() = default;

// Builds the formation, without which SetObjectStage returns null. The map and the enemies should
// be in place already: the bonus stays off without a map, and the reserved sizes come from the
// trap and enemy counts.
int CXWorldStage::InitStateWorld(int mode) {
    m_bonusEnabled = mode == 1 && m_map && m_map->GetPlayType() == kPlayTypeScore;
    m_recentTarget = nullptr;
    m_formation = std::make_unique<CXAttackFormation>();
    m_attacks.clear();
    m_attacks.reserve(static_cast<size_t>(m_fighterCount + (m_map ? m_map->GetCountTrap() : 0)));
    m_rocks.clear();
    m_rocks.reserve(m_enemies.size());
    m_clearState = kClearStateRunning;
    m_hitScores = {};
    m_heroAttackDisplay = 0;
    m_heroBonusLevel = 0;
    m_activeEnemies = {};
    m_areaAtHero = nullptr;
    m_forecastScratch = S_CHARACTER_INFO{};
    return 1;
}

// The counts are zeroed and refilled by the enemies' part of each step, so read them after
// SetObjectStage. An index out of range gives 0.
int CXWorldStage::GetCountActiveNPC(int imageIndex) const {
    if (imageIndex < 0 || imageIndex >= static_cast<int>(m_activeEnemies.size())) return 0;
    return m_activeEnemies[static_cast<size_t>(imageIndex)];
}

// Any damage still on the meter holds the level at 0, whatever the points. The meter drains by 1
// per playing step, so a fall that leaves it at 30 holds the level down until it has drained.
int CXWorldStage::ComputeBonusLevel(int bonusPoints, int damageMeter) {
    if (damageMeter != 0) return 0;
    return (bonusPoints + kBonusLevelOffset) / kBonusLevelStep;
}

// Ranges that only touch count as shared: 0 to 10 and 10 to 20 give true. Each pair must be in
// ascending order.
bool CXWorldStage::IsSharedRegion(float a1, float a2, float b1, float b2) {
    return !(a1 > b2 || a2 < b1);
}

CXFighterCharacter* CXWorldStage::GetFighterById(int id) const {
    if (id < 0 || id >= m_fighterCount) return nullptr;
    return m_fighters[id];
}

// The id is stored as the hero's current target and later resolved by GetFighterById, so kindIndex
// has to be the fighter's slot in m_fighters. Null gives -1, which resolves to null again.
int CXWorldStage::GetFighterId(const CXFighterCharacter* fighter) const {
    return fighter ? fighter->GetCharacterStaticInfo()->kindIndex : -1;
}

// The nearest formation member on a side, or null while no formation is active. Side 0 reads the
// right.
CXFighterCharacter* CXWorldStage::GetFront(int side) const {
    if (!m_formation || !m_formation->GetActive()) return nullptr;
    return side < 0 ? m_formation->GetLeftChar(0) : m_formation->GetRightChar(0);
}

void CXWorldStage::StepEnemy(CXFighterCharacter* enemy, int cycle) {
    const POS_POINT* listener = m_listener;
    if (enemy->GetState(kCharStateActive)) {
        if (enemy->GetStateAllSet(kCharStateInPlayMask)) {
            const int image = enemy->GetCharacterStaticInfo()->objType->GetNPCImageIndex();
            if (image >= 0 && image < static_cast<int>(m_activeEnemies.size()))
                ++m_activeEnemies[static_cast<size_t>(image)];
            // Only the active state goes here; the enemy still finishes this step. From the next
            // one on it takes the branch below, which retires it once it is out of the map.
            if (!enemy->IsInMapOrigin()) enemy->UnsetState(kCharStateActive);
        }
    } else if (!enemy->IsInMap()) {
        // An enemy that is gone, or about to start afresh, must not stay the recent target.
        if (m_recentTarget == enemy) m_recentTarget = nullptr;
        if (enemy->GetAttr(kObjTypeAttrNoScatter) &&
            (enemy->GetAttr(kObjTypeAttrAlwaysRespawn) || IsNPCActiveSurvival())) {
            enemy->ReInitCharacter(cycle);
            enemy->ReInitF();
        }
        // An enemy that was just started again takes its first step in the next call.
        return;
    }
    // An enemy that has entered holds the stage open while it is active; a defeated one lying
    // in the map (its vanish loop keeps it there) does not.
    if (m_clearState == kClearStateProvisional && enemy->GetStateAllSet(kCharStateInPlayMask))
        m_clearState = kClearStateRunning;

    enemy->UnsetChangeMotion();
    // Read before ManageEventPattern, so the attack and avoid handling gets the events as they
    // stood before the pattern was managed.
    const uint32_t events = enemy->GetEventBit();
    enemy->ManageEventPattern();
    enemy->ManageEventPatternAttackAvoid(events, false);
    // CheckAddRollingRock refuses a fighter it has already marked, so a body enters m_rocks once.
    if (enemy->SetAnimateF(cycle, false) && CheckAddRollingRock(enemy)) m_rocks.push_back(enemy);

    SetEffect(enemy->GetCharacterInfo(), listener);
    CheckEvent(enemy);
    enemy->ManageEvent();
    CheckTrigger(enemy);
    SetEventSoundEffect(enemy, listener);

    if (enemy->GetStateAllSet(kCharStateInPlayMask)) {
        // Traps come before rocks, and both before fighting: an enemy facing either ends its
        // attack and takes no formation place or move in this step. The dodging mark set for a
        // rock also keeps ManageCmdAttackPreCheck from letting this enemy attack first.
        if (CheckTrapNPC(enemy)) {
            enemy->EndAttack(true, true);
            enemy->EndAvoid();
            enemy->UnsetStateF(kFighterStateDodgingRock);
        } else if (CheckRockNPC(enemy) != 0) {
            enemy->EndAttack(true, true);
            enemy->SetStateF(kFighterStateDodgingRock);
        } else {
            enemy->UnsetStateF(kFighterStateDodgingRock);
            if (m_playing) {
                if (m_formation->GetActive()) {
                    CheckObjAttackFormation(enemy, m_formation.get());
                } else {
                    enemy->CheckMoveTo();
                }
            }
        }
    } else if (enemy->GetStateF(kFighterStateForcedMotion) && !m_playing && m_menuOn) {
        // With play stopped and the menu on, bodies in forced motion are told to stop.
        enemy->GetEventManager()->AddEvent1(kCharEventStop);
    }

    const int code = enemy->CheckAvoidAttack();
    // Only registered here; CheckDamage resolves it after the hero has moved as well.
    if (code >= kAttackCodeSingle) AddAttackInfoToWorld(enemy, code);

    if (const int fall = enemy->GetFallDamage(); fall != 0) {
        enemy->GetCharacterInfo()->hitPoint -= fall;
        // Reset so that one fall is charged once.
        enemy->SetFallDamage(0);
    }
    enemy->ManageHitCooldown();
    enemy->Unset();
    enemy->CheckAttacker();
}

// Follows the order of StepEnemy's motion part, with the ceiling and bar checks added ahead of
// ManageEvent. It runs even when play has stopped, so a beaten hero still finishes the motion.
void CXWorldStage::StepHeroMotion(CXFighterCharacter* hero, int cycle) {
    hero->UnsetChangeMotion();
    const uint32_t events = hero->GetEventBit();
    hero->ManageEventPattern();
    hero->ManageEventPatternAttackAvoid(events, true);
    hero->SetAnimateF(cycle, false);
    SetEffect(hero->GetCharacterInfo(), m_listener);
    CheckEvent(hero);
    hero->CheckEventMeetCeiling();
    hero->CheckHorizontalBar();
    hero->ManageEvent();
    CheckTrigger(hero);
    SetEventSoundEffect(hero, m_listener);
}

// Returns the hero's info, or null when the hero, map or formation is missing. The hero's position
// is kept by pointer in m_listener, so it follows the hero during the step.
S_CHARACTER_INFO* CXWorldStage::SetObjectStage(int cycle, int cmdType, int cmdSide,
                                               const POS_POINT* cmdPos) {
    CXFighterCharacter* hero = m_hero;
    if (hero == nullptr || m_map == nullptr || !m_formation) return nullptr;
    S_CHARACTER_INFO* heroInfo = hero->GetCharacterInfo();

    // 1. Listener, fades, playing flag.
    m_listener = &heroInfo->pos;
    m_heroAttackDisplay = std::max(0, m_heroAttackDisplay - kHeroAttackDisplayFade);
    m_fallingDist = 0;
    m_stepHits = 0;
    // This sees the clear state left by the step before. A stage cleared in step 9 therefore plays
    // on to the end of that step and stops here in the next, while a failure in step 10 stops play
    // at once.
    if (m_timeOver || m_clearState != kClearStateRunning) m_playing = false;

    // 2. Formation upkeep.
    if (!hero->GetState(kCharStateActive) || hero->GetCurArea() == nullptr) {
        if (m_formation->GetActive()) {
            m_formation->Dissolve();
        }
    }
    if (m_playing && hero->GetCurArea() != nullptr) {
        // Done before the command is looked at, because the pre-check reads the front enemies from
        // the formation.
        CheckAttackFormation(m_formation.get(), hero);
        SetAttackFormation(m_formation.get(), hero);
    }

    // 3. The hero's command.
    const int side =
        ManageCmdAttackPreCheck(hero->SetEventWithCmdPosAttack(cmdType, cmdSide, cmdPos), hero);

    // 4. Triggers' fired marks, map objects.
    for (int i = 0; i < m_map->GetCountTrigger(); ++i)
        m_map->GetTrigger(i)->UnsetState(kTriggerStateFired);
    m_map->ManageMapObj();

    // 5. Rocks that left the map.
    m_rocks.erase(std::remove_if(m_rocks.begin(), m_rocks.end(),
                                 [](const CXFighterCharacter* r) { return !r->IsInMapOrigin(); }),
                  m_rocks.end());

    // 6. Traps, last first.
    m_attacks.clear();
    for (int i = m_map->GetCountTrap() - 1; i >= 0; --i)
        AddAttackInfoToWorld(m_map->GetTrapInfo(i));

    // 7. Counts; the clear state is provisional until an enemy holds it open.
    m_activeEnemies = {};
    // An enemy in play turns this back to running in StepEnemy. Cleared and failed are not
    // touched, so they last.
    if (m_clearState == kClearStateRunning) m_clearState = kClearStateProvisional;

    // 8. Every enemy, last first.
    for (int i = GetCountEnemy() - 1; i >= 0; --i)
        StepEnemy(m_enemies[static_cast<size_t>(i)], cycle);

    // 9. Cleared, unless an elite enemy still stands.
    if (m_clearState == kClearStateProvisional) {
        m_clearState = kClearStateCleared;
        bool open = false;
        // The call stands before "|| open" so that it runs for each enemy; the other way round,
        // the first standing elite would keep the later ones from being asked.
        for (CXFighterCharacter* enemy : m_enemies)
            open = CheckTriggerLast7(enemy) || open;
        if (open) m_clearState = kClearStateRunning;
    }

    // 10. Hero failure.
    if ((!hero->GetState(kCharStateActive) && hero->GetPatternAttr(kPatternAttrDownForGood)) ||
        !hero->IsInMap()) {
        // Only an open stage can fail: one that step 9 has just cleared stays cleared even if the
        // hero goes down now.
        if (m_clearState == kClearStateRunning || m_clearState == kClearStateProvisional)
            m_clearState = kClearStateFailed;
        m_playing = false;
    }

    // 11. Hero motion.
    StepHeroMotion(hero, cycle);

    // 12. Hero command and move.
    int code = kAttackCodeNone;
    // Step 10 may have ended play since the command was read; the side is then ignored and
    // whatever the hero was doing is broken off.
    if (m_playing) {
        if (side != 0) {
            ManageCmdAttack(side, hero);
        } else {
            CheckTargetState(hero, cycle);
        }
        hero->CheckMoveTo();
        code = hero->CheckAvoidAttack();
        if (hero->GetDamageMeter() > 0) hero->SetDamageMeter(hero->GetDamageMeter() - 1);
    } else {
        hero->EndAttack(true, true);
        hero->EndAvoid();
        hero->EndMoveTo(true);
        code = kAttackCodeNone;
    }

    // 13. Pushes, the hero's attack rect.
    CheckCrash(hero);
    if (code >= kAttackCodeSingle) AddAttackInfoToWorld(hero, code);

    // 14. Fall damage.
    if (const int fall = hero->GetFallDamage(); fall > 0) {
        // A fall costs more than hit points: bonus points are lost down to 0 at the lowest, avoid
        // credit is wiped and the damage meter rises. A fall of 30 takes hit points from 100 to 70
        // and a meter of 5 to 35, which sets the bonus level to 0 in step 17.
        heroInfo->hitPoint -= fall;
        hero->SetBonusPoints(std::max(0, hero->GetBonusPoints() - kFallBonusLoss));
        hero->SetAvoidCredit(0);
        hero->SetDamageMeter(hero->GetDamageMeter() + fall);
        hero->SetFallDamage(0);
    }

    // 15. End of the hero's step.
    hero->ManageHitCooldown();
    hero->Unset();
    hero->CheckAttacker();

    // 16. Hits.
    if (!m_attacks.empty()) {
        // A copy, so the position handed to CheckDamage stays the same even if the hero's own
        // changes meanwhile.
        const POS_POINT heroPos = heroInfo->pos;
        CheckDamage(cycle, &heroPos);
        m_attacks.clear();
    }

    // 17. Bonus level.
    if (m_bonusEnabled) {
        // Capped before the level is computed, so the cap bounds the level too.
        hero->SetBonusPoints(std::min(hero->GetBonusPoints(), kBonusPointsCap));
        m_heroBonusLevel = ComputeBonusLevel(hero->GetBonusPoints(), hero->GetDamageMeter());
    }

    // 18. Triggers nothing fired this step go off.
    for (int i = 0; i < m_map->GetCountTrigger(); ++i) {
        CXMapTrigger* trigger = m_map->GetTrigger(i);
        // Step 4 cleared the fired marks, so a missing mark here means nothing fired the trigger
        // during this step.
        if (trigger->GetTurnOn() && !trigger->GetState(kTriggerStateFired)) TurnTriggerOff(trigger);
    }

    // 19. Wall re-check.
    const uint32_t pending = hero->GetEventBit();
    // Taken again after the hits: an event other than a single wall event means the hero has
    // something else to react to, and the second animation pass is skipped.
    if (IsWallRecheckEvents(pending) && hero->PrecheckWallEvent()) {
        hero->ManageEventPattern();
        hero->ManageEventPatternAttackAvoid(pending, true);
        hero->SetAnimateF(cycle, true);
        // The wall has been dealt with here, so the reserved attack no longer waits for a wall
        // event; the next pre-check releases it unconditionally.
        if (hero->GetAttackReserved() == kAttackReserveWaitWall)
            hero->SetAttackReserved(kAttackReserveNextStep);
    }

    // 20. Interface objects.
    SetInterfaceMoveTo(cycle, cmdPos);
    SetInterfaceAttack(cycle);
    const int areaIndex = hero->GetCurAreaIndex();
    m_areaAtHero =
        areaIndex >= 0 && areaIndex < m_map->GetCountArea() ? m_map->GetArea(areaIndex) : nullptr;
    return heroInfo;
}

// Returns the side to attack in this step, or 0 for none. A fresh command passes through and may
// cancel a reserve for the opposite side; without one, a reserve whose condition is met supplies
// the side from the hero's targetting.
int CXWorldStage::ManageCmdAttackPreCheck(int side, CXFighterCharacter* hero) {
    if (hero->GetState(kCharStateHanging)) return side;
    const S_INFO_IN_ATTACK_FORMATION* record = hero->GetInfoInAttackFormation();
    const float heroX = hero->GetCharacterInfo()->pos.x;
    const float facing = hero->GetDirection();
    const bool rebound = hero->GetPatternAttr(kPatternAttrWallRebound) != 0;
    // Drops what the hero is doing and starts a run at the wall. The rebound mark is picked up
    // later in the same step by ManageCmdAttack, which then looks for a route off that wall.
    auto reboundRun = [hero] {
        hero->EndAttack(false, true);
        hero->EndAvoid();
        hero->UnsetState(kCharStateMoveDeferred);
        hero->EndMoveTo(false);
        hero->SetStateF(kFighterStateReboundReady);
        hero->GetEventManager()->AddEvent1(kCharEventRun);
    };
    if (side < 0) {
        if (hero->GetAttackReserved() != kAttackReserveNone && hero->GetTargetting() > 0)
            hero->SetAttackReserve(kAttackReserveNone, 0);
        // Nobody to hit on this side, but the side is still returned: ManageCmdAttack may yet pull
        // an enemy into the formation.
        if (GetFront(-1) == nullptr) {
            hero->UnsetState(kCharStateMoveDeferred);
            hero->EndMoveTo(false);
            return side;
        }
        // The target is on the left while the hero faces a near wall on the right with no enemy
        // between, so the hero can bounce off it. With the wall at 500 and the hero at 420, the 80
        // between them must be under kReboundRunReach.
        if (rebound && facing > 0 && GetFront(1) == nullptr &&
            record->rightWall < S_INFO_IN_ATTACK_FORMATION::kNoWallRight &&
            hero->GetAttackReserved() != kAttackReserveWaitWall &&
            record->rightWall - heroX < kReboundRunReach) {
            reboundRun();
            return side;
        }
    } else if (side > 0) {
        if (hero->GetAttackReserved() != kAttackReserveNone && hero->GetTargetting() < 0)
            hero->SetAttackReserve(kAttackReserveNone, 0);
        if (GetFront(1) == nullptr) {
            hero->UnsetState(kCharStateMoveDeferred);
            hero->EndMoveTo(false);
            return side;
        }
        // The mirror case: target on the right, wall on the left.
        if (rebound && facing < 0 && GetFront(-1) == nullptr &&
            record->leftWall > S_INFO_IN_ATTACK_FORMATION::kNoWallLeft &&
            hero->GetAttackReserved() != kAttackReserveWaitWall &&
            heroX - record->leftWall < kReboundRunReach) {
            reboundRun();
            return side;
        }
    } else {
        const int targetting = hero->GetTargetting();
        switch (hero->GetAttackReserved()) {
            case kAttackReserveOnMotionChange:
                if (hero->GetState(kCharStateChangeMotion)) {
                    side = targetting;
                    // Without a side to attack there is nothing to release, so the reserve is
                    // dropped.
                    if (targetting == 0) hero->SetAttackReserved(kAttackReserveNone);
                }
                break;
            case kAttackReserveNextStep:
                side = targetting;
                break;
            case kAttackReserveRepeatAvoid:
                // A repeat waits until the running avoid route has ended.
                if (hero->GetActiveAvoidRoute() == nullptr) side = targetting;
                break;
            case kAttackReserveRepeatAttack:
                if (hero->GetActiveAttackRoute() == nullptr) side = targetting;
                break;
            case kAttackReserveWaitWall:
                if ((hero->GetEventBit() & (kCharEventWallFront | kCharEventWallBehind)))
                    side = targetting;
                break;
            default:
                return 0;
        }
        // The condition has not come yet; the reserve stays for a later step.
        if (side == 0) return 0;
    }

    // From here the command is used up. Whoever can't carry it out must reserve it again, as
    // CheckAttack does.
    hero->SetAttackReserved(kAttackReserveNone);
    hero->UnsetState(kCharStateMoveDeferred);
    hero->EndMoveTo(false);
    const CXPattern* pattern = hero->GetCharacterInfo()->pattern;
    // An enemy is offered the first blow only when the hero is free and the pattern has attack
    // routes beyond the ex ones: 3 routes of which 3 are ex do not qualify.
    if (hero->GetActiveAttackRoute() || hero->GetActiveAvoidRoute() ||
        hero->GetPatternAttr(kPatternAttrHeroBusyMask) ||
        pattern->GetCountAttackRoute() <= pattern->GetCountExAttackRoute())
        return side;
    CXFighterCharacter* front = GetFront(side);
    CXFighterCharacter* other = GetFront(-side);
    // The front enemy may strike first only if neither front enemy is attacking already, which
    // keeps both sides from being set off together.
    if (front && !front->GetPatternAttr(kPatternAttrLandSearch) &&
        !front->GetStateF(kFighterStateDodgingRock) && front->GetActiveAttackRoute() == nullptr &&
        (other == nullptr || other->GetActiveAttackRoute() == nullptr))
        front->SetAttackFirst();
    return side;
}

// Tries in turn a rebound off a wall, the route already running, a rock, and a new attack on the
// front enemy. What can't start now is mostly left as a reserve for the pre-check.
void CXWorldStage::ManageCmdAttack(int side, CXFighterCharacter* hero) {
    if (hero->GetState(kCharStateHanging)) {
        // While hanging, a command only moves the hero: the side faced gives a walk, the other a
        // step back.
        const bool ahead = (side < 0) == (hero->GetDirection() < 0);
        hero->GetEventManager()->AddEvent1(ahead ? kCharEventWalk : kCharEventStepBack);
        hero->EndAttack(false, false);
        hero->EndAvoid();
        return;
    }
    CXFighterCharacter* left = GetFront(-1);
    CXFighterCharacter* right = GetFront(1);
    const int leftId = GetFighterId(left);
    const int rightId = GetFighterId(right);
    // The gap between the first and second enemy on a side, or -1 without a second. A front enemy
    // at 300 with the next at 240 on the left gives 60.
    float leftGap = -1;
    float rightGap = -1;
    if (left) {
        if (const CXFighterCharacter* second = m_formation->GetLeftChar(1))
            leftGap = left->GetCharacterInfo()->pos.x - second->GetCharacterInfo()->pos.x;
    }
    if (right) {
        if (const CXFighterCharacter* second = m_formation->GetRightChar(1))
            rightGap = second->GetCharacterInfo()->pos.x - right->GetCharacterInfo()->pos.x;
    }

    // Negative means no rebound, so the normal attack follows; positive means a route was found; 0
    // leads to a plain run at the wall.
    int result = -1;
    if (hero->GetStateF(kFighterStateReboundReady)) {
        if ((side < 0 ? left : right) && hero->GetPatternAttr(kPatternAttrWallRebound)) {
            const S_INFO_IN_ATTACK_FORMATION* record = hero->GetInfoInAttackFormation();
            result =
                hero->GetRouteReboundWall(side, side < 0 ? record->rightWall : record->leftWall);
        }
        // Cleared whether or not it was used, so each rebound run gets one try.
        hero->UnsetStateF(kFighterStateReboundReady);
    }
    CXFighterCharacter* target = side < 0 ? left : right;
    int targetId = side < 0 ? leftId : rightId;
    float gap = side < 0 ? leftGap : rightGap;

    if (result < 0) {
        if (hero->GetActiveAvoidRoute()) {
            // Repeating the side already targeted doesn't restart the route; at most it reserves a
            // repeat, and only in the hold state. The other side breaks the route off and goes on
            // below.
            if (hero->GetCurTargetting() == side) {
                if (!CheckRock(hero, side, left, right) && hero->GetState(kCharStateAvoidHold))
                    hero->SetAttackReserved(kAttackReserveRepeatAvoid);
                return;
            }
            hero->EndAvoid();
        } else if (hero->GetActiveAttackRoute()) {
            if (hero->GetCurTargetting() == side) {
                if (!CheckRock(hero, side, left, right) && hero->GetState(kCharStateAttackRecovery))
                    hero->SetAttackReserved(kAttackReserveRepeatAttack);
                return;
            }
            hero->EndAttack(false, true);
        }
        if (CheckRock(hero, side, left, right)) return;
        bool ok = hero->CheckAttackStep(side, leftId, rightId) != 0;
        if (!ok) {
            // No step reaches the front enemy, so another one may be pulled in. It becomes the
            // target, and the id and gap read earlier no longer apply.
            if (CXFighterCharacter* pulled = CheckNPCMoveToAttackFormation(hero, side)) {
                if (side < 0) {
                    m_formation->AddLeftEnemy(pulled);
                } else {
                    m_formation->AddRightEnemy(pulled);
                }
                target = pulled;
                targetId = GetFighterId(pulled);
                gap = -1;
                ok = true;
            }
        }
        if (ok) {
            CXFighterCharacter* behind = side < 0 ? right : left;
            CheckAttack(hero, target, gap, behind ? behind->GetCharacterInfoFight() : nullptr,
                        side);
            // The target is recorded only when a route has started; CheckTargetState relies on it
            // to follow the enemy.
            if (hero->GetActiveAttackRoute() || hero->GetActiveAvoidRoute())
                hero->SetCurTarget(targetId, side);
        } else if (!m_formation->GetActive()) {
            hero->SetAttackReserve(kAttackReserveOnMotionChange, side);
        }
        return;
    }

    if (result > 0 && target) {
        target->SimulateActionNPC(&m_forecastScratch, hero->GetCharacterInfo());
        const S_REBOUND_ATTACK_ROUTE_INFO* rebound = hero->GetRebounInfo(0);
        if (hero->SetAttackRoute(rebound->route, targetId)) {
            S_CHARACTER_INFO_PRIVATE* priv = hero->GetCharacterInfoPrivate();
            // Set after SetAttackRoute has accepted the route, so it begins at the link chosen for
            // the rebound.
            priv->routeLink = rebound->firstLink;
            priv->routeLinkEntry = rebound->firstEntry;
            hero->SetCurTarget(targetId, side);
            hero->SetAttackReserve(kAttackReserveWaitWall, side);
            return;
        }
    }
    hero->GetEventManager()->AddEvent1(kCharEventRun);
    hero->SetAttackReserve(kAttackReserveWaitWall, side);
}

// Forecasts what the target will do and tries to fit an attack to that plan. If none fits, the
// kind of plan and the distance decide whether the hero closes in, waits for a motion change,
// tries again in the next step or lets the command go.
void CXWorldStage::CheckAttack(CXFighterCharacter* hero, CXFighterCharacter* target, float gap,
                               const S_CHARACTER_INFO_FIGHT* enemyBehind, int side) {
    // Set even without a target, since the pre-check takes the side of a released reserve from it.
    hero->SetTargetting(side);
    m_recentTarget = target;
    if (target == nullptr) return;
    CXEventManager* events = hero->GetEventManager();
    const bool stepAside = hero->GetPatternAttr(kPatternAttrMayStepAside) != 0;
    if (target->SimulateActionNPC(&m_forecastScratch, hero->GetCharacterInfo()) &&
        target->GetActionPlan()->GetAttr() != kPlanKindUnknown) {
        const uint8_t kind = target->GetActionPlan()->GetAttr();
        target->SetAttackReserved(kAttackReserveNone);
        if (hero->SetAttack(target->GetCharacterInfo(), target->GetActionPlan(), gap, enemyBehind,
                            side)) {
            const bool attacking = hero->GetActiveAttackRoute() != nullptr;
            // The attack was fitted to the forecast, so the target is steered to match it: it
            // stays or steps back as planned.
            if (kind == kPlanKindWalkUp) {
                target->EndAvoid();
            } else if (kind == kPlanKindKeepMotion) {
                if (attacking) target->SetStay();
            } else if (kind == kPlanKindStepBack) {
                if (attacking) target->SetStepBW();
            }
            return;
        }
        const float d =
            std::fabs(hero->GetCharacterInfo()->pos.x - target->GetCharacterInfo()->pos.x);
        switch (kind) {
            case kPlanKindAttack:
                // The forecast attack has not started, so the command ends without a reserve.
                if (target->GetActiveAttackRoute() == nullptr) return;
                break;
            case kPlanKindWalkUp:
                if (d > kWalkUpFar) {
                    events->AddEvent1(kCharEventWalk);
                    hero->SetAttackReserved(kAttackReserveOnMotionChange);
                    return;
                }
                break;
            case kPlanKindKeepMotion:
            case kPlanKindForcedEvents:
                // Beyond kKeepMotionFar the hero walks up in any case. Nearer, only a pattern that
                // may step aside walks, and once within kKeepMotionNear it tries again in the next
                // step instead.
                if (d > kKeepMotionFar) {
                    events->AddEvent1(kCharEventWalk);
                } else if (stepAside) {
                    if (d > kKeepMotionNear) {
                        events->AddEvent1(kCharEventWalk);
                    } else {
                        hero->SetAttackReserved(kAttackReserveNextStep);
                        return;
                    }
                }
                hero->SetAttackReserved(kAttackReserveOnMotionChange);
                return;
            case kPlanKindStepBack:
                if (d > kKeepMotionFar) {
                    events->AddEvent1(kCharEventRun);
                } else if (stepAside) {
                    events->AddEvent1(kCharEventWalk);
                }
                hero->SetAttackReserved(kAttackReserveOnMotionChange);
                return;
            case kPlanKindSequence:
                events->AddEvent1(kCharEventWalk);
                hero->SetAttackReserved(kAttackReserveOnMotionChange);
                return;
            default:
                return;
        }
        // Reached by an attacking target or one walking up close. A pattern that can't step aside
        // waits for its motion to change; the others fall through to a try in the next step.
        if (!stepAside) {
            hero->SetAttackReserved(kAttackReserveOnMotionChange);
            return;
        }
    }
    hero->SetAttackReserve(kAttackReserveNextStep, side);
}

// Runs in playing steps without a command and checks that the target still does what its plan
// foresaw. If it strays, the hero's route is cut short and the attack reserved anew.
void CXWorldStage::CheckTargetState(CXFighterCharacter* hero, int cycle) {
    const S_CHARACTER_INFO_FIGHT* fight = hero->GetCharacterInfoFight();
    bool inRoute = false;
    if (const CXAttackRoute* route = fight->attackRoute)
        inRoute = fight->routeStep < route->GetCountLinkInfo() &&
                  hero->GetAttackReserved() != kAttackReserveWaitWall;
    // An avoid route, when there is one, overrides the answer given by the attack route.
    if (fight->avoidRoute) inRoute = fight->routeStep < fight->avoidRoute->GetCountLinkInfo();
    if (!inRoute || fight->curTarget < 0) return;
    CXFighterCharacter* target = GetFighterById(fight->curTarget);
    if (target == nullptr) return;
    const float tx = target->GetCharacterInfo()->pos.x;
    // A target beyond the formation's edges is let go only if its area is on another level or it
    // has none.
    if (tx < m_formation->GetLeftEdge() || tx > m_formation->GetRightEdge()) {
        const CXMapArea* area = target->GetCurArea();
        if (area && area->GetLevel() == m_formation->GetLevel()) return;
        hero->EndAttack(true, true);
        hero->EndAvoid();
        return;
    }
    // The target is found by its id, so it always carries that id.
    if (target->GetInfoInAttackFormation()->crowded) return;
    const CXActionPlan* plan = target->GetActionPlan();
    // The step of the plan that belongs to this cycle. At -1 the plan starts in the next cycle, so
    // there is nothing to compare; lower values mean the cycle counter has wrapped. With a wrap of
    // 1000, start 998 and cycle 3 give -995, corrected to 5.
    int k = cycle - plan->GetStartCycle();
    if (k == -1) return;
    if (k < -1) k += kCycleWrap;
    if (k < 0 || k >= CXActionPlan::kMaxStep || k >= plan->GetCountStep()) return;
    if (target->GetCharacterInfo()->motionFrame != plan->GetActionPlanInfo(k)->motionFrame) {
        hero->EndAvoid();
        hero->EndAttack(false, false);
        hero->SetAttackReserve(kAttackReserveNextStep, hero->GetCurTargetting());
    }
}

// Takes an inactive fighter in a clashing pattern and marks it as in forced motion; that mark
// makes later calls return false.
bool CXWorldStage::CheckAddRollingRock(CXFighterCharacter* fighter) {
    if (fighter->GetState(kCharStateActive) || fighter->GetStateF(kFighterStateForcedMotion) ||
        !fighter->GetPatternAttr(kPatternAttrClash))
        return false;
    fighter->SetStateF(kFighterStateForcedMotion);
    return true;
}

// Asked once no enemy in play holds the stage open. Any elite, standing or not, turns on the
// triggers meant for the end, but only an active one returns true and so keeps the stage running.
bool CXWorldStage::CheckTriggerLast7(CXFighterCharacter* enemy) {
    if (!enemy->GetAttr(kObjTypeAttrElite)) return false;
    for (int i = 0; i < m_map->GetCountTrigger(); ++i) {
        CXMapTrigger* trigger = m_map->GetTrigger(i);
        if ((trigger->GetAttr() & kTriggerAttrEliteAtEnd)) TurnTriggerOn(trigger, nullptr);
    }
    return enemy->GetState(kCharStateActive) != 0;
}
