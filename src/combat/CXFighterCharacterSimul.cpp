// Forecasts: a fighter plays a copy of its character info forward with the playback rules and
// writes the steps into its action plan. Only the copy changes; of the fighter itself a forecast
// writes nothing but its plan, the enemy's strike x and its step-back event.
#include <algorithm>
#include <cmath>

#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"

namespace {

// Three forecasts, for the hero, an enemy on an attack route and an enemy in general, share one
// engine. Each copies the fighter's info, then repeatedly calls SetAnimateForSimul for one cycle
// and RecordPlanStep for its result, so step i stands for cycle m_cycle + 1 + i. What the copy
// does next depends on its pending link and entry, which are set by a route link, by event bits or
// by the last motion change. The enemy forecast tries the attack first and, if that yields no
// plan, starts again from the real info and works through the fighter's states in a fixed order.
// Step count and plan kind are written apart from the steps, so recorded steps count for nothing
// until the count is set.
constexpr int kMaxStep = CXActionPlan::kMaxStep;
// Not found yet, for the hero's attack window.
constexpr int kWindowUnset = kMaxStep;
// A character state bit the guard patterns keep; leaving the guard drops it.
constexpr uint32_t kCharStateGuardHeld = 0x00001000;
// Events that end a forecast fall: either landing.
constexpr uint32_t kLandingEvents = kCharEventHardLanding | kCharEventSoftLanding;
// Pins the combined mask, so a renumbering of the event bits that alters it stops the build.
static_assert(kLandingEvents == 0x280000);

bool IsLive(const S_CHARACTER_INFO& info) {
    return info.motionFrame->GetAttr(kFrameAttrAttackActive) != 0;
}

// Takes entries in stored order and ignores where each one starts, so a range still ahead counts
// too. With entries ending at frames 3 and 8, frame 5 gives the second and frame 9 gives null. The
// pointer refers into the link's own data.
const S_PATTERN_LINK_INFO_FRAME* FirstEntryNotPassed(const CXPatternLink* link, int frameIndex) {
    for (const S_PATTERN_LINK_INFO_FRAME& entry : link->GetPatternLinkInfo()->entries) {
        if (entry.lastSourceFrame >= frameIndex) return &entry;
    }
    return nullptr;
}

// Makes route step's link of copy's current pattern pending; false when the data does not name
// a link and entry there.
bool PendRouteLink(S_CHARACTER_INFO* copy, const S_ROUTE_LINK_INFO* step) {
    // The indices are relative to the pattern the copy is in now, so route steps must be pended in
    // order, each after the previous link has been taken.
    const CXPattern* pattern = copy->pattern;
    if (step->linkIndex < 0 || step->linkIndex >= pattern->GetCountLink()) return false;
    const CXPatternLink* link = pattern->GetLink(step->linkIndex);
    const S_PATTERN_LINK_INFO* info = link->GetPatternLinkInfo();
    if (step->entryIndex < 0 || step->entryIndex >= static_cast<int>(info->entries.size()))
        return false;
    // Written only after both range checks, so a false return leaves the copy's pending link as it
    // was.
    copy->link = link;
    copy->linkEntry = &info->entries[static_cast<size_t>(step->entryIndex)];
    return true;
}

}  // namespace

// Stores the copy as it stands after step i was played, and leaves the plan's step count alone.
// Callers keep i below kMaxStep and set the count themselves.
void CXFighterCharacter::RecordPlanStep(int i, const S_CHARACTER_INFO* copy) {
    m_actionPlan->SetActionPlanInfo(i, copy->pos, copy->motionFrame, copy->pattern, copy->state,
                                    copy->direction);
}

// Plays one cycle and returns true when the pending link was taken. The cycle must rise by one per
// call, because the delay test is an equality: a frame begun at cycle 100 with delay 3 ends at
// 103, and a call that skipped 103 would leave it standing.
bool CXFighterCharacter::SetAnimateForSimul(S_CHARACTER_INFO* copy, int cycle) const {
    const S_PATTERN_LINK_INFO_FRAME* entry = copy->linkEntry;
    const int frameCount = copy->pattern->GetMotion()->GetCountMotionFrame();
    const int frame = copy->motionFrameIndex;
    const bool delayOver = cycle - copy->frameStartCycle == copy->motionFrame->GetDelay();
    bool changed = false;
    // With no pending entry the motion just runs on, frame by frame.
    if (entry == nullptr) {
        if (delayOver) ChangeMotionFrame(copy, cycle);
    } else if (entry->switchFrame < frameCount) {
        if (delayOver) {
            if (entry->switchFrame == frame) {
                ChangeMotion(copy, cycle);
                changed = true;
            } else {
                ChangeMotionFrame(copy, cycle);
            }
        }
    } else if (entry->firstSourceFrame <= frame && frame <= entry->lastSourceFrame) {
        ChangeMotion(copy, cycle);
        changed = true;
    } else if (delayOver) {
        ChangeMotionFrame(copy, cycle);
    }
    // The push acts after any frame or motion change and is halved each cycle, so a push of 8
    // moves the copy by 8, 4, 2 and then 1.
    if (copy->push != 0) {
        copy->pos.x += static_cast<float>(copy->push);
        copy->push /= 2;
    }
    return changed;
}

void CXFighterCharacter::ChangeMotionFrame(S_CHARACTER_INFO* copy, int cycle) const {
    const CXMotion* motion = copy->pattern->GetMotion();
    // As in the playback, a motion never steps past its last frame.
    if (copy->motionFrameIndex + 1 >= motion->GetCountMotionFrame()) return;
    // The early return above also leaves frameStartCycle alone, so a last frame is held until a
    // link takes the copy out of it.
    copy->motionFrameIndex += 1;
    copy->motionFrame = motion->GetMotionFrame(copy->motionFrameIndex);
    copy->frameInfo = copy->motionFrame->GetFrameInfo();
    copy->frameStartCycle = cycle;
    // Vertical movement applies in every state. Horizontal movement is mirrored by the facing and
    // is skipped in the air unless the pattern has one of the air move bits.
    copy->pos.y += copy->motionFrame->GetMoveY();
    if (!(copy->state & kCharStateAirborne) || copy->pattern->GetAttr(kPatternAttrAirMoveMask))
        copy->pos.x += copy->motionFrame->GetMoveX() * copy->direction;
}

// Takes the pending link: moves the copy into the target pattern, then picks the link that will be
// pending there. It needs link and linkEntry to be set, and reads both before SetFirstLink
// replaces them.
void CXFighterCharacter::ChangeMotion(S_CHARACTER_INFO* copy, int cycle) const {
    copy->state |= kCharStateChangeMotion;
    const S_PATTERN_LINK_INFO* linkInfo = copy->link->GetPatternLinkInfo();
    const S_PATTERN_LINK_INFO_FRAME* entry = copy->linkEntry;
    const CXPattern* target = m_staticInfo.patternMgr->GetPattern(linkInfo->targetPatternIndex);
    // The turn comes before the offset, which therefore counts in the new facing: an xOffset of 10
    // taken while facing 1 into a reversing pattern moves the copy by -10.
    if (target->GetAttr(kPatternAttrReverseFacing)) copy->direction = -copy->direction;
    copy->pos.x += entry->xOffset * copy->direction;
    copy->pos.y += entry->yOffset;
    copy->pattern = target;
    copy->motionFrameIndex = entry->targetFrame;
    copy->motionFrame = linkInfo->motion->GetMotionFrame(copy->motionFrameIndex);
    copy->frameInfo = copy->motionFrame->GetFrameInfo();
    copy->frameStartCycle = cycle;

    if (target->GetAttr(kPatternAttrStateMark)) {
        copy->state |= kCharStateMarked;
    } else {
        copy->state &= ~kCharStateMarked;
    }
    if (target->GetAttr(kPatternAttrGuard)) {
        copy->state |= kCharStateGuard;
    } else {
        // The held bit is dropped only on the way out of a guard, so this test must run before the
        // guard bit itself is cleared.
        if (copy->state & kCharStateGuard) copy->state &= ~kCharStateGuardHeld;
        copy->state &= ~kCharStateGuard;
    }

    SetFirstLink(copy, target);
    // The motion may be entered past the first entry's range. If that range ends at frame 2 and
    // the copy enters at frame 4, the first entry could no longer fire, so the last one is made
    // pending.
    if (copy->link != nullptr) {
        const auto& entries = copy->link->GetPatternLinkInfo()->entries;
        if (entries.size() > 1 && entries.front().lastSourceFrame < copy->motionFrameIndex)
            copy->linkEntry = &entries.back();
    }
    // In the air the link triggered by the start of a fall replaces the default choice. The search
    // starts at link 1 and ends at the first link with that trigger, even when all its entries
    // have been passed; the default then stays pending.
    if ((copy->state & kCharStateAirborne) && !target->GetAttr(kPatternAttrAirborneExempt)) {
        for (int i = 1; i < target->GetCountLink(); ++i) {
            const CXPatternLink* landing = target->GetLink(i);
            if (!landing->GetEventTriggerBit(kCharEventFallStart)) continue;
            if (const S_PATTERN_LINK_INFO_FRAME* e =
                    FirstEntryNotPassed(landing, copy->motionFrameIndex)) {
                copy->link = landing;
                copy->linkEntry = e;
            }
            break;
        }
    }
}

// Offers events to the current pattern's links in order and stops at the first that matches and
// also accepts the current frame. A match without a usable frame lets later links try. Events
// outside the pattern's own mask are ignored.
void CXFighterCharacter::ManageEventBitForSimulation(S_CHARACTER_INFO* copy,
                                                     uint32_t events) const {
    const CXPattern* pattern = copy->pattern;
    const uint32_t accepted = events & pattern->GetEventBit();
    if (accepted == 0) return;
    for (int i = 0; i < pattern->GetCountLink(); ++i) {
        const CXPatternLink* link = pattern->GetLink(i);
        const uint32_t trigger = link->GetEventTriggerBit();
        // Without OR terms every trigger bit must be present; otherwise one is enough. Accepted
        // bits 0x4 against trigger 0x6 match only with OR terms. The nonzero test keeps a link
        // without triggers from matching any event.
        const bool matches = link->GetOrEventTerms() == 0
                                 ? trigger != 0 && (accepted & trigger) == trigger
                                 : (accepted & trigger) != 0;
        if (matches && ManageEventBitLinkFrame(copy, link)) return;
    }
}

bool CXFighterCharacter::ManageEventBitLinkFrame(S_CHARACTER_INFO* copy,
                                                 const CXPatternLink* link) const {
    return ManageEventPatternLinkFrameForSimul(link, copy);
}

// Places the copy at its falling height for this cycle, then tests the feet against the ground.
// The result is the given events plus either the fall bit or one landing bit; foot1 and foot2
// carry the feet positions of the previous step.
uint32_t CXFighterCharacter::CheckEventLandingForSimul(S_CHARACTER_INFO* copy, int cycle,
                                                       uint32_t events, POS_POINT* foot1,
                                                       POS_POINT* foot2) const {
    // Overwrites the height, so vertical movement from the frame change earlier in the same step
    // does not add to the fall.
    copy->pos.y = m_eventManager->ManageEventFalling(cycle);
    const CXMotionFrame* frame = copy->motionFrame;
    if (!frame->GetAttr(kFrameAttrGroundFollow)) return events | kCharEventFallStart;
    const POS_RECT& feet = copy->frameInfo->GetFrameInfo()->feetRect;
    float o1 = 0;
    float o2 = 0;
    const auto test1 = [&] { return CheckLanding(copy, &o1, feet.x1, feet.y1, foot1) >= 0; };
    const auto test2 = [&] { return CheckLanding(copy, &o2, feet.x2, feet.y2, foot2) >= 0; };
    // The feet take part as in the playback's landing test: a foot whose bit the frame has, and
    // on a frame with neither bit the deeper foot (foot 2 on a tie).
    bool land1 = false;
    bool land2 = false;
    const bool use1 = frame->GetAttr(kFrameAttrFeetPoint1) != 0;
    const bool use2 = frame->GetAttr(kFrameAttrFeetPoint2) != 0;
    if (use1) {
        land1 = test1();
        if (use2) land2 = test2();
    } else if (use2) {
        land2 = test2();
    } else if (test1()) {
        if (test2() && o1 <= o2) {
            land2 = true;
        } else {
            land1 = true;
        }
    } else {
        land2 = test2();
    }
    if (!land1 && !land2) return events | kCharEventFallStart;
    // With both feet down the copy is lifted by the mean overlap, and an odd whole sum adds half a
    // unit: overlaps 3 and 4 lift it by 3.5 + 0.5 = 4.
    if (land1 && land2) {
        copy->pos.y -= (o1 + o2) / 2;
        if (static_cast<int>(o1 + o2) % 2 != 0) copy->pos.y -= 0.5f;
    } else {
        copy->pos.y -= land1 ? o1 : o2;
    }
    // Height grows downward, so a positive difference is the distance fallen. It is measured after
    // the lift, from the final standing height.
    const float drop = copy->pos.y - m_eventManager->GetPosYAtFallingStart();
    return events | (drop > kHardLandingDrop ? kCharEventHardLanding : kCharEventSoftLanding);
}

// Chooses the steering event that brings a fighter to striking distance of targetX. A turn or a
// step back is asked for at once, while attack, run and walk wait for a step on which the motion
// changed. In the air the events pass through unchanged.
uint32_t CXFighterCharacter::AttackPCForSimul(const S_CHARACTER_INFO* info, float targetX,
                                              bool motionChanged, uint32_t events) {
    if (info->state & kCharStateInAirMask) return events;
    const float x = info->pos.x;
    // A target at exactly the same x counts as behind only for a fighter facing right.
    const bool behind = info->direction < 0 ? x < targetX : targetX <= x;
    if (behind) return events | kCharEventTurn;
    const float d = std::fabs(targetX - x);
    if (d > kStrikeNear && d < kStrikeFar)
        return motionChanged ? events | kCharEventAttack : events;
    if (d < kStrikeNear) return events | kCharEventStepBack;
    if (!motionChanged) return events;
    return events | (d > kRunDistance ? kCharEventRun : kCharEventWalk);
}

// Forecasts the hero and returns the number of steps, 0 when there is no plan. Without a route the
// current motion fills the plan; with one, the remaining links are played, then the attack motion
// until it is left, while the window of live steps is noted.
int CXFighterCharacter::SimulateActionPC() {
    CXActionPlan& plan = *m_actionPlan;
    S_CHARACTER_INFO copy = *m_info;
    const int start = m_cycle + 1;
    plan.SetStartCycle(start);
    plan.SetCountStep(0);
    plan.SetAttackStartStep(-1);
    plan.SetAttackEndStep(-1);
    // Cancels steps already recorded by resetting the count. The attack window still holds -1
    // here, since it is written only at the successful end.
    auto fail = [&plan] {
        plan.SetAttr(kPlanKindNone);
        plan.SetCountStep(0);
        return 0;
    };
    if (copy.state & kCharStateAirborne) return fail();

    int i = 0;
    // One recorded step; true when the motion changed.
    auto step = [&] {
        const bool changed = SetAnimateForSimul(&copy, start + i);
        RecordPlanStep(i, &copy);
        ++i;
        return changed;
    };

    const CXAttackRoute* route = m_fight.attackRoute;
    if (route == nullptr) {
        while (i < kMaxStep)
            step();
        plan.SetAttr(kPlanKindKeepMotion);
        plan.SetCountStep(i);
        return i;
    }

    int first = kWindowUnset;
    int last = kWindowUnset;
    // Window tracking of the step just recorded.
    auto track = [&] {
        // Runs after i has advanced, hence the offsets. If steps 3 to 5 are live, first becomes 3
        // when i is 4, and last becomes 5 when i is 7. Only the first live stretch is kept.
        const bool live = IsLive(copy);
        if (live && first == kWindowUnset) first = i - 1;
        if (!live && first != kWindowUnset && last == kWindowUnset) last = i - 2;
    };
    bool full = false;
    const int count = route->GetCountLinkInfo();
    // All links are taken, so the hero is already in the attack motion. A plan is worth making
    // only if the motion goes on and a live frame is current or still ahead.
    if (m_fight.routeStep >= count) {
        if (step()) return fail();
        bool ahead = false;
        const CXMotion* motion = copy.pattern->GetMotion();
        for (int k = copy.motionFrameIndex; k < motion->GetCountMotionFrame() && !ahead; ++k)
            ahead = motion->GetMotionFrame(k)->GetAttr(kFrameAttrAttackActive) != 0;
        if (!ahead) return fail();
        track();
    } else {
        for (int s = m_fight.routeStep; s < count && !full; ++s) {
            // The next link to take uses the entry already held in m_infoPrivate; later ones are
            // looked up in the pattern the copy has reached by then.
            if (s == m_fight.routeStep) {
                if (m_infoPrivate->routeLinkEntry == nullptr) return fail();
                copy.link = m_infoPrivate->routeLink;
                copy.linkEntry = m_infoPrivate->routeLinkEntry;
            } else if (!PendRouteLink(&copy, route->GetRouteLinkInfo(s))) {
                return fail();
            }
            bool changed = false;
            while (!changed && i < kMaxStep)
                changed = step();
            // The plan filled up on the way to the attack. The window is then at most the very
            // last step, and the remaining links are not played.
            if (i == kMaxStep) {
                if (IsLive(copy)) first = last = kMaxStep - 1;
                full = true;
            }
        }
        // Looks at the step that entered the attack motion, which may already be live. Live frames
        // of the motions before it do not open the window.
        if (!full) track();
    }
    if (!full) {
        bool changed = false;
        while (!changed && i < kMaxStep) {
            changed = step();
            track();
        }
    }
    // The plan ended with the window still open, so it closes at the last recorded step. If no
    // live step was found, both ends stay at kMaxStep, one past the highest step index.
    if (first != kWindowUnset && last == kWindowUnset) last = i - 1;
    plan.SetAttackStartStep(first);
    plan.SetAttackEndStep(last);
    plan.SetAttr(kPlanKindAttack);
    plan.SetCountStep(i);
    return i;
}

// Forecasts an enemy's route attack in the caller's scratch copy. It returns 1 when the plan is to
// be used, even if its kind is unknown, and 0 when SimulateActionNPC should look for another
// action.
int CXFighterCharacter::SimulateActionNPCAtAttack(S_CHARACTER_INFO* scratch,
                                                  const S_CHARACTER_INFO* hero) {
    CXActionPlan& plan = *m_actionPlan;
    S_CHARACTER_INFO& copy = *scratch;
    copy = *m_info;
    const int start = m_cycle + 1;
    plan.SetStartCycle(start);
    plan.SetAttackStartStep(-1);
    plan.SetAttackEndStep(-1);
    plan.SetAttr(kPlanKindNone);
    plan.SetCountStep(0);
    const CXAttackRoute* route = m_fight.attackRoute;
    if (route == nullptr) return 0;

    // Tells whether the attack will go toward the hero: 1 if so, -1 if not. With the hero at 100
    // and the fighter at 300 facing right it starts at -1; a backward attack or a reversing
    // pattern on the route flips it to 1.
    float d = (hero->pos.x - copy.pos.x) * copy.direction >= 0 ? 1.0f : -1.0f;
    if (route->GetAttackMotion() != nullptr &&
        route->GetAttackMotion()->GetAttr(kMotionAttrAttackBackward))
        d = -d;
    const int count = route->GetCountLinkInfo();
    const bool allTaken = m_fight.routeStep >= count;
    if (allTaken && (IsLive(copy) || d < 0)) return 0;

    int i = 0;
    auto step = [&] {
        const bool changed = SetAnimateForSimul(&copy, start + i);
        RecordPlanStep(i, &copy);
        ++i;
        return changed;
    };
    int first = -1;
    int last = -1;
    bool full = false;
    for (int s = std::max(m_fight.routeStep, 0); s < count && !full; ++s) {
        // Can return without cleaning up, because the count is still 0 and the kind still none.
        if (!PendRouteLink(&copy, route->GetRouteLinkInfo(s))) return 0;
        bool changed = false;
        while (!changed && i < kMaxStep) {
            changed = step();
            if (changed && copy.pattern->GetAttr(kPatternAttrReverseFacing)) d = -d;
        }
        if (i == kMaxStep) {
            // Unlike in the hero's forecast, the last step must also have entered a new motion to
            // count as the window.
            if (changed && IsLive(copy)) first = last = kMaxStep - 1;
            full = true;
        }
    }

    if (!full) {
        // Judged only now, since turns along the route may have changed the sign.
        if (d < 0) return 0;
        if (allTaken) {
            // For an attack already under way, a first step that strikes or leaves the motion
            // comes too late to plan.
            if (step() || IsLive(copy)) {
                plan.SetCountStep(0);
                return 0;
            }
        }
        // The step that entered the attack may already strike.
        if (i > 0 && IsLive(copy)) first = i - 1;
        while (i < kMaxStep) {
            const bool changed = step();
            const bool live = IsLive(copy);
            if (changed) {
                if (first < 0) {
                    plan.SetAttr(kPlanKindUnknown);
                    plan.SetCountStep(i);
                    return 1;
                }
                // The step just recorded, i - 1, belongs to the next motion, so the window ends
                // one step earlier: a change recorded as step 9 leaves i at 10 and last at 8.
                if (last < 0) last = i - 2;
                break;
            }
            if (live && first < 0) first = i - 1;
            if (!live && first >= 0 && last < 0) last = i - 2;
        }
        if (first >= 0 && last < 0) last = i - 1;
    }
    plan.SetCountStep(i);
    plan.SetAttackStartStep(first);
    plan.SetAttackEndStep(last);
    if (first >= 0 && last >= 0) {
        // Compares the hero's present x with the fighter's forecast x at the end of the window.
        // Out of reach, the plan is withdrawn.
        if (std::fabs(hero->pos.x - plan.GetActionPlanInfo(last)->x) < kAttackWindowReach) {
            plan.SetAttr(kPlanKindAttack);
            return 1;
        }
        plan.SetAttr(kPlanKindNone);
        plan.SetCountStep(0);
        return 0;
    }
    plan.SetAttr(kPlanKindUnknown);
    return 1;
}

// Returns 1 with a plan or 0 with none. The cases are tried in order of how little choice the
// fighter has: rising, airborne, forced motion, forced events, not steerable, and only then
// approach, step back or stay.
int CXFighterCharacter::SimulateActionNPC(S_CHARACTER_INFO* scratch, const S_CHARACTER_INFO* hero) {
    const bool hadRoute = m_fight.attackRoute != nullptr;
    if (hadRoute && SimulateActionNPCAtAttack(scratch, hero)) return 1;

    CXActionPlan& plan = *m_actionPlan;
    S_CHARACTER_INFO& copy = *scratch;
    const int start = m_cycle + 1;
    plan.SetStartCycle(start);
    // The attack forecast may have played scratch forward, so it is reloaded before anything else
    // reads it.
    copy = *m_info;
    plan.SetAttackStartStep(-1);
    plan.SetAttackEndStep(-1);
    plan.SetAttr(kPlanKindNone);
    plan.SetCountStep(0);
    if (!GetState(kCharStateFormation) && !GetStateF(kFighterStateForcedMotion)) return 0;

    uint32_t events = m_eventManager->GetEventBit();
    // No steps are forecast for a rising fighter; the plan is of unknown kind with a count of 0,
    // yet counts as made.
    if (copy.state & kCharStateRising) {
        plan.SetAttr(kPlanKindUnknown);
        return 1;
    }

    int i = 0;
    auto step = [&] {
        const bool changed = SetAnimateForSimul(&copy, start + i);
        RecordPlanStep(i, &copy);
        ++i;
        return changed;
    };
    auto done = [&](uint8_t kind) {
        plan.SetAttr(kind);
        plan.SetCountStep(i);
        return 1;
    };

    if (copy.state & kCharStateAirborne) {
        POS_POINT foot1{m_infoPrivate->feetX1, m_infoPrivate->feetY1};
        POS_POINT foot2{m_infoPrivate->feetX2, m_infoPrivate->feetY2};
        // Does not use the step helper, because the landing test must correct the height before
        // the step is recorded. A landing bit found in one pass ends the fall at the top of the
        // next, after the landing step is in the plan.
        while (i < kMaxStep) {
            if (events & kLandingEvents) {
                copy.state &= ~kCharStateAirborne;
                break;
            }
            ManageEventBitForSimulation(&copy, events);
            SetAnimateForSimul(&copy, start + i);
            events = CheckEventLandingForSimul(&copy, start + i, events, &foot1, &foot2);
            const POS_RECT& feet = copy.frameInfo->GetFrameInfo()->feetRect;
            // Taken after the height correction, to serve as the previous feet positions in the
            // next landing test.
            foot1 = {copy.pos.x + feet.x1 * copy.direction, copy.pos.y + feet.y1};
            foot2 = {copy.pos.x + feet.x2 * copy.direction, copy.pos.y + feet.y2};
            RecordPlanStep(i, &copy);
            ++i;
        }
        return done(kPlanKindKeepMotion);
    }

    if (GetStateF(kFighterStateForcedMotion)) {
        ManageEventBitForSimulation(&copy, events);
        while (i < kMaxStep)
            step();
        return done(kPlanKindForced);
    }

    if (m_fight.forcedEventCount > 0) {
        // With a count of 2, n is 1, 0 and -1 after the first three steps, so the plan can end
        // from the third step on, at the first motion change. step() stands first in the condition
        // so that it runs every time.
        int n = m_fight.forcedEventCount;
        while (i < kMaxStep) {
            ManageEventBitForSimulation(&copy, events | m_fight.forcedEventBits);
            n -= 1;
            if (step() && n < 0) break;
        }
        return done(kPlanKindForcedEvents);
    }

    // Cannot be steered yet, so the plan follows the pending links through at most two motion
    // changes.
    if (copy.state & kCharStateNotSteerable) {
        int changes = 0;
        while (i < kMaxStep && changes < 2) {
            if (step()) ++changes;
        }
        return done(kPlanKindSequence);
    }

    float targetX = hero->pos.x;
    // True when the hero looks away from this fighter: hero at 500 facing right, fighter at 300.
    // In a wall rebound pattern the aim is then moved ahead of him by kFleeLead.
    const bool heroFacesAway = (hero->pos.x - copy.pos.x) * hero->direction > 0;
    if (hero->pattern->GetAttr(kPatternAttrWallRebound) && heroFacesAway)
        targetX += hero->direction * kFleeLead;
    const float distance = std::fabs(targetX - copy.pos.x);
    if (!hadRoute) {
        if (distance >= kStrikeNear) {
            uint32_t walkEvents = events;
            // The fighter's real events are offered on the first step only; after that each step
            // is steered by the answer to the one before. The walk ends when an attack is called
            // for in a pattern that has attack routes.
            while (i < kMaxStep) {
                ManageEventBitForSimulation(&copy, walkEvents);
                const bool changed = step();
                walkEvents = AttackPCForSimul(&copy, targetX, changed, 0);
                if ((walkEvents & kCharEventAttack) && copy.pattern->GetCountAttackRoute() > 0)
                    break;
            }
            // A shorter walk is discarded, and the fighter falls through to staying put.
            if (i > kMinWalkUpSteps) {
                m_strikeX = targetX;
                return done(kPlanKindWalkUp);
            }
        } else if (!m_formation.crowded) {
            const int8_t place = m_formation.place;
            // Facing outward from its place, the fighter gains distance by walking forward;
            // otherwise it has to step back.
            const bool facesAway = (place == kFormationPlaceLeft && copy.direction < 0) ||
                                   (place == kFormationPlaceRight && copy.direction > 0);
            const uint32_t g = facesAway ? kCharEventWalk : kCharEventStepBack;
            // Starts as true so that the event is offered before the first step, then again after
            // each motion change.
            bool changed = true;
            ManageEventBitForSimulation(&copy, events);
            for (int k = 0; k < kStepBackSteps && i < kMaxStep; ++k) {
                if (changed) ManageEventBitForSimulation(&copy, g);
                changed = step();
            }
            m_stepBWEvent = g;
            return done(kPlanKindStepBack);
        }
    }

    // Reached when a route gave no attack, the walk was too short, or a near fighter is crowded. A
    // discarded walk has moved the copy and i, so both start over. The loop below has no plan
    // limit of its own and relies on kStaySteps not exceeding kMaxStep.
    copy = *m_info;
    i = 0;
    ManageEventBitForSimulation(&copy, events);
    for (int k = 0; k < kStaySteps; ++k)
        step();
    return done(kPlanKindKeepMotion);
}
