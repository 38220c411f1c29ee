/*
 * Checks the main menu's parade of figures, driven by one call of SetObjectForMainMenu per cycle.
 * Figures that have left on the left side in the lower half are put back into the line, triggers
 * set their walking direction, and their colour follows their height on the map. Each test places
 * figures, steps the world with rising cycle numbers and reads position, state and colour from the
 * figures' info records.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"

namespace world_test {
namespace {

// The map is 600 high: the lower half is y > 300.

TEST(CXWorldMainMenu, FigureWalkedOffReentersBehindTheFigureBeforeIt) {
    WorldFixture f;
    // Figure 1 starts in the fade pattern and facing left, so that its return to pattern 0 and
    // direction 1 shows. Figures 2 and 3 are both beyond the left side, but only figure 2 is in
    // the lower half.
    ASSERT_EQ(f.Build({Place(kTEnemy, 500, 400), Place(kTEnemy, -101, 400, kPFade, true),
                       Place(kTEnemy, -200, 450), Place(kTEnemy, -150, 100)}),
              1);
    // Set beforehand so that the exact comparison of the state below proves it is cleared on
    // re-entry.
    f.Fighter(1).SetState(kCharStateMoveToPoint);
    f.World().SetObjectForMainMenu(7);

    const S_CHARACTER_INFO* back = f.Fighter(1).GetCharacterInfo();
    EXPECT_EQ(back->pos.x, 500 - 69);
    EXPECT_EQ(back->pos.y, 400);
    // The next one follows the figure before it where that one now is.
    EXPECT_EQ(f.Fighter(2).GetCharacterInfo()->pos.x, 500 - 2 * 69);
    // Figure 2 was placed at y 450 and takes 400 from figure 1, which has already been moved in
    // this same step: x is 500 - 69 = 431 for figure 1 and 431 - 69 = 362 for figure 2.
    EXPECT_EQ(f.Fighter(2).GetCharacterInfo()->pos.y, 400);
    // In the upper half a figure beyond the left side stays where it is.
    EXPECT_EQ(f.Fighter(3).GetCharacterInfo()->pos.x, -150);
    EXPECT_EQ(f.Fighter(3).GetCharacterInfo()->pos.y, 100);
    EXPECT_EQ(f.Fighter(0).GetCharacterInfo()->pos.x, 500);

    // Back at the start of its set, facing and walking right, grey, in play.
    EXPECT_EQ(back->pattern, f.BodySet().GetPattern(0));
    EXPECT_EQ(back->motionFrameIndex, 0);
    EXPECT_EQ(back->frameStartCycle, 7);
    EXPECT_EQ(back->direction, 1);
    EXPECT_EQ(back->state, kCharStateActive | kCharStateEntered);
    const S_CHARACTER_INFO_PRIVATE* priv = f.Fighter(1).GetCharacterInfoPrivate();
    EXPECT_EQ(priv->menuWalk, 1);
    EXPECT_EQ(priv->colorR, 128);
    EXPECT_EQ(priv->colorG, 128);
    EXPECT_EQ(priv->colorB, 128);
    EXPECT_EQ(back->hitPoint, CXWorld::kMenuFigureHitPoint);
}

// The first figure has none before it, so the line closes into a ring and it goes behind the last:
// x 300 - 69 = 231 and y 500, not the y 300 of figure 1.
TEST(CXWorldMainMenu, FirstFigureReentersBehindTheLast) {
    WorldFixture f;
    ASSERT_EQ(
        f.Build({Place(kTEnemy, -120, 400), Place(kTEnemy, 100, 300), Place(kTEnemy, 300, 500)}),
        1);
    f.World().SetObjectForMainMenu(1);
    EXPECT_EQ(f.Fighter(0).GetCharacterInfo()->pos.x, 300 - 69);
    EXPECT_EQ(f.Fighter(0).GetCharacterInfo()->pos.y, 500);
}

// With nobody left on the map there is no figure to queue behind, so figure 0 goes back to its
// placement. Figure 1 then follows it at 500 - 69 = 431 and does not return to its own placement
// at 600.
TEST(CXWorldMainMenu, WhenEveryFigureHasWalkedOffTheFirstRestartsTheLineWhereItWasPlaced) {
    struct Case {
        int figures;
        std::vector<POS_POINT> want;
    };
    // Placed at (500, 400), (600, 400), …; all moved off to (-150, 450) before the step.
    const Case cases[] = {
        {1, {{500, 400}}},
        {2, {{500, 400}, {500 - 69, 400}}},
    };
    for (const Case& c : cases) {
        std::vector<MapPlacementDesc> placements;
        for (int i = 0; i < c.figures; ++i)
            placements.push_back(Place(kTEnemy, 500 + 100.0f * i, 400));
        WorldFixture f;
        ASSERT_EQ(f.Build(placements), 1);
        // Moved only after the build, so that the world still has the original placements to go
        // back to. y 450 lies in the lower half, where figures re-enter.
        for (int i = 0; i < c.figures; ++i)
            f.Fighter(i).SetPos(-150, 450);
        f.World().SetObjectForMainMenu(1);
        for (int i = 0; i < c.figures; ++i) {
            EXPECT_EQ(f.Fighter(i).GetCharacterInfo()->pos.x, c.want[i].x) << c.figures << " " << i;
            EXPECT_EQ(f.Fighter(i).GetCharacterInfo()->pos.y, c.want[i].y) << c.figures << " " << i;
        }
    }
}

// A trigger's message gives the figure its walk: the climb-step event sends it left and the
// short-step event right, 3 a cycle.
TEST(CXWorldMainMenu, TriggersTurnTheParade) {
    struct Case {
        uint32_t message;
        float step;
    };
    const Case cases[] = {{kCharEventClimbStep, -3}, {kCharEventShortStep, 3}};
    for (const Case& c : cases) {
        WorldFixture f;
        // The trigger is centred on the figure's own place and sends its message to the figure
        // that fires it, so the first step is enough to set it off.
        ASSERT_EQ(f.Build({Place(kTEnemy, 500, 400)},
                          {Trigger(kTriggerAttrPosInZone | kTriggerAttrActiveEnemy,
                                   kTriggerSubjectEnemies, 500, 400, 100, 20, kTriggerObjectFirer,
                                   static_cast<int32_t>(c.message))}),
                  1);
        CXWorld& w = f.World();
        const S_CHARACTER_INFO* info = f.Fighter(0).GetCharacterInfo();
        w.SetObjectForMainMenu(1);  // the trigger sends its message
        // The message works from the next step on: for the short step x is 500, then 503, then
        // 506.
        EXPECT_EQ(info->pos.x, 500);
        w.SetObjectForMainMenu(2);
        EXPECT_EQ(info->pos.x, 500 + c.step);
        w.SetObjectForMainMenu(3);
        EXPECT_EQ(info->pos.x, 500 + 2 * c.step);
        // Dividing by the stride of 3 leaves the direction, -1 or 1.
        EXPECT_EQ(f.Fighter(0).GetCharacterInfoPrivate()->menuWalk, c.step / 3);
    }
}

TEST(CXWorldMainMenu, FiguresComingOnFadeFromWhiteToTheirDepthColour) {
    WorldFixture f;
    // At y 150, half-way down the upper half: red 127, green 110, blue 255.
    ASSERT_EQ(f.Build({Place(kTEnemy, 500, 150, kPFade)}), 1);
    const S_CHARACTER_INFO_PRIVATE* priv = f.Fighter(0).GetCharacterInfoPrivate();
    // Each channel runs from 255 to its depth colour and is cut to a whole number. A quarter of
    // the way, red is 255 - 128 / 4 = 223 and green 255 - 145 / 4 = 218.75, stored as 218.
    f.World().SetObjectForMainMenu(1);  // frame 1 of 4: a quarter of the way
    EXPECT_EQ(priv->colorR, 223);
    EXPECT_EQ(priv->colorG, 218);
    EXPECT_EQ(priv->colorB, 255);
    // Half-way, red is 255 - 64 = 191 and green 255 - 72.5 = 182.5, stored as 182; blue starts and
    // ends at 255.
    f.World().SetObjectForMainMenu(2);  // frame 2 of 4: half-way
    EXPECT_EQ(priv->colorR, 191);
    EXPECT_EQ(priv->colorG, 182);
    EXPECT_EQ(priv->colorB, 255);
    // The figure now carries the mark that the next test sets by hand to get the depth colour.
    EXPECT_TRUE(f.Fighter(0).GetState(kCharStateMoveToPoint));
}

// In the lower half blue falls from 255 by 128 over 150 of height: y 375 gives 255 - 64 = 191, and
// y 449 gives about 127.85, cut to 127. At 450 the range has ended and blue keeps its old value.
TEST(CXWorldMainMenu, MarkedFiguresTakeTheirDepthColour) {
    struct Case {
        bool marked;
        float y;
        uint8_t r, g, b;
    };
    // Starting from the colour (1, 2, 3).
    const Case cases[] = {
        {true, 150, 127, 110, 255},  // upper half: the depth colour
        {true, 375, 1, 2, 191},      // just below the middle: only blue fades, by 75 / 150 of 128
        {true, 449, 1, 2, 127},     {true, 450, 1, 2, 3},  // deeper: unchanged
        {false, 150, 1, 2, 3},
    };
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(kTEnemy, 500, c.y)}), 1);
        CXFighterCharacter& figure = f.Fighter(0);
        if (c.marked) figure.SetState(kCharStateMoveToPoint);
        S_CHARACTER_INFO_PRIVATE* priv = figure.GetCharacterInfoPrivate();
        // Three different values, so that a channel left alone can be told from one that was
        // written.
        priv->colorR = 1;
        priv->colorG = 2;
        priv->colorB = 3;
        f.World().SetObjectForMainMenu(1);
        EXPECT_EQ(priv->colorR, c.r) << c.y;
        EXPECT_EQ(priv->colorG, c.g) << c.y;
        EXPECT_EQ(priv->colorB, c.b) << c.y;
    }
}

TEST(CXWorldMainMenu, FigureSteppingIntoAFallingPatternFallsAndLands) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTEnemy, 500, 200)}), 1);
    CXFighterCharacter& figure = f.Fighter(0);
    const S_CHARACTER_INFO* info = figure.GetCharacterInfo();
    // In this fixture the guard event leads the figure from its start pattern into the falling
    // one.
    figure.GetEventManager()->AddEvent1(kCharEventGuard);
    f.World().SetObjectForMainMenu(1);
    ASSERT_EQ(info->pattern, f.BodySet().GetPattern(kPFall));
    EXPECT_TRUE(figure.GetState(kCharStateAirborne));
    EXPECT_EQ(figure.GetEventManager()->GetPosYAtFallingStart(), 200);

    float previous = info->pos.y;
    int cycle = 2;
    // The limit of 60 cycles makes a figure that never lands fail the assertion below instead of
    // looping for ever.
    for (; cycle < 60 && figure.GetState(kCharStateAirborne); ++cycle) {
        f.World().SetObjectForMainMenu(cycle);
        EXPECT_GE(info->pos.y, previous);
        previous = info->pos.y;
    }
    ASSERT_FALSE(figure.GetState(kCharStateAirborne));
    EXPECT_NEAR(info->pos.y, 399, 1);  // on the land line at 400
    EXPECT_EQ(info->pos.x, 500);       // no menu walk yet
    // The standing pattern is checked after one more step; cycle already holds the next number, as
    // the loop raised it after landing.
    f.World().SetObjectForMainMenu(cycle);
    EXPECT_EQ(info->pattern, f.BodySet().GetPattern(kPStand));
    EXPECT_FALSE(figure.GetState(kCharStateAirborne));
}

TEST(CXWorldMainMenu, ButtonsStepWithTheParade) {
    WorldFixture f;
    ASSERT_EQ(f.Build({Place(kTEnemy, 500, 400), Place(kTMenu, 50, 50)}), 1);
    // The same call must step menu objects too, not only the figures.
    f.World().SetObjectForMainMenu(4);
    EXPECT_EQ(f.Menu(0).GetCycle(), 4);
}

}  // namespace
}  // namespace world_test
