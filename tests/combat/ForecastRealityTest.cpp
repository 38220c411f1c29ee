// Forecast against reality: a fighter of the built-in pack on the first built-in stage writes its
// forecast, then the real fighter plays the same number of steps with the same events, and the
// two are compared step by step (position, motion frame, facing). The forecast must not have
// changed the fighter.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeKind.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/MotionFrameAttr.h"
#include "support/BuiltInStage.h"

namespace {

using testing_support::BuiltInStage;

// Stage01: the start 40…700 and the field 820…1500 lie at y 800.
constexpr float kLow = 800;

// One world step of a fighter as the stage plays it, with the step's events raised first.
bool RealStep(CXFighterCharacter& f, int cycle, uint32_t events) {
    const bool hero = f.GetCharacterStaticInfo()->objType->GetType() == kObjTypeHero;
    f.UnsetChangeMotion();
    f.GetEventManager()->AddEvent1(events);
    const uint32_t before = f.GetEventBit();
    f.ManageEventPattern();
    f.ManageEventPatternAttackAvoid(before, hero);
    const bool changed = f.SetAnimateF(cycle, false);
    f.CheckEventWall();
    f.CheckEventFalling();
    if (hero) f.CheckEventMeetCeiling();
    f.ManageEvent();
    f.CheckAvoidAttack();
    f.Unset();
    return changed;
}

enum class Kind { HeroStill, EnemyWalkUp, EnemyStepBack, EnemyFall, Attack };

struct Situation {
    friend void PrintTo(const Situation& s, std::ostream* os) { *os << s.what; }

    const char* what;
    uint32_t code;
    Kind kind;
    POS_POINT at;
    bool faceLeft;
    float heroX;       // the hero the enemy forecasts against
    uint32_t setUp;    // events raised once before the settling steps, 0 for none
    uint8_t planKind;  // the plan kind the forecast must give
    // Attack: the stand pattern's attack route into the pattern of that name, with that many
    // links.
    const char* attack = nullptr;
    int links = 0;
};

// The pattern each kind of situation is forecast from.
const char* StartPattern(const Situation& s) {
    if (s.kind == Kind::EnemyFall) return "Fall";
    if (s.setUp == kCharEventWalk) return "Walk";
    return "Stand";
}

const Situation kSituations[] = {
    {"X standing",
     BuiltInStage::kCodeHero,
     Kind::HeroStill,
     {300, kLow},
     false,
     0,
     0,
     kPlanKindKeepMotion},
    {"X walking",
     BuiltInStage::kCodeHero,
     Kind::HeroStill,
     {300, kLow},
     false,
     0,
     kCharEventWalk,
     kPlanKindKeepMotion},
    {"X falling",
     BuiltInStage::kCodeHero,
     Kind::EnemyFall,
     {300, 500},
     false,
     600,
     0,
     kPlanKindKeepMotion},
    {"B walks up to the hero",
     BuiltInStage::kCodeSoldier,
     Kind::EnemyWalkUp,
     {200, kLow},
     false,
     560,
     0,
     kPlanKindWalkUp},
    {"D walks up to the hero",
     BuiltInStage::kCodeHeavy,
     Kind::EnemyWalkUp,
     {200, kLow},
     false,
     560,
     0,
     kPlanKindWalkUp},
    {"B runs up to the hero from afar",
     BuiltInStage::kCodeSoldier,
     Kind::EnemyWalkUp,
     {100, kLow},
     false,
     650,
     0,
     kPlanKindWalkUp},
    {"B steps back from the hero",
     BuiltInStage::kCodeSoldier,
     Kind::EnemyStepBack,
     {420, kLow},
     false,
     450,
     0,
     kPlanKindStepBack},
    {"D steps back from the hero",
     BuiltInStage::kCodeHeavy,
     Kind::EnemyStepBack,
     {420, kLow},
     false,
     450,
     0,
     kPlanKindStepBack},
    {"X follows the slash route through its window",
     BuiltInStage::kCodeHero,
     Kind::Attack,
     {300, kLow},
     false,
     0,
     0,
     kPlanKindAttack,
     "Slash",
     1},
    {"X walks up into a stride slash",
     BuiltInStage::kCodeHero,
     Kind::Attack,
     {300, kLow},
     false,
     0,
     0,
     kPlanKindAttack,
     "Slash",
     2},
    {"B follows the walk-up stab through its window",
     BuiltInStage::kCodeSoldier,
     Kind::Attack,
     {300, kLow},
     false,
     380,
     0,
     kPlanKindAttack,
     "Stab",
     2},
    {"B follows the cut",
     BuiltInStage::kCodeSoldier,
     Kind::Attack,
     {300, kLow},
     false,
     360,
     0,
     kPlanKindAttack,
     "Cut",
     1},
    {"D follows the walk-up smash through its window",
     BuiltInStage::kCodeHeavy,
     Kind::Attack,
     {300, kLow},
     false,
     400,
     0,
     kPlanKindAttack,
     "Smash",
     2},
    {"B falling",
     BuiltInStage::kCodeSoldier,
     Kind::EnemyFall,
     {300, 500},
     false,
     600,
     0,
     kPlanKindKeepMotion},
    {"D falling",
     BuiltInStage::kCodeHeavy,
     Kind::EnemyFall,
     {300, 500},
     false,
     600,
     0,
     kPlanKindKeepMotion},
};

class ForecastRealityTest : public ::testing::TestWithParam<Situation> {
protected:
    void SetUp() override { ASSERT_TRUE(m_stage.Load(0)); }

    BuiltInStage m_stage;
};

std::string Describe(const S_ACTION_PLAN_INFO& p) {
    char line[160];
    std::snprintf(line, sizeof line, "(%.1f, %.1f) %s facing %+.0f", p.x, p.y,
                  p.pattern ? p.pattern->GetName().c_str() : "-", p.direction);
    return line;
}

TEST_P(ForecastRealityTest, ForecastMatchesPlayback) {
    const Situation& s = GetParam();
    auto f = m_stage.MakeCombatant(s.code, s.at, 1, s.faceLeft);
    ASSERT_TRUE(f);
    f->SetJumpArray(CharacterStepDriver::kJumpTable);
    auto hero = m_stage.MakeCombatant(BuiltInStage::kCodeHero, {s.heroX, kLow}, 0, true);
    ASSERT_TRUE(hero);

    int cycle = 0;
    for (int i = 0; i < 12; ++i)
        RealStep(*f, ++cycle, 0);
    if (s.setUp != 0) {
        // Settled on the land, it is sent on its way and given a few steps to get going.
        RealStep(*f, ++cycle, s.setUp);
        for (int i = 0; i < 4; ++i)
            RealStep(*f, ++cycle, 0);
    }
    if (s.kind == Kind::EnemyFall) {
        // The forecast starts in the air: wait until the fall has begun.
        for (int i = 0; i < 10 && !f->GetState(kCharStateAirborne); ++i)
            RealStep(*f, ++cycle, 0);
        ASSERT_TRUE(f->GetState(kCharStateAirborne));
    }
    ASSERT_EQ(f->GetCharacterInfo()->pattern->GetName(), StartPattern(s));
    f->SetState(kCharStateFormation);
    f->GetInfoInAttackFormation()->place = kFormationPlaceLeft;
    if (s.kind == Kind::Attack) {
        const CXPattern* pattern = f->GetCharacterInfo()->pattern;
        const CXAttackRoute* route = nullptr;
        for (int r = 0; r < pattern->GetCountAttackRoute() && !route; ++r) {
            const CXAttackRoute* candidate = pattern->GetAttackRoute(r);
            if (candidate->GetCountLinkInfo() == s.links &&
                f->GetPattern(candidate->GetAttackPatternIndex())->GetName() == s.attack)
                route = candidate;
        }
        ASSERT_NE(route, nullptr);
        ASSERT_TRUE(f->SetAttackRoute(route, 0));
    }

    const S_CHARACTER_INFO before = *f->GetCharacterInfo();
    const bool heroForecast = s.code == BuiltInStage::kCodeHero && s.kind != Kind::EnemyFall;

    S_CHARACTER_INFO scratch;
    if (heroForecast) {
        f->SimulateActionPC();
    } else {
        ASSERT_EQ(f->SimulateActionNPC(&scratch, hero->GetCharacterInfo()), 1);
    }
    // The forecast played a copy.
    const S_CHARACTER_INFO& after = *f->GetCharacterInfo();
    EXPECT_EQ(after.pos.x, before.pos.x);
    EXPECT_EQ(after.pos.y, before.pos.y);
    EXPECT_EQ(after.motionFrame, before.motionFrame);
    EXPECT_EQ(after.link, before.link);
    EXPECT_EQ(after.linkEntry, before.linkEntry);
    EXPECT_EQ(after.state, before.state);
    EXPECT_EQ(after.frameStartCycle, before.frameStartCycle);

    const CXActionPlan& plan = *f->GetActionPlan();
    ASSERT_EQ(plan.GetAttr(), s.planKind);
    ASSERT_EQ(plan.GetStartCycle(), cycle + 1);
    ASSERT_GT(plan.GetCountStep(), 0);
    if (s.kind == Kind::Attack) {
        // The window covers exactly the live frames of the forecast.
        ASSERT_GE(plan.GetAttackStartStep(), 0);
        ASSERT_GE(plan.GetAttackEndStep(), plan.GetAttackStartStep());
        for (int i = 0; i < plan.GetCountStep(); ++i) {
            const bool inWindow = i >= plan.GetAttackStartStep() && i <= plan.GetAttackEndStep();
            const bool live =
                plan.GetActionPlanInfo(i)->motionFrame->GetAttr(kFrameAttrAttackActive) != 0;
            EXPECT_EQ(inWindow, live) << "step " << i;
        }
    }

    // The real fighter gets the events the forecast gave its copy: the walk-up rule after each
    // step, the step-back event on the first step and after each change.
    const float targetX = hero->GetCharacterInfo()->pos.x;
    uint32_t events = 0;
    if (s.kind == Kind::EnemyStepBack) events = f->GetStepBWEvent();
    std::string trace;
    for (int i = 0; i < plan.GetCountStep(); ++i) {
        const bool changed = RealStep(*f, ++cycle, events);
        const S_CHARACTER_INFO& real = *f->GetCharacterInfo();
        const S_ACTION_PLAN_INFO& p = *plan.GetActionPlanInfo(i);
        S_ACTION_PLAN_INFO now{real.pos.x,   real.pos.y, real.motionFrame,
                               real.pattern, real.state, real.direction};
        trace += std::to_string(i) + ": forecast " + Describe(p) + "  real " + Describe(now) + "\n";
        events = 0;
        if (s.kind == Kind::EnemyWalkUp)
            events = CXFighterCharacter::AttackPCForSimul(&real, targetX, changed, 0);
        if (s.kind == Kind::EnemyStepBack && changed) events = f->GetStepBWEvent();
        ASSERT_EQ(p.x, real.pos.x) << "step " << i << "\n" << trace;
        ASSERT_EQ(p.y, real.pos.y) << "step " << i << "\n" << trace;
        ASSERT_EQ(p.motionFrame, real.motionFrame) << "step " << i << "\n" << trace;
        ASSERT_EQ(p.direction, real.direction) << "step " << i << "\n" << trace;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInStage, ForecastRealityTest, ::testing::ValuesIn(kSituations));

}  // namespace
