/*
 * Runs fighters of the built-in pack on a loaded stage and tests their blows against each other.
 * Load must succeed before Make, which takes the set, type and map from the stage and keeps
 * ownership of each fighter. Step and RecordTwin both go through StepFighter, so a recorded
 * forecast obeys the same order of events, motion and physics as the live fighters.
 */
#include "FighterDuel.h"

#include <cstdio>

#include "base/RectRules.h"
#include "character/CharacterState.h"
#include "combat/HitTests.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"

namespace combat_test {

namespace {

// Upward steps of a jump, one per cycle, as the stage world hands them to its fighters.
constexpr float kJumpTable[] = {23, 17, 11, 6, 3, 1, 0};

// A fighter without an object type counts as not being the hero.
bool IsHeroFighter(const CXFighterCharacter& f) {
    const CXObjTypeInMap* type = f.GetCharacterStaticInfo()->objType;
    return type != nullptr && type->GetType() == kObjTypeHero;
}

}  // namespace

bool FighterDuel::Load() {
    return m_stage.Load(0);
}

CXFighterCharacter* FighterDuel::Make(uint32_t code, POS_POINT at, bool faceLeft) {
    const CXPatternMgr* set = m_stage.Files().GetPatternMgrWithCode(code);
    const CXObjTypeInMap* type = m_stage.TypeWithSet(code);
    if (set == nullptr || type == nullptr || m_stage.Map() == nullptr) return nullptr;
    auto f = std::make_unique<CXFighterCharacter>();
    f->SetMap(m_stage.Map());
    // The next free slot serves as the fighter's number. A fighter that fails to set up is not
    // stored, so its number is used again.
    const int index = static_cast<int>(m_fighters.size());
    if (f->InitCharacter(set, set->GetPattern(0), &at, index, index, type, faceLeft ? 1 : 0,
                         false) != 1)
        return nullptr;
    f->SetAttr(type->GetAttr());
    f->SetJumpArray(kJumpTable);
    m_fighters.push_back(std::move(f));
    return m_fighters.back().get();
}

int FighterDuel::StepFighter(CXFighterCharacter& f, int cycle, const Commands& commands) {
    f.UnsetChangeMotion();
    if (commands) commands(f, cycle);
    // Read after the commands, so their events count, and before the pattern links run.
    const uint32_t before = f.GetEventBit();
    f.ManageEventPattern();
    const bool hero = IsHeroFighter(f);
    f.ManageEventPatternAttackAvoid(before, hero);
    f.SetAnimateF(cycle, false);
    f.CheckEventWall();
    f.CheckEventFalling();
    if (hero) {
        f.CheckEventMeetCeiling();
        f.CheckHorizontalBar();
    }
    f.ManageEvent();
    // The code is read before Unset ends the step.
    const int code = f.CheckAvoidAttack();
    f.Unset();
    return code;
}

void FighterDuel::Step(int cycle, const Commands& commands) {
    for (auto& f : m_fighters)
        StepFighter(*f, cycle, commands);
}

int FighterDuel::Settle(int steps) {
    // Cycles count from 1, so after Settle(30) the next step to play is cycle 31.
    for (int cycle = 1; cycle <= steps; ++cycle)
        Step(cycle);
    return steps;
}

bool FighterDuel::IsHit(const CXFighterCharacter& attacker, const CXFighterCharacter& victim) {
    const S_CHARACTER_INFO* a = attacker.GetCharacterInfo();
    const S_CHARACTER_INFO* v = victim.GetCharacterInfo();
    // Without a live attack frame there is no hit, however the rects lie.
    if (!a->motionFrame->GetAttr(kFrameAttrAttackActive)) return false;
    const POS_RECT attack =
        PlaceFrameRect(a->frameInfo->GetFrameInfo()->attackRect, a->pos, a->direction);
    const POS_RECT body =
        PlaceFrameRect(v->frameInfo->GetFrameInfo()->crashRect, v->pos, v->direction);
    // The bitmap is consulted only when the rects overlap, and with the victim's facing, as it is
    // mirrored along with the body.
    return IsRectOverlap(attack, body) &&
           CheckCrashBitMap(body, *v->frameInfo->GetCrashInfo(), v->direction, attack);
}

void FighterDuel::RecordTwin(CXFighterCharacter& twin, int start, const Commands& commands,
                             CXActionPlan* plan) {
    plan->SetStartCycle(start);
    plan->SetAttackStartStep(-1);
    plan->SetAttackEndStep(-1);
    bool windowOpen = false;
    for (int i = 0; i < CXActionPlan::kMaxStep; ++i) {
        // Entry i holds the state after cycle start + i has been played, and the twin stays
        // advanced by kMaxStep cycles afterwards.
        StepFighter(twin, start + i, commands);
        const S_CHARACTER_INFO* info = twin.GetCharacterInfo();
        plan->SetActionPlanInfo(i, info->pos, info->motionFrame, info->pattern, info->state,
                                info->direction);
        const bool live = info->motionFrame->GetAttr(kFrameAttrAttackActive) != 0;
        // Only the first run of live steps is recorded: with steps 4, 5 and 8 live, the window is
        // 4 to 5, and step 8 is ignored because a start is already set.
        if (live && !windowOpen && plan->GetAttackStartStep() < 0) {
            plan->SetAttackStartStep(i);
            windowOpen = true;
        }
        if (windowOpen && live) plan->SetAttackEndStep(i);
        if (windowOpen && !live) windowOpen = false;
    }
    plan->SetCountStep(CXActionPlan::kMaxStep);
    // Without a live step both window marks stay at -1 and the plan counts as keeping its motion.
    plan->SetAttr(plan->GetAttackStartStep() >= 0 ? kPlanKindAttack : kPlanKindKeepMotion);
}

std::string FighterDuel::Describe(const CXFighterCharacter& f) const {
    const S_CHARACTER_INFO* info = f.GetCharacterInfo();
    char line[160];
    // Longer text is cut to fit the buffer, terminator included.
    std::snprintf(line, sizeof line, "%s frame %d at (%.1f, %.1f) facing %+.0f",
                  info->pattern->GetName().c_str(), info->motionFrameIndex, info->pos.x,
                  info->pos.y, info->direction);
    return line;
}

}  // namespace combat_test
