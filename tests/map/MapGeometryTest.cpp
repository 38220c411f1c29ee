#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarFixture.h"
#include "MapFixture.h"
#include "map/CXMap.h"
#include "map/MapAttrId.h"
#include "support/MapRecords.h"

namespace {

using map_test::BarFixture;
using map_test::MapFixture;

MapAttrDesc Land(int x1, int y1, int x2, int y2) {
    return {kMapAttrLand, x1, y1, x2, y2, -1, -1, 0};
}
MapAttrDesc Hole(int x1, int y1, int x2, int y2) {
    return {kMapAttrHole, x1, y1, x2, y2, -1, -1, 0};
}
MapAttrDesc Wall(int x1, int y1, int x2, int y2) {
    return {kMapAttrWall, x1, y1, x2, y2, -1, -1, 0};
}
using testing_support::Area;

std::string At(POS_POINT p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

class MapGeometryTest : public testing::Test {
protected:
    // Loads a map of 2000 x 800 with only this geometry.
    void Load(std::vector<MapAttrDesc> attrs, std::vector<MapAreaDesc> areas = {}) {
        MapFileDesc d;
        d.width = 2000;
        d.height = 800;
        d.attrs = std::move(attrs);
        d.areas = std::move(areas);
        fx.WriteMap(d);
        ASSERT_EQ(fx.Load(map), 1);
    }
    int IndexOf(const CXMapAttr* attr) const { return map.GetMapAttrIndex(attr); }

    MapFixture fx;
    CXMap map;
};

TEST(MapGeometryLine, HeightOnTheLineThroughTwoPoints) {
    const POS_RECT line = {0, 100, 200, 200};
    EXPECT_EQ(CXMap::GetYCoordInLine(50, line), 125);
    EXPECT_EQ(CXMap::GetYCoordInLine(-100, line), 50);  // extrapolated beyond the points
    EXPECT_EQ(CXMap::GetYCoordInLine(400, line), 300);
    EXPECT_EQ(CXMap::GetYCoordInLine(50, POS_POINT{200, 200}, POS_POINT{0, 100}), 125);
    // A line without width has no slope: its first point stands for it.
    EXPECT_EQ(CXMap::GetYCoordInLine(10, POS_RECT{10, 40, 10, 90}), 40);
    EXPECT_EQ(CXMap::GetYCoordInLine(30, POS_RECT{10, 40, 10, 90}), 40);
}

TEST_F(MapGeometryTest, AreaSearchTakesTheFirstAreaInOrderAndTrustsOnlyAGoodHint) {
    // Areas 0 and 1 share the edge x = 100; area 2 overlaps both.
    Load({}, {Area(0, 0, 100, 500), Area(100, 0, 200, 500), Area(50, 100, 150, 300)});
    const POS_POINT edge = {100, 250};
    EXPECT_EQ(map.SearchAreaIndex(edge), 0);
    EXPECT_EQ(map.SearchArea(edge), map.GetArea(0));
    EXPECT_EQ(map.SearchArea(200, 500), map.GetArea(1));  // corners are inside
    EXPECT_EQ(map.SearchArea(201, 500), nullptr);
    EXPECT_EQ(map.SearchAreaIndex(POS_POINT{201, 500}), -1);

    struct HintCase {
        int hint;
        int expected;
    };
    const HintCase kHints[] = {
        {1, 1},   // the hint contains the point: kept although area 0 comes first
        {2, 2},   //
        {-1, 0},  // no hint
        {3, 0},   // past the last area
        {99, 0},  //
    };
    for (const HintCase& c : kHints)
        EXPECT_EQ(map.SearchAreaIndex(edge, c.hint), c.expected) << "hint " << c.hint;
    EXPECT_EQ(map.SearchAreaIndex(POS_POINT{60, 50}, 2), 0);  // the hint's area misses the point

    EXPECT_EQ(map.GetAreaIndex(map.GetArea(2)), 2);
    EXPECT_EQ(map.GetAreaIndex(nullptr), -1);
    const CXMapArea stranger;
    EXPECT_EQ(map.GetAreaIndex(&stranger), -1);
}

TEST_F(MapGeometryTest, AdjustedAreaSearchMovesEdgePointsInsideTheAreaFound) {
    Load({}, {Area(0, 0, 100, 500), Area(100, 0, 200, 500), Area(50, 100, 150, 300),
              Area(400, 0, 400, 0)});
    struct AdjustCase {
        POS_POINT p;
        int index;
        POS_POINT moved;
    };
    const AdjustCase kCases[] = {
        {{0, 0}, 0, {1, 1}},         // top-left corner
        {{100, 500}, 0, {99, 499}},  // bottom-right corner of the first area, not area 1's left
        {{100, 250}, 0, {99, 250}},  // right edge only
        {{50, 300}, 0, {50, 300}},   // on area 2's edges, but area 0 is the one found
        {{150, 0}, 1, {150, 1}},     // top edge only
        {{400, 0}, 3, {401, 1}},     // an area without extent: moved right and down, once each
        {{1000, 0}, -1, {1000, 0}},  // in no area: left as it is
    };
    for (const AdjustCase& c : kCases) {
        POS_POINT p = c.p;
        EXPECT_EQ(map.SearchAreaIndexAdjust(&p), c.index) << At(c.p);
        EXPECT_EQ(p.x, c.moved.x) << At(c.p);
        EXPECT_EQ(p.y, c.moved.y) << At(c.p);
    }
}

TEST_F(MapGeometryTest, SegmentLandSearchNeedsAMoveFromAboveOntoOrThroughTheLine) {
    Load({
        Hole(0, 125, 100, 125),    // 0: exactly where the slope is at x = 50; never ground
        Land(0, 100, 200, 200),    // 1: y = 125 at x = 50
        Land(300, 300, 400, 300),  // 2
        Land(300, 200, 400, 200),  // 3: crossed before 2 on the way down, but listed after it
    });
    struct SegmentCase {
        float fromX, fromY, toX, toY;
        int expected;
        float depth;
    };
    const SegmentCase kCases[] = {
        {50, 110, 50, 130, 1, 5},     // crossing from above
        {50, 110, 50, 125, 1, 0},     // reaching the line
        {50, 125, 50, 126, 1, 1},     // starting on the line
        {200, 190, 200, 200, 1, 0},   // to-x on the line's right end
        {50, 130, 50, 140, -1, 0},    // from below
        {50, 100, 50, 120, -1, 0},    // not yet down to the line
        {201, 190, 201, 210, -1, 0},  // past the right end
        {-20, 95, 10, 106, -1, 0},    // from-y is below the line extended to from-x (y 90)
        {350, 150, 350, 350, 2, 50},  // the first listed line, not the first one met
        {350, 150, 350, 250, 3, 50},  //
    };
    for (const SegmentCase& c : kCases) {
        float depth = -1;
        EXPECT_EQ(map.SearchLand(&depth, c.fromX, c.fromY, c.toX, c.toY), c.expected)
            << c.fromX << ", " << c.fromY << " to " << c.toX << ", " << c.toY;
        EXPECT_EQ(depth, c.expected < 0 ? -1 : c.depth)
            << c.fromX << ", " << c.fromY << " to " << c.toX << ", " << c.toY;
    }
    EXPECT_EQ(map.SearchLand(nullptr, 50, 110, 50, 130), 1);
}

TEST_F(MapGeometryTest, NearestLandBelowSkipsHolesLinesAboveAndLinesAMapHeightAway) {
    Load({
        Land(0, 300, 100, 300),  // 0
        Land(0, 200, 100, 200),  // 1
        Land(0, 200, 100, 200),  // 2: ties with 1
        Hole(0, 150, 100, 150),  // 3: nearer than all, but no ground
        Land(0, 50, 100, 50),    // 4
    });
    EXPECT_EQ(IndexOf(map.SearchLand(POS_POINT{50, 100})), 1);
    EXPECT_EQ(IndexOf(map.SearchLand(POS_POINT{50, 200})), 1);  // on the line
    EXPECT_EQ(IndexOf(map.SearchLand(POS_POINT{50, 250})), 0);  // 1, 2 and 4 are above
    EXPECT_EQ(map.SearchLand(POS_POINT{50, 301}), nullptr);
    EXPECT_EQ(map.SearchLand(POS_POINT{101, 100}), nullptr);
    // The map is 800 high: line 1 is exactly that far below, line 0 further; line 4 is nearer.
    EXPECT_EQ(IndexOf(map.SearchLand(POS_POINT{50, -600})), 4);
    EXPECT_EQ(map.SearchLand(POS_POINT{50, -750}), nullptr);

    // The height limit follows the map's height.
    map.SetHeight(1000, 0);
    EXPECT_EQ(IndexOf(map.SearchLand(POS_POINT{50, -750})), 4);
}

TEST_F(MapGeometryTest, BoxLandSearchTestsTheLineAtItsOwnMiddle) {
    Load({
        Hole(0, 220, 400, 220),    // 0
        Land(100, 200, 300, 240),  // 1: y = 220 at its middle x = 200; y = 210 at x = 150
    });
    struct BoxCase {
        POS_POINT p;
        float width, height;
        int expected;
    };
    const BoxCase kCases[] = {
        {{50, 210}, 60, 10, 1},    // only the right side (x 110) lies over the line; 220 on edge
        {{150, 220}, 0, 5, 1},     // 220 on the top edge
        {{50, 210}, 40, 10, -1},   // x 50 and 90 both left of the line
        {{150, 205}, 0, 10, -1},   // the line's y at x (210) is inside, its middle is not
        {{150, 221}, 0, 10, -1},   // below the middle
        {{200, 230}, 0, -10, 1},   // a negative height reaches up
        {{350, 210}, -60, 10, 1},  // a negative width reaches left (x 290)
    };
    for (const BoxCase& c : kCases) {
        EXPECT_EQ(map.SearchLand(c.p, c.width, c.height), c.expected)
            << At(c.p) << " " << c.width << " x " << c.height;
    }
}

TEST_F(MapGeometryTest, GroundSnapsOnlyToLinesLessThanThirtyBelowAfterTruncation) {
    Load({
        Hole(0, 80, 200, 80),      // 0: never ground
        Land(0, 100, 200, 101),    // 1: y = 100.5 at x = 100
        Land(300, 130, 400, 130),  // 2
    });
    struct SnapCase {
        POS_POINT p;
        int expected;
    };
    const SnapCase kCases[] = {
        {{100, 71}, 1},                        // 29.5 below
        {{100, 70.5f}, 1},                     // 30 below, but trunc(100.5) - 70.5 = 29.5
        {{100, 70}, -1},                       // trunc(100.5) - 70 = 30
        {{100, 90}, 1},                        // under the hole: the line still counts
        {{100, 200}, 1},                       // the line is above the point
        {{350, 100}, -1},                      // 30 below a flat line
        {{350, 100.5f}, 2}, {{250, 100}, -1},  // over no line
    };
    for (const SnapCase& c : kCases)
        EXPECT_EQ(map.GetLandAttr(c.p), c.expected) << At(c.p);
}

TEST_F(MapGeometryTest, LandOfAnAreaAndAtItsEdgesIsTestedByTheLinesFirstPoint) {
    Load(
        {
            Land(0, 250, 150, 150),    // 0: enters A, but starts below it
            Hole(150, 150, 250, 150),  // 1
            Land(100, 90, 200, 150),   // 2: starts at A's left edge, above it
            Land(200, 250, 300, 150),  // 3: ends at A's right edge inside A, starts below it
            Land(100, 180, 180, 260),  // 4: starts at A's left edge inside A
            Land(250, 120, 300, 400),  // 5: starts inside A, ends at its right edge below it
            Land(300, 150, 399, 150),  // 6: ends just left of B
            Land(500, 150, 600, 150),  // 7: starts on B's right edge
        },
        {Area(100, 100, 300, 200), Area(400, 100, 500, 200), Area(0, 400, 50, 450)});
    const CXMapArea* a = map.GetArea(0);
    const CXMapArea* b = map.GetArea(1);
    EXPECT_EQ(IndexOf(map.GetLandAttrInArea(a)), 4);
    EXPECT_EQ(IndexOf(map.GetLandAttrInArea(b)), 7);
    EXPECT_EQ(map.GetLandAttrInArea(map.GetArea(2)), nullptr);
    EXPECT_EQ(map.GetLandAttrInArea(nullptr), nullptr);
    EXPECT_EQ(IndexOf(map.GetLandAttrMeetAreaLeftEdge(a)), 4);
    EXPECT_EQ(IndexOf(map.GetLandAttrMeetAreaRightEdge(a)), 5);
    EXPECT_EQ(map.GetLandAttrMeetAreaLeftEdge(b), nullptr);
    EXPECT_EQ(map.GetLandAttrMeetAreaRightEdge(map.GetArea(2)), nullptr);
}

TEST_F(MapGeometryTest, CeilingPushIsTheDeepestAtEdgesStrictlyInsideALine) {
    Load({
        Land(100, 200, 200, 100),  // 0: falling to the right; ceiling 215 at x 100, 165 at x 150
        Land(300, 100, 400, 100),  // 1: ceiling 115
        Land(300, 120, 400, 120),  // 2: ceiling 135
        Hole(500, 100, 600, 100),  // 3
    });
    struct CeilingCase {
        POS_RECT rect;
        float depth;
    };
    const CeilingCase kCases[] = {
        {{100, 160, 150, 220}, 5},   // the left edge on line 0's end point is not under it (55)
        {{120, 160, 150, 220}, 35},  // inside: 195 - 160 at the left edge
        {{350, 110, 370, 140}, 25},  // the deeper of lines 1 and 2
        {{350, 100, 370, 115}, 0},   // the ceiling on the bottom edge: not inside
        {{350, 100, 370, 116}, 15},  //
        {{350, 136, 370, 150}, 0},   // below both ceilings
        {{520, 100, 580, 200}, 0},   // under a hole
        {{250, 100, 290, 200}, 0},   // between lines
    };
    for (const CeilingCase& c : kCases) {
        EXPECT_EQ(map.CheckMeetCeiling(c.rect), c.depth)
            << c.rect.x1 << ", " << c.rect.y1 << ", " << c.rect.x2 << ", " << c.rect.y2;
    }
}

TEST_F(MapGeometryTest, WallAtAPointIsTheFirstWallContainingIt) {
    Load({
        Land(50, 150, 150, 150),   // 0: the point lies on it; not a wall
        Wall(100, 100, 100, 200),  // 1
        Wall(90, 0, 110, 300),     // 2
    });
    EXPECT_EQ(IndexOf(map.GetWallWithPoint(100, 150)), 1);
    EXPECT_EQ(IndexOf(map.GetWallWithPoint(100, 200)), 1);  // edges inclusive
    EXPECT_EQ(IndexOf(map.GetWallWithPoint(100, 201)), 2);
    EXPECT_EQ(IndexOf(map.GetWallWithPoint(110, 0)), 2);
    EXPECT_EQ(map.GetWallWithPoint(111, 150), nullptr);
}

TEST_F(MapGeometryTest, WallOfAnAreaIsLookedForAtSixtyAboveItsBottom) {
    // The area's bottom is 400: walls are looked for across y = 340.
    Load(
        {
            Wall(500, 0, 500, 300),    // 0: contains x = 500, but ends above 340
            Wall(450, 300, 450, 400),  // 1
            Wall(420, 300, 420, 400),  // 2
            Wall(470, 341, 470, 400),  // 3: starts just below 340
            Wall(480, 200, 480, 340),  // 4: ends on 340
            Wall(560, 300, 560, 400),  // 5
            Wall(540, 300, 540, 400),  // 6
            Wall(540, 300, 540, 400),  // 7: ties with 6
            Wall(600, 300, 610, 400),  // 8
        },
        {Area(0, 0, 1000, 400)});
    struct WallCase {
        float x;
        int direction;
        float range;
        int expected;
    };
    const WallCase kCases[] = {
        {500, -1, 96, 4},   // the nearest x2 behind: 4 (20 away), not 3, 1 or 2
        {500, -1, 20, 4},   // the range is inclusive
        {500, -1, 19, -1},  //
        {500, 1, 96, 6},    // the nearest x1 ahead: 6 before 7 on the tie, not 5
        {500, 0, 96, 6},    // direction 0 looks ahead
        {500, 1, 39, -1},   //
        {605, -1, 96, 8},   // standing in wall 8 beats wall 5, which comes first
        {605, 1, 96, 8},    //
    };
    for (const WallCase& c : kCases) {
        EXPECT_EQ(IndexOf(map.GetWallWithArea(0, c.x, c.direction, c.range)), c.expected)
            << c.x << " direction " << c.direction << " range " << c.range;
    }
    EXPECT_EQ(map.GetWallWithArea(-1, 500, 1, 96), nullptr);
    EXPECT_EQ(map.GetWallWithArea(1, 500, 1, 96), nullptr);
}

TEST_F(MapGeometryTest, WallBetweenNeedsBothHeightsAndAWallStrictlyBetween) {
    Load({Land(120, 0, 130, 200), Wall(100, 0, 100, 200)});
    struct BetweenCase {
        POS_POINT a, b;
        int wall;        // IsWallBetween
        int wallOrLand;  // IsWallOrLandBetween
    };
    const BetweenCase kCases[] = {
        {{50, 100}, {110, 100}, 1, 1},  {{110, 100}, {50, 100}, 1, 1},  // either order
        {{50, 0}, {110, 200}, 1, 1},     // heights on the wall's ends
        {{50, 100}, {110, 250}, 0, 1},   // one end beside the wall is enough to block a segment
        {{50, 250}, {110, 300}, 0, 0},   // both below the wall
        {{100, 100}, {110, 100}, 0, 0},  // starting on the wall
        {{50, 100}, {100, 100}, 0, 0},   // ending on it
        {{110, 100}, {150, 100}, 0, 1},  // across the land line: no wall, but blocked
    };
    for (const BetweenCase& c : kCases) {
        EXPECT_EQ(map.IsWallBetween(c.a, c.b), c.wall) << At(c.a) << " " << At(c.b);
        EXPECT_EQ(map.IsWallOrLandBetween(c.a, c.b), c.wallOrLand) << At(c.a) << " " << At(c.b);
    }
}

TEST_F(MapGeometryTest, SegmentIsBlockedByALandLineItCrossesOrTouches) {
    Load({
        Land(200, 300, 400, 300),  // flat
        Land(500, 100, 700, 300),  // sloped: y = x - 400
        Hole(800, 300, 900, 300),
    });
    struct SegmentCase {
        POS_POINT a, b;
        int expected;
    };
    const SegmentCase kCases[] = {
        {{250, 300}, {350, 300}, 1},  // lying on the flat line
        {{150, 300}, {450, 300}, 1},  // along it and beyond both ends
        {{250, 250}, {350, 350}, 1},  // crossing
        {{350, 350}, {250, 250}, 1},  // the same, given right to left
        {{150, 250}, {250, 300}, 1},  // ending on it
        {{150, 310}, {250, 290}, 1},  // crossing exactly over its left end
        {{250, 250}, {350, 299}, 0},  // above it
        {{250, 310}, {350, 320}, 0},  // below it
        {{100, 300}, {199, 300}, 0},  // level with it, but short of its left end
        {{300, 250}, {300, 350}, 1},  // upright, through it
        {{300, 200}, {300, 290}, 0},  // upright, above it
        {{520, 130}, {560, 130}, 1},  // level, across the slope (y 120 to 160)
        {{550, 140}, {650, 240}, 0},  // parallel, above the slope
        {{450, 50}, {600, 250}, 0},   // meets the slope extended left of it, not the slope
        {{850, 250}, {850, 350}, 0},  // through a hole
        {{820, 300}, {880, 300}, 0},  // on a hole
    };
    for (const SegmentCase& c : kCases)
        EXPECT_EQ(map.IsWallOrLandBetween(c.a, c.b), c.expected) << At(c.a) << " " << At(c.b);
}

TEST_F(MapGeometryTest, SizeChangesMoveOnlyTheMapObjects) {
    fx.WriteMap(MapFixture::Xmm());  // objects at (100, 200), (0, 0), (0, 0)
    ASSERT_EQ(fx.Load(map), 1);
    const POS_RECT land = *map.GetMapAttr(0)->GetRect();
    const POS_RECT area = *map.GetArea(3)->GetRect();

    map.SetWidth(1280, 140);
    EXPECT_EQ(map.GetWidth(), 1280);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->x, 240);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->y, 200);
    EXPECT_EQ(map.GetMapObj(2)->GetPos()->x, 140);

    map.SetHeight(720, 0);
    EXPECT_EQ(map.GetHeight(), 720);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->y, 200);

    map.SetHeight(900, -25.5f);
    EXPECT_EQ(map.GetHeight(), 900);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->x, 240);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->y, 174.5f);
    EXPECT_EQ(map.GetMapObj(1)->GetPos()->y, -25.5f);
    EXPECT_EQ(map.GetMapObj(1)->GetCurMove()->y, 0);  // the position moves, not the move

    map.SetWidth(2000, 0);
    EXPECT_EQ(map.GetWidth(), 2000);
    EXPECT_EQ(map.GetMapObj(0)->GetPos()->x, 240);

    // The geometry stays where it was.
    EXPECT_EQ(map.GetMapAttr(0)->GetRect()->x1, land.x1);
    EXPECT_EQ(map.GetMapAttr(0)->GetRect()->y1, land.y1);
    EXPECT_EQ(map.GetArea(3)->GetRect()->x1, area.x1);
    EXPECT_EQ(map.GetArea(3)->GetRect()->y2, area.y2);
}

class MapGeometryBarTest : public testing::Test {
protected:
    BarFixture fx;
    CXMap map;
};

TEST_F(MapGeometryBarTest, BarIsGrabbedWithinTheWindowAroundItsHandPoint) {
    ASSERT_EQ(fx.Load(map,
                      {
                          BarFixture::Object(BarFixture::kNotBar, 1000, 500),        // 0
                          BarFixture::Object(BarFixture::kPlain, 1000, 500),         // 1: 1010, 480
                          BarFixture::Object(BarFixture::kPlain, 1000, 500),         // 2: the same
                          BarFixture::Object(BarFixture::kSecondary, 2000, 500),     // 3: 2095, 527
                          BarFixture::Object(BarFixture::kNoBarOption, 4000, 500),   // 4: 4030, 460
                          BarFixture::Object(BarFixture::kBandEdge, 5000, 500),      // 5: 5000, 420
                          BarFixture::Object(BarFixture::kFarSecondary, 6000, 500),  // 6: 5995, 607
                      }),
              1);
    ASSERT_EQ(map.GetCountBar(), 6);
    struct GrabCase {
        POS_POINT hand;
        int object;  // -1: none
        POS_POINT correction;
    };
    const GrabCase kCases[] = {
        {{1010, 480}, 1, {0, 0}},    // the first of two bars at the same place
        {{1002, 477}, 1, {8, 3}},    // window corners, inclusive
        {{1018, 483}, 1, {-8, -3}},  //
        {{1001, 480}, -1, {}},       //
        {{1019, 480}, -1, {}},       //
        {{1010, 476}, -1, {}},       //
        {{1010, 484}, -1, {}},       //
        {{2095, 527}, 3, {0, 0}},    // the secondary frame, at its offset, is the bar
        {{2030, 460}, -1, {}},       // the primary frame's hand point is not
        {{4030, 460}, 4, {0, 0}},    // a secondary frame not marked as the bar is ignored
        {{4095, 527}, -1, {}},       //
        {{5000, 421}, 5, {0, -1}},   // inside the band around the object's y
        {{5000, 420}, -1, {}},       // on the band's edge: not looked at
        {{5995, 607}, -1, {}},       // a hand point outside the band can never be grabbed
    };
    for (const GrabCase& c : kCases) {
        for (const float facing : {1.0f, -1.0f}) {
            POS_POINT hand = c.hand;
            CXMapObj* bar = map.IsGetHorizontalBarAtPos(&hand, facing);
            if (c.object < 0) {
                EXPECT_EQ(bar, nullptr) << At(c.hand);
                EXPECT_EQ(hand.x, c.hand.x) << At(c.hand);  // untouched
                EXPECT_EQ(hand.y, c.hand.y) << At(c.hand);
                continue;
            }
            EXPECT_EQ(bar, map.GetMapObj(c.object)) << At(c.hand) << " facing " << facing;
            EXPECT_EQ(hand.x, c.correction.x) << At(c.hand);
            EXPECT_EQ(hand.y, c.correction.y) << At(c.hand);
        }
    }
}

TEST_F(MapGeometryBarTest, HangingHandFollowsTheBarsHandPoint) {
    ASSERT_EQ(fx.Load(map, {BarFixture::Object(BarFixture::kPlain, 1000, 500),
                            BarFixture::Object(BarFixture::kSecondary, 2000, 500)}),
              1);
    POS_POINT p = {1000, 500};
    EXPECT_EQ(map.GetHorizontalBarPosHand(map.GetMapObj(0), &p), -20);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -20);
    p = {2100, 520};
    EXPECT_EQ(map.GetHorizontalBarPosHand(map.GetMapObj(1), &p), 7);
    EXPECT_EQ(p.x, -5);
    // The bar's accumulated move is already drawn into its frames: it does not count.
    map.GetMapObj(0)->AddMove(300, 300);
    p = {1000, 500};
    EXPECT_EQ(map.GetHorizontalBarPosHand(map.GetMapObj(0), &p), -20);
    EXPECT_EQ(p.x, 10);
    p = {7, 8};
    EXPECT_EQ(map.GetHorizontalBarPosHand(nullptr, &p), 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(MapGeometryBarTest, BarRunningAnEventPatternCannotBeGrabbed) {
    ASSERT_EQ(fx.Load(map, {BarFixture::Object(BarFixture::kPlain, 1000, 500, true),
                            BarFixture::Object(BarFixture::kPlain, 1000, 500)}),
              1);
    CXMapObj* swinging = map.GetMapObj(0);
    POS_POINT hand = {1010, 480};
    EXPECT_EQ(map.IsGetHorizontalBarAtPos(&hand, 1), swinging);

    swinging->SetActiveObjEventPattern(0);
    ASSERT_NE(swinging->GetActiveObjEventPattern(), nullptr);
    hand = {1050, 440};  // where its swing frame holds the hand
    EXPECT_EQ(map.IsGetHorizontalBarAtPos(&hand, 1), nullptr);
    hand = {1010, 480};
    EXPECT_EQ(map.IsGetHorizontalBarAtPos(&hand, 1), map.GetMapObj(1));  // the one behind it

    swinging->SetActiveObjEventPattern(-1);
    hand = {1010, 480};
    EXPECT_EQ(map.IsGetHorizontalBarAtPos(&hand, 1), swinging);
}

TEST_F(MapGeometryBarTest, HangingHandFollowsTheFrameOfTheBarsEventPattern) {
    ASSERT_EQ(fx.Load(map, {BarFixture::Object(BarFixture::kPlain, 1000, 500, true)}), 1);
    CXMapObj* bar = map.GetMapObj(0);
    bar->SetActiveObjEventPattern(0);
    // The swing plays f3 (hand at +50, -60) and f1 (+30, -40), one frame per step, then again.
    const POS_POINT kHands[] = {{50, -60}, {30, -40}, {50, -60}};
    for (const POS_POINT& expected : kHands) {
        ASSERT_NE(bar->GetActiveObjEventPattern(), nullptr);
        POS_POINT p = {1000, 500};
        EXPECT_EQ(map.GetHorizontalBarPosHand(bar, &p), expected.y);
        EXPECT_EQ(p.x, expected.x);
        map.ManageMapObj();
    }
}

}  // namespace
