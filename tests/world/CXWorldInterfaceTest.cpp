#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "character/CharacterEvent.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"

namespace world_test {
namespace {

// The buttons' crash rects reach 30 (times their scale) from their positions towards each
// other; the screen is 400 wide.
TEST(CXWorldInterface, AttackButtonsKeepApart) {
    struct Case {
        float left, right;  // placed at
        float scale;
        int moved;
        float to;
        float wantLeft, wantRight;
    };
    const Case cases[] = {
        {50, 350, 1, 1, 200, 50, 200},   // no overlap: nothing else moves
        {50, 350, 1, 1, 100, 40, 100},   // the left one gives way by the overlap
        {50, 350, 1, 1, 40, 0, 60},      // ... and stops at 0; the right one takes the rest
        {50, 350, 1, 0, 300, 300, 360},  // the right one gives way
        {50, 380, 1, 0, 380, 339, 399},  // ... and stops at 399; the left one takes the rest
        {50, 350, 2, 1, 100, 0, 120},    // reaches scale with the buttons
    };
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(kTButton, c.left, 250, 0, true), Place(kTButton, c.right, 250)}),
                  1);
        CXWorld& w = f.World();
        w.SetAttackButtonScale(c.scale);
        EXPECT_EQ(f.Plain(0).GetScale(), c.scale);
        EXPECT_EQ(f.Plain(1).GetScale(), c.scale);
        w.SetPosObjAttackButton(c.moved, c.to, 260);
        EXPECT_EQ(w.GetPosObjAttackButton(0)->x, c.wantLeft) << c.moved << " to " << c.to;
        EXPECT_EQ(w.GetPosObjAttackButton(1)->x, c.wantRight) << c.moved << " to " << c.to;
        EXPECT_EQ(w.GetPosObjAttackButton(c.moved)->y, 260);
        EXPECT_EQ(w.GetPosObjAttackButton(1 - c.moved)->y, 250);
    }
}

TEST(CXWorldInterface, AttackCommandGoesToTheButtonOfItsSide) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTButton, 50, 250, 0, true), Place(kTButton, 350, 250)}), 1);
    CXWorld& w = f.World();
    w.SetEventInterfaceAttack(2, -1);
    EXPECT_EQ(f.Plain(0).GetEventBit(), 0u);
    w.SetEventInterfaceAttack(1, -1);
    EXPECT_EQ(f.Plain(0).GetEventBit(), kCharEventAttack);
    EXPECT_EQ(f.Plain(1).GetEventBit(), 0u);
    w.SetEventInterfaceAttack(1, 1);
    EXPECT_EQ(f.Plain(1).GetEventBit(), kCharEventAttack);
    w.SetInterfaceAttack(7);
    EXPECT_EQ(f.Plain(0).GetCycle(), 7);
    EXPECT_EQ(f.Plain(1).GetCycle(), 7);
}

// Area 0 (0, 100)-(500, 600); area 1 (500, 100)-(800, 350), special; area 2 (500, 351)-(800,
// 600); land at y 400 from x 0 to 700.
MapFileDesc MarkerMap() {
    MapFileDesc d = WorldFixture::BaseMap();
    d.attrs = {{kMapAttrLand, 0, 400, 700, 400, -1, -1, 0}};
    MapAreaDesc a0;
    a0.x1 = 0;
    a0.y1 = 100;
    a0.x2 = 500;
    a0.y2 = 600;
    MapAreaDesc a1 = a0;
    a1.attr = kAreaAttrSpecial;
    a1.x1 = 500;
    a1.x2 = 800;
    a1.y2 = 350;
    MapAreaDesc a2 = a1;
    a2.attr = 0;
    a2.y1 = 351;
    a2.y2 = 600;
    d.areas = {a0, a1, a2};
    return d;
}

TEST(CXWorldInterface, MoveToMarkerDropsWhereTheMoveGoes) {
    struct Case {
        POS_POINT touch;
        int result;
        POS_POINT adjusted;  // the touch point afterwards
        POS_POINT marker;    // where the marker is after its step
    };
    // The marker is put on an area's top edge (100) plus its frame's origin y (40), or, when the
    // point had to be moved into another area, at the touched point itself.
    const Case cases[] = {
        {{200, 300}, 0, {200, 300}, {200, 140}},
        {{0, 300}, 0, {1, 300}, {1, 140}},         // on the left edge: moved inside
        {{600, 200}, 2, {600, 400}, {600, 200}},   // special area: onto the land below
        {{750, 200}, 1, {750, 200}, {750, 140}},   // special, but no land below
        {{1200, 300}, -1, {1200, 300}, {40, 40}},  // outside every area: nothing
    };
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(kTMarker, 40, 40)}, {}, MarkerMap()), 1);
        CXWorld& w = f.World();
        POS_POINT touch = c.touch;
        EXPECT_EQ(w.SetEventInterfaceMoveTo(3, &touch), c.result) << c.touch.x;
        EXPECT_EQ(touch.x, c.adjusted.x);
        EXPECT_EQ(touch.y, c.adjusted.y);
        EXPECT_EQ(f.Plain(0).GetEventBit(), c.result >= 0 ? kCharEventShortStep : 0u);
        w.SetInterfaceMoveTo(1, nullptr);
        const POS_POINT at = f.Plain(0).GetCharacterInfo()->pos;
        EXPECT_EQ(at.x, c.marker.x) << c.touch.x;
        EXPECT_EQ(at.y, c.marker.y) << c.touch.x;
    }
}

TEST(CXWorldInterface, OnlyTheMoveCommandMovesTheMarker) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTMarker, 40, 40)}, {}, MarkerMap()), 1);
    POS_POINT touch = {200, 300};
    EXPECT_EQ(f.World().SetEventInterfaceMoveTo(1, &touch), -1);
    EXPECT_EQ(f.Plain(0).GetEventBit(), 0u);
    f.World().SetInterfaceMoveTo(1, nullptr);
    EXPECT_EQ(f.Plain(0).GetCharacterInfo()->pos.x, 40);
}

}  // namespace
}  // namespace world_test
