// Every stage and score map of the built-in pack walked from end to end by the hero and by each
// enemy kind the map places, one tap at a time as a player would tap his way along: to the land of
// the next area, then the next, under the game's physics and movement rules and the pack's own
// patterns. A map whose gap is too wide, whose step is too high or whose areas the planner cannot
// follow stops a walker short of a tap. The map's triggers run as the stage world runs them, so
// the gates open for whoever comes near them.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "data/ResourceSetNames.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/CXMapTrigger.h"
#include "map/CXObjInMap.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapTriggerAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "support/BuiltInStage.h"
#include "world/CXWorld.h"
#include "world/TriggerState.h"

namespace {

using testing_support::BuiltInStage;

// How close the front foot stops to the goal: the last frame's step may carry it past.
constexpr float kArrivalSlack = 24;
// The widest gap the movement jumps (with a run-up).
constexpr float kWidestGap = 232;
// Steps a single tap may take: the longest leg is a climb out of a pit and a run over a stretch.
constexpr int kStepsPerTap = 1500;

struct GameMap {
    friend void PrintTo(const GameMap& m, std::ostream* os) { *os << m.name; }

    std::string name;
    int mapIndex;
    int mapMode;
};

std::vector<GameMap> GameMaps() {
    std::vector<GameMap> maps;
    for (size_t i = 2; i < std::size(kStageModeMapNames); ++i)
        maps.push_back({kStageModeMapNames[i], static_cast<int>(i) - 2, 0});
    for (size_t i = 2; i < std::size(kMapModeMapNames); ++i)
        maps.push_back({kMapModeMapNames[i], static_cast<int>(i) - 2, 1});
    return maps;
}

class MapCourseTest : public ::testing::TestWithParam<GameMap> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_stage.Load(GetParam().mapIndex, GetParam().mapMode));
        m_map = m_stage.Map();
    }

    // The point a tap on an area's land lands on: the middle of its land line.
    POS_POINT LandMiddle(int area) const {
        const CXMapAttr* land = m_map->GetLandAttrInArea(m_map->GetArea(area));
        if (!land) return POS_POINT{-1, -1};
        const POS_RECT& r = *land->GetRect();
        return POS_POINT{std::round((r.x1 + r.x2) / 2), r.y1};
    }

    // The areas a tap may send a walker to, left to right.
    std::vector<int> CourseAreas() const {
        std::vector<int> areas;
        for (int a = 0; a < m_map->GetCountArea(); ++a) {
            if (!(m_map->GetArea(a)->GetAttr() & kAreaAttrNoGoal)) areas.push_back(a);
        }
        std::sort(areas.begin(), areas.end(), [this](int a, int b) {
            return m_map->GetArea(a)->GetRect()->x1 < m_map->GetArea(b)->GetRect()->x1;
        });
        return areas;
    }

    // Pattern codes of the fighters the map places, hero first.
    std::vector<uint32_t> Walkers() const {
        std::vector<uint32_t> codes;
        for (int i = 0; i < m_map->GetCountObjInMap(); ++i) {
            const CXObjTypeInMap& t = *m_map->GetObjInMap(i)->GetObjTypeInMap();
            if (t.GetType() != kObjTypeHero && t.GetType() != kObjTypeEnemy) continue;
            if (std::find(codes.begin(), codes.end(), t.GetPatternCode()) == codes.end())
                codes.push_back(t.GetPatternCode());
        }
        std::sort(codes.begin(), codes.end());  // the hero's set has the lowest code
        return codes;
    }

    POS_POINT HeroStart() const {
        for (int i = 0; i < m_map->GetCountObjInMap(); ++i) {
            if (m_map->GetObjInMap(i)->GetObjTypeInMap()->GetType() == kObjTypeHero)
                return *m_map->GetObjInMap(i)->GetPos();
        }
        return POS_POINT{-1, -1};
    }

    // Taps one target after another, each once the walker has come to rest; "" when every one
    // was reached, otherwise what went wrong with the last steps walked. With triggers, the
    // map's triggers and map objects run each step as the stage runs them.
    std::string Tour(uint32_t code, POS_POINT from, const std::vector<POS_POINT>& taps,
                     bool triggers = true) {
        CharacterStepDriver driver;
        std::unique_ptr<CXSmartCharacter> c = m_stage.MakeFighter(code, from, 0);
        if (!c) return "no fighter of set " + std::to_string(code);
        driver.Add(c.get());
        CXWorld world;
        const SIZE_WH screen{1280, 720};
        world.InitMap(m_map, &screen);
        if (triggers)
            driver.SetAfterEvents([&world](CXSmartCharacter& w) { world.CheckTrigger(&w); });
        const auto step = [&] {
            for (int t = 0; t < m_map->GetCountTrigger(); ++t)
                m_map->GetTrigger(t)->UnsetState(kTriggerStateFired);
            driver.Step();
            m_map->ManageMapObj();
            for (int t = 0; t < m_map->GetCountTrigger(); ++t) {
                CXMapTrigger* trigger = m_map->GetTrigger(t);
                if (trigger->GetTurnOn() && !trigger->GetState(kTriggerStateFired))
                    world.TurnTriggerOff(trigger);
            }
        };
        for (const POS_POINT& to : taps) {
            for (int i = 0; i < 10; ++i)
                step();
            c->SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &to);
            std::string trace;
            int steps = -1;
            for (int i = 0; i < kStepsPerTap; ++i) {
                step();
                const S_CHARACTER_INFO* info = c->GetCharacterInfo();
                char line[160];
                std::snprintf(line, sizeof line,
                              "%4d %-12s frame %-2d (%7.1f, %6.1f) state %08x mode %d\n", i,
                              info->pattern->GetName().c_str(), info->motionFrameIndex, info->pos.x,
                              info->pos.y, info->state, c->GetMoveInfo()->mode);
                trace += line;
                if (trace.size() > 3000) trace.erase(0, trace.find('\n', trace.size() - 3000) + 1);
                if (!c->GetState(kCharStateMoveToPoint | kCharStateMoveDeferred)) {
                    steps = i + 1;
                    break;
                }
            }
            const S_CHARACTER_INFO* info = c->GetCharacterInfo();
            if (steps < 0 || std::fabs(c->GetFrontFeetX() - to.x) > kArrivalSlack ||
                std::fabs(info->pos.y - to.y) > 2 || !c->GetState(kCharStateOnGround)) {
                char what[160];
                std::snprintf(what, sizeof what,
                              "set %u sent to (%.0f, %.0f) ended at (%.1f, %.1f) after %d steps\n",
                              code, to.x, to.y, info->pos.x, info->pos.y, steps);
                return what + trace;
            }
        }
        return "";
    }

    BuiltInStage m_stage;
    CXMap* m_map = nullptr;
};

// The hero from his start to the right end and back to the left end; each enemy kind from the
// left end to the right end and back, so it can follow the hero onto any land of the map.
TEST_P(MapCourseTest, EveryFighterWalksTheWholeCourseBothWays) {
    const std::vector<int> areas = CourseAreas();
    ASSERT_GE(areas.size(), 2u);
    std::vector<POS_POINT> rightward;
    for (int a : areas) {
        rightward.push_back(LandMiddle(a));
        ASSERT_GE(rightward.back().y, 0) << "area " << a << " has no land";
    }
    std::vector<POS_POINT> leftward(rightward.rbegin() + 1, rightward.rend());

    for (uint32_t code : Walkers()) {
        SCOPED_TRACE("set " + std::to_string(code));
        POS_POINT from = rightward.front();
        std::vector<POS_POINT> taps(rightward.begin() + 1, rightward.end());
        if (code == BuiltInStage::kCodeHero) {
            // From the start, through every area to its right.
            from = HeroStart();
            const int start = m_map->SearchAreaIndex(from);
            ASSERT_GE(start, 0);
            const auto at = std::find(areas.begin(), areas.end(), start);
            ASSERT_NE(at, areas.end());
            taps.assign(rightward.begin() + (at - areas.begin()) + 1, rightward.end());
        }
        taps.insert(taps.end(), leftward.begin(), leftward.end());
        EXPECT_EQ(Tour(code, from, taps), "");
    }
}

// A gate is a wall: without the trigger that opens it, the hero sent through it stops there.
TEST_P(MapCourseTest, AGateHoldsTheHeroUntilItOpens) {
    for (int i = 0; i < m_map->GetCountTrigger(); ++i) {
        const CXMapTrigger& gate = *m_map->GetTrigger(i);
        if (!(gate.GetAttr() & kTriggerAttrGate)) continue;
        const POS_RECT zone = gate.GetZoneRect();
        const float x = (zone.x1 + zone.x2) / 2;
        const float y = zone.y2 - 10;  // the zone reaches 10 below the land
        SCOPED_TRACE("gate at " + std::to_string(static_cast<int>(x)));
        const std::vector<POS_POINT> through = {{x + 200, y}};
        EXPECT_NE(Tour(BuiltInStage::kCodeHero, {x - 200, y}, through, false), "");
        EXPECT_EQ(Tour(BuiltInStage::kCodeHero, {x - 200, y}, through, true), "");
    }
}

// The holes between two stretches of one land chain are gaps a run-up carries the hero over.
TEST_P(MapCourseTest, NoGapIsWiderThanARunJump) {
    for (int i = 0; i < m_map->GetCountMapAttr(); ++i) {
        const CXMapAttr* a = m_map->GetMapAttr(i);
        if (a->GetID() != static_cast<int>(kMapAttrHole)) continue;
        if (a->GetLinkAttrIndex(0) < 0 || a->GetLinkAttrIndex(1) < 0) continue;  // a land's end
        EXPECT_LE(a->GetRect()->x2 - a->GetRect()->x1, kWidestGap) << "hole " << i;
    }
}

// Every fighter starts standing on a land line, inside the area of that land.
TEST_P(MapCourseTest, FightersStartOnLand) {
    for (int i = 0; i < m_map->GetCountObjInMap(); ++i) {
        const CXObjInMap& p = *m_map->GetObjInMap(i);
        const int kind = p.GetObjTypeInMap()->GetType();
        if (kind != kObjTypeHero && kind != kObjTypeEnemy) continue;
        SCOPED_TRACE("placement " + std::to_string(i));
        const int land = m_map->GetLandAttr(*p.GetPos());
        ASSERT_GE(land, 0);
        const POS_RECT& r = *m_map->GetMapAttr(land)->GetRect();
        EXPECT_EQ(r.y1, p.GetPos()->y);
        EXPECT_LT(r.x1 + 40, p.GetPos()->x) << "clear of the land's end";
        EXPECT_LT(p.GetPos()->x, r.x2 - 40) << "clear of the land's end";
        const int area = m_map->SearchAreaIndex(*p.GetPos());
        ASSERT_GE(area, 0);
        EXPECT_EQ(m_map->GetLandAttrInArea(m_map->GetArea(area)), m_map->GetMapAttr(land));
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInMaps, MapCourseTest, ::testing::ValuesIn(GameMaps()),
                         [](const ::testing::TestParamInfo<GameMap>& info) {
                             return info.param.name;
                         });

}  // namespace
