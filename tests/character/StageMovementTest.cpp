// The hero and the enemies of the built-in pack sent across the first built-in stage by move-to
// commands, under the game's physics and movement rules and the pack's own patterns: what a
// player sees when he taps the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "character/CXSmartCharacter.h"
#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "support/BuiltInStage.h"

namespace {

using testing_support::BuiltInStage;
constexpr uint32_t kCodeHero = BuiltInStage::kCodeHero;
constexpr uint32_t kCodeSoldier = BuiltInStage::kCodeSoldier;
constexpr uint32_t kCodeHeavy = BuiltInStage::kCodeHeavy;

// Ground heights of Stage01: the start and the field, the terrace and the summit above them.
constexpr float kLow = 800;
constexpr float kHigh = 680;

// How close the front foot stops to the goal: the last frame's step may carry it past.
constexpr float kArrivalSlack = 24;

class StageMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_stage.Load(0));
        m_map = m_stage.Map();
    }

    // A fighter of the set with that code standing at point, driven by the driver.
    CXSmartCharacter* Place(uint32_t code, POS_POINT at) {
        auto c = m_stage.MakeFighter(code, at, static_cast<int>(m_chars.size()));
        if (!c) return nullptr;
        m_driver.Add(c.get());
        m_chars.push_back(std::move(c));
        return m_chars.back().get();
    }

    struct Walk {
        int steps = -1;  // until the move ended; -1 when it never did
        std::set<std::string> patterns;
        std::string trace;  // a line a step, for the failure message
    };

    // Steps until the character's move has ended (or steps run out).
    Walk RunMove(CXSmartCharacter& c, int steps) {
        Walk walk;
        for (int i = 0; i < steps; ++i) {
            m_driver.Step();
            const S_CHARACTER_INFO* info = c.GetCharacterInfo();
            walk.patterns.insert(info->pattern->GetName());
            char line[160];
            std::snprintf(line, sizeof line,
                          "%4d %-12s frame %-2d (%7.1f, %6.1f) state %08x mode %d\n", i,
                          info->pattern->GetName().c_str(), info->motionFrameIndex, info->pos.x,
                          info->pos.y, info->state, c.GetMoveInfo()->mode);
            walk.trace += line;
            if (!c.GetState(kCharStateMoveToPoint | kCharStateMoveDeferred)) {
                walk.steps = i + 1;
                break;
            }
        }
        return walk;
    }

    // Sends c to target after it has settled, and steps until it gets there.
    Walk SendTo(CXSmartCharacter& c, POS_POINT target, int steps = 1500) {
        m_driver.Run(10);
        c.SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &target);
        return RunMove(c, steps);
    }

    BuiltInStage m_stage;
    CXMap* m_map = nullptr;
    CharacterStepDriver m_driver;
    std::vector<std::unique_ptr<CXSmartCharacter>> m_chars;
};

struct Crossing {
    friend void PrintTo(const Crossing& c, std::ostream* os) { *os << c.what; }

    const char* what;
    uint32_t code;
    POS_POINT from;
    POS_POINT to;
    std::vector<const char*> patterns;  // each must have been played on the way
};

// Stage01: start 40…700 and field 820…1500 at 800 with a 120-wide gap between them; a 120-high
// step at 1500 up to the terrace 1500…2200 at 680; a 200-wide gap to the summit 2400…3160.
const Crossing kCrossings[] = {
    {"hero runs and run-jumps the first gap",
     kCodeHero,
     {200, kLow},
     {1100, kLow},
     {"Run", "RunJump", "Land", "Walk", "Step"}},
    {"hero standing close to the gap jumps it",
     kCodeHero,
     {670, kLow},
     {1000, kLow},
     {"JumpStart", "JumpForward"}},
    {"hero walks to a goal a few strides away", kCodeHero, {200, kLow}, {380, kLow}, {"Walk"}},
    {"hero short-steps to a goal close by", kCodeHero, {200, kLow}, {260, kLow}, {"Step"}},
    {"hero climbs the step by its ledge",
     kCodeHero,
     {1100, kLow},
     {1800, kHigh},
     {"ClimbReady", "ClimbJump", "HangCatch", "PullUp"}},
    {"hero run-jumps the wide gap", kCodeHero, {1800, kHigh}, {2700, kHigh}, {"RunJump"}},
    {"hero run-jumps the wide gap back", kCodeHero, {2700, kHigh}, {1800, kHigh}, {"RunJump"}},
    {"hero drops off the terrace", kCodeHero, {1800, kHigh}, {1100, kLow}, {"RunFall", "Land"}},
    {"hero crosses the whole stage", kCodeHero, {200, kLow}, {3000, kHigh}, {"RunJump", "PullUp"}},
    {"hero crosses the whole stage back",
     kCodeHero,
     {3000, kHigh},
     {200, kLow},
     {"RunJump", "RunFall"}},
    {"soldier climbs the step", kCodeSoldier, {1100, kLow}, {1800, kHigh}, {"PullUp"}},
    {"soldier run-jumps the wide gap", kCodeSoldier, {1800, kHigh}, {2700, kHigh}, {"RunJump"}},
    {"heavy climbs the step", kCodeHeavy, {1100, kLow}, {1800, kHigh}, {"PullUp"}},
    {"heavy crosses the first gap and back", kCodeHeavy, {1100, kLow}, {300, kLow}, {"Land"}},
};

class StageCrossingTest : public StageMovementTest,
                          public ::testing::WithParamInterface<Crossing> {};

TEST_P(StageCrossingTest, ArrivesAtTheGoal) {
    const Crossing& k = GetParam();
    CXSmartCharacter* c = Place(k.code, k.from);
    ASSERT_NE(c, nullptr);
    const Walk walk = SendTo(*c, k.to);
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    const std::string context = std::string(k.what) + "\n" + walk.trace;
    ASSERT_GT(walk.steps, 0) << context;
    EXPECT_NEAR(c->GetFrontFeetX(), k.to.x, kArrivalSlack) << context;
    EXPECT_NEAR(info->pos.y, k.to.y, 2) << context;
    EXPECT_TRUE(c->GetState(kCharStateOnGround)) << context;
    for (const char* p : k.patterns)
        EXPECT_TRUE(walk.patterns.count(p)) << p << "\n" << context;
}

INSTANTIATE_TEST_SUITE_P(Stage01, StageCrossingTest, ::testing::ValuesIn(kCrossings));

TEST_F(StageMovementTest, ARedirectedHeroGoesToTheNewGoal) {
    CXSmartCharacter* hero = Place(kCodeHero, {200, kLow});
    ASSERT_NE(hero, nullptr);
    m_driver.Run(10);
    const POS_POINT first{1100, kLow};
    hero->SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &first);
    m_driver.Run(30);
    const POS_POINT second{400, kLow};
    hero->SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &second);
    const Walk walk = RunMove(*hero, 600);
    ASSERT_GT(walk.steps, 0) << walk.trace;
    EXPECT_NEAR(hero->GetFrontFeetX(), second.x, kArrivalSlack) << walk.trace;
    EXPECT_TRUE(walk.patterns.count("Turn")) << walk.trace;
}

TEST_F(StageMovementTest, TheFieldGuardPatrolsItsBeatBackAndForth) {
    // The field guard's placement: route FieldBeat (three spots), starting at spot 1.
    const CXObjInMap* guard = nullptr;
    for (int i = 0; i < m_map->GetCountObjInMap() && !guard; ++i) {
        const CXObjInMap* o = m_map->GetObjInMap(i);
        if (o->GetRouteLinked() >= 0 && o->GetObjTypeInMap()->GetPatternCode() == kCodeSoldier)
            guard = o;
    }
    ASSERT_NE(guard, nullptr);
    const CXObjInMapRoute* route = m_map->GetRouteToPatrol(guard->GetRouteLinked());
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->GetCountSpot(), 3);
    CXSmartCharacter* c = Place(kCodeSoldier, *guard->GetPos());
    ASSERT_NE(c, nullptr);
    c->SetPatrolRoute(route, guard->GetStartSpot());

    std::vector<int> spots{c->GetPatrolSpot()};
    for (int i = 0; i < 4000 && spots.size() < 7; ++i) {
        m_driver.Step();
        if (c->GetPatrolSpot() != spots.back()) {
            // The spot before was reached.
            const POS_POINT* reached = route->GetPosSpot(spots.back());
            EXPECT_NEAR(c->GetFrontFeetX(), reached->x, kArrivalSlack) << "spot " << spots.back();
            spots.push_back(c->GetPatrolSpot());
        }
    }
    EXPECT_EQ(spots, (std::vector<int>{1, 2, 1, 0, 1, 2, 1}));
}

// Every starting point along each stretch of the stage: the approach to a gap, a step or an
// edge reaches it in every phase of the gait, and each phase must lead on.
TEST_F(StageMovementTest, EveryKindArrivesFromEveryStartingPoint) {
    struct Stretch {
        float fromX1, fromX2, fromY;
        POS_POINT to;
    };
    const Stretch stretches[] = {
        {40, 690, kLow, {1100, kLow}},       // over the first gap
        {830, 1440, kLow, {1800, kHigh}},    // up the step
        {1510, 2190, kHigh, {2700, kHigh}},  // over the wide gap
        {2410, 3150, kHigh, {1800, kHigh}},  // and back
        {1510, 2190, kHigh, {1100, kLow}},   // off the terrace
        {830, 1490, kLow, {300, kLow}},      // back over the first gap
    };
    for (const Stretch& r : stretches) {
        for (uint32_t code : {kCodeHero, kCodeSoldier, kCodeHeavy}) {
            std::string failed;
            for (float x = r.fromX1; x < r.fromX2; x += 7) {
                m_driver.Clear();
                m_chars.clear();
                CXSmartCharacter* c = Place(code, {x, r.fromY});
                ASSERT_NE(c, nullptr);
                const Walk w = SendTo(*c, r.to);
                if (w.steps < 0 || std::fabs(c->GetCharacterInfo()->pos.y - r.to.y) > 2 ||
                    std::fabs(c->GetFrontFeetX() - r.to.x) > kArrivalSlack)
                    failed += " " + std::to_string(static_cast<int>(x));
            }
            EXPECT_EQ(failed, "") << "set " << code << " to (" << r.to.x << ", " << r.to.y
                                  << ") failed from x =" << failed;
        }
    }
}

}  // namespace
