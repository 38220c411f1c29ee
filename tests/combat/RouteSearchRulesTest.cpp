// The search rules the built-in pack cannot show on its own (every pack attack is a different
// motion with a different reach): grading and ties, last-resort frames, and the avoid search's
// wait and repeat adjustments, on a small fighter written with the format writers whose attack
// frames each reach a known 8-unit strip and a target that is a thin post.
#include <gtest/gtest.h>

#include <vector>

#include "SearchFixture.h"
#include "character/CharacterEvent.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "combat/S_SEARCH_ATTACK_AVOID_INFO.h"
#include "map/ObjTypeKind.h"
#include "resource/CXPattern.h"

namespace combat_test {
namespace {

constexpr float kFighterX = 100;
// The attack frames of the fixture, entered at kFighterX facing right, reach x 120 + 10k to
// 128 + 10k; a post here is struck by frame 0, 2, 3 or 4 alone.
constexpr float kPostFrame0 = 124;
constexpr float kPostFrame2 = 144;
constexpr float kPostFrame3 = 154;
constexpr float kPostFrame4 = 164;
constexpr int kWeak = 20;     // 20 + 20 / 8 = 22 damage: not mortal against 100
constexpr int kStrong = 200;  // 225 damage: mortal against 100
constexpr int kToughness = 100;

struct GradeCase {
    friend void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.what; }

    const char* what;
    std::vector<SearchRouteSpec> routes;
    int32_t lastMotion;  // -1: no attack yet
    bool enemyBehind;
    float post;
    bool lastResort;
    int chosen;  // route index, -1 none
    int grade;
};

const GradeCase kGradeCases[] = {
    {"a mortal hit with a fresh motion ends the scan",
     {{kAttackA, kStrong}, {kAttackB, kStrong}},
     -1,
     false,
     kPostFrame0,
     false,
     0,
     100},
    {"a mortal hit repeating the last motion gives way to a fresh one",
     {{kAttackA, kStrong}, {kAttackB, kStrong}},
     kAttackA,
     false,
     kPostFrame0,
     false,
     1,
     100},
    {"a mortal hit repeating the last motion stands when nothing else fits",
     {{kAttackA, kStrong}},
     kAttackA,
     false,
     kPostFrame0,
     false,
     0,
     4},
    {"a later mortal hit replaces a partial one",
     {{kAttackA, kWeak}, {kAttackB, kStrong}},
     -1,
     false,
     kPostFrame0,
     false,
     1,
     100},
    {"the first partial hit stands against later partial ones",
     {{kAttackA, kWeak}, {kAttackB, kWeak}},
     -1,
     false,
     kPostFrame0,
     false,
     0,
     5},
    {"a partial hit repeating the last motion gives way to a fresh one",
     {{kAttackA, kWeak}, {kAttackB, kWeak}},
     kAttackA,
     false,
     kPostFrame0,
     false,
     1,
     5},
    {"a preferred route with an enemy behind is only a first claim",
     {{kAttackC, kWeak, true}},
     -1,
     true,
     kPostFrame0,
     false,
     0,
     1},
    {"a preferred claim is taken over by the next hit",
     {{kAttackC, kWeak, true}, {kAttackA, 80}},
     -1,
     true,
     kPostFrame0,
     false,
     1,
     5},
    {"a weak attack with an enemy behind is a second-rank claim",
     {{kAttackA, kWeak}},
     -1,
     true,
     kPostFrame0,
     false,
     0,
     2},
    {"without an enemy behind the preferred mark counts for nothing",
     {{kAttackC, kWeak, true}},
     -1,
     false,
     kPostFrame0,
     false,
     0,
     5},
    {"normal mode judges the first half of five frames (frame 2)",
     {{kAttackA, kWeak}},
     -1,
     false,
     kPostFrame2,
     false,
     0,
     5},
    {"normal mode does not judge frame 3 of five",
     {{kAttackA, kWeak}},
     -1,
     false,
     kPostFrame3,
     false,
     -1,
     0},
    {"last resort judges frames 3 and 4 of five",
     {{kAttackA, kWeak}},
     -1,
     false,
     kPostFrame4,
     true,
     0,
     5},
    {"last resort does not judge frame 2 of five",
     {{kAttackA, kWeak}},
     -1,
     false,
     kPostFrame2,
     true,
     -1,
     0},
};

class GradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTest, ChoosesTheRouteTheGradingRulesName) {
    const GradeCase& c = GetParam();
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet(c.routes, false)));
    CXFighterCharacter* hero = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeHero);
    CXFighterCharacter* behind =
        fx.MakeFighter({kFighterX - 100, SearchFixture::kGround}, kObjTypeEnemy);
    if (c.lastMotion >= 0)
        hero->GetCharacterInfoFight()->lastAttackMotion = fx.Motion(c.lastMotion);
    CXActionPlan plan;
    fx.FillPlan(&plan, hero->GetCycle() + 1, kThin, {c.post, SearchFixture::kGround}, -1,
                kPlanKindKeepMotion);
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = fx.Target(c.post, kToughness);
    search.targetPlan = &plan;
    search.startCycle = hero->GetCycle() + 1;
    search.enemyBehind = c.enemyBehind ? behind->GetCharacterInfo() : nullptr;
    const CXPattern* stand = hero->GetCharacterInfo()->pattern;
    search.routeEnd = stand->GetCountAttackRoute();
    int best = CXFighterCharacter::kSearchNotFound;

    const int grade = hero->SetAttack_1(&search, 0, 0, &best, c.lastResort, 0);
    EXPECT_EQ(grade, c.grade);
    const CXAttackRoute* expected = c.chosen >= 0 ? stand->GetAttackRoute(c.chosen) : nullptr;
    EXPECT_EQ(hero->GetActiveAttackRoute(), expected);
    EXPECT_EQ(best <= CXFighterCharacter::kSearchFoundMax, c.chosen >= 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, GradeTest, ::testing::ValuesIn(kGradeCases));

// The enemies' search takes any hit inside the forecast, however strong the target, and its
// first fit stands.
TEST(EnemySearch, AnyHitInsideTheForecastWillDo) {
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet({{kAttackA, kWeak}, {kAttackB, kStrong}}, false)));
    CXFighterCharacter* enemy = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeEnemy);
    CXActionPlan plan;
    fx.FillPlan(&plan, enemy->GetCycle() + 1, kThin, {kPostFrame0, SearchFixture::kGround}, -1,
                kPlanKindKeepMotion);
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = fx.Target(kPostFrame0, 100000);
    search.targetPlan = &plan;
    search.startCycle = enemy->GetCycle() + 1;
    search.enemyMode = 1;
    search.routeEnd = 2;
    int best = CXFighterCharacter::kSearchNotFound;
    EXPECT_EQ(enemy->SetAttack_1(&search, 0, 0, &best, false, 0), 5);
    EXPECT_EQ(enemy->GetActiveAttackRoute(), enemy->GetCharacterInfo()->pattern->GetAttackRoute(0));
    EXPECT_EQ(best, 0);
}

// A hit that the forecast does not cover is no hit: a forecast too short for the judged step.
TEST(EnemySearch, StepsBeyondTheForecastMiss) {
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet({{kAttackA, kWeak}}, false)));
    CXFighterCharacter* enemy = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeEnemy);
    for (const int count : {2, 3}) {
        CXActionPlan plan;
        // Frame 2 strikes the post three steps from now: step 2 of the forecast.
        fx.FillPlan(&plan, enemy->GetCycle() + 1, kThin, {kPostFrame2, SearchFixture::kGround}, -1,
                    kPlanKindKeepMotion, -1, -1, count);
        S_SEARCH_ATTACK_AVOID_INFO search;
        search.target = fx.Target(kPostFrame2, 100);
        search.targetPlan = &plan;
        search.startCycle = enemy->GetCycle() + 1;
        search.enemyMode = 1;
        search.routeEnd = 1;
        int best = CXFighterCharacter::kSearchNotFound;
        enemy->EndAttack(false, true);
        enemy->SetAttack_1(&search, 0, 0, &best, false, 0);
        EXPECT_EQ(enemy->GetActiveAttackRoute() != nullptr, count == 3) << count << " steps";
    }
}

struct AvoidCase {
    friend void PrintTo(const AvoidCase& c, std::ostream* os) { *os << c.what; }

    const char* what;
    int32_t swing;  // the target's attacking motion
    float targetX;
    int w1, w2;
    bool found;
    int wait, repeats;
    bool repeatEvent;
};

const AvoidCase kAvoidCases[] = {
    {"an odd wait gives a step to the hold", kHighSwing, 125, 7, 9, true, 6, 3, true},
    {"an even wait stays", kHighSwing, 125, 4, 4, true, 4, 0, true},
    {"a wait of one becomes a repeat", kHighSwing, 125, 1, 3, true, 0, 3, false},
    {"no wait", kHighSwing, 125, 0, 2, true, 0, 2, false},
    {"a low attack strikes the duck", kLowSwing, 125, 4, 6, false, 0, 0, false},
    {"an attack reaching past the pose when it goes live", kHighSwing, 115, 4, 6, false, 0, 0,
     false},
};

class AvoidTest : public ::testing::TestWithParam<AvoidCase> {};

TEST_P(AvoidTest, WaitsForTheWindowAndHoldsThroughIt) {
    const AvoidCase& c = GetParam();
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet({{kAttackA, kWeak}}, true)));
    CXFighterCharacter* hero = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeHero);
    CXActionPlan plan;
    fx.FillPlan(&plan, hero->GetCycle() + 1, c.swing, {c.targetX, SearchFixture::kGround}, -1,
                kPlanKindAttack, c.w1, c.w2);
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = fx.Target(c.targetX, kToughness);
    search.targetPlan = &plan;
    search.startCycle = hero->GetCycle() + 1;
    search.routeEnd = hero->GetCharacterInfo()->pattern->GetCountAvoidRoute();
    int best = CXFighterCharacter::kSearchNotFound;
    hero->GetEventManager()->ClearEventBit();

    EXPECT_EQ(hero->SetAvoid_1(&search, &best, 1), 1);
    ASSERT_EQ(hero->GetActiveAvoidRoute() != nullptr, c.found);
    EXPECT_EQ(best <= CXFighterCharacter::kSearchFoundMax, c.found);
    if (!c.found) return;
    EXPECT_EQ(hero->GetAvoidWait(), c.wait);
    EXPECT_EQ(hero->GetAvoidHalfWait(), c.wait / 2);
    EXPECT_EQ(hero->GetAvoidRepeats(), c.repeats);
    EXPECT_EQ((hero->GetEventBit() & kCharEventAvoidRepeat) != 0, c.repeatEvent);
}

INSTANTIATE_TEST_SUITE_P(Rules, AvoidTest, ::testing::ValuesIn(kAvoidCases));

// An attacker behind needs an avoid route against the back; the fixture's duck has none.
TEST(AvoidSearch, AnAttackerBehindNeedsABackwardAvoid) {
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet({{kAttackA, kWeak}}, true)));
    CXFighterCharacter* hero = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeHero);
    CXActionPlan plan;
    fx.FillPlan(&plan, hero->GetCycle() + 1, kHighSwing, {kFighterX - 25, SearchFixture::kGround},
                1, kPlanKindAttack, 4, 6);
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = fx.Target(kFighterX - 25, kToughness);
    search.targetPlan = &plan;
    search.startCycle = hero->GetCycle() + 1;
    search.targetBehind = 1;
    search.routeEnd = 1;
    int best = CXFighterCharacter::kSearchNotFound;
    hero->SetAvoid_1(&search, &best, -1);
    EXPECT_EQ(hero->GetActiveAvoidRoute(), nullptr);
}

// The hero's builder keeps an avoid only while the attack is near, or he may wait in it.
TEST(HeroEntryPoint, KeepsAShortAvoidAndDropsALongOneToCloseIn) {
    struct Row {
        int w1;
        float targetX;
        bool kept;
        uint32_t event;
    };
    for (const Row r :
         {Row{4, 125, true, 0}, Row{8, 125, false, 0}, Row{8, 275, false, kCharEventWalk}}) {
        SearchFixture fx;
        // No attack routes: the target is already swinging and only the avoid is left.
        ASSERT_TRUE(fx.Load(SearchSet({}, true)));
        CXFighterCharacter* hero =
            fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeHero);
        CXActionPlan plan;
        fx.FillPlan(&plan, hero->GetCycle() + 1, kHighSwing, {125, SearchFixture::kGround}, -1,
                    kPlanKindAttack, r.w1, r.w1 + 2);
        S_CHARACTER_INFO* target = fx.Target(r.targetX, kToughness);
        target->pattern = fx.Patterns().GetPattern(0);
        hero->GetEventManager()->ClearEventBit();
        EXPECT_TRUE(hero->SetAttack(target, &plan, -1, nullptr, 1));
        EXPECT_EQ(hero->GetActiveAttackRoute(), nullptr);
        EXPECT_EQ(hero->GetActiveAvoidRoute() != nullptr, r.kept) << "window at " << r.w1;
        if (!r.kept) {
            EXPECT_EQ(hero->GetAttackReserved(), kAttackReserveOnMotionChange);
            EXPECT_EQ(hero->GetTargetting(), 1);
            EXPECT_EQ(hero->GetEventBit(), r.event);
        }
    }
}

struct ReboundCase {
    friend void PrintTo(const ReboundCase& c, std::ostream* os) { *os << c.what; }

    const char* what;
    int32_t motion;
    float wallX;  // a wall to the hero's right, for an attack to his left
    bool found;
};

// The fixture's kick, entered at x 100 facing right: the body spans 90..110 on the frame before
// the lunge and 100..120 on the contact frame.
const ReboundCase kReboundCases[] = {
    {"the contact frame reaches the wall", kKick, 115, true},
    {"the body reaches the wall before the contact run", kKick, 105, false},
    {"the contact frame stays short of the wall", kKick, 125, false},
    {"a contact run from the first frame walked gives no rebound", kKickEarly, 115, false},
};

class ReboundTest : public ::testing::TestWithParam<ReboundCase> {};

TEST_P(ReboundTest, KicksOffTheWallOnlyFromTheContactRun) {
    const ReboundCase& c = GetParam();
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(ReboundSet(c.motion)));
    CXFighterCharacter* hero = fx.MakeFighter({kFighterX, SearchFixture::kGround}, kObjTypeHero);
    EXPECT_EQ(hero->GetRouteReboundWall(-1, c.wallX), c.found ? 1 : 0);
    EXPECT_EQ(hero->GetCountRebound(), c.found ? 1 : 0);
    if (!c.found) return;
    const S_REBOUND_ATTACK_ROUTE_INFO* r = hero->GetRebounInfo(0);
    EXPECT_EQ(r->route, hero->GetCharacterInfo()->pattern->GetAttackRoute(0));
    // The kick turns the hero round into pattern 2 and moves him back along his new facing.
    EXPECT_EQ(r->pattern, fx.Patterns().GetPattern(2));
    EXPECT_EQ(r->direction, -1);
    EXPECT_EQ(r->frameIndex, 0);
    EXPECT_FLOAT_EQ(r->kickX, kFighterX - (120 - c.wallX) + 4);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReboundTest, ::testing::ValuesIn(kReboundCases));

}  // namespace
}  // namespace combat_test
