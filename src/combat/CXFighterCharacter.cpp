/*
 * Carries a fighter along a chosen attack or avoid route, one pattern link at a time. Committing
 * to a route reserves its first link in m_infoPrivate and raises a step bit; the event pass then
 * moves that link into m_info, where the animation can take it. When the motion changes,
 * CheckAvoidAttack counts the step and reserves the next link, until the route is used up, broken
 * by an event or knocked off course. Attack and avoid routes share the step counter, the current
 * target and the reserved link, so committing to one drops the other. In each step the event pass
 * has to come before the animation, and CheckAvoidAttack after it.
 */
#include "combat/CXFighterCharacter.h"

#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/FighterState.h"
#include "combat/HitTests.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeKind.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXAvoidRoute.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"

namespace {

// Events that may come while an avoid route plays without breaking it: its own repeat and hold
// events and the counter that ends it.
constexpr uint32_t kAvoidOwnEvents =
    kCharEventAvoidRepeat | kCharEventAvoidHold | kCharEventCounter;
static_assert(kAvoidOwnEvents == 0xc80);
// A wall push during an attack that has not reached its recovery re-issues the attack.
constexpr uint32_t kWallEvents = kCharEventWallBehind | kCharEventWallFront;

// Gives null when the link carries no info or the index is out of range, so callers need only one
// test. The result points into the link info's own vector and is not a copy.
const S_PATTERN_LINK_INFO_FRAME* RouteEntry(const CXPatternLink* link, int entryIndex) {
    const S_PATTERN_LINK_INFO* info = link->GetPatternLinkInfo();
    if (info == nullptr || entryIndex < 0 || entryIndex >= static_cast<int>(info->entries.size()))
        return nullptr;
    return &info->entries[static_cast<size_t>(entryIndex)];
}

}  // namespace

CXFighterCharacter::CXFighterCharacter() : m_actionPlan(std::make_unique<CXActionPlan>()) {
    // m_fight only borrows these two pointers; m_actionPlan owns the plan. They are set in the
    // body, when both members already exist.
    m_fight.info = m_info;
    m_fight.actionPlan = m_actionPlan.get();
}

CXFighterCharacter::~CXFighterCharacter() = default;

void CXFighterCharacter::ReEnterMenuParade(const POS_POINT& point, int cycle, uint8_t r, uint8_t g,
                                           uint8_t b) {
    // Held across ResetPlayback and written back afterwards, so the hit points come out as they
    // went in whatever the reset does to them.
    const int hitPoint = m_info->hitPoint;
    const CXPattern* first = GetPattern(0);
    ResetPlayback(first, point.x, point.y, cycle);
    m_info->hitPoint = hitPoint;
    // The playback starts with the placement's facing; the parade always walks right.
    m_info->direction = 1;
    StoreFeetPoints();
    m_infoPrivate->menuWalk = 1;
    m_infoPrivate->colorR = r;
    m_infoPrivate->colorG = g;
    m_infoPrivate->colorB = b;
}

void CXFighterCharacter::ReInitF() {
    m_stateF = 0;
    m_targetting = 0;
    m_curTargetting = 0;
    // A default-built block drops routes, step and target in one go, but it also lacks the two
    // borrowed pointers, so they are filled in before the assignment. The last target, avoid
    // credit and bonus points are not touched.
    S_CHARACTER_INFO_FIGHT fresh;
    fresh.info = m_info;
    fresh.actionPlan = m_actionPlan.get();
    m_fight = fresh;
    m_formation = S_INFO_IN_ATTACK_FORMATION{};
    m_attackerInfo = nullptr;
    m_stay = 0;
    m_hitCooldown = 0;
}

bool CXFighterCharacter::IsHeroType() const {
    const CXObjTypeInMap* type = m_staticInfo.objType;
    return type != nullptr && type->GetType() == kObjTypeHero;
}

void CXFighterCharacter::SetStay() {
    // Staying and stepping back exclude each other: starting either counter zeroes the other.
    m_stay = kStaySteps;
    m_stepBW = 0;
}

void CXFighterCharacter::SetStepBW() {
    m_stepBW = kStepBackSteps;
    m_stay = 0;
    SetEventStepBW();
}

void CXFighterCharacter::SetEventStepBW() {
    // The bits raised are those last stored with SetStepBWEvent, so they must be stored before
    // SetStepBW is called. Without an event manager the request is dropped.
    if (m_eventManager) m_eventManager->AddEvent1(m_stepBWEvent);
}

// All checks come before the first write, so a refusal leaves an earlier reservation as it was.
// With 3 links in the pattern, indexes 0 to 2 pass for an attack, but only 1 and 2 when avoid is
// set.
bool CXFighterCharacter::ReserveRouteLink(const S_ROUTE_LINK_INFO* step, bool avoid) {
    const CXPattern* pattern = m_info->pattern;
    if (step->linkIndex < 0 || step->linkIndex >= pattern->GetCountLink()) return false;
    if (avoid && step->linkIndex == 0) return false;
    const CXPatternLink* link = pattern->GetLink(step->linkIndex);
    const S_PATTERN_LINK_INFO_FRAME* entry = RouteEntry(link, step->entryIndex);
    if (entry == nullptr) return false;
    m_infoPrivate->routeLink = link;
    m_infoPrivate->routeLinkEntry = entry;
    return true;
}

bool CXFighterCharacter::SetAttackRoute(const CXAttackRoute* route, int target) {
    if (route == nullptr || route->GetCountLinkInfo() < 1) return false;
    // Reserving comes first because it can fail; a refused route then leaves the running route,
    // its step and its target unchanged.
    if (!ReserveRouteLink(route->GetRouteLinkInfo(0), false)) return false;
    m_fight.attackRoute = route;
    m_fight.avoidRoute = nullptr;
    m_fight.routeStep = 0;
    m_fight.curTarget = target;
    // PatternAfterRouteSteps later replays the route from this pattern, so it has to be stored
    // while the fighter still stands in it.
    SetPatternAtAttackRouteMade();
    SetState(kCharStateAttackStep);
    return true;
}

bool CXFighterCharacter::SetAvoidRoute(const CXAvoidRoute* route, int target, int wait,
                                       int repeats) {
    if (route == nullptr || route->GetCountLinkInfo() < 1) return false;
    // Passes false although this is an avoid route: link 0 is accepted as the first step and
    // refused only for the later ones, which CheckAvoidAttack reserves.
    if (!ReserveRouteLink(route->GetRouteLinkInfo(0), false)) return false;
    m_fight.avoidRoute = route;
    m_fight.attackRoute = nullptr;
    m_fight.routeStep = 0;
    m_fight.curTarget = target;
    // Also fixes the half-way mark, rounded down: a wait of 7 gives 3.
    SetAvoidWait(wait);
    m_avoidRepeats = repeats;
    SetState(kCharStateAvoidStep);
    return true;
}

bool CXFighterCharacter::SetAnimateF(int cycle, bool force) {
    // The change mark may already be up from an earlier pass of this step (the wall re-check
    // plays the motion a second time), so only this pass's change counts.
    const uint32_t before = GetState(kCharStateChangeMotion);
    UnsetState(kCharStateChangeMotion);
    SetAnimate(cycle, force);
    const bool changed = GetState(kCharStateChangeMotion) != 0;
    // Puts back a mark that was up before this pass. Afterwards the mark stands if either pass
    // changed the motion, while the return value speaks for this pass alone.
    SetState(before);
    if (changed) UnsetStateF(kFighterStateSameMotion);
    return changed;
}

void CXFighterCharacter::ManageEventPatternAttackAvoid(uint32_t eventsBefore, bool isHero) {
    if (eventsBefore != 0) {
        const uint32_t now = m_eventManager->GetEventBit();
        // A route is in question only if events were pending before and now either none are left
        // or a mortal one is up. Otherwise it runs on.
        if (now == 0 || (now & kCharEventMortal)) {
            if (m_fight.avoidRoute != nullptr) {
                // Pending events of 0x80 alone leave nothing after masking, so the route goes on;
                // 0x81 leaves 1 and ends it.
                if (eventsBefore & ~kAvoidOwnEvents) EndAvoid();
            } else if (m_fight.attackRoute != nullptr) {
                // Read before EndAttack clears them: only an attack still short of its
                // recovery is re-issued, aimed the same way.
                const bool recovering = GetState(kCharStateAttackRecovery) != 0;
                const int side = m_targetting;
                EndAttack(false, true);
                // Must follow EndAttack, which has just cleared the reserve and the side;
                // reserving earlier would be wiped out.
                if (isHero && (eventsBefore & kWallEvents) && !recovering)
                    SetAttackReserve(kAttackReserveOnMotionChange, side);
            }
        }
    }
    // Both calls run even when nothing was pending, since a freshly reserved link still has to be
    // installed. A route ended above has lost its step bit, so its call returns at once.
    ManageEventBitTermsAvoid(eventsBefore);
    ManageEventBitTermsAttack();
}

void CXFighterCharacter::ManageEventBitTermsAvoid(uint32_t events) {
    if (!GetState(kCharStateAvoidStep)) return;
    UnsetState(kCharStateAvoidStep);
    const S_PATTERN_LINK_INFO_FRAME* routeEntry = m_infoPrivate->routeLinkEntry;
    if (routeEntry == nullptr) return;
    if (events & kCharEventAvoidRepeat) {
        // The repeat of the avoid chain is already pending: unless the route's link switches
        // earlier, the chain goes on first.
        const S_PATTERN_LINK_INFO_FRAME* pending = m_info->linkEntry;
        // With the pending link switching at frame 8, a route entry at frame 12 gives way to the
        // chain, and so does one at 8. An entry at frame 5 is installed instead.
        if (m_info->pattern->GetEventBit() & kCharEventAvoidRepeat && pending != nullptr &&
            routeEntry->switchFrame >= pending->switchFrame) {
            SetState(kCharStateAvoidChain);
            return;
        }
    }
    // Replaces whatever link was pending. Link and entry belong together and must change as a
    // pair.
    m_info->link = m_infoPrivate->routeLink;
    m_info->linkEntry = routeEntry;
}

void CXFighterCharacter::ManageEventBitTermsAttack() {
    if (!GetState(kCharStateAttackStep)) return;
    UnsetState(kCharStateAttackStep);
    if (m_infoPrivate->routeLinkEntry == nullptr) return;
    m_info->link = m_infoPrivate->routeLink;
    m_info->linkEntry = m_infoPrivate->routeLinkEntry;
}

// Follows the route's first step links from the stored start pattern: step 2 takes links 0 and 1,
// step 0 returns the start itself. Null means the path leaves the pattern set. For a step above 0
// an attack route must be active and have at least that many links.
const CXPattern* CXFighterCharacter::PatternAfterRouteSteps(int step) const {
    const CXPattern* pattern = m_madeRoutePattern;
    const CXAttackRoute* route = m_fight.attackRoute;
    for (int k = 0; k < step && pattern != nullptr; ++k) {
        const int index = route->GetRouteLinkInfo(k)->linkIndex;
        if (index < 0 || index >= pattern->GetCountLink()) return nullptr;
        const S_PATTERN_LINK_INFO* info = pattern->GetLink(index)->GetPatternLinkInfo();
        const CXPatternMgr* set = m_staticInfo.patternMgr;
        if (info == nullptr || info->targetPatternIndex < 0 ||
            info->targetPatternIndex >= set->GetCountPattern())
            return nullptr;
        pattern = set->GetPattern(info->targetPatternIndex);
    }
    return pattern;
}

int CXFighterCharacter::CheckAvoidAttack() {
    const bool changed = GetState(kCharStateChangeMotion) != 0;
    const CXMotionFrame* frame = m_info->motionFrame;

    if (const CXAvoidRoute* route = m_fight.avoidRoute) {
        const CXPattern* pattern = m_info->pattern;
        if (GetState(kCharStateAvoidChain) && pattern->GetAttr(kPatternAttrAvoidWait)) {
            // Only steps spent in the chain on a waiting pattern count down. From a wait of 10 the
            // half mark is 5, so a pattern with the counter attribute raises its counter on the
            // fifth such step (9, 8, 7, 6, 5).
            m_avoidWait -= 1;
            if (pattern->GetAttr(kPatternAttrAvoidCounter) && m_avoidHalfWait >= m_avoidWait) {
                m_eventManager->AddEvent1(kCharEventCounter);
                EndAvoid();
                SetAttackReserve(kAttackReserveNextStep);
            }
        } else {
            // A step bit still up means the reserved link has not had its turn, so this motion
            // change was not the route's doing and must not advance it.
            if (changed && !GetState(kCharStateAvoidStep)) {
                m_fight.routeStep += 1;
                if (m_fight.routeStep < route->GetCountLinkInfo()) {
                    SetState(kCharStateAvoidStep);
                    if (m_avoidWait > 0) m_eventManager->AddEvent1(kCharEventAvoidRepeat);
                    if (!ReserveRouteLink(route->GetRouteLinkInfo(m_fight.routeStep), true)) {
                        EndAvoid();
                        return kAttackCodeNone;
                    }
                } else if (GetState(kCharStateAvoidHold)) {
                    // Each further motion change in the hold spends one repeat. Starting with 2,
                    // entering the hold uses one, the next change uses the other, and the change
                    // after that ends the avoid.
                    if (m_avoidRepeats <= 0) {
                        EndAvoid();
                    } else {
                        m_avoidRepeats -= 1;
                        m_eventManager->AddEvent1(kCharEventAvoidHold);
                    }
                } else if (pattern->GetMotion()->GetAttr(kMotionAttrAvoidSenseMask)) {
                    SetState(kCharStateAvoidHold);
                    if (m_avoidRepeats > 0) {
                        m_avoidRepeats -= 1;
                        m_eventManager->AddEvent1(kCharEventAvoidHold);
                    }
                }
            }
            // Credited whether or not the motion changed, but not during the chain countdown
            // above.
            m_avoidCredit += kAvoidCreditPerStep;
        }
    } else if (const CXAttackRoute* route = m_fight.attackRoute) {
        if (changed && !GetState(kCharStateAttackStep)) {
            m_fight.routeStep += 1;
            if (m_fight.routeStep < route->GetCountLinkInfo()) {
                // Knocked off the route (a hit, a foreign link): the links taken so far no
                // longer lead to where the fighter is.
                if (PatternAfterRouteSteps(m_fight.routeStep) != m_info->pattern ||
                    !ReserveRouteLink(route->GetRouteLinkInfo(m_fight.routeStep), false)) {
                    EndAttack(false, false);
                    return kAttackCodeNone;
                }
                SetState(kCharStateAttackStep);
            }
        }
        // All links are taken and the final motion is playing. A route of 2 links gets here once
        // the step counter has gone from 0 to 2.
        if (m_fight.attackRoute != nullptr && m_fight.routeStep >= route->GetCountLinkInfo()) {
            const bool live = frame->GetAttr(kFrameAttrAttackActive) != 0;
            if (GetState(kCharStateAttackRecovery)) {
                if (changed || !live) {
                    m_fight.lastAttackMotion = route->GetAttackMotion();
                    EndAttack(false, false);
                }
            } else if (live) {
                // Despite its name, this bit goes up with the first live attack frame. The route
                // then ends as soon as the motion changes or the frame is no longer live.
                SetState(kCharStateAttackRecovery);
                if (IsHeroType()) {
                    const float dir = GetCurAttackDir();
                    if (dir == m_fight.lastAttackDir) {
                        m_fight.attackDirChanged = 0;
                    } else {
                        m_fight.attackDirChanged = 1;
                        m_fight.lastAttackDir = dir;
                    }
                }
            }
        }
    }

    if (!frame->GetAttr(kFrameAttrAttackActive)) return kAttackCodeNone;
    if (frame->GetAttr(kFrameAttrUntargeted)) return kAttackCodeUntargeted;
    if (frame->GetAttr(kFrameAttrSingleHit)) return kAttackCodeSingle;
    // At step 0 the first link has not been taken, so a live frame still belongs to the blow
    // before this route and is reported against the last target below.
    if (m_fight.attackRoute != nullptr && m_fight.routeStep > 0) return m_fight.curTarget;
    // EndAttack moves the current target here, so a frame still live after its route has ended
    // keeps its target.
    return m_lastTarget;
}

// Only type 1 hands the side back for an attack. Type 4 stops movement and both kinds of route,
// type 2 is swallowed, and a move order ends the routes before it is passed on. Other types are
// passed on with the routes left running.
int CXFighterCharacter::SetEventWithCmdPosAttack(int type, int side, const POS_POINT* pos) {
    switch (type) {
        case 4:
            EndMoveTo(true);
            EndAttack(true, true);
            EndAvoid();
            return 0;
        case 1:
            EndMoveTo(false);
            return side;
        case 2:
            return 0;
        case kCmdMoveTo:
            EndAttack(false, true);
            EndAvoid();
            SetEventWithCmdPos(type, pos);
            return 0;
        default:
            SetEventWithCmdPos(type, pos);
            return 0;
    }
}

// The stop event is raised only if a route was active, but the reserve is cleared on request even
// without one.
void CXFighterCharacter::EndAttack(bool cancel, bool clearReserve) {
    if (m_fight.attackRoute != nullptr) {
        if (cancel) m_eventManager->AddEvent1(kCharEventStop);
        m_infoPrivate->routeLink = nullptr;
        m_infoPrivate->routeLinkEntry = nullptr;
        m_fight.attackRoute = nullptr;
        m_fight.routeStep = -1;
        UnsetState(kCharStateAttackStep | kCharStateAttackRecovery);
        m_lastTarget = m_fight.curTarget;
        m_fight.curTarget = -1;
    }
    if (clearReserve) SetAttackReserve(kAttackReserveNone, 0);
}

void CXFighterCharacter::EndAvoid() {
    // This guard makes a second call harmless: without it the last target would be overwritten
    // with -1.
    if (m_fight.avoidRoute == nullptr) return;
    m_fight.avoidRoute = nullptr;
    m_fight.routeStep = -1;
    UnsetState(kCharStateAvoidStep | kCharStateAvoidHold | kCharStateAvoidChain);
    m_avoidRepeats = 0;
    m_avoidWait = 0;
    m_lastTarget = m_fight.curTarget;
    m_fight.curTarget = -1;
}

float CXFighterCharacter::GetCurAttackDir() const {
    const float dir = m_info->direction;
    return m_info->pattern->GetMotion()->GetAttr(kMotionAttrAttackBackward) ? -dir : dir;
}

void CXFighterCharacter::SetAttackFirst() {
    const CXPattern* pattern = m_info->pattern;
    // Equal counts, such as 3 and 3, reserve nothing; 5 against 3 reserves an attack for the next
    // step and resets the side to 0.
    if (pattern->GetCountAttackRoute() > pattern->GetCountExAttackRoute())
        SetAttackReserve(kAttackReserveNextStep, 0);
}

void CXFighterCharacter::SetBonusAtAttackFormationChange(int count) {
    if (!IsHeroType()) return;
    m_damageMeter = 0;
    // A count of 0 still earns 1 point, and a count of 3 earns 4.
    m_bonusPoints += count + 1;
}

void CXFighterCharacter::SetAttackerInfo(S_CHARACTER_INFO* info) {
    // An attacker in a clash pattern is ignored and the one already recorded stays. Null gets
    // through and clears the record.
    if (info != nullptr && info->pattern != nullptr && info->pattern->GetAttr(kPatternAttrClash))
        return;
    m_attackerInfo = info;
}

void CXFighterCharacter::CheckAttacker() {
    if (m_attackerInfo == nullptr) return;
    const CXMotionFrame* frame = m_attackerInfo->motionFrame;
    // An attacker without a motion frame counts as no longer striking. The pointer is borrowed and
    // read on each call, so it must stay valid until it is dropped here.
    if (frame == nullptr || !frame->GetAttr(kFrameAttrAttackActive)) m_attackerInfo = nullptr;
}

bool CXFighterCharacter::CheckCrashBitMap(const POS_RECT* body, const S_CRASH_INFO* crash,
                                          float facing, const POS_RECT* attack) {
    // The leading :: is needed: inside the class the plain name finds the static members, which
    // hide the free function. The pointers are dereferenced unchecked, so none may be null.
    return ::CheckCrashBitMap(*body, *crash, facing, *attack);
}

bool CXFighterCharacter::CheckCrashBitMap(const POS_RECT* body, const S_ACTION_PLAN_INFO* step,
                                          const POS_RECT* attack) {
    return ::CheckCrashBitMap(*body, *step, *attack);
}

uint32_t CXFighterCharacter::GetDamageDirAndPart(const POS_RECT* attack, const POS_RECT* body) {
    return ::GetDamageDirAndPart(*attack, *body);
}

bool CXFighterCharacter::CheckDamageMortal(const S_ACTION_PLAN_INFO* step, int toughness,
                                           uint32_t flags, const CXPattern* attackPattern,
                                           const CXMotionFrame* attackFrame, uint32_t linkOption) {
    // Only step is dereferenced here; the attack pattern and frame are handed on as pointers.
    return ::CheckDamageMortal(*step, toughness, flags, attackPattern, attackFrame, linkOption);
}
