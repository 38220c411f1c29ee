// The route searches judged by what happens next on a built-in stage: a fighter commits to the
// route the search chose against its opponent's forecast, both are played on with the real
// playback, route following and physics, and the real hit test decides whether the promised
// hit lands, and when.
//
// The forecast the searches read is written by playing a twin of the opponent (made and
// brought to the same state the same way) ahead: what a perfect forecast would say. That keeps
// these tests about the search, whatever the forecasts get wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FighterDuel.h"
#include "character/CharacterEvent.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "combat/S_SEARCH_ATTACK_AVOID_INFO.h"
#include "map/CXMap.h"
#include "resource/AttackRouteAttr.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXPattern.h"
#include "resource/PatternAttr.h"
#include "support/BuiltInStage.h"

namespace combat_test {
namespace {

using testing_support::BuiltInStage;

constexpr int kSettleSteps = 10;
constexpr float kHeroX = 400;

enum class HeroDoes { Stand, Walk, Attack };

struct EnemyCase {
    friend void PrintTo(const EnemyCase& c, std::ostream* os) { *os << c.what; }

    const char* what;
    uint32_t enemyCode;
    HeroDoes hero;
    float distance;  // the enemy stands this far right of the hero, facing him
};

const EnemyCase kEnemyCases[] = {
    {"soldier, hero standing, near", BuiltInStage::kCodeSoldier, HeroDoes::Stand, 70},
    {"soldier, hero standing, far", BuiltInStage::kCodeSoldier, HeroDoes::Stand, 110},
    {"soldier, hero walking up", BuiltInStage::kCodeSoldier, HeroDoes::Walk, 140},
    {"soldier, hero attacking", BuiltInStage::kCodeSoldier, HeroDoes::Attack, 90},
    {"heavy, hero standing", BuiltInStage::kCodeHeavy, HeroDoes::Stand, 90},
    {"heavy, hero walking up", BuiltInStage::kCodeHeavy, HeroDoes::Walk, 150},
    {"heavy, hero attacking", BuiltInStage::kCodeHeavy, HeroDoes::Attack, 100},
};

// The commands of the hero's part: a walk keeps asking to walk on.
FighterDuel::Commands HeroCommands(HeroDoes does) {
    if (does != HeroDoes::Walk) return {};
    return [](CXFighterCharacter& f, int) { f.GetEventManager()->AddEvent1(kCharEventWalk); };
}

// The search of an enemy against the hero's forecast, set up as the enemy's attack entry point
// sets it up, over the ordinary routes of its pattern.
S_SEARCH_ATTACK_AVOID_INFO EnemySearch(const CXFighterCharacter& enemy,
                                       const CXFighterCharacter& hero, const CXActionPlan* plan) {
    S_SEARCH_ATTACK_AVOID_INFO search;
    search.target = hero.GetCharacterInfo();
    search.targetPlan = plan;
    search.startCycle = enemy.GetCycle() + 1;
    const float x = enemy.GetCharacterInfo()->pos.x;
    const float hx = hero.GetCharacterInfo()->pos.x;
    search.targetBehind = enemy.GetDirection() < 0 ? hx > x : x > hx;
    search.enemyMode = 1;
    search.routeEnd = enemy.GetCharacterInfo()->pattern->GetCountAttackRoute();
    return search;
}

class EnemyAttackTest : public ::testing::TestWithParam<EnemyCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_duel.Load()); }
    FighterDuel m_duel;
};

TEST_P(EnemyAttackTest, CommittedRouteLandsItsHitOnThePromisedStep) {
    const EnemyCase& c = GetParam();
    CXFighterCharacter* hero =
        m_duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* twin =
        m_duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        m_duel.Make(c.enemyCode, {kHeroX + c.distance, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && twin && enemy);
    int cycle = m_duel.Settle(kSettleSteps);
    if (c.hero == HeroDoes::Attack) {
        // The hero swings at nothing in particular; his twin does the same.
        const CXAttackRoute* swing = hero->GetCharacterInfo()->pattern->GetAttackRoute(0);
        ASSERT_TRUE(hero->SetAttackRoute(swing, -1));
        ASSERT_TRUE(twin->SetAttackRoute(swing, -1));
    }
    const FighterDuel::Commands heroCommands = HeroCommands(c.hero);
    CXActionPlan plan;
    FighterDuel::RecordTwin(*twin, cycle + 1, heroCommands, &plan);

    S_SEARCH_ATTACK_AVOID_INFO search = EnemySearch(*enemy, *hero, &plan);
    int best = CXFighterCharacter::kSearchNotFound;
    const int pattern0Routes = search.routeEnd;
    ASSERT_GT(pattern0Routes, 0);
    enemy->SetAttack_1(&search, 0, 1, &best, false, 0);
    ASSERT_LE(best, CXFighterCharacter::kSearchFoundMax) << m_duel.Describe(*enemy);
    const CXAttackRoute* route = enemy->GetActiveAttackRoute();
    ASSERT_NE(route, nullptr);
    // The search promises the hit among the first half of the judged frames, which begin
    // `best` steps after the next one.
    const int judged = (route->GetCountAttackMotionFrame() + 1) / 2;
    const int first = search.startCycle + best;
    const int last = first + judged - 1;

    int hitCycle = -1;
    std::string trace;
    for (int i = 0; i < CXActionPlan::kMaxStep && hitCycle < 0; ++i) {
        ++cycle;
        FighterDuel::StepFighter(*hero, cycle, heroCommands);
        const int code = FighterDuel::StepFighter(*enemy, cycle, {});
        trace += std::to_string(cycle) + ": " + m_duel.Describe(*enemy) + " / " +
                 m_duel.Describe(*hero) + "\n";
        if (code >= kAttackCodeSingle && FighterDuel::IsHit(*enemy, *hero)) hitCycle = cycle;
    }
    ASSERT_GE(hitCycle, 0) << "promised at " << first << ".." << last << "\n" << trace;
    EXPECT_GE(hitCycle, first) << trace;
    EXPECT_LE(hitCycle, last) << trace;
    // The forecast was the hero's true future.
    const S_ACTION_PLAN_INFO* step = plan.GetActionPlanInfo(hitCycle - plan.GetStartCycle());
    EXPECT_FLOAT_EQ(step->x, hero->GetCharacterInfo()->pos.x);
}

// The whole chain as the stage world runs it: the hero's own forecast, the enemies' entry
// point, the real steps.
TEST_P(EnemyAttackTest, WithTheHerosOwnForecastTheHitLands) {
    const EnemyCase& c = GetParam();
    CXFighterCharacter* hero =
        m_duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        m_duel.Make(c.enemyCode, {kHeroX + c.distance, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && enemy);
    const FighterDuel::Commands heroCommands = HeroCommands(c.hero);
    int cycle = m_duel.Settle(kSettleSteps);
    // A walking hero is already on his way when the forecast is made.
    if (heroCommands) {
        for (int i = 0; i < kSettleSteps; ++i) {
            ++cycle;
            FighterDuel::StepFighter(*hero, cycle, heroCommands);
            FighterDuel::StepFighter(*enemy, cycle, {});
        }
    }
    if (c.hero == HeroDoes::Attack) {
        const CXAttackRoute* swing = hero->GetCharacterInfo()->pattern->GetAttackRoute(0);
        ASSERT_TRUE(hero->SetAttackRoute(swing, -1));
    }
    ASSERT_GT(hero->SimulateActionPC(), 0);
    enemy->SetAttackForNPC(hero->GetCharacterInfoFight(), true);
    ASSERT_NE(enemy->GetActiveAttackRoute(), nullptr) << m_duel.Describe(*enemy);

    int hitCycle = -1;
    std::string trace;
    for (int i = 0; i < CXActionPlan::kMaxStep && hitCycle < 0; ++i) {
        ++cycle;
        FighterDuel::StepFighter(*hero, cycle, heroCommands);
        const int code = FighterDuel::StepFighter(*enemy, cycle, {});
        trace += std::to_string(cycle) + ": " + m_duel.Describe(*enemy) + " / " +
                 m_duel.Describe(*hero) + "\n";
        if (code >= kAttackCodeSingle && FighterDuel::IsHit(*enemy, *hero)) hitCycle = cycle;
    }
    EXPECT_GE(hitCycle, 0) << trace;
}

INSTANTIATE_TEST_SUITE_P(Stage01, EnemyAttackTest, ::testing::ValuesIn(kEnemyCases));

// The enemies' entry point commits to the same kind of route and names no target itself.
TEST(EnemyEntryPoint, CommitsToARouteAndDropsItsWalkEvents) {
    FighterDuel duel;
    ASSERT_TRUE(duel.Load());
    CXFighterCharacter* hero =
        duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* twin =
        duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        duel.Make(BuiltInStage::kCodeSoldier, {kHeroX + 80, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && twin && enemy);
    const int cycle = duel.Settle(kSettleSteps);
    CXActionPlan plan;
    FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
    S_CHARACTER_INFO_FIGHT heroFight = *hero->GetCharacterInfoFight();
    heroFight.actionPlan = &plan;

    enemy->GetEventManager()->AddEvent1(kCharEventWalk | kCharEventStepBack);
    enemy->SetAttackForNPC(&heroFight, false);
    ASSERT_NE(enemy->GetActiveAttackRoute(), nullptr);
    EXPECT_EQ(enemy->GetEventBit() & (kCharEventWalk | kCharEventStepBack), 0u);
    EXPECT_EQ(enemy->GetPatternAtAttackRouteMade(), enemy->GetCharacterInfo()->pattern);
}

// An empty forecast gives nothing to plan against: the enemy does nothing at all.
TEST(EnemyEntryPoint, EmptyForecastDoesNothing) {
    FighterDuel duel;
    ASSERT_TRUE(duel.Load());
    CXFighterCharacter* hero =
        duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        duel.Make(BuiltInStage::kCodeSoldier, {kHeroX + 80, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && enemy);
    duel.Settle(kSettleSteps);
    CXActionPlan plan;
    S_CHARACTER_INFO_FIGHT heroFight = *hero->GetCharacterInfoFight();
    heroFight.actionPlan = &plan;
    const uint32_t before = enemy->GetEventBit();
    enemy->SetAttackForNPC(&heroFight, false);
    EXPECT_EQ(enemy->GetActiveAttackRoute(), nullptr);
    EXPECT_EQ(enemy->GetEventBit(), before);
}

// Out of reach of every route, an enemy whose pattern may step aside walks on (or, with the
// no-fallback flag, does nothing).
TEST(EnemyEntryPoint, NothingInReachRaisesTheFallbackUnlessForbidden) {
    for (const bool noFallback : {false, true}) {
        FighterDuel duel;
        ASSERT_TRUE(duel.Load());
        CXFighterCharacter* hero =
            duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
        CXFighterCharacter* twin =
            duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
        CXFighterCharacter* enemy =
            duel.Make(BuiltInStage::kCodeSoldier, {kHeroX + 600, FighterDuel::kGround}, true);
        ASSERT_TRUE(hero && twin && enemy);
        const int cycle = duel.Settle(kSettleSteps);
        CXActionPlan plan;
        FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
        S_CHARACTER_INFO_FIGHT heroFight = *hero->GetCharacterInfoFight();
        heroFight.actionPlan = &plan;
        enemy->GetEventManager()->ClearEventBit();
        enemy->SetAttackForNPC(&heroFight, noFallback);
        EXPECT_EQ(enemy->GetActiveAttackRoute(), nullptr);
        const CXPattern* pattern = enemy->GetCharacterInfo()->pattern;
        uint32_t expected = 0;
        if (!noFallback) {
            if (pattern->GetCountAttackRoute() == pattern->GetCountExAttackRoute()) {
                expected = kCharEventAttack;
            } else if (pattern->GetAttr(0x00100000)) {
                expected = kCharEventWalk;
            }
        }
        EXPECT_EQ(enemy->GetEventBit(), expected) << "noFallback " << noFallback;
    }
}

// Plays hero and enemy from cycle on for a forecast's length; the first cycle at which the
// enemy's live attack strikes the hero, or -1.
int FirstHitOnHero(CXFighterCharacter& hero, CXFighterCharacter& enemy, int cycle,
                   std::string* trace) {
    for (int i = 0; i < CXActionPlan::kMaxStep; ++i) {
        ++cycle;
        FighterDuel::StepFighter(hero, cycle, {});
        const int code = FighterDuel::StepFighter(enemy, cycle, {});
        char line[200];
        const S_CHARACTER_INFO* h = hero.GetCharacterInfo();
        const S_CHARACTER_INFO* e = enemy.GetCharacterInfo();
        std::snprintf(line, sizeof line, "%d: %s %d (%.0f,%.0f) / %s %d (%.0f) code %d\n", cycle,
                      h->pattern->GetName().c_str(), h->motionFrameIndex, h->pos.x, h->pos.y,
                      e->pattern->GetName().c_str(), e->motionFrameIndex, e->pos.x, code);
        *trace += line;
        if (code >= kAttackCodeSingle && FighterDuel::IsHit(enemy, hero)) return cycle;
    }
    return -1;
}

// Every attack of the soldier and the heavy that would strike the standing hero: when the
// hero's avoid search finds a route against it, following that route makes the attack miss.
TEST(HeroAvoidSearch, AnAvoidChosenAgainstAnAttackMakesItMiss) {
    int avoided = 0;
    for (const uint32_t code : {BuiltInStage::kCodeSoldier, BuiltInStage::kCodeHeavy}) {
        for (const float distance : {60.0f, 75.0f, 95.0f, 115.0f, 135.0f}) {
            for (int route = 0;; ++route) {
                // The same start twice: once to see the attack land, once with the avoid.
                int routes = 0;
                int hitWithout = -1;
                for (const bool avoid : {false, true}) {
                    FighterDuel duel;
                    ASSERT_TRUE(duel.Load());
                    CXFighterCharacter* hero =
                        duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
                    CXFighterCharacter* enemy =
                        duel.Make(code, {kHeroX + distance, FighterDuel::kGround}, true);
                    CXFighterCharacter* twin =
                        duel.Make(code, {kHeroX + distance, FighterDuel::kGround}, true);
                    ASSERT_TRUE(hero && enemy && twin);
                    const int cycle = duel.Settle(kSettleSteps);
                    const CXPattern* stand = enemy->GetCharacterInfo()->pattern;
                    routes = stand->GetCountAttackRoute();
                    if (route >= routes) break;
                    ASSERT_TRUE(enemy->SetAttackRoute(stand->GetAttackRoute(route), 0));
                    ASSERT_TRUE(twin->SetAttackRoute(stand->GetAttackRoute(route), 0));
                    CXActionPlan plan;
                    FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
                    std::string trace;
                    if (!avoid) {
                        hitWithout = FirstHitOnHero(*hero, *enemy, cycle, &trace);
                        if (hitWithout < 0) break;
                        continue;
                    }
                    S_SEARCH_ATTACK_AVOID_INFO search;
                    search.target = enemy->GetCharacterInfo();
                    search.targetPlan = &plan;
                    search.startCycle = hero->GetCycle() + 1;
                    search.routeEnd = hero->GetCharacterInfo()->pattern->GetCountAvoidRoute();
                    int best = CXFighterCharacter::kSearchNotFound;
                    hero->SetAvoid_1(&search, &best, 1);
                    if (hero->GetActiveAvoidRoute() == nullptr) continue;
                    ++avoided;
                    EXPECT_LT(FirstHitOnHero(*hero, *enemy, cycle, &trace), 0)
                        << "set " << code << " at " << distance << " route " << route
                        << " lands at " << hitWithout << " without the avoid; window "
                        << plan.GetAttackStartStep() << ".." << plan.GetAttackEndStep() << " from "
                        << plan.GetStartCycle() << " wait " << hero->GetAvoidWait() << " repeats "
                        << hero->GetAvoidRepeats() << " best " << best << "\n"
                        << trace;
                }
                if (route >= routes) break;
            }
        }
    }
    EXPECT_GT(avoided, 0);
}

// A made route: the enemy walks into it from where it stands; the search promises the hit on
// exactly one step (only the route's first judged frame counts), and the real steps deliver it
// then.
TEST(MadeRouteSearch, TheWalkIntoAMadeRouteStrikesOnThePromisedStep) {
    int found = 0;
    for (const uint32_t code : {BuiltInStage::kCodeSoldier, BuiltInStage::kCodeHeavy}) {
        for (float distance = 60; distance <= 200; distance += 10) {
            FighterDuel duel;
            ASSERT_TRUE(duel.Load());
            CXFighterCharacter* hero =
                duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
            CXFighterCharacter* twin =
                duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
            CXFighterCharacter* enemy =
                duel.Make(code, {kHeroX + distance, FighterDuel::kGround}, true);
            ASSERT_TRUE(hero && twin && enemy);
            int cycle = duel.Settle(kSettleSteps);
            CXActionPlan plan;
            FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
            S_SEARCH_ATTACK_AVOID_INFO search = EnemySearch(*enemy, *hero, &plan);
            search.routeEnd = enemy->GetCharacterInfo()->pattern->GetCountAttackRouteLinkMade();
            ASSERT_GT(search.routeEnd, 0);
            int best = CXFighterCharacter::kSearchNotFound;
            enemy->SetAttackMade_1(&search, 0, 0, &best, 0);
            if (enemy->GetActiveAttackRoute() == nullptr) continue;
            ++found;
            const int promised = search.startCycle + best;
            int hitCycle = -1;
            std::string trace;
            for (int i = 0; i < CXActionPlan::kMaxStep && hitCycle < 0; ++i) {
                ++cycle;
                FighterDuel::StepFighter(*hero, cycle, {});
                const int attack = FighterDuel::StepFighter(*enemy, cycle, {});
                trace += std::to_string(cycle) + ": " + duel.Describe(*enemy) + "\n";
                if (attack >= kAttackCodeSingle && FighterDuel::IsHit(*enemy, *hero))
                    hitCycle = cycle;
            }
            EXPECT_EQ(hitCycle, promised) << "set " << code << " at " << distance << "\n" << trace;
        }
    }
    EXPECT_GT(found, 0);
}

// The hero's bar route on the first stage's grab bar: the search finds the bar from the field
// below it and promises a hit on an enemy beyond; played (the map's objects stepped as the stage
// steps them), the hero catches that bar, hangs from it and the hit lands within the promise.
TEST(BarRouteSearch, TheHeroCatchesTheBarHangsAndStrikes) {
    constexpr float kBelowBar = 984;  // on the field, under the grab bar's grip
    int found = 0;
    for (float distance = 40; distance <= 200; distance += 20) {
        FighterDuel duel;
        ASSERT_TRUE(duel.Load());
        CXMap* map = duel.Stage().Map();
        ASSERT_GE(map->GetCountBar(), 1);
        CXFighterCharacter* hero =
            duel.Make(BuiltInStage::kCodeHero, {kBelowBar, FighterDuel::kGround}, false);
        CXFighterCharacter* enemy = duel.Make(BuiltInStage::kCodeSoldier,
                                              {kBelowBar + distance, FighterDuel::kGround}, true);
        CXFighterCharacter* twin = duel.Make(BuiltInStage::kCodeSoldier,
                                             {kBelowBar + distance, FighterDuel::kGround}, true);
        ASSERT_TRUE(hero && enemy && twin);
        int cycle = duel.Settle(kSettleSteps);
        CXActionPlan plan;
        FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
        const CXPattern* stand = hero->GetCharacterInfo()->pattern;
        int barRoute = -1;
        for (int i = 0; i < stand->GetCountAttackRoute(); ++i)
            if (stand->GetAttackRoute(i)->GetAttr(kAttackRouteAttrBar)) barRoute = i;
        ASSERT_GE(barRoute, 0);
        S_SEARCH_ATTACK_AVOID_INFO search;
        search.target = enemy->GetCharacterInfo();
        search.targetPlan = &plan;
        search.startCycle = hero->GetCycle() + 1;
        search.routeEnd = barRoute + 1;
        int best = CXFighterCharacter::kSearchNotFound;
        hero->SetAttack_1(&search, barRoute, 0, &best, false, 0);
        if (hero->GetActiveAttackRoute() == nullptr) continue;
        ++found;
        const int judged = (hero->GetActiveAttackRoute()->GetCountAttackMotionFrame() + 1) / 2;
        const int first = search.startCycle + best;
        bool hung = false;
        int hitCycle = -1;
        std::string trace;
        for (int i = 0; i < CXActionPlan::kMaxStep && hitCycle < 0; ++i) {
            ++cycle;
            map->ManageMapObj();
            const int code = FighterDuel::StepFighter(*hero, cycle, {});
            FighterDuel::StepFighter(*enemy, cycle, {});
            trace += std::to_string(cycle) + ": " + duel.Describe(*hero) + "\n";
            if (hero->GetCharacterInfo()->pattern->GetAttr(kPatternAttrHangBar) &&
                hero->GetHeldBar() == map->GetBar(0))
                hung = true;
            if (code >= kAttackCodeSingle && FighterDuel::IsHit(*hero, *enemy)) hitCycle = cycle;
        }
        EXPECT_TRUE(hung) << "enemy at " << distance << "\n" << trace;
        EXPECT_GE(hitCycle, first) << "enemy at " << distance << "\n" << trace;
        EXPECT_LT(hitCycle, first + judged) << "enemy at " << distance << "\n" << trace;
    }
    EXPECT_GT(found, 0);
}

struct HeroCase {
    friend void PrintTo(const HeroCase& c, std::ostream* os) { *os << c.what; }

    const char* what;
    uint32_t enemyCode;
    float distance;
};

const HeroCase kHeroCases[] = {
    {"soldier close", BuiltInStage::kCodeSoldier, 70},
    {"soldier mid", BuiltInStage::kCodeSoldier, 100},
    {"heavy close", BuiltInStage::kCodeHeavy, 80},
    {"heavy mid", BuiltInStage::kCodeHeavy, 110},
};

class HeroAgainstAttackTest : public ::testing::TestWithParam<HeroCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_duel.Load()); }
    FighterDuel m_duel;
};

// Against an enemy already winding up, the hero's search takes only hits that land before the
// enemy's attack goes live; the real run confirms the hit comes first.
TEST_P(HeroAgainstAttackTest, AcceptsOnlyHitsBeforeTheEnemysWindowOpens) {
    const HeroCase& c = GetParam();
    CXFighterCharacter* hero =
        m_duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        m_duel.Make(c.enemyCode, {kHeroX + c.distance, FighterDuel::kGround}, true);
    CXFighterCharacter* twin =
        m_duel.Make(c.enemyCode, {kHeroX + c.distance, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && enemy && twin);
    int cycle = m_duel.Settle(kSettleSteps);
    // The enemy's slowest opening: the route whose attack comes last.
    const CXPattern* stand = enemy->GetCharacterInfo()->pattern;
    const CXAttackRoute* swing = stand->GetAttackRoute(0);
    for (int i = 1; i < stand->GetCountAttackRoute(); ++i) {
        const CXAttackRoute* r = stand->GetAttackRoute(i);
        if (r->GetCycleToAttack() > swing->GetCycleToAttack()) swing = r;
    }
    ASSERT_TRUE(enemy->SetAttackRoute(swing, 0));
    ASSERT_TRUE(twin->SetAttackRoute(swing, 0));
    CXActionPlan plan;
    FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);
    ASSERT_EQ(plan.GetAttr(), kPlanKindAttack);
    const int windowOpens = plan.GetStartCycle() + plan.GetAttackStartStep();

    const bool done = hero->SetAttack(enemy->GetCharacterInfo(), &plan, -1, nullptr, 1);
    EXPECT_TRUE(done);
    if (hero->GetActiveAttackRoute() == nullptr) {
        // Nothing lands in time: the hero has no avoid route in this pack, so he closes in or
        // guards and tries again on the next motion change.
        EXPECT_EQ(hero->GetAttackReserved(), kAttackReserveOnMotionChange);
        GTEST_SKIP() << "no attack lands before the window at this distance";
    }
    int hitCycle = -1;
    std::string trace;
    for (int i = 0; i < CXActionPlan::kMaxStep && hitCycle < 0; ++i) {
        ++cycle;
        const int code = FighterDuel::StepFighter(*hero, cycle, {});
        FighterDuel::StepFighter(*enemy, cycle, {});
        trace += std::to_string(cycle) + ": " + m_duel.Describe(*hero) + " / " +
                 m_duel.Describe(*enemy) + "\n";
        if (code >= kAttackCodeSingle && FighterDuel::IsHit(*hero, *enemy)) hitCycle = cycle;
    }
    ASSERT_GE(hitCycle, 0) << trace;
    EXPECT_LT(hitCycle, windowOpens) << trace;
}

INSTANTIATE_TEST_SUITE_P(Stage01, HeroAgainstAttackTest, ::testing::ValuesIn(kHeroCases));

// The same forecast read as an attack whose window opens at once leaves nothing to take, while
// read as a plain stand it does: the window is what rules the hits out.
TEST(HeroAttackSearch, AWindowOpenFromTheFirstStepRulesOutEveryHit) {
    FighterDuel duel;
    ASSERT_TRUE(duel.Load());
    CXFighterCharacter* hero =
        duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
    CXFighterCharacter* enemy =
        duel.Make(BuiltInStage::kCodeSoldier, {kHeroX + 80, FighterDuel::kGround}, true);
    CXFighterCharacter* twin =
        duel.Make(BuiltInStage::kCodeSoldier, {kHeroX + 80, FighterDuel::kGround}, true);
    ASSERT_TRUE(hero && enemy && twin);
    const int cycle = duel.Settle(kSettleSteps);
    CXActionPlan plan;
    FighterDuel::RecordTwin(*twin, cycle + 1, {}, &plan);

    struct Reading {
        uint8_t kind;
        int windowStart;
        bool attacks;
    };
    for (const Reading r :
         {Reading{kPlanKindKeepMotion, -1, true}, Reading{kPlanKindAttack, 0, false}}) {
        plan.SetAttr(r.kind);
        plan.SetAttackStartStep(r.windowStart);
        plan.SetAttackEndStep(r.windowStart);
        hero->EndAttack(false, true);
        S_SEARCH_ATTACK_AVOID_INFO search;
        search.target = enemy->GetCharacterInfo();
        search.targetPlan = &plan;
        search.startCycle = hero->GetCycle() + 1;
        search.routeEnd = hero->GetCharacterInfo()->pattern->GetCountAttackRoute();
        int best = CXFighterCharacter::kSearchNotFound;
        hero->SetAttack_1(&search, 0, 0, &best, false, 0);
        EXPECT_EQ(hero->GetActiveAttackRoute() != nullptr, r.attacks) << "kind " << int(r.kind);
        EXPECT_EQ(best <= CXFighterCharacter::kSearchFoundMax, r.attacks);
    }
}

// The hero's wall kick: with a wall behind where he faces, the rebound search finds the kick
// only when the leap's contact frame reaches the wall, and playing it (the wall reports itself
// as the physics would: the body has reached it) turns him into the strike it predicted, which
// lands on an enemy close behind him.
TEST(HeroReboundSearch, AKickFoundOffTheWallLandsBehindTheHero) {
    struct Row {
        float wall;   // this far in front of the hero
        float enemy;  // this far behind him
        bool found;
    };
    for (const Row r : {Row{30, 20, false}, Row{50, 20, true}, Row{75, 40, true},
                        Row{100, 20, true}, Row{150, 20, false}}) {
        FighterDuel duel;
        ASSERT_TRUE(duel.Load());
        CXFighterCharacter* hero =
            duel.Make(BuiltInStage::kCodeHero, {kHeroX, FighterDuel::kGround}, false);
        CXFighterCharacter* enemy =
            duel.Make(BuiltInStage::kCodeSoldier, {kHeroX - r.enemy, FighterDuel::kGround}, false);
        ASSERT_TRUE(hero && enemy);
        int cycle = duel.Settle(kSettleSteps);
        const float wallX = kHeroX + r.wall;
        ASSERT_EQ(hero->GetRouteReboundWall(-1, wallX), r.found ? 1 : 0) << "wall " << r.wall;
        if (!r.found) continue;
        const S_REBOUND_ATTACK_ROUTE_INFO* rebound = hero->GetRebounInfo(0);
        ASSERT_TRUE(hero->SetAttackRoute(rebound->route, -1));
        const FighterDuel::Commands wall = [wallX](CXFighterCharacter& f, int) {
            const S_CHARACTER_INFO* info = f.GetCharacterInfo();
            const float right = info->pos.x - info->frameInfo->GetFrameInfo()->originX +
                                info->frameInfo->GetSize()->width;
            if (right > wallX) f.GetEventManager()->AddEvent1(kCharEventWallFront);
        };
        bool kicked = false;
        bool hit = false;
        for (int i = 0; i < CXActionPlan::kMaxStep && !hit; ++i) {
            ++cycle;
            const int code = FighterDuel::StepFighter(*hero, cycle, wall);
            FighterDuel::StepFighter(*enemy, cycle, {});
            const S_CHARACTER_INFO* info = hero->GetCharacterInfo();
            if (!kicked && info->pattern == rebound->pattern) {
                kicked = true;
                EXPECT_EQ(info->direction, rebound->direction);
                EXPECT_EQ(info->motionFrameIndex, rebound->frameIndex);
            }
            hit = code >= kAttackCodeSingle && FighterDuel::IsHit(*hero, *enemy);
        }
        EXPECT_TRUE(kicked) << "wall " << r.wall;
        EXPECT_TRUE(hit) << "wall " << r.wall << ": " << duel.Describe(*hero);
    }
}

}  // namespace
}  // namespace combat_test
