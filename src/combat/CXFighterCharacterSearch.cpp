// The route searches of a fighter: each candidate attack or avoid route of the current pattern
// is played forward on a copy of the fighter to the moment its first link is taken, then its
// judged attack frames (or its avoid pose) are laid over the opponent's forecast step by step
// with the bitmap hit test. Also the horizontal-bar and wall-rebound variants.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/RectRules.h"
#include "character/BlowFlag.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "combat/HitTests.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "map/CXMapObjEventPattern.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"

namespace {

// The first frame of an avoid motion with this bit holds no repeats: the avoid is over when its
// motion ends.
constexpr uint32_t kFrameAttrAvoidNoRepeat = kFrameAttrPushUpOnly;

// Entry entryIndex of link linkIndex of pattern, or null when either lies outside the data.
const S_PATTERN_LINK_INFO_FRAME* RouteEntry(const CXPattern* pattern, int linkIndex,
                                            int entryIndex) {
    if (pattern == nullptr || linkIndex < 0 || linkIndex >= pattern->GetCountLink()) return nullptr;
    const S_PATTERN_LINK_INFO* info = pattern->GetLink(linkIndex)->GetPatternLinkInfo();
    if (info == nullptr || entryIndex < 0 || entryIndex >= static_cast<int>(info->entries.size()))
        return nullptr;
    return &info->entries[static_cast<std::size_t>(entryIndex)];
}

const CXPattern* LinkTarget(const CXPatternMgr* set, const CXPatternLink* link) {
    const S_PATTERN_LINK_INFO* info = link->GetPatternLinkInfo();
    if (info == nullptr || info->targetPatternIndex < 0 ||
        info->targetPatternIndex >= set->GetCountPattern())
        return nullptr;
    return set->GetPattern(info->targetPatternIndex);
}

// Takes link at entry on copy, as the playback's pattern change does: the facing turns first,
// then the entry's offsets move the copy along it.
bool TakeLink(const CXPatternMgr* set, S_CHARACTER_INFO* copy, const CXPatternLink* link,
              const S_PATTERN_LINK_INFO_FRAME* entry, int cycle) {
    // Every check comes before the first change, so a false result leaves copy as it was.
    const CXPattern* target = LinkTarget(set, link);
    const S_PATTERN_LINK_INFO* info = link->GetPatternLinkInfo();
    if (target == nullptr || info->motion == nullptr || entry->targetFrame < 0 ||
        entry->targetFrame >= info->motion->GetCountMotionFrame())
        return false;
    // The offsets are signed by the new facing, so the flip has to come first: at x 100 facing +1,
    // a reversing pattern with an xOffset of 10 puts the copy at 90, not 110.
    if (target->GetAttr(kPatternAttrReverseFacing)) copy->direction = -copy->direction;
    copy->pos.x += entry->xOffset * copy->direction;
    copy->pos.y += entry->yOffset;
    copy->pattern = target;
    copy->motionFrameIndex = entry->targetFrame;
    copy->motionFrame = info->motion->GetMotionFrame(entry->targetFrame);
    copy->frameInfo = copy->motionFrame->GetFrameInfo();
    copy->frameStartCycle = cycle;
    copy->link = nullptr;
    copy->linkEntry = nullptr;
    return true;
}

const S_FRAME_INFO& Geometry(const CXMotionFrame* frame) {
    return *frame->GetFrameInfo()->GetFrameInfo();
}

// The body of a forecast step: its frame's crash rect at its position, turned by its facing.
POS_RECT PlanBody(const S_ACTION_PLAN_INFO& step) {
    return PlaceFrameRect(Geometry(step.motionFrame).crashRect, {step.x, step.y}, step.direction);
}

POS_RECT PlanAttack(const S_ACTION_PLAN_INFO& step) {
    return PlaceFrameRect(Geometry(step.motionFrame).attackRect, {step.x, step.y}, step.direction);
}

// The attack of a forecast step lies on the wrong side of the pose when the attack window
// opens: it reaches through the pose from the attacker's side, so no evasion beside it helps.
bool IsAttackOnWrongSide(const POS_RECT& attack, const POS_RECT& pose, int side) {
    // A side at or below 0 is treated as an attacker on the left. With the pose at 100 to 140, an
    // attack from 60 to 150 sticks out beyond the far edge and is on the wrong side, while 60 to
    // 130 is not. An attack with no overlap counts when it lies wholly beyond the pose.
    const bool overlap = IsSharedRegion(attack.x1, attack.x2, pose.x1, pose.x2);
    if (side <= 0) return overlap ? attack.x2 > pose.x2 : attack.x1 > pose.x2;
    return overlap ? attack.x1 < pose.x1 : attack.x2 < pose.x1;
}

// Whether the attack of forecast step i hits the body (with its crash bitmap and facing).
bool IsPlanAttackHit(const CXActionPlan* plan, int i, const POS_RECT& body,
                     const S_CRASH_INFO& crash, float facing, int side, bool wrongSideTest) {
    // A step outside the forecast, or one with no frame, cannot hit. A wrong-side attack counts as
    // a hit even without touching; the others must pass the rectangle test before the bitmaps are
    // compared.
    if (i < 0 || i >= plan->GetCountStep()) return false;
    const S_ACTION_PLAN_INFO& step = *plan->GetActionPlanInfo(i);
    if (step.motionFrame == nullptr) return false;
    const POS_RECT attack = PlanAttack(step);
    if (wrongSideTest && IsAttackOnWrongSide(attack, body, side)) return true;
    return IsRectOverlap(attack, body) && CheckCrashBitMap(body, crash, facing, attack);
}

// The rectangle of a bar object's frame that holds its hand point: the secondary frame when the
// motion frame says it is the bar.
const S_FRAME_INFO* BarFrameGeometry(const CXMotionFrame* frame) {
    if (frame->GetAttr(kFrameAttrBarOption) && frame->GetOption() != nullptr &&
        (frame->GetOption()->flags & kFrameOptionSecondary) && frame->GetFrameInfo2() != nullptr)
        return frame->GetFrameInfo2()->GetFrameInfo();
    return frame->GetFrameInfo()->GetFrameInfo();
}

// Plays copy, which entered its current frame at step f, cycle by cycle up to frame lastFrame
// and step end (exclusive), testing its own crash rect against the forecast's attack at every
// step from w1 on (with the wrong-side test at w1): -1 on a hit, 1 once step through is
// passed, 0 when end came first.
int PlayAvoidCopy(const CXActionPlan* plan, S_CHARACTER_INFO* copy, int f, int lastFrame, int end,
                  int w1, int through, int side) {
    // The position is moved on copy itself, but the frame fields are written back only on the 0
    // result, so a caller may go on playing the copy only after 0.
    const CXMotion* motion = copy->pattern->GetMotion();
    int fr = copy->motionFrameIndex;
    int frameStart = f;
    for (int c = f; c < end; ++c) {
        // lastFrame is held once reached, however short its delay. A frame entered at step 3 with
        // a delay of 2 gives way at step 5, and one step advances at most one frame.
        if (fr < lastFrame && c - frameStart >= motion->GetMotionFrame(fr)->GetDelay()) {
            ++fr;
            frameStart = c;
            const CXMotionFrame* mf = motion->GetMotionFrame(fr);
            copy->pos.x += mf->GetMoveX() * copy->direction;
            copy->pos.y += mf->GetMoveY();
        }
        if (c < w1) continue;
        const CXFrameInfo* info = motion->GetMotionFrame(fr)->GetFrameInfo();
        const POS_RECT body =
            PlaceFrameRect(info->GetFrameInfo()->crashRect, copy->pos, copy->direction);
        if (IsPlanAttackHit(plan, c, body, *info->GetCrashInfo(), copy->direction, side, c == w1))
            return -1;
        if (c >= through) return 1;
    }
    copy->motionFrameIndex = fr;
    copy->motionFrame = motion->GetMotionFrame(fr);
    copy->frameInfo = copy->motionFrame->GetFrameInfo();
    return 0;
}

// The frame the fighter shows at step a of an avoid route entered as copy at step f: the
// route's later links are taken at the ends of their switch frames, then the motion plays on.
// Frame 0 of the avoid motion when the route does not end in it.
const CXFrameInfo* AvoidPoseFrame(const CXPatternMgr* set, S_CHARACTER_INFO walk,
                                  const CXAvoidRoute* route, int f, int a) {
    // walk is taken by value, so the caller's copy stays at the route's entry for the later link
    // checks.
    const CXMotion* avoid = route->GetAvoidMotion();
    const CXFrameInfo* fallback = avoid->GetMotionFrame(0)->GetFrameInfo();
    for (int step = 1; step < route->GetCountLinkInfo(); ++step) {
        const S_ROUTE_LINK_INFO* rl = route->GetRouteLinkInfo(step);
        const S_PATTERN_LINK_INFO_FRAME* entry =
            RouteEntry(walk.pattern, rl->linkIndex, rl->entryIndex);
        if (entry == nullptr) return fallback;
        const CXMotion* motion = walk.pattern->GetMotion();
        const int cur = walk.motionFrameIndex;
        int end = f;
        // A switch frame inside the motion is waited out to its end: entered at step 10, with
        // delays 2 and 3 up to and including the switch frame, the link is taken at 15. A switch
        // frame at or beyond the motion's length marks an immediate switch, taken one step after
        // the first source frame is reached.
        if (entry->switchFrame < motion->GetCountMotionFrame()) {
            if (entry->switchFrame < cur) return fallback;
            for (int fr = cur; fr <= entry->switchFrame; ++fr)
                end += motion->GetMotionFrame(fr)->GetDelay();
        } else {
            end += 1;
            for (int fr = cur; fr < entry->firstSourceFrame; ++fr)
                end += motion->GetMotionFrame(fr)->GetDelay();
        }
        // The next link would come after step a, so the pose is looked for in the motion now
        // playing; if that is not the avoid motion, the fallback frame is used.
        if (end > a) break;
        if (!TakeLink(set, &walk, walk.pattern->GetLink(rl->linkIndex), entry, end))
            return fallback;
        f = end;
    }
    const CXMotion* motion = walk.pattern->GetMotion();
    if (motion != avoid) return fallback;
    int fr = walk.motionFrameIndex;
    int frameStart = f;
    for (int c = f; c <= a; ++c) {
        if (fr + 1 < motion->GetCountMotionFrame() &&
            c - frameStart >= motion->GetMotionFrame(fr)->GetDelay()) {
            ++fr;
            frameStart = c;
        }
    }
    return motion->GetMotionFrame(fr)->GetFrameInfo();
}

}  // namespace

// Works out when and where the route's first link would be taken. On true, copy stands in the
// entered frame and entryCycles counts from the next cycle. entryElapsed is reset, so a caller
// that needs another value has to set it after this call. On false, copy may be partly moved.
bool CXFighterCharacter::ProjectRouteEntry(S_SEARCH_ATTACK_AVOID_INFO* search,
                                           const S_ROUTE_LINK_INFO* step0, S_CHARACTER_INFO* copy,
                                           bool frameSwitchOnly) const {
    *copy = *m_info;
    const CXPattern* pattern = copy->pattern;
    const S_PATTERN_LINK_INFO_FRAME* entry =
        RouteEntry(pattern, step0->linkIndex, step0->entryIndex);
    // An entry whose last source frame has already been played can no longer be taken.
    if (entry == nullptr || entry->lastSourceFrame < copy->motionFrameIndex) return false;
    const CXMotion* motion = pattern->GetMotion();
    const int frameCount = motion->GetCountMotionFrame();
    const int cur = copy->motionFrameIndex;
    const float dir = copy->direction;
    const int s = entry->switchFrame;
    int entryCycle = 0;
    if (s < frameCount) {
        // The switch waits for the end of frame s.
        entryCycle = copy->frameStartCycle + copy->motionFrame->GetDelay();
        // A frame begun at cycle 100 with delay 4, switching two frames on with delays 3 and 2, is
        // left at 109. The position takes the next frame's own move, then the offset difference
        // from there to frame s. A fighter already at or past s just waits out its current frame.
        if (cur < s) {
            const CXMotionFrame* next = motion->GetMotionFrame(cur + 1);
            const CXMotionFrame* at = motion->GetMotionFrame(s);
            copy->pos.x += next->GetMoveX() * dir;
            copy->pos.y += next->GetMoveY();
            copy->pos.x += (at->GetOffsetX() - next->GetOffsetX()) * dir;
            copy->pos.y += at->GetOffsetY() - next->GetOffsetY();
            for (int f = cur + 1; f <= s; ++f)
                entryCycle += motion->GetMotionFrame(f)->GetDelay();
        }
    } else {
        if (frameSwitchOnly) return false;
        // An immediate switch happens in the step after the frame has come into the entry.
        if (cur < entry->firstSourceFrame) {
            // Delays are summed up to, but not including, the first source frame, and one more
            // step is added for the switch itself. A frame begun at 100 with delay 4, then one of
            // delay 3, then the source frame gives 108.
            entryCycle = copy->frameStartCycle + copy->motionFrame->GetDelay();
            for (int f = cur + 1; f <= entry->firstSourceFrame; ++f) {
                const CXMotionFrame* frame = motion->GetMotionFrame(f);
                copy->pos.x += frame->GetMoveX() * dir;
                copy->pos.y += frame->GetMoveY();
                if (f < entry->firstSourceFrame) entryCycle += frame->GetDelay();
            }
            entryCycle += 1;
        } else {
            // The current frame already lies in the entry's range, so the link is taken in the
            // next cycle and entryCycles comes out as 0.
            entryCycle = search->startCycle;
        }
    }
    // Counted from the next cycle: with m_cycle at 100, an entry at cycle 109 gives 8.
    search->entryCycles = entryCycle - m_cycle - 1;
    search->entryElapsed = 0;
    return TakeLink(m_staticInfo.patternMgr, copy, pattern->GetLink(step0->linkIndex), entry,
                    entryCycle);
}

// Walls bind hero types only. The range is given along the facing, so it is mirrored for a fighter
// facing left: at x 500 with from -20 and to 80, the sweep covers 420 to 520. touchFails decides
// whether reaching exactly to a wall is still allowed.
bool CXFighterCharacter::IsSweepInsideWalls(float x, float from, float to, bool touchFails) const {
    if (!IsHeroType()) return true;
    const float dir = m_info->direction;
    const float lo = dir < 0 ? x - to : x + from;
    const float hi = dir < 0 ? x - from : x + to;
    const float left = m_formation.leftWall;
    const float right = m_formation.rightWall;
    if (touchFails) return lo > left && hi < right;
    return lo >= left && hi <= right;
}

// Each accepted route is committed at once through SetAttackRoute, and a later one that passes the
// grading replaces it. The returned grade is handed to the next search, so the ranking runs on
// across passes; bestCycles changes only when a route is accepted.
int CXFighterCharacter::SetAttack_1(S_SEARCH_ATTACK_AVOID_INFO* search, int first, int order,
                                    int* bestCycles, bool lastResort, int grade) {
    const CXPattern* pattern = m_info->pattern;
    const CXPatternMgr* set = m_staticInfo.patternMgr;
    const CXActionPlan* plan = search->targetPlan;
    const bool forcedTarget = plan->GetAttr() == kPlanKindForced;
    // The bar the first bar route of the scan grabs, and where its attack then starts.
    bool barTried = false;
    CXMapObj* bar = nullptr;
    POS_POINT barPos{};
    S_ROUTE_LINK_INFO barLink{};

    for (int i = first; i < search->routeEnd; ++i) {
        const CXAttackRoute* route = pattern->GetAttackRoute(i, order);
        if (route == nullptr || route->GetCountLinkInfo() < 1) continue;
        const bool isBar = route->GetAttr(kAttackRouteAttrBar) != 0;
        const bool same = route->GetAttackMotion() == m_fight.lastAttackMotion;
        // Once a route is committed, routes with the attack motion used last are no longer
        // candidates, so a repeat cannot push out another choice. Bar routes are exempt.
        if (m_fight.attackRoute != nullptr && same && !isBar) continue;
        const bool behind = search->targetBehind != 0;
        if (behind != (route->GetAttr(kAttackRouteAttrBehind) != 0)) continue;
        // The blow goes toward the target: facing +x with the target in front gives the plus flag,
        // and facing +x with it behind gives the minus flag.
        const uint32_t blowFlags =
            ((m_info->direction > 0) != behind) ? kBlowTowardPlusX : kBlowTowardMinusX;

        search->attackRoute = route;
        S_CHARACTER_INFO copy;
        if (!ProjectRouteEntry(search, route->GetRouteLinkInfo(0), &copy, false)) continue;
        if (!IsSweepInsideWalls(copy.pos.x, route->GetXRangeFrom(), route->GetXRangeTo(), false))
            continue;

        if (isBar) {
            // Bar routes are left out against a forced target, for a fighter who already hangs,
            // and when the first link leads straight into hanging.
            if (forcedTarget || pattern->GetAttr(kPatternAttrHangBar) ||
                copy.pattern->GetAttr(kPatternAttrHangBar))
                continue;
            // The map is asked for a bar once per scan. The flag is set before the lookup, so if
            // the first bar route fails, bar stays null and the later ones are skipped; if it
            // succeeds, they reuse the stored position when they pass the same link.
            if (!barTried) {
                barTried = true;
                POS_POINT toBar{};
                CXMapObj* found = IsGetHorizontalBar(search, &copy, &toBar, &barLink);
                if (found == nullptr) continue;
                copy.pos.x += toBar.x;
                copy.pos.y += toBar.y;
                // The bar swings its catcher: its event pattern for the side it is grabbed from
                // must open on grabbing frames, and the hand travels with them.
                const int side = (blowFlags & kBlowTowardPlusX) ? 0 : 1;
                if (side >= found->GetCountEventPattern()) continue;
                const CXPattern* start = found->GetEventPattern(side)->GetStartPattern();
                const CXMotion* swing = start ? start->GetMotion() : nullptr;
                if (swing == nullptr || swing->GetCountMotionFrame() < 1 ||
                    !swing->GetMotionFrame(0)->GetAttr(kFrameAttrBarGrab))
                    continue;
                // Finds the end of the unbroken run of grabbing frames from frame 0. The catcher
                // is then moved by as much as the hand corner of the bar's frame shifts between
                // the first and the last of them.
                int last = 0;
                while (last + 1 < swing->GetCountMotionFrame() &&
                       swing->GetMotionFrame(last + 1)->GetAttr(kFrameAttrBarGrab))
                    ++last;
                const S_FRAME_INFO* from = BarFrameGeometry(swing->GetMotionFrame(0));
                const S_FRAME_INFO* to = BarFrameGeometry(swing->GetMotionFrame(last));
                copy.pos.x += to->attackRect.x2 - from->attackRect.x2;
                copy.pos.y += to->attackRect.y2 - from->attackRect.y2;
                bar = found;
                barPos = copy.pos;
            } else {
                if (bar == nullptr || !IsReGetHorizontalBar(search, &copy, bar, &barLink)) continue;
                copy.pos = barPos;
            }
        }

        // 0 is a miss, 1 a hit, and kGradeFull a hit that CheckDamageMortal accepts.
        const int fit = CheckFitAttack(search, &copy.pos, route->GetCountAttackMotionFrame(),
                                       lastResort, blowFlags);
        if (fit == 0) continue;
        const CXPattern* attackPattern =
            route->GetAttackPatternIndex() >= 0 &&
                    route->GetAttackPatternIndex() < set->GetCountPattern()
                ? set->GetPattern(route->GetAttackPatternIndex())
                : nullptr;
        const bool pref = search->enemyBehind != nullptr && attackPattern != nullptr &&
                          attackPattern->GetAttr(kPatternAttrPreferBehind);
        // A low grade leaves room for later routes. From grade 0, a plain hit with the last motion
        // gives 3, a plain hit with another motion then gives 5, and after 5 only a mortal hit is
        // accepted. With an enemy behind, a pattern that prefers that case can get 1, and a plain
        // hit with an attack value of at most 79 can get 2, so both are easily replaced.
        if (fit == kGradeFull) {
            if (grade < 1 && pref) {
                grade = 1;
            } else if (grade <= 3 && same) {
                grade = 4;
            } else {
                grade = kGradeFull;
            }
        } else {
            if (grade < 1 && pref) {
                grade = 1;
            } else if (grade <= 1 && search->enemyBehind != nullptr && attackPattern != nullptr &&
                       attackPattern->GetAttackValue() <= 79) {
                grade = 2;
            } else if (grade < 3 && same) {
                grade = 3;
            } else if (grade <= 4) {
                grade = 5;
            } else {
                continue;
            }
        }
        *bestCycles = route->GetCycleToAttack() + search->entryCycles;
        SetAttackRoute(route, m_fight.curTarget);
        if (grade == kGradeFull) return grade;
        // Against a forced target the first accepted hit ends the search. It is reported as full,
        // so the hero's later passes are skipped as well.
        if (forcedTarget) return kGradeFull;
    }
    return grade;
}

// Lays the attack frames over the target's forecast, one frame per step, and judges the first that
// hits. The first half of the frames is tried normally and the rest on the last resort: 5 frames
// give 0 to 2, then 3 and 4. Outside the last resort, a forced target skips frame 0.
int CXFighterCharacter::CheckFitAttack(S_SEARCH_ATTACK_AVOID_INFO* search,
                                       const POS_POINT* entryPos, int frameCount, bool lastResort,
                                       uint32_t blowFlags) {
    const CXAttackRoute* route = search->attackRoute;
    const CXActionPlan* plan = search->targetPlan;
    const CXMotion* motion = route->GetAttackMotion();
    if (motion == nullptr) return 0;
    const int half = (frameCount + 1) / 2;
    int k = lastResort ? half : (plan->GetAttr() == kPlanKindForced ? 1 : 0);
    const int kEnd = lastResort ? frameCount : half;
    const int firstFrame = route->GetAttackMotionFrameIndex();
    if (firstFrame < 0 || firstFrame >= motion->GetCountMotionFrame()) return 0;
    const CXMotionFrame* reference = motion->GetMotionFrame(firstFrame);
    const int windowStart = plan->GetAttackStartStep();
    // Against an attacking target the hero's blow has to land before the target's own attack
    // window opens, so steps from windowStart on are passed over. Enemies are not held to this.
    const bool beforeWindowOnly =
        search->enemyMode == 0 && plan->GetAttr() == kPlanKindAttack && windowStart >= 0;

    const float dir = m_info->direction;
    const bool mirrored = route->GetAttr(kAttackRouteAttrMirrored) != 0;
    // The route's x offset follows the facing the fighter has now; the mirror flag turns only the
    // attack rectangle and the frame offsets within the motion.
    const float base =
        dir > 0 ? entryPos->x + route->GetXOffset() : entryPos->x - route->GetXOffset();
    // The forecast step at which attack frame k lands. With 6 cycles to the attack, an entry 2
    // cycles off, nothing elapsed and both sides counting from cycle 101, frame 0 meets step 8.
    int j = route->GetCycleToAttack() + search->entryCycles + search->startCycle + k -
            search->entryElapsed - plan->GetStartCycle();
    for (; k < kEnd; ++k, ++j) {
        if (beforeWindowOnly && j >= windowStart) continue;
        if (j < 0 || j >= plan->GetCountStep()) continue;
        if (firstFrame + k >= motion->GetCountMotionFrame()) break;
        const S_ACTION_PLAN_INFO& step = *plan->GetActionPlanInfo(j);
        if (step.motionFrame == nullptr) continue;
        const POS_RECT body = PlanBody(step);
        const CXMotionFrame* frame = motion->GetMotionFrame(firstFrame + k);
        const POS_RECT& a = Geometry(frame).attackRect;
        const float dx = frame->GetOffsetX() - reference->GetOffsetX();
        const float dy = frame->GetOffsetY() - reference->GetOffsetY();
        POS_RECT attack{};
        // Facing left swaps the edges so that x1 stays the smaller: with base 500, dx 10 and a
        // rectangle of 20 to 60, the attack covers 530 to 570 facing right and 430 to 470 facing
        // left.
        if ((dir > 0) != mirrored) {
            attack.x1 = base + dx + a.x1;
            attack.x2 = base + dx + a.x2;
        } else {
            attack.x1 = base - dx - a.x2;
            attack.x2 = base - dx - a.x1;
        }
        const float y = entryPos->y + route->GetYOffset() + dy;
        attack.y1 = y + a.y1;
        attack.y2 = y + a.y2;
        if (!IsRectOverlap(attack, body) || !::CheckCrashBitMap(body, step, attack)) continue;
        // For an enemy a hit is enough. For the hero the hit is also judged as mortal or not, on
        // the first frame that touches; later frames are not tried for a better answer.
        if (search->enemyMode != 0) return 1;
        const CXPatternMgr* set = m_staticInfo.patternMgr;
        const int patternIndex = route->GetAttackPatternIndex();
        const CXPattern* attackPattern = patternIndex >= 0 && patternIndex < set->GetCountPattern()
                                             ? set->GetPattern(patternIndex)
                                             : nullptr;
        const uint32_t part = ::GetDamageDirAndPart(attack, body);
        const int toughness =
            search->target->staticInfo ? search->target->staticInfo->toughness : 0;
        if (attackPattern != nullptr &&
            ::CheckDamageMortal(step, toughness, blowFlags | part, attackPattern, frame,
                                route->GetAttackLinkOption()))
            return kGradeFull;
        return 1;
    }
    return 0;
}

// Works like SetAttack_1, except that the link into the route comes from the current pattern's
// join list. The entry is therefore chosen here, and the timing is corrected for the part of the
// start pattern that is skipped.
int CXFighterCharacter::SetAttackMade_1(S_SEARCH_ATTACK_AVOID_INFO* search, int first,
                                        int /*order*/, int* bestCycles, int grade) {
    const CXPattern* pattern = m_info->pattern;
    // Made routes live once in the set; step 0 is written by the fighter that commits to one,
    // so the set is reached here as the loaded, writable data it is.
    CXPatternMgr* set = const_cast<CXPatternMgr*>(m_staticInfo.patternMgr);
    const int end = std::min(search->routeEnd, pattern->GetCountAttackRouteLinkMade());
    for (int i = first; i < end; ++i) {
        const S_MADE_ATTACK_ROUTE_LINK* join = pattern->GetMadeAttackRouteLink(i);
        if (join->madeAttackRouteIndex < 0 ||
            join->madeAttackRouteIndex >= set->GetCountMadeAttackRoute())
            continue;
        CXAttackRoute* route = set->GetMadeAttackRoute(join->madeAttackRouteIndex);
        if (route->GetCountLinkInfo() < 1) continue;
        const bool same = route->GetAttackMotion() == m_fight.lastAttackMotion;
        if (m_fight.attackRoute != nullptr && same) continue;
        const bool behind = search->targetBehind != 0;
        if (behind != (route->GetAttr(kAttackRouteAttrBehind) != 0)) continue;
        const uint32_t blowFlags =
            ((m_info->direction > 0) != behind) ? kBlowTowardPlusX : kBlowTowardMinusX;

        if (join->linkIndex < 0 || join->linkIndex >= pattern->GetCountLink()) continue;
        const CXPatternLink* link = pattern->GetLink(join->linkIndex);
        const CXPattern* start = LinkTarget(set, link);
        if (start == nullptr) continue;
        // The route's first stored step switches at a frame of the start pattern; an entry that
        // lands past it would miss that switch.
        int stepOneSwitch = -1;
        int stepOneFrame = 0;
        if (route->GetCountLinkInfo() >= 2) {
            const S_ROUTE_LINK_INFO* one = route->GetRouteLinkInfo(1);
            const S_PATTERN_LINK_INFO_FRAME* e = RouteEntry(start, one->linkIndex, one->entryIndex);
            if (e == nullptr) continue;
            stepOneSwitch = e->switchFrame;
            // A switch frame past the motion's end means an immediate switch. The frame for the
            // wall test is clamped to the last one, while the unclamped value limits the entry.
            stepOneFrame = std::min(e->switchFrame, start->GetMotion()->GetCountMotionFrame() - 1);
        }
        const std::vector<S_PATTERN_LINK_INFO_FRAME>& entries = link->GetPatternLinkInfo()->entries;
        int entryIndex = -1;
        // Takes the first entry that can still be reached from the current frame and whose target
        // frame is not past the switch of step 1. A route of a single link has no such limit,
        // marked by -1.
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (entries[e].lastSourceFrame < m_info->motionFrameIndex) continue;
            if (stepOneSwitch >= 0 && entries[e].targetFrame > stepOneSwitch) continue;
            entryIndex = static_cast<int>(e);
            break;
        }
        if (entryIndex < 0) continue;

        search->attackRoute = route;
        // The chosen step stays local until the route is accepted, because the made route is
        // shared through the set and a rejected try must not change it.
        const S_ROUTE_LINK_INFO step0{join->linkIndex, entryIndex};
        S_CHARACTER_INFO copy;
        if (!ProjectRouteEntry(search, &step0, &copy, false)) continue;
        // The route's geometry is measured from where frame 0 of the start pattern would stand.
        const CXMotionFrame* entered = copy.motionFrame;
        copy.pos.x -= entered->GetOffsetX() * copy.direction;
        copy.pos.y -= entered->GetOffsetY();
        // The cycles of the start pattern that lie before the entered frame, which CheckFitAttack
        // subtracts. It is set after ProjectRouteEntry because that call resets it to 0.
        search->entryElapsed = entered->GetDelayFromStart() - entered->GetDelay();
        if (IsHeroType()) {
            const CXMotionFrame* sweepFrame = start->GetMotion()->GetMotionFrame(stepOneFrame);
            const float sweepX = copy.pos.x + sweepFrame->GetOffsetX() * copy.direction;
            if (!IsSweepInsideWalls(sweepX, route->GetXRangeFrom(), route->GetXRangeTo(), true))
                continue;
        }

        const int fit = CheckFitAttack(search, &copy.pos, 2, false, blowFlags);
        if (fit == 0) continue;
        // The scale is tighter than in SetAttack_1: a plain hit is accepted only up to grade 2, so
        // a grade of 3 or more brought in from an earlier search lets only mortal hits through.
        if (fit == kGradeFull) {
            grade = (grade <= 0 && same) ? 1 : kGradeFull;
        } else if (grade <= 1 && same) {
            grade = 2;
        } else if (grade <= 2) {
            grade = 3;
        } else {
            continue;
        }
        *bestCycles = route->GetCycleToAttack() + search->entryCycles - search->entryElapsed;
        *route->GetRouteLinkInfo(0) = step0;
        SetAttackRoute(route, m_fight.curTarget);
        if (grade == kGradeFull) return grade;
        if (search->targetPlan->GetAttr() == kPlanKindForced) return kGradeFull;
    }
    return grade;
}

// Takes the first avoid route that fits, with no grading, and returns how many routes were looked
// at, not whether one was found; the caller checks the committed avoid route for that.
// CheckFitAvoid hands back the wait and hold lengths through m_avoidWait and m_avoidRepeats.
int CXFighterCharacter::SetAvoid_1(S_SEARCH_ATTACK_AVOID_INFO* search, int* bestCycles, int side) {
    SetAvoidWait(0);
    SetAvoidRepeats(0);
    const CXPattern* pattern = m_info->pattern;
    const int end = std::min(search->routeEnd, pattern->GetCountAvoidRoute());
    int looked = 0;
    for (int i = 0; i < end; ++i) {
        const CXAvoidRoute* route = pattern->GetAvoidRoute(i);
        ++looked;
        if (route->GetCountLinkInfo() < 1 || route->GetAttr(kAvoidRouteAttrRollWithRock)) continue;
        const uint32_t sense = search->targetBehind ? kAvoidRouteAttrBehind : kAvoidRouteAttrFront;
        if (!route->GetAttr(sense)) continue;
        search->avoidRoute = route;
        S_CHARACTER_INFO copy;
        if (!ProjectRouteEntry(search, route->GetRouteLinkInfo(0), &copy, false)) continue;
        if (!IsSweepInsideWalls(copy.pos.x, route->GetXRangeFrom(), route->GetXRangeTo(), true))
            continue;
        if (CheckFitAvoid(search, &copy, side) != 1) continue;

        *bestCycles = route->GetCycleToAvoid() + search->entryCycles;
        int wait = m_avoidWait;
        int repeats = m_avoidRepeats;
        const CXMotion* motion = route->GetAvoidMotion();
        if (motion != nullptr && motion->GetCountMotionFrame() > 0 &&
            motion->GetMotionFrame(0)->GetAttr(kFrameAttrAvoidNoRepeat))
            repeats = 0;
        // The wait is played in pairs of steps by the avoid chain: an odd wait gives its last
        // step to the hold instead.
        if (wait > 1) {
            // A wait of 5 with 3 repeats is committed as 4 and 4.
            if (wait % 2 != 0) {
                wait -= 1;
                repeats += 1;
            }
            m_eventManager->AddEvent1(kCharEventAvoidRepeat);
        } else if (wait == 1) {
            // A single step makes no pair, so it goes to the hold and no repeat event is raised.
            wait = 0;
            repeats += 1;
        }
        SetAvoidRoute(route, m_fight.curTarget, wait, repeats);
        return looked;
    }
    return looked;
}

// Judges the route against the attack window w1 to w2 and returns 1 or -1. The pose is tested here
// for the window steps it covers, and CheckFitAvoidLaterLinks judges the ones before it.
int CXFighterCharacter::CheckFitAvoid(S_SEARCH_ATTACK_AVOID_INFO* search,
                                      S_CHARACTER_INFO* entryCopy, int side) {
    const CXActionPlan* plan = search->targetPlan;
    const CXAvoidRoute* route = search->avoidRoute;
    const int w1 = plan->GetAttackStartStep();
    const int w2 = plan->GetAttackEndStep();
    if (w1 < 0 || w2 < w1) return -1;
    // Forecast steps count from the target plan's start; the fighter's cycles from its own.
    const int shift = search->startCycle - plan->GetStartCycle();
    // The route must be entered no later than the step at which the window opens. With startCycle
    // 101, a plan that started at 100 and an entry 3 cycles off, the window may open at step 4 at
    // the earliest.
    if (w1 < search->entryCycles - search->entryElapsed + shift) return -1;
    // The forecast step at which the pose is reached. It splits the cases below: up to the opening
    // of the window, inside the window, or after its end.
    const int a = route->GetCycleToAvoid() + search->entryCycles + search->startCycle -
                  search->entryElapsed - plan->GetStartCycle();

    const CXMotion* motion = route->GetAvoidMotion();
    if (motion == nullptr || motion->GetCountMotionFrame() < 1) return -1;
    const CXFrameInfo* poseFrame =
        AvoidPoseFrame(m_staticInfo.patternMgr, *entryCopy, route, search->entryCycles + shift, a);
    const float dir = m_info->direction;
    const float poseX =
        dir > 0 ? entryCopy->pos.x + route->GetXOffset() : entryCopy->pos.x - route->GetXOffset();
    const float poseY = entryCopy->pos.y + route->GetYOffset();
    const float poseDir = route->GetAttr(kAvoidRouteAttrMirrored) ? -dir : dir;
    const POS_RECT pose =
        PlaceFrameRect(poseFrame->GetFrameInfo()->crashRect, {poseX, poseY}, poseDir);
    const S_CRASH_INFO& crash = *poseFrame->GetCrashInfo();

    // The pose is there before or just as the attack opens, so it must be clear of the whole
    // window. Reached at 10 with a window of 14 to 18, it waits 4 steps and repeats 4. The
    // wrong-side test belongs to the opening step.
    if (w1 >= a) {
        for (int i = w1; i <= w2; ++i) {
            if (IsPlanAttackHit(plan, i, pose, crash, poseDir, side, i == w1)) return -1;
        }
        SetAvoidWait(w1 - a);
        SetAvoidRepeats(w2 - w1);
        return 1;
    }
    // The pose comes in the middle of the attack: reached at 16 in a window of 14 to 18, it is
    // tested for 16 to 18 and gets 2 repeats, while steps 14 and 15 are left to the later link
    // check.
    if (a <= w2) {
        for (int i = std::max(w1 + 1, a); i <= w2; ++i) {
            if (IsPlanAttackHit(plan, i, pose, crash, poseDir, side, false)) return -1;
        }
        SetAvoidWait(0);
        SetAvoidRepeats(w2 - a);
    }
    // The pose covers the window from A on; the steps before it are judged on the way.
    const int untestedTo = a <= w2 ? std::max(w1 + 1, a) - 1 : w2;
    return CheckFitAvoidLaterLinks(search, entryCopy, side, untestedTo);
}

// Plays the route's links after the first and returns 1 when the way into the pose is clear, else
// -1. copy is used up: it is moved and switched through the patterns as the links are taken.
int CXFighterCharacter::CheckFitAvoidLaterLinks(const S_SEARCH_ATTACK_AVOID_INFO* search,
                                                S_CHARACTER_INFO* copy, int side,
                                                int untestedTo) const {
    const CXActionPlan* plan = search->targetPlan;
    const CXAvoidRoute* route = search->avoidRoute;
    const CXPatternMgr* set = m_staticInfo.patternMgr;
    const int w1 = plan->GetAttackStartStep();
    const int w2 = plan->GetAttackEndStep();
    // f runs in forecast steps: the step at which the copy entered its current frame.
    int f = search->entryCycles + search->entryElapsed + search->startCycle - plan->GetStartCycle();
    if (f > w1) return -1;
    const int count = route->GetCountLinkInfo();
    for (int step = 1; step < count; ++step) {
        const S_ROUTE_LINK_INFO* rl = route->GetRouteLinkInfo(step);
        const CXPattern* pattern = copy->pattern;
        const S_PATTERN_LINK_INFO_FRAME* entry = RouteEntry(pattern, rl->linkIndex, rl->entryIndex);
        if (entry == nullptr) return -1;
        const CXMotion* motion = pattern->GetMotion();
        const int frameCount = motion->GetCountMotionFrame();
        const int cur = copy->motionFrameIndex;
        // The frame the link switches from, and the step at which the switch happens: at the
        // end of a switch frame, or one step after the frame lies in the entry's range.
        int s = 0;
        int end = f;
        if (entry->switchFrame < frameCount) {
            s = entry->switchFrame;
            if (s < cur) return -1;
            for (int fr = cur; fr <= s; ++fr)
                end += motion->GetMotionFrame(fr)->GetDelay();
        } else {
            if (cur > entry->lastSourceFrame) return -1;
            s = std::max(cur, entry->firstSourceFrame);
            end += 1;
            for (int fr = cur; fr < s; ++fr)
                end += motion->GetMotionFrame(fr)->GetDelay();
        }
        // The window does not open during this motion, so nothing is tested and the copy jumps to
        // the switch frame by the difference of the frame offsets. With the motion entered at 4
        // and left at 9, an opening at 6 takes the other branch.
        if (w1 < f || w1 >= end) {
            const CXMotionFrame* from = copy->motionFrame;
            const CXMotionFrame* to = motion->GetMotionFrame(s);
            copy->pos.x += (to->GetOffsetX() - from->GetOffsetX()) * copy->direction;
            copy->pos.y += to->GetOffsetY() - from->GetOffsetY();
            copy->motionFrameIndex = s;
            copy->motionFrame = to;
            f = end;
        } else {
            const bool last = step == count - 1;
            // A motion in the middle of the route without the enter-midway bit is not played
            // through: its avoid sense bits alone decide the result.
            if (!motion->GetAttr(kMotionAttrEnterMidway) && !last)
                return motion->GetAttr(kMotionAttrAvoidSenseMask) ? 1 : -1;
            const int played = PlayAvoidCopy(plan, copy, f, s, end, w1, w2, side);
            // A hit, or a window passed in full, settles the route at once; 0 means the link is
            // reached while the window is still open.
            if (played != 0) return played;
            f = end;
        }
        if (!TakeLink(set, copy, pattern->GetLink(rl->linkIndex), entry, f)) return -1;
    }
    // The window steps the avoid pose does not cover are those the fighter spends on its way
    // into it, in the motion the last link entered: they must be clear too.
    if (untestedTo >= w1 && f <= untestedTo) {
        // The last motion may run on to its final frame here, and any result but a hit counts as
        // clear.
        const int last = copy->pattern->GetMotion()->GetCountMotionFrame() - 1;
        if (PlayAvoidCopy(plan, copy, f, last, untestedTo + 1, w1, untestedTo, side) < 0) return -1;
    }
    return 1;
}

// Walks the route's later links until one leads into a hanging pattern, then asks the map for a
// bar at the hand position of that moment. outLink is written before the map is asked and out only
// when a bar is found, so neither may be relied on after a null result.
CXMapObj* CXFighterCharacter::IsGetHorizontalBar(const S_SEARCH_ATTACK_AVOID_INFO* search,
                                                 const S_CHARACTER_INFO* copy, POS_POINT* out,
                                                 S_ROUTE_LINK_INFO* outLink) const {
    const CXAttackRoute* route = search->attackRoute;
    if (m_map == nullptr || route == nullptr) return nullptr;
    const CXPatternMgr* set = m_staticInfo.patternMgr;
    POS_POINT pos = copy->pos;
    float dir = copy->direction;
    const CXPattern* pattern = copy->pattern;
    int frame = copy->motionFrameIndex;
    for (int step = 1; step < route->GetCountLinkInfo(); ++step) {
        const S_ROUTE_LINK_INFO* rl = route->GetRouteLinkInfo(step);
        const S_PATTERN_LINK_INFO_FRAME* entry = RouteEntry(pattern, rl->linkIndex, rl->entryIndex);
        if (entry == nullptr) return nullptr;
        const CXMotion* motion = pattern->GetMotion();
        const int s =
            std::min(std::max(entry->switchFrame, frame), motion->GetCountMotionFrame() - 1);
        const CXMotionFrame* at = motion->GetMotionFrame(s);
        const CXMotionFrame* from = motion->GetMotionFrame(frame);
        pos.x += (at->GetOffsetX() - from->GetOffsetX()) * dir;
        pos.y += at->GetOffsetY() - from->GetOffsetY();
        const CXPatternLink* link = pattern->GetLink(rl->linkIndex);
        const CXPattern* target = LinkTarget(set, link);
        if (target == nullptr) return nullptr;
        if (target->GetAttr(kPatternAttrHangBar)) {
            if (!at->GetAttr(kFrameAttrBarGrab)) return nullptr;
            *outLink = *rl;
            const POS_RECT& a = Geometry(at).attackRect;
            POS_POINT hand{pos.x + a.x2 * dir, pos.y + a.y2};
            // The hand point goes in as a position; SetAttack_1 then adds what comes back to the
            // copy's position as a shift.
            CXMapObj* bar = m_map->IsGetHorizontalBarAtPos(&hand, dir);
            if (bar != nullptr) *out = hand;
            return bar;
        }
        // The same order as in TakeLink: turn first, then apply the entry's offsets along the new
        // facing.
        if (target->GetAttr(kPatternAttrReverseFacing)) dir = -dir;
        pos.x += entry->xOffset * dir;
        pos.y += entry->yOffset;
        pattern = target;
        frame = entry->targetFrame;
        if (frame < 0 || frame >= pattern->GetMotion()->GetCountMotionFrame()) return nullptr;
    }
    return nullptr;
}

// Tells whether this route passes the same link and entry as the route that found the bar, so that
// the stored position can be reused without asking the map again.
bool CXFighterCharacter::IsReGetHorizontalBar(const S_SEARCH_ATTACK_AVOID_INFO* search,
                                              const S_CHARACTER_INFO* copy, const CXMapObj* /*bar*/,
                                              const S_ROUTE_LINK_INFO* link) const {
    const CXAttackRoute* route = search->attackRoute;
    const CXPatternMgr* set = m_staticInfo.patternMgr;
    const CXPattern* pattern = copy->pattern;
    for (int step = 1; step < route->GetCountLinkInfo() && pattern != nullptr; ++step) {
        const S_ROUTE_LINK_INFO* rl = route->GetRouteLinkInfo(step);
        // Compared before the target is looked at, since the link searched for is itself the one
        // that leads into hanging. Once a different link has led there, the answer is no.
        if (rl->linkIndex == link->linkIndex && rl->entryIndex == link->entryIndex) return true;
        if (rl->linkIndex < 0 || rl->linkIndex >= pattern->GetCountLink()) return false;
        pattern = LinkTarget(set, pattern->GetLink(rl->linkIndex));
        if (pattern != nullptr && pattern->GetAttr(kPatternAttrHangBar)) return false;
    }
    return false;
}

// Handles one step of reaching for a bar or hanging on it, judged from the frame now shown. The
// reach state carries over between calls: it is set while a grabbing frame finds nothing and
// cleared by a catch, and if it is still set when the grabbing frames are over, the attack ends.
void CXFighterCharacter::CheckHorizontalBar() {
    const CXMotionFrame* frame = m_info->motionFrame;
    if (frame->GetAttr(kFrameAttrBarGrab)) {
        const float dir = m_info->direction;
        const POS_RECT& a = Geometry(frame).attackRect;
        // Goes into the map calls as the hand's position and is afterwards added to the fighter's
        // own position as a shift, so it must not be read as a place after them.
        POS_POINT hand{m_info->pos.x + a.x2 * dir, m_info->pos.y + a.y2};
        if (m_info->pattern->GetAttr(kPatternAttrHangBar)) {
            if (m_heldBar != nullptr && m_map != nullptr) {
                m_map->GetHorizontalBarPosHand(m_heldBar, &hand);
                m_info->pos.x += hand.x;
                m_info->pos.y += hand.y;
            } else {
                // Hanging cannot go on without a held bar and a map, so the attack ends and a stop
                // is raised.
                EndAttack(false, true);
                m_eventManager->AddEvent1(kCharEventStop);
            }
            return;
        }
        SetStateF(kFighterStateBarReach);
        CXMapObj* bar = m_map ? m_map->IsGetHorizontalBarAtPos(&hand, dir) : nullptr;
        if (bar == nullptr) return;
        m_heldBar = bar;
        UnsetStateF(kFighterStateBarReach);
        m_info->pos.x += hand.x;
        m_info->pos.y += hand.y;
        // The bar's event pattern 0 is started for a fighter facing right and 1 for one facing
        // left.
        bar->SetActiveObjEventPattern(dir > 0 ? 0 : 1);
        return;
    }
    if (GetStateF(kFighterStateBarReach)) {
        UnsetStateF(kFighterStateBarReach);
        EndAttack(false, true);
    }
}

// Collects up to three rebound attacks off the wall at wallX, using only links that switch at the
// end of a frame. The slot at m_reboundCount is refilled for each projected candidate and counted
// only if the fit succeeds, so the counted entries have no gaps and a failed fit may leave its
// slot half written.
int CXFighterCharacter::GetRouteReboundWall(int side, float wallX) {
    m_reboundCount = 0;
    const CXPattern* pattern = m_info->pattern;
    const CXPatternMgr* set = m_staticInfo.patternMgr;
    for (int i = 0; i < pattern->GetCountAttackRoute() && m_reboundCount < 3; ++i) {
        const CXAttackRoute* route = pattern->GetAttackRoute(i, 0);
        if (route->GetCountLinkInfo() < 1 || route->GetAttr(kAttackRouteAttrBehind)) continue;
        const int patternIndex = route->GetAttackPatternIndex();
        if (patternIndex < 0 || patternIndex >= set->GetCountPattern()) continue;
        const CXPattern* attackPattern = set->GetPattern(patternIndex);
        if (!attackPattern->GetAttr(kPatternAttrReboundAttack)) continue;
        S_SEARCH_ATTACK_AVOID_INFO search;
        search.startCycle = m_cycle + 1;
        search.attackRoute = route;
        S_CHARACTER_INFO copy;
        const S_ROUTE_LINK_INFO* step0 = route->GetRouteLinkInfo(0);
        if (!ProjectRouteEntry(&search, step0, &copy, true)) continue;
        S_REBOUND_ATTACK_ROUTE_INFO* rebound = GetRebounInfo(m_reboundCount);
        *rebound = S_REBOUND_ATTACK_ROUTE_INFO{};
        rebound->route = route;
        rebound->pattern = attackPattern;
        rebound->firstLink = pattern->GetLink(step0->linkIndex);
        rebound->firstEntry = RouteEntry(pattern, step0->linkIndex, step0->entryIndex);
        rebound->cycles = search.entryCycles;
        if (CheckFitReboundAttack(rebound, &copy.pos, route->GetCountAttackMotionFrame(), side,
                                  wallX))
            ++m_reboundCount;
    }
    return m_reboundCount;
}

// Walks the attack motion to the first frame whose image crosses the wall. That frame has to be a
// contact frame of delay 1 or less, and its pattern must have a matching wall link. On success
// rebound holds the pattern, frame, facing and place after the kick.
bool CXFighterCharacter::CheckFitReboundAttack(S_REBOUND_ATTACK_ROUTE_INFO* rebound,
                                               const POS_POINT* entryPos, int /*frameCount*/,
                                               int side, float wallX) {
    const CXAttackRoute* route = rebound->route;
    const CXMotion* motion = route->GetAttackMotion();
    if (motion == nullptr) return false;
    const int attackFrame = route->GetAttackMotionFrameIndex();
    if (attackFrame < 0 || attackFrame >= motion->GetCountMotionFrame()) return false;
    rebound->cycles += route->GetCycleToAttack() - 1;
    const float dir = m_info->direction;
    const float facing = route->GetAttr(kAttackRouteAttrMirrored) ? -dir : dir;
    const float attackX = entryPos->x + route->GetXOffset() * dir;
    const float reference = motion->GetMotionFrame(attackFrame)->GetOffsetX();
    // Starting up to two frames early leaves room to see a contact run begin before the attack
    // frame.
    const int first = std::max(0, attackFrame - 2);
    bool inRun = false;
    for (int f = first; f < motion->GetCountMotionFrame(); ++f) {
        rebound->cycles += 1;
        const CXMotionFrame* frame = motion->GetMotionFrame(f);
        const CXFrameInfo* info = frame->GetFrameInfo();
        const float x = attackX - (reference - frame->GetOffsetX()) * facing;
        const float left = info->GetFrameInfo()->originX;
        const float width = info->GetSize()->width;
        // The image span is mirrored about x when facing left: with x 100, originX 30 and width 80
        // it is 70 to 150 facing right and 50 to 130 facing left.
        const float spanLo = facing > 0 ? x - left : x + left - width;
        const float spanHi = facing > 0 ? x - left + width : x + left;
        const bool contact = frame->GetAttr(kFrameAttrRebound) != 0;
        if (contact && !inRun) {
            // A run that is already on at the first frame walked gives no kick to plan.
            if (f == first) return false;
            inRun = true;
        } else if (!contact && inRun) {
            return false;
        }
        // A side at or below 0 means a wall on the right, so the right edge is compared; otherwise
        // the left edge is.
        const bool reaches = side <= 0 ? wallX < spanHi : wallX > spanLo;
        if (!reaches) continue;
        if (!inRun) return false;
        if (frame->GetDelay() > 1) return false;
        // The kick point is the entry position pulled back by the depth of the overlap: a wall at
        // 600, a right edge at 612 and an entry at 400 give a kickX of 388.
        const float overlap = side <= 0 ? spanHi - wallX : wallX - spanLo;
        rebound->kickX = side <= 0 ? entryPos->x - overlap : entryPos->x + overlap;
        rebound->kickY = entryPos->y;
        rebound->frameIndex = f;
        // A mirrored route may meet the wall with its back, which selects the other trigger.
        const bool wallInFront = (facing > 0) == (side <= 0);
        const uint32_t trigger = wallInFront ? kCharEventWallFront : kCharEventWallBehind;
        const CXPattern* attackPattern = rebound->pattern;
        for (int l = 1; l < attackPattern->GetCountLink(); ++l) {
            const CXPatternLink* link = attackPattern->GetLink(l);
            if (!link->GetEventTriggerBit(trigger)) continue;
            for (const S_PATTERN_LINK_INFO_FRAME& entry : link->GetPatternLinkInfo()->entries) {
                // Entries that end before frame f are over. The first one still open must end
                // exactly at f, or the plan is refused.
                if (entry.lastSourceFrame < f) continue;
                if (entry.lastSourceFrame != f) return false;
                const CXPattern* target = LinkTarget(m_staticInfo.patternMgr, link);
                if (target == nullptr) return false;
                rebound->cycles += 1;
                rebound->pattern = target;
                rebound->frameIndex = entry.targetFrame;
                rebound->direction = target->GetAttr(kPatternAttrReverseFacing) ? -facing : facing;
                // The entry's offset follows the facing after the kick, so direction has to be set
                // first.
                rebound->kickX += entry.xOffset * rebound->direction;
                rebound->kickY += entry.yOffset;
                return true;
            }
        }
        return false;
    }
    return false;
}
