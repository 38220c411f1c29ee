// Route planning between areas, and the cliff-point and land-edge helpers. Every expected route,
// count and cost below is worked out by hand from the planning rules; the comments show the sums.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "map/CXMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/RouteResult.h"
#include "map/RouteStoreSlot.h"
#include "map/RouteWord.h"
#include "support/MapRecords.h"

namespace {

using map_test::MapFixture;
using Links = std::array<int32_t, 4>;

constexpr uint8_t kNoGoal = kAreaAttrNoGoal;
constexpr uint8_t kLeftGate = kAreaAttrNoExitLeft;
constexpr uint8_t kRightGate = kAreaAttrNoExitRight;
constexpr uint8_t kLevelGate = kAreaAttrLevelGate;
constexpr uint8_t kSpecial = kAreaAttrSpecial;

// Rows of areas: y 0-100 is the upper row, 100-200 the middle one, 200-300 the lower one.
MapAreaDesc Area(int x1, int x2, int level, Links links, uint8_t attr = 0, int y1 = 100,
                 int y2 = 200) {
    return testing_support::Area(x1, y1, x2, y2, level, attr, links);
}

using testing_support::Attr;
using testing_support::Cliff;

// A route word from its choices, the first in the top two bits.
int32_t Word(std::initializer_list<int> choices) {
    uint32_t w = 0;
    int shift = 30;
    for (const int c : choices) {
        w |= static_cast<uint32_t>(c) << shift;
        shift -= 2;
    }
    return static_cast<int32_t>(w);
}

constexpr int kUnset = -77;

struct Plan {
    int word;
    int goalArea;
    int routeCount;
    float dist;
};

class RoutePlanning : public ::testing::Test {
protected:
    void Load(const std::vector<MapAreaDesc>& areas, const std::vector<MapAttrDesc>& attrs = {},
              int width = 2000) {
        MapFileDesc d;
        d.width = width;
        d.height = 1000;
        d.areas = areas;
        d.attrs = attrs;
        m_fixture.WriteMap(d);
        ASSERT_EQ(m_fixture.Load(m_map, false), 1);
    }

    // Plans from (fromX, fromY) in fromArea; what MakeRoute does not write stays kUnset.
    Plan Make(int fromArea, POS_POINT from, POS_POINT to, bool allLevels = true) {
        Plan p = {0, kUnset, kUnset, kUnset};
        p.word =
            m_map.MakeRoute(&from, &to, fromArea, &p.goalArea, &p.routeCount, &p.dist, allLevels);
        return p;
    }

    const int32_t* Store() { return m_map.GetRouteWork(); }

    MapFixture m_fixture;
    CXMap m_map;
};

// ---- the cost walk ----

// G0 - G1 - G2 on level 0, U1 stacked over G1 (level 1), D2 under G2 (level -1), L left of G0
// across a gap. G0 is a left gateway, G1 a level gateway, G2 a right gateway.
std::vector<MapAreaDesc> WalkMap() {
    return {Area(1000, 1100, 0, {1, 4, -1, -1}, kLeftGate),       // 0 G0
            Area(1100, 1200, 0, {0, 2, 3, -1}, kLevelGate),       // 1 G1
            Area(1200, 1300, 0, {1, 5, -1, -1}, kRightGate),      // 2 G2
            Area(1100, 1200, 1, {1, 2, -1, -1}, 0, 0, 100),       // 3 U1
            Area(800, 900, 0, {0, -1, -1, -1}),                   // 4 L
            Area(1200, 1300, -1, {2, -1, -1, -1}, 0, 200, 300)};  // 5 D2
}

struct WalkCase {
    const char* what;
    int fromArea;
    int32_t word;
    int goalArea;
    float fromX;
    float toX;
    int kind;
    float cost;
};

const WalkCase kWalkCases[] = {
    {"right", 0, Word({0, 1}), 2, 1050, 1250, kRouteKindGoal, 50 + 100 + 50},
    {"left over a gap", 1, Word({0, 1}), 4, 1150, 850, kRouteKindGoal, 50 + 200 + 50},
    {"one reversal", 0, Word({0, 0, 1}), 4, 1050, 850, kRouteKindGoal, 50 + 100 + 200 + 50},
    {"two reversals", 0, Word({0, 0, 0, 1}), 2, 1050, 1290, kRouteKindGoal,
     50 + 100 + 100 + 100 + 90},
    {"stacked up", 1, Word({2}), 3, 1150, 1180, kRouteKindGoal, 960 + 30},
    {"stacked down", 3, Word({0}), 1, 1150, 1120, kRouteKindGoal, 240 + 30},
    {"down to the right", 3, Word({1}), 2, 1150, 1250, kRouteKindGoal, 50 + 240 + 50},
    // Gateways of the walked kind end the walk; of another kind they do not.
    {"through a level gateway", 0, Word({0, 2}), 3, 1050, 1150, kRouteKindGoal, 50 + 960 + 50},
    {"at a level gateway", 0, Word({0, 2}), 3, 1050, 1150, kRouteKindLevelGate, 50 + 50},
    {"through a left gateway", 1, Word({0, 0, 1}), 2, 1150, 1250, kRouteKindGoal,
     50 + 100 + 100 + 50},
    {"at a left gateway", 1, Word({0, 0, 1}), 2, 1150, 1250, kRouteKindLeftGate, 50 + 150},
    {"through a right gateway", 0, Word({0, 1, 0, 0, 1}), 4, 1050, 1150, kRouteKindGoal,
     50 + 100 + 100 + 100 + 200 + 250},
    {"at a right gateway", 0, Word({0, 1, 0, 0, 1}), 4, 1050, 1150, kRouteKindRightGate,
     50 + 100 + 50},
    // A missing link ends the walk where it is.
    {"missing first link", 4, Word({1}), 0, 850, 880, kRouteKindGoal, 30},
    {"missing later link", 0, Word({0, 3}), 4, 1050, 1000, kRouteKindGoal, 50 + 100},
    // Word 0 swings between G0 and G1 for ever: the walk stops after the 16th choice, having
    // paid 15 reversals, at x 1100.
    {"sixteen choices", 0, 0, 4, 1050, 1100, kRouteKindGoal, 50 + 15 * 100},
};

TEST_F(RoutePlanning, RouteDistTable) {
    Load(WalkMap());
    for (const WalkCase& c : kWalkCases) {
        EXPECT_FLOAT_EQ(m_map.GetRouteDist(c.word, c.fromArea, c.fromX, c.goalArea, c.toX, c.kind),
                        c.cost)
            << c.what;
    }
}

// ---- MakeRoute ----

TEST_F(RoutePlanning, InvalidGoalsAndTrivialRoutes) {
    Load({Area(0, 100, 0, {-1, -1, 1, -1}),   // 0
          Area(100, 200, 0, {0, 2, -1, -1}),  // 1
          Area(200, 300, 0, {1, -1, -1, -1}, kNoGoal),
          Area(400, 500, 0, {-1, -1, -1, -1})});  // 3, reached by nothing
    struct Case {
        const char* what;
        int fromArea;
        POS_POINT to;
        Plan expected;
    };
    const Case cases[] = {
        {"same area", 0, {60, 150}, {kRouteWordSameArea, 0, kUnset, kUnset}},
        {"goal outside every area", 0, {1000, 150}, {kRouteWordNone, kUnset, kUnset, kUnset}},
        {"no start area", -1, {150, 150}, {kRouteWordNone, kUnset, kUnset, kUnset}},
        {"start past the areas", 4, {150, 150}, {kRouteWordNone, kUnset, kUnset, kUnset}},
        {"goal never a goal", 0, {250, 150}, {kRouteWordNone, kUnset, kUnset, kUnset}},
        {"start in a never-goal goal", 2, {250, 150}, {kRouteWordNone, kUnset, kUnset, kUnset}},
        // The goal area is written before the search finds nothing.
        {"unreachable", 0, {450, 150}, {kRouteWordNone, 3, kUnset, kUnset}},
        {"neighbour", 0, {150, 150}, {Word({2}), 1, 1, 50 + 50}},
    };
    for (const Case& c : cases) {
        const Plan p = Make(c.fromArea, {50, 150}, c.to);
        EXPECT_EQ(p.word, c.expected.word) << c.what;
        EXPECT_EQ(p.goalArea, c.expected.goalArea) << c.what;
        EXPECT_EQ(p.routeCount, c.expected.routeCount) << c.what;
        EXPECT_FLOAT_EQ(p.dist, c.expected.dist) << c.what;
    }
}

// S with a climb (UP), a detour to the left and up (BK, BU) and a walk to the right (R) towards
// G; D is stacked under S. Every area links back.
std::vector<MapAreaDesc> ChoiceMap() {
    return {Area(100, 200, 0, {1, 2, 4, 6}),                    // 0 S
            Area(100, 200, 1, {3, 0, -1, -1}, 0, 0, 100),       // 1 UP, over S
            Area(0, 100, 0, {5, 0, -1, -1}),                    // 2 BK
            Area(300, 400, 0, {4, -1, -1, -1}),                 // 3 G, across a gap from UP
            Area(200, 300, 0, {3, 0, -1, -1}),                  // 4 R
            Area(0, 100, 1, {1, 2, -1, -1}, 0, 0, 100),         // 5 BU, over BK
            Area(100, 200, -1, {0, -1, -1, -1}, 0, 200, 300)};  // 6 D, under S
}

TEST_F(RoutePlanning, CheapestRouteOverReversalsAndLevels) {
    Load(ChoiceMap());
    // Found in this order:
    //   S-UP-G        960 up + (300 - 150) + 240 down + 50                    = 1400
    //   S-BK-BU-UP-G  50 + 960 + (0 + 100 reversal) + 200 + 240 + 50          = 1600
    //   S-R-G         50 + 100 + 50                                           = 200
    const Plan p = Make(0, {150, 150}, {350, 150});
    EXPECT_EQ(p.word, Word({2, 0}));
    EXPECT_EQ(p.goalArea, 3);
    EXPECT_EQ(p.routeCount, 3);
    EXPECT_FLOAT_EQ(p.dist, 200);
    const int32_t* store = Store();
    EXPECT_EQ(store[kRouteStoreCount], 3);
    EXPECT_EQ(store[kRouteStoreGoal], 3);
    EXPECT_EQ(store[0], Word({0, 0}));
    EXPECT_EQ(store[1], Word({1, 0, 0, 0}));
    EXPECT_EQ(store[2], Word({2, 0}));
    // The word under construction last took S's fourth link, to D, which leads nowhere.
    EXPECT_EQ(store[3], Word({3, 0, 0, 0}));
}

TEST_F(RoutePlanning, WithoutAllLevelsLowerLinksNeedASharedEdge) {
    Load(ChoiceMap());
    // UP to G drops across a gap: only S-R-G is left.
    Plan p = Make(0, {150, 150}, {350, 150}, false);
    EXPECT_EQ(p.word, Word({2, 0}));
    EXPECT_EQ(p.routeCount, 1);
    EXPECT_FLOAT_EQ(p.dist, 200);

    // D lies stacked under S: found at once with all levels (240 down + 20), never without.
    p = Make(0, {150, 150}, {170, 250});
    EXPECT_EQ(p.word, Word({3}));
    EXPECT_EQ(p.routeCount, 1);
    EXPECT_FLOAT_EQ(p.dist, 240 + 20);
    p = Make(0, {150, 150}, {170, 250}, false);
    EXPECT_EQ(p.word, kRouteWordNone);
    EXPECT_EQ(p.goalArea, 6);

    // Across a gap on the same level: G0 to L.
    Load(WalkMap());
    p = Make(0, {1050, 150}, {850, 150});
    EXPECT_EQ(p.word, Word({1}));
    EXPECT_FLOAT_EQ(p.dist, 150 + 50);
    p = Make(0, {1050, 150}, {850, 150}, false);
    EXPECT_EQ(p.word, kRouteWordNone);
}

TEST_F(RoutePlanning, EqualCostsKeepTheFirstRouteFound) {
    Load({Area(100, 200, 0, {4, 1, 2, -1}, 0, 100, 300),     // 0 S
          Area(200, 300, 0, {-1, 3, -1, -1}),                // 1 A
          Area(200, 300, 0, {3, -1, -1, -1}, 0, 200, 300),   // 2 B, under A
          Area(300, 400, 0, {-1, -1, -1, -1}, 0, 100, 300),  // 3 G
          Area(100, 200, 1, {3, -1, -1, -1}, 0, 0, 100)});   // 4 C, over S
    // S-C-G 960 + 150 + 240 + 50 = 1400; S-A-G and S-B-G both 50 + 100 + 50 = 200.
    const Plan p = Make(0, {150, 150}, {350, 150});
    EXPECT_EQ(p.routeCount, 3);
    EXPECT_EQ(p.word, Word({1, 1}));
    EXPECT_FLOAT_EQ(p.dist, 200);
}

// ---- gateways, first-step flags and exits ----

struct GatewayCase {
    const char* what;
    std::vector<MapAreaDesc> areas;
    POS_POINT from;  // in area 0
    POS_POINT to;
    int32_t word;
    int routeCount;
    float dist;
};

// A level-gateway start S (level 1) with A over it (level 2) and B beside it (level 1), both
// linked to goals on levels 0, 3 and 1.
const std::vector<MapAreaDesc> kLevelGateStart = {Area(100, 200, 1, {1, 2, -1, -1}, kLevelGate),
                                                  Area(100, 200, 2, {3, 4, 5, -1}, 0, 0, 100),
                                                  Area(200, 300, 1, {3, 4, 5, -1}),
                                                  Area(300, 400, 0, {-1, -1, -1, -1}, 0, 200, 300),
                                                  Area(300, 400, 3, {-1, -1, -1, -1}, 0, 0, 100),
                                                  Area(300, 400, 1, {-1, -1, -1, -1})};

const GatewayCase kGatewayCases[] = {
    // The goal beside the start ends the search at once: S-A-G is never tried.
    {"goal beside the start",
     {Area(0, 100, 0, {-1, 1, 2, -1}), Area(100, 200, 0, {0, -1, -1, -1}),
      Area(0, 100, 1, {1, -1, -1, -1}, 0, 0, 100)},
     {50, 150},
     {150, 150},
     Word({1}),
     1,
     50 + 50},
    // Down from level 2 to 0: N (level 1) ends the route; nothing beyond it is searched.
    // 50 + 240 down, stop at N, + (250 - 100).
    {"level gateway down",
     {Area(0, 100, 2, {-1, 1, -1, -1}), Area(100, 200, 1, {2, 0, -1, -1}, kLevelGate),
      Area(200, 300, 0, {1, -1, -1, -1})},
     {50, 150},
     {250, 150},
     Word({1}),
     1,
     50 + 240 + 150},
    // A level gateway on the start's own level is no gateway on the way down.
    {"level gateway on the start's level",
     {Area(0, 100, 1, {-1, 1, -1, -1}), Area(100, 200, 1, {-1, -1, 2, -1}, kLevelGate),
      Area(200, 300, 0, {-1, -1, -1, -1})},
     {50, 150},
     {250, 150},
     Word({1, 2}),
     1,
     50 + 100 + 240 + 50},
    // Up from level 0 to 2 with N one area in: N ends the route. 50 + 100 + 960, + 150.
    {"level gateway up, deeper",
     {Area(0, 100, 0, {-1, 1, -1, -1}), Area(100, 200, 0, {0, -1, 2, -1}),
      Area(200, 300, 1, {1, 3, -1, -1}, kLevelGate), Area(300, 400, 2, {2, -1, -1, -1})},
     {50, 150},
     {350, 150},
     Word({1, 2}),
     1,
     50 + 100 + 960 + 150},
    // Up from level 0 to 2 with N the start's own neighbour: S-X-G is found first and dropped,
    // the search starts again at N and must climb from it (N-P on N's level is refused), and
    // S's links after N are never tried. 960 + (200 - 50) + 960 + 50.
    {"level gateway up, restart",
     {Area(0, 100, 0, {1, 2, 5, -1}), Area(100, 200, 0, {3, -1, -1, -1}),
      Area(0, 100, 1, {4, 3, -1, -1}, kLevelGate, 0, 100),
      Area(200, 300, 2, {-1, -1, -1, -1}, 0, 0, 200), Area(100, 200, 1, {3, -1, -1, -1}, 0, 0, 100),
      Area(100, 200, 0, {3, -1, -1, -1}, 0, 200, 300)},
     {50, 150},
     {250, 50},
     Word({1, 1}),
     1,
     960 + 150 + 960 + 50},
    // A goal to the left of the start: N with the left-gateway bit ends the route.
    {"left gateway",
     {Area(300, 400, 0, {-1, -1, 1, -1}), Area(200, 300, 0, {2, -1, 0, -1}, kLeftGate),
      Area(100, 200, 0, {1, -1, -1, -1})},
     {350, 150},
     {150, 150},
     Word({2}),
     1,
     50 + 150},
    {"right gateway",
     {Area(0, 100, 0, {-1, 1, -1, -1}), Area(100, 200, 0, {0, 2, -1, -1}, kRightGate),
      Area(200, 300, 0, {1, -1, -1, -1})},
     {50, 150},
     {250, 150},
     Word({1}),
     1,
     50 + 150},
    // Up from level 0 to 1 with N on the start's level: a gateway, so the search starts again
    // at N and must climb from it (N-P is refused). 50 + 100 + 960 + 50.
    {"level gateway up on the start's level",
     {Area(0, 100, 0, {-1, 1, -1, -1}), Area(100, 200, 0, {0, 2, 3, -1}, kLevelGate),
      Area(200, 300, 0, {3, -1, -1, -1}), Area(200, 300, 1, {-1, -1, -1, -1}, 0, 0, 100)},
     {50, 150},
     {250, 50},
     Word({1, 2}),
     1,
     50 + 100 + 960 + 50},
    // A goal that is not wholly left of the start, or not wholly right of N, makes N no
    // gateway. Left: N cannot be left leftwards, so only S-G is found. Right: S-N-G twice
    // (1400 each: 50 + 960, stacked 240, + 150) and S-G (150 + 50), whose word still holds the
    // second choice that N's second link left behind.
    {"left gateway, goal not left of the start",
     {Area(0, 100, 0, {1, 3, -1, -1}), Area(100, 200, 1, {2, -1, -1, -1}, 0, 0, 100),
      Area(200, 300, 1, {3, -1, -1, -1}, kLeftGate, 0, 100), Area(100, 200, 0, {-1, -1, -1, -1})},
     {50, 150},
     {150, 150},
     Word({1}),
     1,
     50 + 50},
    {"right gateway, goal not right of it",
     {Area(0, 100, 0, {1, 2, -1, -1}), Area(100, 400, 1, {2, 2, -1, -1}, kRightGate, 0, 100),
      Area(200, 300, 0, {-1, -1, -1, -1})},
     {50, 150},
     {250, 150},
     Word({1, 1}),
     3,
     150 + 50},
    // With the goal to the right a left gateway is only an area that cannot be left leftwards.
    {"left gateway with the goal to the right",
     {Area(0, 100, 0, {1, -1, -1, -1}), Area(100, 200, 0, {0, 2, -1, -1}, kLeftGate),
      Area(200, 300, 0, {1, -1, -1, -1})},
     {50, 150},
     {250, 150},
     Word({0, 1}),
     1,
     50 + 100 + 50},
    {"start without a left exit, goal to the right",
     {Area(200, 300, 0, {1, 2, -1, -1}, kLeftGate), Area(100, 200, 0, {3, -1, -1, -1}),
      Area(300, 400, 0, {3, -1, -1, -1}), Area(400, 500, 0, {-1, -1, -1, -1})},
     {250, 150},
     {450, 150},
     Word({1, 0}),
     1,
     50 + 100 + 50},
    {"start without a right exit, goal to the left",
     {Area(200, 300, 0, {1, 2, -1, -1}, kRightGate), Area(300, 400, 0, {3, -1, -1, -1}),
      Area(100, 200, 0, {3, -1, -1, -1}), Area(0, 100, 0, {-1, -1, -1, -1})},
     {250, 150},
     {50, 150},
     Word({1, 0}),
     1,
     50 + 100 + 50},
    // A start without a left exit, goal to the left: the first step must go wholly left, and
    // may (R would come back through L).
    {"start without a left exit, goal to the left",
     {Area(200, 300, 0, {1, 2, -1, -1}, kLeftGate), Area(300, 400, 0, {2, -1, -1, -1}),
      Area(100, 200, 0, {3, -1, -1, -1}), Area(0, 100, 0, {-1, -1, -1, -1})},
     {250, 150},
     {50, 150},
     Word({1, 0}),
     1,
     50 + 100 + 50},
    {"start without a right exit, goal to the right",
     {Area(100, 200, 0, {1, 2, -1, -1}, kRightGate), Area(0, 100, 0, {2, -1, -1, -1}),
      Area(200, 300, 0, {3, -1, -1, -1}), Area(300, 400, 0, {-1, -1, -1, -1})},
     {150, 150},
     {350, 150},
     Word({1, 0}),
     1,
     50 + 100 + 50},
    // A start that is a level gateway: with the goal lower the first step must not climb
    // (A is refused), with the goal higher it must (B is refused).
    {"level-gateway start, goal lower",
     kLevelGateStart,
     {150, 150},
     {350, 250},
     Word({1, 0}),
     1,
     50 + 100 + 240 + 50},
    {"level-gateway start, goal on its level",
     kLevelGateStart,
     {150, 150},
     {350, 150},
     Word({1, 2}),
     1,
     50 + 100 + 50},
    {"level-gateway start, goal higher",
     kLevelGateStart,
     {150, 150},
     {350, 50},
     Word({0, 1}),
     1,
     960 + 150 + 960 + 50},
};

TEST_F(RoutePlanning, GatewaysAndFirstStepFlags) {
    for (const GatewayCase& c : kGatewayCases) {
        Load(c.areas);
        const Plan p = Make(0, c.from, c.to);
        EXPECT_EQ(p.word, c.word) << c.what;
        EXPECT_EQ(p.routeCount, c.routeCount) << c.what;
        EXPECT_FLOAT_EQ(p.dist, c.dist) << c.what;
    }
}

TEST_F(RoutePlanning, RestartKeepsOnlyThePathFromTheGateway) {
    const GatewayCase* restart = nullptr;
    for (const GatewayCase& c : kGatewayCases) {
        if (std::string(c.what) == "level gateway up, restart") restart = &c;
    }
    ASSERT_NE(restart, nullptr);
    Load(restart->areas);
    Make(0, restart->from, restart->to);
    // The restarted search stood at N (area 2) at depth 1, where X (area 1) stood before.
    EXPECT_TRUE(m_map.IsPassedAreaRoute(0, 0));
    EXPECT_TRUE(m_map.IsPassedAreaRoute(2, 1));
    EXPECT_FALSE(m_map.IsPassedAreaRoute(1, 1));
}

TEST_F(RoutePlanning, AllRoutesAreWalkedWithTheKindOfTheLastOne) {
    // From level 2 to G on level 0: S-N ends at level gateway N (code 2), then S-M-G reaches
    // the goal (code 1), so both are walked as goal routes.
    Load({Area(100, 200, 2, {1, 2, -1, -1}),                 // 0 S
          Area(200, 300, 1, {0, -1, -1, -1}, kLevelGate),    // 1 N
          Area(0, 100, 1, {3, -1, -1, -1}),                  // 2 M
          Area(0, 100, 0, {-1, -1, -1, -1}, 0, 200, 300)});  // 3 G, under M
    const Plan p = Make(0, {150, 150}, {50, 250});
    // S-M-G: 50 left + 240 down, stacked 240 down, + 50.
    EXPECT_EQ(p.routeCount, 2);
    EXPECT_EQ(p.word, Word({1, 0}));
    EXPECT_FLOAT_EQ(p.dist, 50 + 240 + 240 + 50);
    // S-N runs on past N between N and S until its 16th choice: the first step 50 + 240, 15
    // reversals, 8 climbs back to S and 7 more drops to N, ending at x 200.
    const int32_t* store = Store();
    EXPECT_EQ(store[0], Word({0}));
    EXPECT_FLOAT_EQ(m_map.GetRouteDist(store[0], 0, 150, 3, 50, kRouteKindGoal),
                    50 + 240 + 15 * 100 + 8 * 960 + 7 * 240 + 150);
}

// ---- limits ----

TEST_F(RoutePlanning, SearchReachesSixteenAreasDeep) {
    // A chain of areas, each linked back (link 0) and on (link 1).
    const auto chain = [](int count) {
        std::vector<MapAreaDesc> areas;
        for (int i = 0; i < count; ++i) {
            areas.push_back(
                Area(100 * i, 100 * i + 100, 0, {i - 1, i + 1 < count ? i + 1 : -1, -1, -1}));
        }
        return areas;
    };
    Load(chain(17));
    Plan p = Make(0, {50, 150}, {1650, 150});  // 16 links
    EXPECT_EQ(p.word, static_cast<int32_t>(0x55555555));
    EXPECT_EQ(p.routeCount, 1);
    EXPECT_FLOAT_EQ(p.dist, 1550 + 50);

    Load(chain(18));
    p = Make(0, {50, 150}, {1750, 150});  // 17 links
    EXPECT_EQ(p.word, kRouteWordNone);
    p = Make(1, {150, 150}, {1750, 150});
    EXPECT_EQ(p.word, static_cast<int32_t>(0x55555555));
}

TEST_F(RoutePlanning, StoreHoldsAtMost1023Routes) {
    // S, then ten stages of two areas each (a on level 0, b on level 1), each linked to both of
    // the next stage; the last a reaches G by one link, the last b by three. Routes are found
    // a-first, four for each choice over stages 1 to 9. S and G are on level 1, so a route pays
    // 240 + 960 for each run of a's: the first route (all a's) is the cheapest of those kept,
    // the all-b routes, found last, would pay nothing extra.
    std::vector<MapAreaDesc> areas = {Area(0, 100, 1, {1, 2, -1, -1}, 0, 0, 200)};
    for (int stage = 1; stage <= 10; ++stage) {
        const bool last = stage == 10;
        const Links next = Links{2 * stage + 1, 2 * stage + 2, -1, -1};
        areas.push_back(Area(100 * stage, 100 * stage + 100, 0, last ? Links{-1, -1, -1, 21} : next,
                             0, 0, 100));
        areas.push_back(Area(100 * stage, 100 * stage + 100, 1, last ? Links{21, 21, 21, -1} : next,
                             0, 100, 200));
    }
    areas.push_back(Area(1100, 1200, 1, {-1, -1, -1, -1}, 0, 0, 200));
    Load(areas);

    const Plan p = Make(0, {50, 100}, {1150, 100});
    EXPECT_EQ(p.routeCount, kRouteStoreMaxRoutes);
    EXPECT_EQ(p.word, Word({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_FLOAT_EQ(p.dist, 1050 + 50 + 240 + 960);
    // The store fills inside the last b's search after stages a, b x 8: its third link to G
    // finds no room. The search then only writes S's second choice.
    const int32_t* store = Store();
    EXPECT_EQ(store[kRouteStoreCount], 1023);
    EXPECT_EQ(store[1020], Word({0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 3}));
    EXPECT_EQ(store[1021], Word({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(store[1022], Word({0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(store[1023], Word({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

TEST_F(RoutePlanning, PassedAreasCoverDepthsZeroToDepth) {
    Load(ChoiceMap());
    int32_t* path = m_map.GetRouteWork() + kRouteStorePath;
    path[0] = 5;
    path[1] = 2;
    path[2] = 6;
    path[3] = 1;
    EXPECT_TRUE(m_map.IsPassedAreaRoute(5, 0));
    EXPECT_FALSE(m_map.IsPassedAreaRoute(2, 0));
    EXPECT_TRUE(m_map.IsPassedAreaRoute(6, 2));
    EXPECT_FALSE(m_map.IsPassedAreaRoute(1, 2));
    EXPECT_TRUE(m_map.IsPassedAreaRoute(1, 3));
    EXPECT_FALSE(m_map.IsPassedAreaRoute(4, 3));
}

// ---- cliff points ----

TEST_F(RoutePlanning, CliffToJump) {
    Load({Area(100, 300, 0, {-1, -1, -1, -1}, 0, 0, 200), Area(400, 500, 0, {-1, -1, -1, -1})},
         {Attr(kMapAttrLand, 150, 100, 160, 100),  // 0: not a cliff point
          Cliff(99, 100),                          // 1: just inside the margin
          Cliff(98, 100),                          // 2: outside it
          Cliff(250, 100),                         // 3
          Cliff(150, 250),                         // 4: below the area
          Cliff(350, 100),                         // 5: right of the margin
          Cliff(301, 0),                           // 6: on the area's top, inside the margin
          Cliff(200, 200)},                        // 7: on the area's bottom
         1000);
    struct Case {
        float x;
        int area;
        int attr;  // -1 for none
    };
    const Case cases[] = {
        {150, 0, 7},    // 7 at 50 beats 1 at 51 (and 0, 4 at 0 do not count)
        {225, 0, 7},    // 3 and 7 both at 25: the later one
        {275, 0, 3},    // 25 beats 6 at 26
        {60, 0, 1},     // 2 would be nearer
        {345, 0, 6},    // 5 would be nearer
        {-900, 0, 1},   // 999, under the map width
        {-901, 0, -1},  // 1000 does not beat the map width
        {450, 1, -1},  {150, -1, -1}, {150, 2, -1},
    };
    for (const Case& c : cases) {
        const POS_POINT p = {c.x, 100};
        const CXMapAttr* expected = c.attr < 0 ? nullptr : m_map.GetMapAttr(c.attr);
        EXPECT_EQ(m_map.GetCliffToJump(&p, c.area), expected) << c.x << " in " << c.area;
    }
}

// ---- land edges ----

TEST_F(RoutePlanning, LandEdge) {
    Load({Area(0, 800, 0, {-1, -1, -1, -1}, 0, 400, 600),          // 0
          Area(0, 800, 0, {-1, -1, -1, -1}, 0, 500, 600),          // 1: lines at its top edge
          Area(0, 800, 0, {-1, -1, -1, -1}, 0, 420, 480),          // 2
          Area(0, 800, 0, {-1, -1, -1, -1}, kSpecial, 400, 600)},  // 3
         {Attr(kMapAttrHole, 0, 500, 100, 500, -1, 1),             // 0
          Attr(kMapAttrLand, 100, 500, 300, 500, 0, 2),            // 1
          Attr(kMapAttrLand, 300, 500, 500, 450, 1, 3),            // 2
          Attr(kMapAttrLand, 500, 450, 700, 450, 2, 4),            // 3
          Attr(kMapAttrHole, 700, 450, 800, 450, 3, -1),           // 4
          Attr(kMapAttrWall, 495, 400, 505, 500),                  // 5: at the joint of 2 and 3
          Attr(kMapAttrLand, 150, 450, 250, 450)});                // 6: joined to nothing
    struct Case {
        const char* what;
        float x;
        int area;
        bool found;
        float leftEdge, rightEdge, leftWall, rightWall;
    };
    const Case cases[] = {
        // Left through hole 0; right along line 2, whose right end meets the wall.
        {"hole and linked wall", 200, 0, true, 100, 495, -100000, 495},
        {"from a linked line", 400, 0, true, 100, 495, -100000, 495},
        // The wall stands at line 3's own left end; right is hole 4.
        {"own wall and hole", 600, 0, true, 505, 700, 505, 100000},
        // Line 6 is the only line strictly inside area 2, and its chain ends without a hole.
        {"chain without holes", 200, 2, true, 150, 250, -100000, 100000},
        {"over a hole", 750, 0, false, 0, 0, 0, 0},
        {"hole first at a joint", 100, 0, false, 0, 0, 0, 0},
        {"nothing under", 900, 0, false, 0, 0, 0, 0},
        {"line on the area's edge", 200, 1, false, 0, 0, 0, 0},
        {"special area", 200, 3, false, 0, 0, 0, 0},
        {"no area", 200, -1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const POS_POINT p = {c.x, 440};
        float edges[4] = {kUnset, kUnset, kUnset, kUnset};
        EXPECT_EQ(m_map.GetLandEdge(&p, m_map.GetArea(c.area), &edges[0], &edges[1], &edges[2],
                                    &edges[3]),
                  c.found)
            << c.what;
        const float expected[4] = {c.leftEdge, c.rightEdge, c.leftWall, c.rightWall};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(edges[i], c.found ? expected[i] : kUnset) << c.what << " " << i;
        }
    }
}

}  // namespace
