/*
 * Checks how the world turns a list of placements into characters, and the queries it answers
 * about them afterwards. Each placement becomes a fighter, a plain object or a menu object, stored
 * in the array of its kind, while the world also records roles such as player, enemy, marker or
 * button. Tests call Build first, which returns 1 on success and 0 on a bad placement, and then
 * compare the world's answers with the fixture's characters. The last tests cover the crash and
 * touch rectangles.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "character/CharacterState.h"
#include "support/LogCapture.h"
#include "world/WorldPatternCode.h"

namespace world_test {
namespace {

// The order matters, because tests name characters by placement index and by index within their
// kind. The kinds are interleaved so that the two differ: placement 10 is fighter 2, and placement
// 3 is plain object 1.
std::vector<MapPlacementDesc> AllKinds() {
    return {
        Place(kTHero, 100, 300),                // 0: fighter 0
        Place(kTEnemy, 200, 300),               // 1: fighter 1
        Place(kTMarker, 10, 10),                // 2: plain 0
        Place(kTButton, 50, 250, 0, true),      // 3: plain 1, left button
        Place(kTButton, 350, 250),              // 4: plain 2, right button
        Place(kTPinLeft, 5, 5),                 // 5: plain 3
        Place(kTPinRight, 5, 5),                // 6: plain 4
        Place(kTMenu, 40, 40),                  // 7: menu 0
        Place(kTBottom, 0, 0),                  // 8: menu 1
        Place(kTBottom, 0, 0),                  // 9: menu 2
        Place(kTHeavy, 300, 300, 0, false, 0),  // 10: fighter 2, on patrol route 0
        Place(kTMenuSet, 400, 300),             // 11: fighter 3, set of the second list
    };
}

// Placement 10 of AllKinds refers to patrol route 0, so the worlds built from AllKinds get this
// list as well.
MapRouteFileDesc OneRoute() {
    MapRouteFileDesc routes;
    routes.routes = {{0, {{100, 300}, {200, 300}}, 0}};
    return routes;
}

TEST(CXWorldSetup, PlacesEveryKindInItsRole) {
    WorldFixture f;
    ASSERT_EQ(f.Build(AllKinds(), {}, WorldFixture::BaseMap(), OneRoute()), 1);
    CXWorld& w = f.World();

    EXPECT_EQ(w.GetPC(), &f.Fighter(0));
    EXPECT_EQ(w.GetPCInfo(), f.Fighter(0).GetCharacterInfo());
    // Four fighters are placed, but the hero is not counted, so enemy i is fighter i + 1 here.
    ASSERT_EQ(w.GetCountEnemy(), 3);
    EXPECT_EQ(w.GetEnemy(0), &f.Fighter(1));
    EXPECT_EQ(w.GetEnemy(1), &f.Fighter(2));
    EXPECT_EQ(w.GetEnemy(2), &f.Fighter(3));
    EXPECT_EQ(w.GetMoveToMarker(), &f.Plain(0));
    EXPECT_EQ(w.GetAttackButton(0), &f.Plain(1));
    EXPECT_EQ(w.GetAttackButton(1), &f.Plain(2));

    // Pinned 80 from either side of the screen; y stays the placement's.
    EXPECT_EQ(f.Plain(3).GetCharacterInfo()->pos.x, 80);
    EXPECT_EQ(f.Plain(4).GetCharacterInfo()->pos.x, WorldFixture::kScreen.width - 80);
    EXPECT_EQ(f.Plain(4).GetCharacterInfo()->pos.y, 5);

    // Bottom menu items start below the screen, 68 apart by their menu index.
    ASSERT_EQ(w.GetCountBottomMenu(), 2);
    // Bottom items have their own numbering: menu object 0 is an ordinary button, so bottom item 0
    // is menu object 1.
    EXPECT_EQ(w.GetBottomMenu(0), &f.Menu(1));
    EXPECT_EQ(w.GetBottomMenu(1), &f.Menu(2));
    const POS_POINT item1 = f.Menu(1).GetCharacterInfo()->pos;
    const POS_POINT item2 = f.Menu(2).GetCharacterInfo()->pos;
    // The placement's (0, 0) is not used. Menu index 1 starts at y 300 and index 2 at 300 + 68 =
    // 368, while the ordinary button keeps its placed x of 40.
    EXPECT_EQ(item1.x, 200);
    EXPECT_EQ(item1.y, 300);
    EXPECT_EQ(item2.y, 368);
    EXPECT_EQ(f.Menu(0).GetCharacterInfo()->pos.x, 40);

    // Object index = placement index, kind index = place in the kind's array.
    EXPECT_EQ(f.Fighter(2).GetCharacterStaticInfo()->objectIndex, 10);
    EXPECT_EQ(f.Fighter(2).GetCharacterStaticInfo()->kindIndex, 2);
    EXPECT_EQ(f.Plain(2).GetCharacterStaticInfo()->kindIndex, 2);
    EXPECT_EQ(f.Menu(2).GetCharacterStaticInfo()->objectIndex, 9);

    // The type's attribute word, the world's jump table, the patrol route, the second list.
    EXPECT_TRUE(f.Plain(1).GetAttr(CXCharacter::kAttrScreenFixed));
    EXPECT_FALSE(f.Fighter(0).GetAttr(CXCharacter::kAttrScreenFixed));
    EXPECT_EQ(f.Fighter(0).GetEventManager()->GetJumpArray(), w.GetJumpArray());
    const float steps[] = {23, 17, 11, 6, 3, 1, 0};
    // steps holds seven values, so kJumpStepCount must not grow beyond seven without a longer list
    // here.
    for (int i = 0; i < CXWorld::kJumpStepCount; ++i)
        EXPECT_EQ(w.GetJumpArray()[i], steps[i]);
    EXPECT_EQ(f.Fighter(2).GetPatrolRoute(), f.Map().GetRouteToPatrol(0));
    EXPECT_EQ(f.Fighter(2).GetPatrolSpot(), 1);
    EXPECT_EQ(f.Fighter(1).GetPatrolRoute(), nullptr);
    EXPECT_EQ(f.Fighter(3).GetPatternMgr()->GetPatternCode(), kCodeMenu);
}

// The later hero takes over as the player, and the earlier one does not become an enemy: of three
// fighters only fighter 1 is counted.
TEST(CXWorldSetup, LastHeroWins) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTEnemy, 200, 300), Place(kTHero, 300, 300)}),
              1);
    EXPECT_EQ(f.World().GetPC(), &f.Fighter(2));
    ASSERT_EQ(f.World().GetCountEnemy(), 1);
    EXPECT_EQ(f.World().GetEnemy(0), &f.Fighter(1));
}

// The failure names the placements' file and the code no set has.
TEST(CXWorldSetup, FailsOnAPatternCodeNoSetHas) {
    // Created before the world is built, so that the message Build logs is caught.
    testing_support::LogCapture log;
    WorldFixture f;
    EXPECT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTMissing, 200, 300)}), 0);
    EXPECT_TRUE(
        log.Contains("W.xom: placement 1: its object type's pattern code 9999 matches no "
                     "loaded pattern set"))
        << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST(CXWorldSetup, FailsOnAStartPatternTheSetLacks) {
    // A throwaway fixture gives the pattern count without a Build, so the count can be used to
    // choose the bad start patterns.
    const int count = WorldFixture().BodySet().GetCountPattern();
    // The two nearest values outside the range 0 to count - 1.
    for (const int start : {-1, count}) {
        testing_support::LogCapture log;
        WorldFixture f;
        EXPECT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTEnemy, 200, 300, start)}), 0) << start;
        EXPECT_TRUE(log.Contains("W.xom: placement 1: start pattern " + std::to_string(start) +
                                 " outside the " + std::to_string(count) +
                                 " patterns of WBody.pts"))
            << start;
    }
    // The last valid index must still build, which fixes the upper limit exactly.
    WorldFixture f;
    EXPECT_EQ(f.Build({Place(kTEnemy, 200, 300, count - 1)}), 1);
}

TEST(CXWorldSetup, FindsPlacedObjectsByPlacementIndex) {
    WorldFixture f;
    ASSERT_EQ(f.Build(AllKinds(), {}, WorldFixture::BaseMap(), OneRoute()), 1);
    EXPECT_EQ(f.World().GetObjInAllObj(0), &f.Fighter(0));
    EXPECT_EQ(f.World().GetObjInAllObj(10), &f.Fighter(2));
    EXPECT_EQ(f.World().GetObjInAllObj(3), &f.Plain(1));
    EXPECT_EQ(f.World().GetObjInAllObj(8), &f.Menu(1));
    // Twelve placements have indices 0 to 11, so 12 is the first without an object and gives null.
    EXPECT_EQ(f.World().GetObjInAllObj(12), nullptr);
}

TEST(CXWorldSetup, CycleWrapShiftsEveryCharacter) {
    WorldFixture f;
    ASSERT_EQ(f.Build(AllKinds(), {}, WorldFixture::BaseMap(), OneRoute()), 1);
    f.World().ResetObjCycle();
    // The start cycle is 0 after the build, so the shift leaves exactly -kCycleWrap. The last
    // object of each kind is checked, which would show a loop that ends too early.
    EXPECT_EQ(f.Fighter(3).GetCharacterInfo()->frameStartCycle, -CXWorld::kCycleWrap);
    EXPECT_EQ(f.Plain(4).GetCharacterInfo()->frameStartCycle, -CXWorld::kCycleWrap);
    EXPECT_EQ(f.Menu(2).GetCharacterInfo()->frameStartCycle, -CXWorld::kCycleWrap);
}

// kMenuFigureGrey arrives as 128 in the enemy's red channel, while the hero's red stays 0.
TEST(CXWorldSetup, TintsOnlyTheEnemies) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTEnemy, 200, 300)}), 1);
    f.World().InitObjColor(CXWorld::kMenuFigureGrey, 20, 30);
    const S_CHARACTER_INFO_PRIVATE* enemy = f.Fighter(1).GetCharacterInfoPrivate();
    EXPECT_EQ(enemy->colorR, 128);
    EXPECT_EQ(enemy->colorG, 20);
    EXPECT_EQ(enemy->colorB, 30);
    EXPECT_EQ(f.Fighter(0).GetCharacterInfoPrivate()->colorR, 0);
}

// The steady fighter stays active and entered throughout, so the false answers below show that it
// does not count and that the answer hangs on the other enemy.
TEST(CXWorldSetup, SurvivalCountsOnlyActiveEnteredEnemiesThatScatter) {
    WorldFixture f;
    ASSERT_EQ(
        f.Build({Place(kTHero, 100, 300), Place(kTSteady, 150, 300), Place(kTEnemy, 200, 300)}), 1);
    CXFighterCharacter& steady = f.Fighter(1);
    CXFighterCharacter& enemy = f.Fighter(2);
    // Both must start in play; otherwise a false answer could come from the setup and not from the
    // state taken away.
    ASSERT_TRUE(steady.GetStateAllSet(kCharStateInPlayMask));
    ASSERT_TRUE(enemy.GetStateAllSet(kCharStateInPlayMask));
    EXPECT_TRUE(f.World().IsNPCActiveSurvival());
    enemy.UnsetState(kCharStateEntered);
    EXPECT_FALSE(f.World().IsNPCActiveSurvival());
    // Put back before the other state is removed, so that each is shown to be needed by itself.
    enemy.SetState(kCharStateEntered);
    enemy.UnsetState(kCharStateActive);
    EXPECT_FALSE(f.World().IsNPCActiveSurvival());
}

// A character facing left has its crash rect mirrored, so x from -6 to 8 becomes -8 to 6. The gap
// runs from a's right edge to b's left edge: 192 - 108 = 84 when they face each other, 194 - 106 =
// 88 back to back and 194 - 108 = 86 when both face right.
TEST(CXWorldSetup, CrashGapFollowsTheFacings) {
    struct Case {
        bool aLeft, bLeft;
        float gap;
    };
    // a at 100, b at 200, crash rect x from -6 to 8.
    const Case cases[] = {
        {false, true, 192 - 108},   // a's right edge 100 + 8, b's left edge 200 - 8
        {true, false, 194 - 106},   // a's right edge 100 + 6, b's left edge 200 - 6
        {false, false, 194 - 108},  // both facing right
    };
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(
            f.Build({Place(kTHero, 100, 300, 0, c.aLeft), Place(kTEnemy, 200, 300, 0, c.bLeft)}),
            1);
        EXPECT_EQ(CXWorld::GetDistCharacterCrash(f.Fighter(0).GetCharacterInfo(),
                                                 f.Fighter(1).GetCharacterInfo()),
                  c.gap)
            << c.aLeft << c.bLeft;
    }
}

TEST(CXWorldSetup, TouchRectIsTheScaledCrashRectAboutTheFrameCentre) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTHero, 100, 300), Place(kTEnemy, 100, 300, 0, true),
                       Place(kTMenu, 60, 50), Place(kTMenu, 160, 50)}),
              1);
    // The body frame's centre lies (5, -20) from its origin: x - 5, y + 20.
    f.Fighter(0).SetScale(2);
    // Scale 2 doubles the rect's reach from -6 and 8 to -12 and 16, but not the offset of the
    // centre, which stays at x 95.
    f.Fighter(1).SetScale(2);
    POS_RECT r;
    CXWorld::GetRectObj(&f.Fighter(0), &r);
    EXPECT_EQ(r.x1, 95 - 12);
    EXPECT_EQ(r.x2, 95 + 16);
    EXPECT_EQ(r.y1, 320 - 76);
    EXPECT_EQ(r.y2, 320);
    // Facing left swaps the two reaches about the same centre: x runs from 79 to 107, against 83
    // to 111 for the figure facing right.
    CXWorld::GetRectObj(&f.Fighter(1), &r);
    EXPECT_EQ(r.x1, 95 - 16);
    EXPECT_EQ(r.x2, 95 + 12);

    // The main menu's buttons are menu objects 0 and 1 (button frame: centre on the origin).
    const POS_RECT stage = f.World().GetPosRectObjGoStageButton();
    // The button reaches 30 to either side and 20 up and down from its place at (60, 50); the
    // second, at x 160, therefore starts at 130.
    EXPECT_EQ(stage.x1, 30);
    EXPECT_EQ(stage.x2, 90);
    EXPECT_EQ(stage.y1, 30);
    EXPECT_EQ(stage.y2, 70);
    EXPECT_EQ(f.World().GetPosRectObjGoScoreGameButton().x1, 130);
}

}  // namespace
}  // namespace world_test
