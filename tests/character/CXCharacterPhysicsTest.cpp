#include <gtest/gtest.h>

#include <string>

#include "CharacterFixture.h"
#include "PhysicsFixture.h"
#include "character/CXCharacter.h"
#include "character/CXEventManager.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "map/MapAttrId.h"
#include "map/ObjTypeKind.h"
#include "resource/PatternAttr.h"

namespace physics_test {
namespace {

using testing_support::Entry;
using testing_support::Link;

constexpr float kLandY = 300;

// A flat land line over the whole map.
MapAttrDesc Floor(int32_t y = 300) {
    return Attr(kMapAttrLand, 0, y, 1000, y);
}

// Land 0 (0 … 400), hole 1 (400 … 500), land 2 (500 … 900), linked in a chain at y = 300.
std::vector<MapAttrDesc> LandHoleLand() {
    return {Attr(kMapAttrLand, 0, 300, 400, 300, -1, 1),
            Attr(kMapAttrHole, 400, 300, 500, 300, 0, 2),
            Attr(kMapAttrLand, 500, 300, 900, 300, 1, -1)};
}

class Physics : public ::testing::Test {
protected:
    static S_CHARACTER_INFO& Info(CXCharacter& c) { return *c.GetCharacterInfo(); }
    // Puts the character at (x, y) as the end of the previous step left it.
    static void Place(CXCharacter& c, float x, float y) {
        Info(c).pos = {x, y};
        c.Unset();
    }
    static void OnLand(CXCharacter& c, int index) {
        Info(c).landAttr1 = index;
        Info(c).landAttr2 = index;
    }
    // Airborne in a fall that began at startY at startCycle; the step counter is at cycle.
    static void Falling(CXCharacter& c, float startY, int startCycle, int cycle) {
        c.SetState(kCharStateAirborne);
        c.GetEventManager()->AddEvent4(kCharEventFallStart, startY, startCycle, 0);
        c.GetEventManager()->ClearEventBit();
        c.SetAnimate(cycle, false);
    }

    PhysicsFixture fx;
};

TEST(PhysicsEventManager, FallCurveDropsSixSixEightTenAndRestartsWhenBegunAgain) {
    CXEventManager m;
    m.AddEvent4(kCharEventFallStart, 100, 10, 0);
    EXPECT_EQ(m.ManageEventFalling(10), 102);
    const float curve[] = {106, 112, 120, 130};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(m.ManageEventFalling(10 + n), curve[n - 1]) << n;
    m.AddEvent4(kCharEventFallStart, 130, 14, 0);
    EXPECT_EQ(m.ManageEventFalling(15), 136);
    // Begun again one cycle ahead, as the sideways correction does: 2 per step.
    m.AddEvent4(kCharEventFallStart, 136, 16, 0);
    EXPECT_EQ(m.ManageEventFalling(16), 138);
}

TEST(PhysicsEventManager, JumpRisesSixtyOneInSixStepsThenBeginsAFall) {
    CXEventManager m;
    m.SetJumpArray(PhysicsFixture::kJumpTable);
    m.StartJumpUp(5);
    float y = 300;
    const float rises[] = {23, 17, 11, 6, 3, 1};
    for (int i = 0; i < 6; ++i) {
        const float dy = m.ManageEventJumpHigh(5 + i, y);
        EXPECT_EQ(dy, -rises[i]) << i;
        y += dy;
    }
    EXPECT_EQ(y, 239);
    EXPECT_EQ(m.GetEventBit(), 0u);
    EXPECT_EQ(m.ManageEventJumpHigh(11, y), CXEventManager::kRiseOver);
    EXPECT_EQ(m.GetEventBit(), kCharEventFallStart);
    EXPECT_EQ(m.GetPosYAtFallingStart(), 239);
    EXPECT_EQ(m.GetFallStartCycle(), 11);
    EXPECT_EQ(m.GetJumpStep(), -1);
    // After the top every call begins the fall again.
    EXPECT_EQ(m.ManageEventJumpHigh(12, 250), CXEventManager::kRiseOver);
    EXPECT_EQ(m.GetFallStartCycle(), 12);
}

TEST_F(Physics, JumpRisesThenFallsAlongTheCurve) {
    ASSERT_TRUE(fx.LoadMap({}));
    ASSERT_TRUE(fx.LoadPattern(0, kAir));
    auto c = fx.Make(0, {500, 300});
    c->SetState(kCharStateJumpMask);
    c->GetEventManager()->StartJumpUp(1);
    for (int cycle = 1; cycle <= 6; ++cycle)
        Step(*c, cycle);
    EXPECT_EQ(Info(*c).pos.y, 239);
    EXPECT_TRUE(c->GetState(kCharStateRising));

    Step(*c, 7);
    EXPECT_EQ(c->GetState(kCharStateJumpMask), 0u);
    EXPECT_TRUE(c->GetState(kCharStateAirborne));
    EXPECT_EQ(Info(*c).pos.y, 239);
    // A frame that cannot land follows the curve.
    Step(*c, 8);
    Step(*c, 9);
    EXPECT_EQ(Info(*c).pos.y, 239 + 12);
}

TEST_F(Physics, GroundRuleSnapsTwelveAndStepsDownFurther) {
    ASSERT_TRUE(fx.LoadMap({Floor()}));
    ASSERT_TRUE(fx.LoadPattern(0, kWalkBoth));
    struct Case {
        float oldY, y, wantY;
        bool onGround;
    };
    const Case cases[] = {
        {288, 288, 300, true},   // 12 above: snaps down in one step
        {287, 287, 297, false},  // 13 above, not moved: down 10
        {281, 286, 298, false},  // moved down 5, then 14 above: down 12
        {275, 280, 295, false},  // moved down 5, then 20 above: down 15
        {280, 285, 297, false},  // moved down 5, then 15 above: not below 15, so down 12
        {295, 270, 300, true},   // moved up this step: lands at once
        {300, 303, 300, true},   // sunk into the land: lifted out
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {500, k.oldY});
        Place(*c, 500, k.oldY);
        OnLand(*c, 0);
        Info(*c).pos.y = k.y;
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).pos.y, k.wantY) << k.oldY << " " << k.y;
        EXPECT_EQ(c->GetState(kCharStateOnGround) != 0, k.onGround) << k.y;
        EXPECT_EQ(c->GetEventBit(), 0u);
    }
}

TEST_F(Physics, LandingDepthDecidesSoftOrHardAndTheFallDamage) {
    ASSERT_TRUE(fx.LoadMap({Floor()}));
    ASSERT_TRUE(fx.LoadPattern(0, kWalkBoth));
    struct Case {
        int drop;
        int32_t type;
        uint32_t event;
        int damage;
    };
    // Hit points 119 add 119 / 20 = 5.
    const Case cases[] = {
        {240, kObjTypeEnemy, kCharEventSoftLanding, 0},
        {241, kObjTypeEnemy, kCharEventHardLanding, 1 + 5},
        {270, kObjTypeHero, kCharEventHardLanding, 30 + 15 + 5},
        {270, kObjTypeInterface, kCharEventHardLanding, 0},
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {500, 280}, false, k.type, 119);
        Place(*c, 500, 280);
        // Still held over a hole it was falling into: the landing ends that too.
        Info(*c).fallAttr = 0;
        // Fifteen steps into the fall: far enough below the start for every drop here.
        Falling(*c, kLandY - static_cast<float>(k.drop), 5, 20);
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).pos.y, kLandY) << k.drop;
        EXPECT_EQ(c->GetEventBit(), k.event) << k.drop;
        EXPECT_EQ(c->GetFallDamage(), k.damage) << k.drop << " type " << k.type;
        EXPECT_FALSE(c->GetState(kCharStateAirborne));
        EXPECT_EQ(Info(*c).landAttr1, 0);
        EXPECT_EQ(Info(*c).landAttr2, 0);
        EXPECT_EQ(Info(*c).fallAttr, -1);
    }
}

TEST_F(Physics, LandingPointsFollowTheFrameBits) {
    // Land from x = 500: at x = 502 feet point 1 (x - 4) misses it, point 2 (x + 6) does not.
    ASSERT_TRUE(fx.LoadMap({Attr(kMapAttrLand, 500, 300, 1000, 300)}));
    struct Case {
        int32_t motion;
        float x, wantY;
        bool landed;
    };
    // The fall lowers the feet to y = 302 (point 2 of the step picture to 305).
    const Case cases[] = {
        {kWalkBoth, 520, 300, true},  // both 2 deep
        {kStepBoth, 520, 298, true},  // 2 and 5 deep: mean 3.5, odd sum 7 adds 0.5
        {kStepNone, 520, 297, true},  // neither bit: the deeper point 2 lands
        {kWalkBoth, 502, 300, true},  // point 1 misses: lands on point 2
        {kWalk1, 502, 302, false},    // point 1 alone misses: no landing
        {kAir, 520, 302, false},      // a frame without ground follow never lands
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.LoadPattern(0, k.motion));
        auto c = fx.Make(0, {k.x, 280});
        Place(*c, k.x, 280);
        Falling(*c, 290, 18, 20);
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).pos.y, k.wantY) << k.motion << " at " << k.x;
        EXPECT_EQ(c->GetState(kCharStateAirborne) == 0, k.landed) << k.motion;
        if (k.landed) {
            EXPECT_EQ(Info(*c).landAttr1, Info(*c).landAttr2);
        }
    }
}

TEST_F(Physics, LandingWithoutFeetBitsTakesPointTwoOnATie) {
    // Feet point 1 (x - 4) lands on line 0, point 2 (x + 6) on line 1, both 2 deep.
    ASSERT_TRUE(fx.LoadMap(
        {Attr(kMapAttrLand, 400, 300, 500, 300), Attr(kMapAttrLand, 501, 300, 1000, 300)}));
    ASSERT_TRUE(fx.LoadPattern(0, kWalkNone));
    auto c = fx.Make(0, {500, 280});
    Place(*c, 500, 280);
    Falling(*c, 290, 18, 20);
    c->CheckEventFalling();
    EXPECT_EQ(Info(*c).pos.y, kLandY);
    EXPECT_EQ(Info(*c).landAttr1, 1);
    EXPECT_EQ(Info(*c).landAttr2, 1);
}

TEST_F(Physics, StepBackPutsTheFeetPointOnePixelBeyondTheHolesNearerEnd) {
    ASSERT_TRUE(fx.LoadMap(LandHoleLand()));
    ASSERT_TRUE(fx.LoadPatterns(
        {PatternOf(kPatternAttrStepBackAtHole, kWalkBoth), PatternOf(0, kWalkBoth)}));
    struct Case {
        bool faceLeft;
        float x;
        int land;
        float wantX, wantFeet2;
    };
    const Case cases[] = {
        {false, 398, 0, 393, 399},  // point 2 at 404: the hole's left end is nearer
        {true, 504, 2, 507, 501},   // facing left, point 2 at 498: the right end is nearer
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {k.x, kLandY}, k.faceLeft);
        Place(*c, k.x, kLandY);
        OnLand(*c, k.land);
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).pos.x, k.wantX);
        float x1 = 0;
        float x2 = 0;
        c->GetFeetX(&x1, &x2);
        EXPECT_EQ(x2, k.wantFeet2);
        EXPECT_EQ(c->GetEventBit(), 0u);
        EXPECT_FALSE(c->GetState(kCharStateAirborne));
        EXPECT_TRUE(c->GetState(kCharStateOnGround));
    }
    // Without the pattern bit the same walker falls into the hole.
    auto c = fx.Make(1, {398, kLandY});
    Place(*c, 398, kLandY);
    OnLand(*c, 0);
    c->CheckEventFalling();
    EXPECT_EQ(Info(*c).pos.x, 398);
    EXPECT_EQ(c->GetEventBit(), kCharEventFallStart);
    EXPECT_TRUE(c->GetState(kCharStateAirborne));
    EXPECT_EQ(Info(*c).fallAttr, 1);
}

TEST_F(Physics, StepBackFallsWhenTheSecondPassStillFindsNoGround) {
    // A ledge of land 10 wide between two holes: stepping back from the right hole puts feet
    // point 1 over the left one.
    ASSERT_TRUE(fx.LoadMap(
        {Attr(kMapAttrLand, 0, 300, 300, 300, -1, 1), Attr(kMapAttrHole, 300, 300, 390, 300, 0, 2),
         Attr(kMapAttrLand, 390, 300, 400, 300, 1, 3), Attr(kMapAttrHole, 400, 300, 500, 300, 2, 4),
         Attr(kMapAttrLand, 500, 300, 900, 300, 3, -1)}));
    ASSERT_TRUE(fx.LoadPattern(kPatternAttrStepBackAtHole, kWalkBoth));
    auto c = fx.Make(0, {398, kLandY});
    Place(*c, 398, kLandY);
    OnLand(*c, 2);
    c->CheckEventFalling();
    EXPECT_EQ(Info(*c).pos.x, 393);
    EXPECT_EQ(c->GetEventBit(), kCharEventFallStart);
    EXPECT_TRUE(c->GetState(kCharStateAirborne));
    EXPECT_FALSE(c->GetState(kCharStateOnGround));
    EXPECT_EQ(Info(*c).fallAttr, 1);
}

TEST_F(Physics, FeetWithoutGroundKeepTheOtherFootStepBackOrFall) {
    constexpr uint32_t kKeep = kPatternAttrKeepGroundFoot;
    constexpr uint32_t kBack = kPatternAttrStepBackAtHole;
    constexpr uint32_t kOver = kPatternAttrRunOverGaps;
    // Map 0 is land 0, hole 1, land 2; map 1 is land 0 alone, ending at x = 400 without links.
    const std::vector<MapAttrDesc> maps[] = {LandHoleLand(),
                                             {Attr(kMapAttrLand, 0, 300, 400, 300)}};
    struct Case {
        int map;
        uint32_t pattern;
        int32_t motion;
        float x;
        int land;
        float wantX;
        bool falls;
        int wantLand1, wantLand2, wantFallAttr;
    };
    // The feet points lie at x - 4 and x + 6. At 398 point 2 is over the hole (or past the land's
    // end), at 502 point 1 is over the hole; at 406 point 1 is.
    const Case cases[] = {
        {0, kKeep, kWalkBoth, 398, 0, 398, false, 0, 0, -1},          // walks on point 1
        {0, kKeep | kBack, kWalkBoth, 398, 0, 398, false, 0, 0, -1},  // no step back either
        {0, kOver, kWalkBoth, 398, 0, 398, false, 0, 0, -1},          // walks on point 1
        {0, kOver | kBack, kWalkBoth, 398, 0, 393, false, 0, 0, -1},  // steps back first
        {0, 0, kWalkBoth, 502, 2, 502, true, 1, 2, 1},                // point 1 falls in
        {0, kBack, kWalkBoth, 502, 2, 505, false, 2, 2, -1},  // the hole's right end is nearer
        {0, kKeep, kWalkBoth, 502, 2, 502, false, 2, 2, -1},  // walks on point 2
        {1, kBack, kWalkBoth, 398, 0, 398, true, 0, -1, -1},  // past the end is no hole: falls
        {1, kBack | kOver, kWalkBoth, 398, 0, 398, true, 0, -1, -1},  // not even over gaps
        {1, kOver, kWalkBoth, 398, 0, 398, false, 0, 0, -1},          // walks on point 1
        {0, 0, kWalk2, 398, 0, 398, true, 0, 1, 1},                   // point 2 alone falls in
        {0, kOver, kWalk2, 398, 0, 398, false, 2, 2, -1},          // runs on along the hole's link
        {0, kOver | kBack, kWalk2, 398, 0, 393, false, 0, 0, -1},  // steps back, then walks
        {0, kOver | kBack, kWalk1, 406, 0, 403, false, 0, 0, -1},  // nearer the left end
        {1, kOver | kBack, kWalk1, 406, 0, 406, true, -1, 0, -1},  // past the end: falls
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.LoadMap(maps[k.map]));
        ASSERT_TRUE(fx.LoadPattern(k.pattern, k.motion));
        auto c = fx.Make(0, {k.x, kLandY});
        Place(*c, k.x, kLandY);
        OnLand(*c, k.land);
        c->CheckEventFalling();
        const std::string what = "map " + std::to_string(k.map) + " pattern " +
                                 std::to_string(k.pattern) + " motion " + std::to_string(k.motion) +
                                 " at " + std::to_string(k.x);
        EXPECT_EQ(Info(*c).pos.x, k.wantX) << what;
        EXPECT_EQ(Info(*c).pos.y, kLandY) << what;
        EXPECT_EQ(c->GetState(kCharStateAirborne) != 0, k.falls) << what;
        EXPECT_EQ(c->GetState(kCharStateOnGround) != 0, !k.falls) << what;
        EXPECT_EQ(c->GetEventBit(), k.falls ? kCharEventFallStart : 0u) << what;
        EXPECT_EQ(Info(*c).landAttr1, k.wantLand1) << what;
        EXPECT_EQ(Info(*c).landAttr2, k.wantLand2) << what;
        EXPECT_EQ(Info(*c).fallAttr, k.wantFallAttr) << what;
    }
}

TEST_F(Physics, RunOverGapFollowsTheLandLinkOfTheWalkingDirection) {
    ASSERT_TRUE(fx.LoadMap(LandHoleLand()));
    ASSERT_TRUE(fx.LoadPattern(kPatternAttrRunOverGaps, kWalkBoth));
    struct Case {
        float menuWalk;
        int wantLand;
    };
    const Case cases[] = {{0, 2}, {1, 0}};
    for (const Case& k : cases) {
        auto c = fx.Make(0, {450, kLandY});
        Place(*c, 450, kLandY);
        OnLand(*c, 1);
        c->GetCharacterInfoPrivate()->menuWalk = k.menuWalk;
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).landAttr1, k.wantLand);
        EXPECT_EQ(Info(*c).landAttr2, k.wantLand);
        EXPECT_EQ(Info(*c).pos.y, kLandY);
        EXPECT_TRUE(c->GetState(kCharStateOnGround));
        EXPECT_FALSE(c->GetState(kCharStateAirborne));
    }
}

TEST_F(Physics, FallIntoAHoleIsHeldOverItAndSlidesDownTwoPerStep) {
    ASSERT_TRUE(fx.LoadMap(LandHoleLand()));
    ASSERT_TRUE(fx.LoadPatterns({PatternOf(0, kFallDir), PatternOf(0, kAir)}));
    // Walking off: feet point 1 still on land 0, point 2 over the hole; the body's left edge
    // (394) is left of the hole, so the fall leads right.
    auto walker = fx.Make(0, {404, kLandY});
    Place(*walker, 404, kLandY);
    OnLand(*walker, 0);
    walker->CheckEventFalling();
    EXPECT_EQ(walker->GetEventBit(), kCharEventFallStart);
    EXPECT_EQ(walker->GetEventManager()->GetFallingDir(), 1);
    EXPECT_EQ(Info(*walker).fallAttr, 1);
    // At the far side feet point 1 drops in first; the body's right edge (511) is past the
    // hole's right end, so the fall leads left.
    auto farSide = fx.Make(0, {502, kLandY});
    Place(*farSide, 502, kLandY);
    OnLand(*farSide, 2);
    farSide->CheckEventFalling();
    EXPECT_EQ(farSide->GetEventBit(), kCharEventFallStart);
    EXPECT_EQ(farSide->GetEventManager()->GetFallingDir(), -1);
    EXPECT_EQ(Info(*farSide).fallAttr, 1);

    auto c = fx.Make(1, {380, 200});
    Place(*c, 380, 200);
    Info(*c).fallAttr = 1;
    Falling(*c, 200, 10, 10);
    struct Expect {
        float x, y;
    };
    // Moved by at most 13 until the body's left edge is one beyond the hole's; then free.
    const Expect steps[] = {{393, 206}, {406, 208}, {411, 210}, {411, 212}, {411, 216}};
    int cycle = 11;
    for (const Expect& e : steps) {
        Step(*c, cycle);
        EXPECT_EQ(Info(*c).pos.x, e.x) << cycle;
        EXPECT_EQ(Info(*c).pos.y, e.y) << cycle;
        ++cycle;
    }
    EXPECT_EQ(Info(*c).fallAttr, -1);

    // No move further out: a step to the left is undone before the correction, which then
    // measures from where the body is put back (left edge 390, so 11 more).
    auto back = fx.Make(1, {400, 200});
    Place(*back, 400, 200);
    Info(*back).fallAttr = 1;
    Falling(*back, 200, 10, 11);
    Info(*back).pos.x = 398;
    back->ManageEvent();
    EXPECT_EQ(Info(*back).pos.x, 411);
    // Mirrored at the right end.
    auto right = fx.Make(1, {495, 200});
    Place(*right, 495, 200);
    Info(*right).fallAttr = 1;
    Falling(*right, 200, 10, 11);
    right->ManageEvent();
    EXPECT_EQ(Info(*right).pos.x, 490);
    EXPECT_EQ(right->GetEventManager()->GetFallingDir(), -1);
    EXPECT_EQ(right->GetEventManager()->GetFallStartCycle(), 12);
}

TEST_F(Physics, FeetGroundFollowsTheLinksToTheLandUnderThePoint) {
    // Land 2 slopes from (500, 300) to (900, 400).
    std::vector<MapAttrDesc> attrs = LandHoleLand();
    attrs[2].y2 = 400;
    ASSERT_TRUE(fx.LoadMap(attrs));
    ASSERT_TRUE(fx.LoadPattern(0, kWalkBoth));
    auto c = fx.Make(0, {100, 300});
    struct Case {
        int start;
        POS_POINT p;
        int want, wantIndex;
    };
    // On land 2 at x = 700 the line lies at int(201 × 101 / 401 + 299) = 349.
    const Case cases[] = {
        {-1, {100, 300}, CXCharacter::kGroundNone, -1},
        {0, {100, 297}, -3, 0},
        {0, {450, 300}, CXCharacter::kGroundHole, 1},
        {0, {700, 352.5f}, 3, 2},
        {0, {700, 345.5f}, -3, 2},  // toward zero, not down
        {2, {100, 302}, 2, 0},      // back to the left through the hole
        {0, {950, 300}, CXCharacter::kGroundNone, -1},
    };
    for (const Case& k : cases) {
        int index = k.start;
        EXPECT_EQ(c->CheckFeetGround(&k.p, &index), k.want) << k.p.x << " " << k.p.y;
        EXPECT_EQ(index, k.wantIndex) << k.p.x;
    }
}

TEST(PhysicsLine, YCoordInLineCountsEndPixelsAndTruncatesTowardZero) {
    struct Case {
        POS_RECT line;
        float x;
        int want;
    };
    const Case cases[] = {
        {{0, 100, 200, 200}, 50, 124},  // 51 × 101 / 201 + 99 = 124.6
        {{0, -10, 9, 0}, 0, -9},        // 1 × 11 / 10 - 11 = -9.9
        {{0, 100, 200, 100}, 77, 99},   // flat lines are not measured with it
    };
    for (const Case& k : cases)
        EXPECT_EQ(CXCharacter::GetYCoordInLine(k.x, &k.line), k.want) << k.x;
}

TEST_F(Physics, LandIsFoundAgainWhereTheFrameOrPatternAsks) {
    ASSERT_TRUE(fx.LoadMap({Attr(kMapAttrLand, 0, 250, 1000, 250), Floor()}));
    ASSERT_TRUE(fx.LoadPatterns({PatternOf(0, kResearch), PatternOf(0, kWalkBoth),
                                 PatternOf(kPatternAttrLandSearch, kWalkBoth)}));
    // The frame searches from 5 above to 10 below each feet point.
    auto research = fx.Make(0, {500, 303});
    Place(*research, 500, 303);
    research->CheckEventFalling();
    EXPECT_EQ(Info(*research).landAttr1, 1);
    EXPECT_EQ(Info(*research).pos.y, kLandY);
    // Without either, a walker without land falls.
    auto lost = fx.Make(1, {500, 300});
    Place(*lost, 500, 300);
    lost->CheckEventFalling();
    EXPECT_TRUE(lost->GetState(kCharStateAirborne));
    // The pattern bit finds the line whose middle lies at the feet again.
    auto found = fx.Make(2, {500, 300});
    Place(*found, 500, 300);
    found->CheckEventFalling();
    EXPECT_EQ(Info(*found).landAttr1, 1);
    EXPECT_EQ(Info(*found).landAttr2, 1);
    EXPECT_FALSE(found->GetState(kCharStateAirborne));
    EXPECT_TRUE(found->GetState(kCharStateOnGround));
}

TEST_F(Physics, PushUpFrameLiftsButNeverLowers) {
    ASSERT_TRUE(fx.LoadMap({Floor()}));
    ASSERT_TRUE(fx.LoadPattern(0, kPushUp));
    const float starts[][2] = {{305, 300}, {290, 290}};
    for (const auto& s : starts) {
        auto c = fx.Make(0, {500, s[0]});
        Place(*c, 500, s[0]);
        OnLand(*c, 0);
        c->SetState(kCharStateOnGround);
        c->CheckEventFalling();
        EXPECT_EQ(Info(*c).pos.y, s[1]);
        EXPECT_FALSE(c->GetState(kCharStateOnGround));
        EXPECT_FALSE(c->GetState(kCharStateAirborne));
    }
}

TEST_F(Physics, WallsPushBackOnlyTowardTheSideTheCharacterCameFrom) {
    ASSERT_TRUE(fx.LoadMap({Attr(kMapAttrWall, 500, 200, 510, 300)}));
    ASSERT_TRUE(fx.LoadPatterns({PatternOf(0, kAir), PatternOf(0, kNoWall)}));
    struct Case {
        int pattern;
        bool faceLeft;
        float oldX, x, wantX;
        uint32_t event;
    };
    const Case cases[] = {
        {0, false, 485, 495, 491, kCharEventWallFront},   // body right 504 into the wall
        {0, true, 485, 495, 490, kCharEventWallBehind},   // facing left the body reaches 505
        {0, false, 520, 515, 520, kCharEventWallBehind},  // from the right: pushed right
        {0, false, 505, 507, 507, 0},  // inside since the last step: wall x1 is left of it
        {0, false, 470, 480, 480, 0},  // not touching
        {1, false, 485, 495, 495, 0},  // a frame without the wall test
    };
    for (const Case& k : cases) {
        auto c = fx.Make(k.pattern, {k.oldX, 300}, k.faceLeft);
        Place(*c, k.oldX, 300);
        Info(*c).pos.x = k.x;
        EXPECT_EQ(c->CheckEventWall(), k.event ? 1 : 0) << k.oldX << " " << k.x;
        EXPECT_EQ(Info(*c).pos.x, k.wantX) << k.oldX << " " << k.x;
        EXPECT_EQ(c->GetDistPassed(), k.wantX - k.x);
        EXPECT_EQ(c->GetEventBit(), k.event);
    }
}

TEST_F(Physics, OutOfTheMapParksTheCharacterAboveIt) {
    ASSERT_TRUE(fx.LoadMap({}));
    ASSERT_TRUE(fx.LoadPattern(0, kAir));
    struct Case {
        float x, y;
        bool in;
    };
    // The body covers x - 10 … x + 9 and y - 40 … y (bottom without the -1).
    const Case cases[] = {
        {500, 0, true},       {500, -0.5f, false},   {500, 640, true},
        {500, 640.5f, false}, {-9, 300, true},       {-9.5f, 300, false},
        {1010, 300, true},    {1010.5f, 300, false}, {500, -999, false},
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {k.x, k.y});
        EXPECT_EQ(c->IsInMap(), k.in) << k.x << " " << k.y;
        EXPECT_EQ(Info(*c).pos.y, k.in ? k.y : -1000) << k.x << " " << k.y;
        // A parked character stays out.
        EXPECT_EQ(c->IsInMap(), k.in);
    }
    // More than 999 above: out without being moved.
    auto high = fx.Make(0, {500, -999.5f});
    EXPECT_FALSE(high->IsInMap());
    EXPECT_EQ(Info(*high).pos.y, -999.5f);
}

TEST_F(Physics, LedgeIsCaughtWithinTheHandWindow) {
    ASSERT_TRUE(fx.LoadMap({Cliff(500, 200)}));
    ASSERT_TRUE(fx.LoadPattern(0, kHang));
    struct Case {
        float dx, dy;
        bool caught;
    };
    // The hand point is (x + 6, y - 36): on the ledge at (494, 236).
    const Case cases[] = {
        {0, 0, true}, {9.5f, 0, true},  {-9.5f, 0, true}, {10, 0, false},  {-10, 0, false},
        {0, 1, true}, {0, 1.5f, false}, {0, -9.5f, true}, {0, -10, false},
    };
    for (const Case& k : cases) {
        fx.Map().GetMapAttr(0)->SetValue1(-1);
        auto c = fx.Make(0, {494 + k.dx, 236 + k.dy});
        c->SetState(kCharStateJumpMask | kCharStateAirborne);
        EXPECT_EQ(c->CheckEventHang(fx.Map().GetMapAttr(0)), k.caught) << k.dx << " " << k.dy;
        if (!k.caught) {
            EXPECT_EQ(fx.Map().GetMapAttr(0)->GetValue1(), -1);
            continue;
        }
        EXPECT_EQ(Info(*c).pos.x, 494);
        EXPECT_EQ(Info(*c).pos.y, 236);
        EXPECT_EQ(c->GetEventBit(), kCharEventHangCaught);
        EXPECT_TRUE(c->GetState(kCharStateHanging));
        EXPECT_EQ(c->GetState(kCharStateJumpMask | kCharStateAirborne), 0u);
        EXPECT_EQ(c->GetCharacterInfoPrivate()->hangAttr, fx.Map().GetMapAttr(0));
        EXPECT_EQ(fx.Map().GetMapAttr(0)->GetValue1(), 4);
    }
    // An occupied ledge, and a frame that cannot hang, catch nothing.
    auto c = fx.Make(0, {494, 236});
    fx.Map().GetMapAttr(0)->SetValue1(7);
    EXPECT_FALSE(c->CheckEventHang(fx.Map().GetMapAttr(0)));
    fx.Map().GetMapAttr(0)->SetValue1(-1);
    c->ChangeMotionFrame();
    EXPECT_FALSE(c->CheckEventHang(fx.Map().GetMapAttr(0)));
}

TEST_F(Physics, HangHoldsWhileTheHandStaysAndReleasesOtherwise) {
    ASSERT_TRUE(fx.LoadMap({Cliff(500, 200)}));
    ASSERT_TRUE(fx.LoadPattern(0, kHang));
    CXMapAttr* ledge = fx.Map().GetMapAttr(0);
    struct Case {
        float dx, dy;
        bool nextFrame, holds;
    };
    const Case cases[] = {
        {0, 0, false, true},     {1, 0, false, true},     {-1, 0, false, true},
        {1.5f, 0, false, false}, {0, 0.5f, false, false}, {0, 0, true, false},
    };
    for (const Case& k : cases) {
        ledge->SetValue1(-1);
        auto c = fx.Make(0, {494, 236});
        ASSERT_TRUE(c->CheckEventHang(ledge));
        OnLand(*c, 0);
        Info(*c).pos.x += k.dx;
        Info(*c).pos.y += k.dy;
        if (k.nextFrame) c->ChangeMotionFrame();
        c->GetEventManager()->ClearEventBit();
        // The feet test keeps a hanging character where it is.
        c->CheckEventFalling();
        EXPECT_EQ(c->GetState(kCharStateHanging) != 0, k.holds) << k.dx << " " << k.dy;
        EXPECT_EQ(ledge->GetValue1(), k.holds ? 4 : -1);
        EXPECT_EQ(c->GetCharacterInfoPrivate()->hangAttr, k.holds ? ledge : nullptr);
        EXPECT_EQ(Info(*c).landAttr1, k.holds ? 0 : -1);
    }
    // A ledge another character has taken meanwhile keeps its mark.
    ledge->SetValue1(-1);
    auto c = fx.Make(0, {494, 236});
    ASSERT_TRUE(c->CheckEventHang(ledge));
    ledge->SetValue1(9);
    Info(*c).pos.x += 5;
    EXPECT_FALSE(c->CheckEventHang());
    EXPECT_EQ(ledge->GetValue1(), 9);
    EXPECT_EQ(c->GetCharacterInfoPrivate()->hangAttr, nullptr);
}

TEST_F(Physics, CeilingPushStopsTheRise) {
    // A land line at y = 100 stops a body whose top reaches above 115.
    ASSERT_TRUE(fx.LoadMap({Floor(100)}));
    ASSERT_TRUE(fx.LoadPattern(0, kAir));
    auto c = fx.Make(0, {500, 200});
    c->SetState(kCharStateJumpMask);
    c->GetEventManager()->StartJumpUp(1);
    // Rises 23 and 17 (top at 120), then 11 takes the top to 109: pushed back down by 6.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        c->SetAnimate(cycle, false);
        c->ManageEvent();
        c->CheckEventMeetCeiling();
    }
    EXPECT_EQ(Info(*c).pos.y, 155);
    EXPECT_FALSE(c->GetState(kCharStateRising));
    EXPECT_FALSE(c->GetState(kCharStateCeilingCheck));
    EXPECT_TRUE(c->GetState(kCharStateAirborne));
    EXPECT_EQ(c->GetEventBit(), kCharEventFallStart);
    EXPECT_EQ(c->GetEventManager()->GetPosYAtFallingStart(), 155);
    EXPECT_EQ(c->GetEventManager()->GetFallStartCycle(), 3);
    c->SetAnimate(4, false);
    c->ManageEvent();
    EXPECT_EQ(Info(*c).pos.y, 155);

    // Without the pending check nothing is pushed.
    auto unchecked = fx.Make(0, {500, 150});
    unchecked->SetState(kCharStateRising);
    unchecked->CheckEventMeetCeiling();
    EXPECT_EQ(Info(*unchecked).pos.y, 150);
    EXPECT_TRUE(unchecked->GetState(kCharStateRising));
}

TEST_F(Physics, CrashWithAMapObjectNeedsTheSecondaryFrameToo) {
    MapObjDesc plain;
    plain.motionIndex = kObjPlain;
    plain.x = 300;
    plain.y = 200;
    MapObjDesc second = plain;
    second.motionIndex = kObjSecond;
    MapObjDesc flipped = plain;
    flipped.flipX = -1;
    ASSERT_TRUE(fx.LoadMap({}, {plain, second, flipped}));
    ASSERT_TRUE(fx.LoadPattern(0, kAir));
    // The primary picture covers 300.7 … 320.7; the secondary one is placed at the truncated
    // int(300.7 + 30) = 330 and covers 330 … 334.
    fx.Map().GetMapObj(1)->MovePos(0.7f, 0);
    struct Case {
        int obj;
        float x, y;
        bool crash;
    };
    // The character spans x - 10 … x + 10 and y - 40 … y.
    const Case cases[] = {
        {0, 329, 205, true},     {0, 331, 205, false},   {0, 310, 200, true},
        {0, 310, 199.5f, false}, {1, 320.5f, 205, true}, {1, 319, 205, false},
        {1, 345, 205, false},    {2, 275, 205, true},    {2, 311, 205, false},
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {k.x, k.y});
        EXPECT_EQ(c->CheckCrashMapObj(fx.Map().GetMapObj(k.obj)), k.crash)
            << k.obj << " " << k.x << " " << k.y;
    }
}

TEST_F(Physics, ForwardJumpDecisionsByGapAndDistance) {
    ASSERT_TRUE(fx.LoadMap({Attr(kMapAttrLand, 600, 300, 900, 300)}));
    constexpr uint32_t kMask = kPatternAttrForwardJumpMask;
    ASSERT_TRUE(fx.LoadPatterns({PatternOf(0, kDecide), PatternOf(0, kAir), PatternOf(kMask, kAir),
                                 PatternOf(kMask | kPatternAttrStepBackAtHole, kAir)}));
    constexpr uint32_t kTakeOff = kCharEventTakeOff;
    constexpr uint32_t kJumpNow = kCharEventTakeOff | kCharEventJump;
    struct Case {
        int pattern;
        bool run;
        float front, distance;
        uint32_t want;
    };
    const Case cases[] = {
        {0, false, 460, 50, kTakeOff},  // gap 140
        {0, false, 459, 99, kJumpNow},
        {0, false, 459, 112, kCharEventWalk},
        {0, false, 459, 112.5f, kCharEventRun},
        {0, false, 910, 50, kTakeOff},  // beyond the far end: gap 10
        {0, false, 700, 50, 0},         // over the land
        {0, true, 368, 50, kTakeOff},   // gap 232
        {0, true, 367, 99, kJumpNow},
        {0, true, 367, 100, kCharEventRun},
        {1, false, 500, 50, 0},  // not a decision frame
        {2, false, 460, 500, kJumpNow},
        {2, false, 459, 50, 0},
        {2, true, 368, 500, kJumpNow},
        {2, true, 367, 50, 0},
        {3, false, 100, 50, kTakeOff | kCharEventStop},
        {3, true, 100, 50, kTakeOff},
    };
    for (const Case& k : cases) {
        // The front feet point is x + 6.
        auto c = fx.Make(k.pattern, {k.front - 6, 300});
        const CXMapAttr* edge = fx.Map().GetMapAttr(0);
        if (k.run) {
            c->CheckEventRunJumpFW(edge, k.distance);
        } else {
            c->CheckEventJumpFW(edge, k.distance);
        }
        EXPECT_EQ(c->GetEventBit(), k.want)
            << k.pattern << (k.run ? " run " : " walk ") << k.front << " " << k.distance;
    }
}

TEST_F(Physics, WallPrecheckFindsALinkThatSwitchesNowIntoAPowerMove) {
    ASSERT_TRUE(fx.LoadMap({}));
    constexpr uint8_t kAnd = 0;
    ASSERT_TRUE(fx.LoadPatterns({
        PatternOf(0, kAir,
                  {Link(1, kAir, {Entry(0, 5, 0)}, kCharEventWalk),  // in range, switch beyond
                   Link(1, kAir, {Entry(0, 0, 0)}, kCharEventTurn),  // switch frame = frame
                   Link(2, kAir, {Entry(0, 5, 0)}, kCharEventRun),
                   Link(1, kAir, {Entry(0, 5, 0)}, kCharEventGuard, kAnd)}),
        PatternOf(kPatternAttrPowerMove, kAir),
        PatternOf(0, kAir),
    }));
    struct Case {
        uint32_t pending;
        bool want;
    };
    const Case cases[] = {{kCharEventWalk, true},
                          {kCharEventTurn, true},
                          {kCharEventRun, false},
                          {kCharEventGuard, false},
                          {0, false}};
    for (const Case& k : cases) {
        auto c = fx.Make(0, {500, 300});
        c->GetEventManager()->AddEvent1(k.pending);
        EXPECT_EQ(c->PrecheckWallEvent(), k.want) << k.pending;
    }
}

TEST_F(Physics, ManageEventEndsALifeOnlyWhenNotRisingAndFindsTheArea) {
    ASSERT_TRUE(fx.LoadMap({}));
    ASSERT_TRUE(fx.LoadPattern(0, kAir));
    auto c = fx.Make(0, {500, 300});
    EXPECT_EQ(c->GetCurAreaIndex(), -1);
    Info(*c).hitPoint = 0;
    c->SetState(kCharStateJumpMask);
    c->GetEventManager()->StartJumpUp(0);
    c->ManageEvent();
    EXPECT_TRUE(c->GetState(kCharStateActive));
    EXPECT_EQ(c->GetCurAreaIndex(), 0);
    c->UnsetState(kCharStateJumpMask);
    c->ManageEvent();
    EXPECT_FALSE(c->GetState(kCharStateActive));
    EXPECT_EQ(c->GetEventBit(), kCharEventOutOfPlay);
}

TEST_F(Physics, EndOfStepKeepsTheVerticalMoveOnlyInTheAirOrOnTheSamePicture) {
    ASSERT_TRUE(fx.LoadMap({}));
    ASSERT_TRUE(fx.LoadPattern(0, kHang));
    struct Case {
        bool airborne, newPicture;
        int32_t type;
        float wantDx, wantDy;
    };
    const Case cases[] = {
        {false, false, kObjTypeEnemy, 3, 4},
        {false, true, kObjTypeEnemy, 3, 0},
        {true, true, kObjTypeHero, 3, 4},
        {false, false, kObjTypeInterface, 0, 0},
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {500, 300}, false, k.type);
        Place(*c, 500, 300);
        c->SetState(kCharStateMovedArea);
        if (k.airborne) c->SetState(kCharStateAirborne);
        if (k.newPicture) c->ChangeMotionFrame();
        Info(*c).pos = {503, 304};
        c->Unset();
        EXPECT_EQ(c->GetCharacterInfoPrivate()->lastDx, k.wantDx);
        EXPECT_EQ(c->GetCharacterInfoPrivate()->lastDy, k.wantDy) << k.airborne << k.newPicture;
        EXPECT_EQ(Info(*c).oldPos.y, 304);
        EXPECT_FALSE(c->GetState(kCharStateMovedArea));
        EXPECT_EQ(c->GetCharacterInfoPrivate()->feetY2, k.newPicture ? 307 : 304);
    }
}

TEST(PhysicsRegions, OverlapTestsIncludeTheEdges) {
    EXPECT_TRUE(CXCharacter::IsSharedRegion(0, 10, 10, 20));
    EXPECT_FALSE(CXCharacter::IsSharedRegion(0, 10, 10.5f, 20));
    EXPECT_TRUE(CXCharacter::IsSharedRegion(10, 20, 0, 10));
    const POS_RECT a = {0, 0, 10, 10};
    const POS_RECT corner = {10, 10, 20, 20};
    const POS_RECT below = {0, 10.5f, 10, 20};
    EXPECT_TRUE(CXCharacter::CheckCrashRectNoSwap(&a, &corner));
    EXPECT_FALSE(CXCharacter::CheckCrashRectNoSwap(&a, &below));
}

}  // namespace
}  // namespace physics_test
