// The forecast rules on the small pattern set built with the format writers.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "resource/CXPattern.h"

namespace combat_test {
namespace {

class ForecastTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_fx.Load(StandardSet())); }
    const CXPattern* P(int i) const { return m_fx.Patterns().GetPattern(i); }

    CombatFixture m_fx;
};

S_CHARACTER_INFO At(float x, float direction, uint32_t state = 0) {
    S_CHARACTER_INFO info;
    info.pos = {x, kGroundY};
    info.direction = direction;
    info.state = state;
    return info;
}

TEST(AttackPCForSimul, DistanceRule) {
    struct Case {
        float x;
        float direction;
        float targetX;
        bool changed;
        uint32_t state;
        uint32_t events;
    };
    const Case cases[] = {
        {100, 1, 145, true, 0, kCharEventWalk},        // exactly 45: walk, not step back
        {100, 1, 145, false, 0, 0},                    // ... and nothing while the motion goes on
        {100, 1, 144, false, 0, kCharEventStepBack},   // closer: step back, changed or not
        {100, 1, 146, true, 0, kCharEventAttack},      // inside the band: strike on a change
        {100, 1, 146, false, 0, 0},                    // ... only on a change
        {100, 1, 244, true, 0, kCharEventAttack},      // 144: still inside
        {100, 1, 245, true, 0, kCharEventWalk},        // exactly 145: walk
        {100, 1, 300, true, 0, kCharEventWalk},        // 200: walk
        {100, 1, 301, true, 0, kCharEventRun},         // over 200: run
        {100, -1, -201, true, 0, kCharEventRun},       // facing left, mirrored
        {100, 1, 100, false, 0, kCharEventTurn},       // level with a right-facer: behind
        {100, -1, 100, false, 0, kCharEventStepBack},  // level with a left-facer: in front
        {100, 1, 50, true, 0, kCharEventTurn},         // behind
        {100, -1, 150, true, 0, kCharEventTurn},
        {100, 1, 50, true, kCharStateAirborne, 0},  // in the air: nothing changes
        {100, 1, 300, true, kCharStateRising, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " facing " << c.direction << " to " << c.targetX
                                        << (c.changed ? " changed" : ""));
        const S_CHARACTER_INFO info = At(c.x, c.direction, c.state);
        EXPECT_EQ(CXFighterCharacter::AttackPCForSimul(&info, c.targetX, c.changed, 0x4000),
                  0x4000u | c.events);
    }
}

// The push moves the copy 3, then 1, then 0, the rule of the playback.
TEST_F(ForecastTest, PushHalvesStepByStep) {
    auto f = m_fx.Make(kPStand);
    S_CHARACTER_INFO copy = *f->GetCharacterInfo();
    copy.push = 3;
    const float x0 = copy.pos.x;
    std::vector<float> moved;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const float before = copy.pos.x;
        f->SetAnimateForSimul(&copy, cycle);
        moved.push_back(copy.pos.x - before);
    }
    EXPECT_EQ(moved, (std::vector<float>{3, 1, 0}));
    EXPECT_EQ(f->GetCharacterInfo()->pos.x, x0);
    EXPECT_EQ(f->GetCharacterInfo()->push, 0);
}

// A hero attack whose route link is still pending after 48 steps of a live frame has the window
// [47, 47].
TEST_F(ForecastTest, HeroAttackReachingTheEndInsideALiveFrame) {
    auto hero = m_fx.Make(kPLong, {500, kGroundY}, 0);
    ASSERT_TRUE(hero->SetAttackRoute(P(kPLong)->GetAttackRoute(0), 3));
    EXPECT_EQ(hero->SimulateActionPC(), 48);
    const CXActionPlan* plan = hero->GetActionPlan();
    EXPECT_EQ(plan->GetAttr(), kPlanKindAttack);
    EXPECT_EQ(plan->GetAttackStartStep(), 47);
    EXPECT_EQ(plan->GetAttackEndStep(), 47);
}

// The hero's attack route played through: stand (6 steps), wind-up (4), then the strike whose
// frames 1 and 2 are live; the forecast ends when the strike's motion ends.
TEST_F(ForecastTest, HeroAttackWindowMarksTheLiveFrames) {
    auto hero = m_fx.Make(kPStand, {500, kGroundY}, 0);
    ASSERT_TRUE(hero->SetAttackRoute(P(kPStand)->GetAttackRoute(0), 3));
    hero->ManageEventBitTermsAttack();  // the route's first link is installed
    const int steps = hero->SimulateActionPC();
    const CXActionPlan* plan = hero->GetActionPlan();
    EXPECT_EQ(plan->GetAttr(), kPlanKindAttack);
    // Strike entered at step 9; live on its frames 1 and 2 (steps 11 to 14); back to stand at 17.
    EXPECT_EQ(plan->GetAttackStartStep(), 11);
    EXPECT_EQ(plan->GetAttackEndStep(), 14);
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(plan->GetActionPlanInfo(9)->pattern, P(kPStrike));
    EXPECT_EQ(plan->GetActionPlanInfo(17)->pattern, P(kPStand));
}

TEST_F(ForecastTest, HeroWithoutRouteKeepsHisMotionFor48Steps) {
    auto hero = m_fx.Make(kPStand, {500, kGroundY}, 0);
    EXPECT_EQ(hero->SimulateActionPC(), 48);
    EXPECT_EQ(hero->GetActionPlan()->GetAttr(), kPlanKindKeepMotion);
    EXPECT_EQ(hero->GetActionPlan()->GetStartCycle(), hero->GetCycle() + 1);
    hero->GetCharacterInfo()->state |= kCharStateAirborne;
    EXPECT_EQ(hero->SimulateActionPC(), 0);
    EXPECT_EQ(hero->GetActionPlan()->GetAttr(), kPlanKindNone);
    EXPECT_EQ(hero->GetActionPlan()->GetCountStep(), 0);
}

// A walk-up is trusted only when it is longer than 9 steps; the stand loop's first change
// (where the strike comes) falls on step 9 or 10 depending on where the frame began.
TEST_F(ForecastTest, WalkUpOfNineStepsIsNotTrusted) {
    auto hero = m_fx.Make(kPStand, {600, kGroundY}, 0);
    struct Case {
        int frameStart;
        uint8_t kind;
        int steps;
    };
    for (const Case& c : {Case{3, kPlanKindKeepMotion, 10}, Case{4, kPlanKindWalkUp, 10}}) {
        SCOPED_TRACE(c.frameStart);
        auto enemy = m_fx.Make(kPStand, {500, kGroundY});
        enemy->SetState(kCharStateFormation);
        enemy->GetCharacterInfo()->frameStartCycle = c.frameStart;
        S_CHARACTER_INFO scratch;
        EXPECT_EQ(enemy->SimulateActionNPC(&scratch, hero->GetCharacterInfo()), 1);
        EXPECT_EQ(enemy->GetActionPlan()->GetAttr(), c.kind);
        EXPECT_EQ(enemy->GetActionPlan()->GetCountStep(), c.steps);
        if (c.kind == kPlanKindWalkUp) {
            EXPECT_EQ(enemy->GetStrikeX(), 600);
        }
    }
}

// Exactly 45 units away an enemy walks up; closer it steps back, with the step-back event of
// its side of the formation.
TEST_F(ForecastTest, EnemyAtStrikeNearWalksUpCloserStepsBack) {
    auto hero = m_fx.Make(kPStand, {600, kGroundY}, 0);
    struct Case {
        float x;
        bool faceLeft;
        uint8_t kind;
        uint32_t stepBackEvent;
    };
    const Case cases[] = {
        {555, false, kPlanKindWalkUp, 0},
        {560, false, kPlanKindStepBack, kCharEventStepBack},  // facing the hero: step back
        {560, true, kPlanKindStepBack, kCharEventWalk},       // facing away: walk on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << (c.faceLeft ? " facing left" : ""));
        auto enemy = m_fx.Make(kPStand, {c.x, kGroundY}, 1, c.faceLeft);
        enemy->SetState(kCharStateFormation);
        enemy->GetInfoInAttackFormation()->place = kFormationPlaceLeft;
        S_CHARACTER_INFO scratch;
        EXPECT_EQ(enemy->SimulateActionNPC(&scratch, hero->GetCharacterInfo()), 1);
        EXPECT_EQ(enemy->GetActionPlan()->GetAttr(), c.kind);
        if (c.kind == kPlanKindStepBack) {
            EXPECT_EQ(enemy->GetActionPlan()->GetCountStep(), 16);
            EXPECT_EQ(enemy->GetStepBWEvent(), c.stepBackEvent);
        }
    }
}

TEST_F(ForecastTest, EnemyOutsideTheFormationHasNoForecast) {
    auto hero = m_fx.Make(kPStand, {600, kGroundY}, 0);
    auto enemy = m_fx.Make(kPStand, {400, kGroundY});
    S_CHARACTER_INFO scratch;
    EXPECT_EQ(enemy->SimulateActionNPC(&scratch, hero->GetCharacterInfo()), 0);
    EXPECT_EQ(enemy->GetActionPlan()->GetAttr(), kPlanKindNone);
    EXPECT_EQ(enemy->GetActionPlan()->GetCountStep(), 0);
}

// An enemy following its attack route forecasts the attack with its window; when the window
// ends too far from the hero the forecast is dropped.
TEST_F(ForecastTest, EnemyAttackForecastKeepsOnlyAWindowNearTheHero) {
    for (const float heroX : {600.0f, 700.0f}) {
        SCOPED_TRACE(heroX);
        auto hero = m_fx.Make(kPStand, {heroX, kGroundY}, 0, true);
        auto enemy = m_fx.Make(kPStand, {500, kGroundY});
        ASSERT_TRUE(enemy->SetAttackRoute(P(kPStand)->GetAttackRoute(0), 0));
        S_CHARACTER_INFO scratch;
        const int written = enemy->SimulateActionNPCAtAttack(&scratch, hero->GetCharacterInfo());
        const CXActionPlan* plan = enemy->GetActionPlan();
        if (heroX < 650) {
            EXPECT_EQ(written, 1);
            EXPECT_EQ(plan->GetAttr(), kPlanKindAttack);
            EXPECT_EQ(plan->GetAttackStartStep(), 11);
            EXPECT_EQ(plan->GetAttackEndStep(), 14);
        } else {
            EXPECT_EQ(written, 0);
            EXPECT_EQ(plan->GetAttr(), kPlanKindNone);
        }
    }
}

}  // namespace
}  // namespace combat_test
