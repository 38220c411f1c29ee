#include "app/CXUtilForHW.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestEngine.h"

namespace {

// A 960 × 640 screen: half sizes 480 × 320. At s = 2 the camera centre must stay 240 units from
// the map's left and right edges and 160 from its top and bottom.
constexpr SIZE_WH kScreen{960, 640};
constexpr float kMapW = 2000;
constexpr float kMapH = 1000;

// The camera centre is the map point shown at the screen's centre.
POS_POINT Origin(const CXUtilForHW& u) {
    return u.GetMapPos(kScreen.width / 2, kScreen.height / 2, 1);
}

class CXUtilForHWCamera : public testing::Test {
protected:
    CXUtilForHWCamera() : u(kScreen) { u.SetMapSize(kMapW, kMapH); }
    CXUtilForHW u;
};

TEST(CXUtilForHW, DefaultConstructionReadsTheFittedWinSize) {
    testing_support::TestEngine testEngine({2048, 1600});
    testEngine.Get().GetView().SetDesignResolution({1280, 960}, engine::ResolutionPolicy::ShowAll);

    CXUtilForHW u;
    EXPECT_EQ(u.GetScrSizePixel()->width, 1280);
    EXPECT_EQ(u.GetScrSizePixel()->height, 960);
    // Half of the win size, not of the 2048 × 1600 frame, is the screen centre.
    const POS_POINT centre = u.GetMapPos(640, 480, 1);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
}

TEST(CXUtilForHW, MapSize) {
    CXUtilForHW u(kScreen);
    u.SetMapSize(1234, 567);
    EXPECT_EQ(u.GetMapWidth(), 1234);
    EXPECT_EQ(u.GetMapHeight(), 567);
    EXPECT_EQ(u.GetScrSizePixel()->width, 960);
    EXPECT_EQ(u.GetScrSizePixel()->height, 640);
}

struct InitCase {
    float mapW, mapH, x, y, s;
    float ox, oy;
};

const InitCase kInitCases[] = {
    {kMapW, kMapH, 1000, 500, 2, 1000, 500},  // inside the limits: as given
    {kMapW, kMapH, 240, 160, 2, 240, 160},    // on the near limits
    {kMapW, kMapH, 100, 50, 2, 240, 160},     // before them
    {kMapW, kMapH, 1760, 840, 2, 1760, 840},  // on the far limits
    {kMapW, kMapH, 1900, 990, 2, 1760, 840},  // past them
    {kMapW, kMapH, 241, 839, 2, 241, 839},
    {kMapW, kMapH, 100, 50, 1, 480, 320},  // the limits follow the scale
    {480, 320, 10, 300, 2, 240, 160},      // the map just fits: centred
    {400, kMapH, 10, 300, 2, 200, 300},    // only its width fits
};

TEST(CXUtilForHW, InitialPlacementClampsToTheMap) {
    for (const InitCase& c : kInitCases) {
        SCOPED_TRACE(testing::Message() << "map " << c.mapW << " x " << c.mapH << " at (" << c.x
                                        << ", " << c.y << ") s " << c.s);
        CXUtilForHW a(kScreen);
        a.SetMapSize(c.mapW, c.mapH);
        a.SetMapOriginInit(c.x, c.y, c.s);
        EXPECT_EQ(Origin(a).x, c.ox);
        EXPECT_EQ(Origin(a).y, c.oy);

        CXUtilForHW b(kScreen);
        b.SetMapSize(c.mapW, c.mapH);
        const POS_POINT p{c.x, c.y};
        b.SetMapOriginInit(&p, c.s);
        EXPECT_EQ(Origin(b).x, c.ox);
        EXPECT_EQ(Origin(b).y, c.oy);
    }
}

TEST_F(CXUtilForHWCamera, InitialPlacementLeavesTheGoalsAlone) {
    u.SetMapOriginInit(1000, 500, 2);
    EXPECT_EQ(u.GetMapOriginXTo(), 0);
    EXPECT_EQ(u.GetMapOriginYTo(), 0);
    EXPECT_TRUE(u.IsScroll());

    u.SetMapOrigin(1000, 500, 0, 2);
    EXPECT_EQ(u.GetMapOriginXTo(), 1000);
    EXPECT_EQ(u.GetMapOriginYTo(), 500);
    EXPECT_EQ(Origin(u).x, 1000);
    EXPECT_EQ(Origin(u).y, 500);
    EXPECT_FALSE(u.IsScroll());
}

TEST(CXUtilForHW, NarrowMapIsCentredWhateverTheFocus) {
    CXUtilForHW u(kScreen);
    u.SetMapSize(800, 300);
    u.SetMapOriginInit(10, 10, 1);
    const POS_POINT focuses[] = {{0, 0}, {5000, 5000}, {-100, 40}, {790, 150}};
    for (const POS_POINT& f : focuses) {
        u.SetMapOrigin(f.x, f.y, 0, 1);
        EXPECT_EQ(Origin(u).x, 400);
        EXPECT_EQ(u.GetMapOriginXTo(), 400);
        EXPECT_EQ(Origin(u).y, 150);
        EXPECT_EQ(u.GetMapOriginYTo(), 150);
    }
    // A map exactly as wide as the screen at the scale is centred at once, even after a drag.
    CXUtilForHW exact(kScreen);
    exact.SetMapSize(480, 300);
    exact.SetMapOriginInit(0, 150, 2);
    exact.AddMapOrigin(300, 0);
    exact.SetMapOrigin(0, 150, 0, 2);
    EXPECT_EQ(Origin(exact).x, 240);

    // Zoomed in, the same 800 units no longer fit in 960 / 2 = 480: the right limit is
    // 800 − 240 = 560, and a step from 400 toward it is trunc(160·2/16 + 1) = 21.
    u.SetMapOrigin(790, 150, 0, 2);
    EXPECT_EQ(u.GetMapOriginXTo(), 560);
    EXPECT_EQ(Origin(u).x, 421);
}

struct DragCase {
    bool follow;
    float startX, dragX, focusX;
    float limit;
};

TEST(CXUtilForHW, DragPastAnEdgeSnapsBackOntoTheLimit) {
    const DragCase cases[] = {
        {false, 300, -100, 300, 240},    // held at 200: the camera's own x is the focus
        {true, 300, -100, 100, 240},     // following a focus near the left edge
        {false, 1700, 100, 1700, 1760},  // held at 1800, past the right limit
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dragX << " follow " << c.follow);
        CXUtilForHW a(kScreen);
        a.SetMapSize(kMapW, kMapH);
        a.SetMapOriginInit(c.startX, 500, 2);
        a.AllowMoveMap(c.follow);
        a.AddMapOrigin(c.dragX, 0);
        EXPECT_EQ(Origin(a).x, c.startX + c.dragX);  // a drag itself is not clamped
        a.SetMapOrigin(c.focusX, 500, 0, 2);
        EXPECT_EQ(Origin(a).x, c.limit);
        EXPECT_EQ(a.GetMapOriginXTo(), c.limit);
        EXPECT_EQ(Origin(a).y, 500);
        EXPECT_FALSE(a.IsScroll());
    }
}

TEST_F(CXUtilForHWCamera, DragInsideWithFollowOffStaysUntilFollowIsBack) {
    u.SetMapOriginInit(1000, 500, 2);
    u.AllowMoveMap(false);
    u.AddMapOrigin(150, -40);
    for (int i = 0; i < 3; ++i) {
        u.SetMapOrigin(1000, 500, 0, 2);
        EXPECT_EQ(Origin(u).x, 1150);
        EXPECT_EQ(Origin(u).y, 460);
        EXPECT_FALSE(u.IsScroll());
    }

    // The focus given while held is kept. x: d = 1000 − 1150 = −150, step trunc(−150·2/16 − 1)
    // = trunc(−19.75) = −19 (toward zero). y: e = 40, step trunc(40·2/16 − 1) = 4, plus 1.
    u.AllowMoveMap(true);
    u.SetMapOrigin(2);
    EXPECT_EQ(Origin(u).x, 1131);
    EXPECT_EQ(Origin(u).y, 465);
}

TEST_F(CXUtilForHWCamera, FarJumpRightKeepsItsStepThenSettles) {
    u.SetMapOriginInit(300, 500, 2);
    const POS_POINT focus{1300, 500};
    // First step trunc(1000·2/16 + 1) = 126. The computed steps then shrink (110, 94, ...) but
    // the remembered 126 is used. 1182 + 126 = 1308 passes 1300, so the same call turns back
    // with trunc(−8·2/16 − 1) = −2, which replaces the remembered step: 1306, 1304, 1302, 1300.
    const float expected[] = {426, 552, 678, 804, 930, 1056, 1182, 1306, 1304, 1302, 1300, 1300};
    for (float x : expected) {
        u.SetMapOrigin(&focus, 0, 2);
        EXPECT_EQ(Origin(u).x, x);
        EXPECT_EQ(u.GetMapOriginXTo(), 1300);
        EXPECT_EQ(Origin(u).y, 500);
    }
    EXPECT_FALSE(u.IsScroll());
}

TEST(CXUtilForHW, FocusBeyondAnEdgeStopsExactlyOnTheLimit) {
    struct Case {
        float focusX, limit;
        std::vector<float> path;
    };
    // From 1000 the first step is trunc(∓760·2/16 ∓ 1) = ∓96, kept while the computed ones
    // shrink; the step that would pass the limit (328 − 96 = 232, 1672 + 96 = 1768) snaps onto
    // it.
    const Case cases[] = {
        {100, 240, {904, 808, 712, 616, 520, 424, 328, 240, 240}},
        {1900, 1760, {1096, 1192, 1288, 1384, 1480, 1576, 1672, 1760, 1760}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus x " << c.focusX);
        CXUtilForHW a(kScreen);
        a.SetMapSize(kMapW, kMapH);
        a.SetMapOriginInit(1000, 500, 2);
        for (float x : c.path) {
            a.SetMapOrigin(c.focusX, 500, 0, 2);
            EXPECT_EQ(Origin(a).x, x);
            EXPECT_EQ(a.GetMapOriginXTo(), c.limit);
        }
    }
}

TEST_F(CXUtilForHWCamera, DragForgetsTheRememberedSteps) {
    u.SetMapOriginInit(300, 500, 2);
    // Four steps as in the far jump (x) and the creeping descent to 560 (y): x 804 with 126
    // remembered, y 523 with 4 remembered.
    for (int i = 0; i < 4; ++i)
        u.SetMapOrigin(1300, 560, 0, 2);
    ASSERT_EQ(Origin(u).x, 804);
    ASSERT_EQ(Origin(u).y, 523);
    u.AddMapOrigin(0, 0);
    // Computed afresh: x trunc(496·2/16 + 1) = 63 instead of 126; y trunc(37·2/16 − 1) = 3
    // (+1) instead of 4 (+1).
    u.SetMapOrigin(1300, 560, 0, 2);
    EXPECT_EQ(Origin(u).x, 867);
    EXPECT_EQ(Origin(u).y, 527);
}

struct VerticalCase {
    float focusY;
    std::vector<float> path;  // origin y after each step, from 500
};

TEST(CXUtilForHW, VerticalStepsCreepAndFinishOneUnitAtATime) {
    // Down to 560 (e = 60): trunc(60·2/16 − 1) = 6 (+1) → 507; then 5 → 513, 4 → 518, 4 → 523.
    // The remembered step has crept up by one per step to 4; from here the computed steps
    // (3, 3, 2, 1) are smaller and 4 (+1) is used: 528 … 548. Within 16 units: one per step.
    // Up to 440 mirrors it.
    std::vector<VerticalCase> cases = {
        {560, {507, 513, 518, 523, 528, 533, 538, 543, 548}},
        {440, {493, 487, 482, 477, 472, 467, 462, 457, 452}},
    };
    for (VerticalCase& c : cases) {
        const float dir = c.focusY > 500 ? 1 : -1;
        for (float y = c.path.back() + dir; y != c.focusY + dir; y += dir)
            c.path.push_back(y);
        c.path.push_back(c.focusY);  // and it stays there
    }
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus y " << c.focusY);
        CXUtilForHW a(kScreen);
        a.SetMapSize(kMapW, kMapH);
        a.SetMapOriginInit(1000, 500, 2);
        for (size_t i = 0; i < c.path.size(); ++i) {
            a.SetMapOrigin(1000, c.focusY, 0, 2);
            ASSERT_EQ(Origin(a).y, c.path[i]) << "step " << i + 1;
        }
        EXPECT_FALSE(a.IsScroll());
    }
}

TEST(CXUtilForHW, VerticalBandBoundaries) {
    struct Case {
        float focusY, after;
    };
    const Case cases[] = {
        {516, 501},
        {502, 501},
        {501, 501},
        {500.5f, 500.5f},
        {500, 500},
        {499.25f, 499.25f},
        {499, 499},
        {498, 499},
        {484, 499},
        // Just outside the band: trunc(17·2/16 − 1) = 1, plus the final 1.
        {517, 502},
        {483, 498},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus y " << c.focusY);
        CXUtilForHW a(kScreen);
        a.SetMapSize(kMapW, kMapH);
        a.SetMapOriginInit(1000, 500, 2);
        a.SetMapOrigin(1000, c.focusY, 0, 2);
        EXPECT_EQ(Origin(a).y, c.after);
    }
}

TEST(CXUtilForHW, LargeVerticalStepNeverOvershoots) {
    // At s = 32 the limits are 15 and 10 units from the edges, and a distance of 20 gives a
    // step of trunc(20·32/16 − 1) = 39: it must land on the goal, not pass it.
    for (float focusY : {520.0f, 480.0f}) {
        SCOPED_TRACE(testing::Message() << "focus y " << focusY);
        CXUtilForHW u(kScreen);
        u.SetMapSize(kMapW, kMapH);
        u.SetMapOriginInit(1000, 500, 32);
        u.SetMapOrigin(1000, focusY, 0, 32);
        EXPECT_EQ(Origin(u).y, focusY);
        EXPECT_FALSE(u.IsScroll());
    }
}

TEST_F(CXUtilForHWCamera, DownTermLiftsTheCameraForOneStep) {
    u.SetMapOriginInit(1000, 500, 2);
    u.SetMapOrigin(1000, 500, 10, 2);
    EXPECT_EQ(Origin(u).y, 490);
    EXPECT_EQ(u.GetMapOriginYTo(), 500);
    EXPECT_TRUE(u.IsScroll());
    // Repeating the last step drops the down term; 10 units back is inside the band.
    u.SetMapOrigin(2);
    EXPECT_EQ(Origin(u).y, 491);
    // With follow off y jumps onto its (clamped) goal before the down term.
    u.AllowMoveMap(false);
    u.AddMapOrigin(0, -400);  // y 91, above the top limit 160
    u.SetMapOrigin(1000, 500, 3, 2);
    EXPECT_EQ(Origin(u).y, 157);
}

// Conversions with the camera at (1200, 400) on a 2000 × 1000 map, scale 1.5, the map point
// (1300, 440) and a frame offset of (10, −6): relative to the centre (100, 40) units = (150, 60)
// pixels, the offset (15, −9) pixels; drawing y = 640 − y.
class CXUtilForHWConversion : public testing::Test {
protected:
    CXUtilForHWConversion() : u(kScreen) {
        u.SetMapSize(kMapW, kMapH);
        u.SetMapOriginInit(1200, 400, 1);
    }
    CXUtilForHW u;
    const POS_POINT p{1300, 440};
    static constexpr float kS = 1.5f;
    static constexpr float kDx = 10;
    static constexpr float kDy = -6;
};

#define EXPECT_POINT(point, ex, ey)     \
    do {                                \
        EXPECT_FLOAT_EQ((point).x, ex); \
        EXPECT_FLOAT_EQ((point).y, ey); \
    } while (0)

TEST_F(CXUtilForHWConversion, MapToTouchPixels) {
    POS_POINT out;
    u.GetScreenPosNoScaleNoUpDown(&out, &p, kS);
    EXPECT_POINT(out, 480 + 150, 320 + 60);
}

TEST_F(CXUtilForHWConversion, MapToDrawingPixelsWithFrameOffset) {
    POS_POINT out;
    u.GetScreenPosWithOffset(&out, &p, kDx, kDy, kS);
    EXPECT_POINT(out, 480 + 150 + 15, 640 - (320 + 60 - 9));

    // Seen from (900, 600): (400, −160) units = (600, −240) pixels.
    u.GetScreenPosWithOffset(&out, &p, kDx, kDy, kS, 900, 600);
    EXPECT_POINT(out, 480 + 600 + 15, 640 - (320 - 240 - 9));
}

TEST_F(CXUtilForHWConversion, MirroredSpriteMirrorsTheOffsetAndAddsOneUnit) {
    POS_POINT out;
    u.GetScreenPosWithOffset(&out, p, kDx, kDy, -1, kS);
    EXPECT_POINT(out, 480 + 150 - 15 + 1.5f, 640 - (320 + 60 - 9));
    for (int dir : {0, 1}) {
        u.GetScreenPosWithOffset(&out, p, kDx, kDy, dir, kS);
        EXPECT_POINT(out, 480 + 150 + 15, 640 - (320 + 60 - 9));
    }
}

TEST_F(CXUtilForHWConversion, ScrolledLayers) {
    POS_POINT out;
    // k = 0.5: centre (1000 + 200·0.5, 500 − 100·0.5) = (1100, 450).
    u.GetScreenPosAdoptScroll(&out, &p, nullptr, 0.5f, kS);
    EXPECT_POINT(out, 480 + 200 * 1.5f, 640 - (320 - 10 * 1.5f));
    // k = 1 is the camera itself, with no frame offset.
    u.GetScreenPosAdoptScroll(&out, &p, nullptr, 1, kS);
    EXPECT_POINT(out, 480 + 150, 640 - (320 + 60));
    // Pinned to the map centre (1000, 500); k = 0 is the same.
    u.GetScreenPosAdoptZeroScroll(&out, &p, nullptr, kS);
    EXPECT_POINT(out, 480 + 300 * 1.5f, 640 - (320 - 60 * 1.5f));
    u.GetScreenPosAdoptScroll(&out, &p, nullptr, 0, kS);
    EXPECT_POINT(out, 480 + 300 * 1.5f, 640 - (320 - 60 * 1.5f));
}

TEST_F(CXUtilForHWConversion, TouchPixelsToDrawingPixels) {
    const POS_POINT touch{100, 200};
    POS_POINT out;
    u.GetScreenPosWithScreenPosAndOffset(&out, touch, kDx, kDy, 1);
    EXPECT_POINT(out, 110, 640 - 194);
    u.GetScreenPosWithScreenPosAndOffset(&out, touch, kDx, kDy, -1);
    EXPECT_POINT(out, 100 - 10 + 1, 640 - 194);
    // Scaled offset, but a mirrored sprite still adds one pixel, not s.
    u.GetScreenPosWithScreenPosAndOffset(&out, touch, kDx, kDy, 1, kS);
    EXPECT_POINT(out, 115, 640 - 191);
    u.GetScreenPosWithScreenPosAndOffset(&out, touch, kDx, kDy, -1, kS);
    EXPECT_POINT(out, 100 - 15 + 1, 640 - 191);
}

TEST_F(CXUtilForHWConversion, TouchPixelsToMap) {
    const POS_POINT touch{630, 380};
    EXPECT_POINT(u.GetMapPos(&touch, kS), 1300, 440);
    EXPECT_POINT(u.GetMapPos(630, 380, kS), 1300, 440);
}

TEST_F(CXUtilForHWConversion, OnlyTouchPixelsRoundTrip) {
    POS_POINT touch;
    u.GetScreenPosNoScaleNoUpDown(&touch, &p, kS);
    EXPECT_POINT(u.GetMapPos(&touch, kS), p.x, p.y);

    // Drawing pixels are flipped: (630, 260) reads back 60 pixels = 40 units above the centre.
    POS_POINT drawn;
    u.GetScreenPosWithOffset(&drawn, &p, 0, 0, kS);
    const POS_POINT back = u.GetMapPos(&drawn, kS);
    EXPECT_FLOAT_EQ(back.x, p.x);
    EXPECT_FLOAT_EQ(back.y, 360);
}

TEST(CXUtilForHW, PointInRectIsInclusiveOnEveryEdge) {
    const POS_RECT r{10, 20, 30, 40};
    struct Case {
        POS_POINT p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},      {{30, 40}, true},     {{10, 40}, true},      {{30, 20}, true},
        {{20, 20}, true},      {{20, 40}, true},     {{10, 30}, true},      {{30, 30}, true},
        {{20, 30}, true},      {{9.99f, 30}, false}, {{30.01f, 30}, false}, {{20, 19.99f}, false},
        {{20, 40.01f}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXUtilForHW::isPointInRect(&c.p, &r), c.inside) << c.p.x << ", " << c.p.y;
    }
}

}  // namespace
