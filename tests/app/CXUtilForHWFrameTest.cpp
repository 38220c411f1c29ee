/*
 * Checks that the CXUtilForHW screen conversions taking a frame agree with the ones taking an
 * explicit offset. The test writes a one-frame sheet and its texture to a temporary directory,
 * loads them through CXFrame, and feeds the same point to both forms of each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CXUtilForHW.h"
#include "format/FrameSheetFile.h"
#include "resource/CXFrame.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    return testing_support::PngHeaderBytes(width, height);
}

// Compares exactly, without tolerance, so both forms must arrive at identical floats.
void ExpectSame(const POS_POINT& a, const POS_POINT& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

// Each frame form must equal its offset twin given the frame's origin-to-centre distance.
TEST(CXUtilForHWFrame, FrameFormsUseTheOriginToCentreDistance) {
    // Declared before the engine that uses its path, so it is destroyed after it.
    testing_support::TempDir dir;
    testing_support::TestEngine te({1280, 720}, dir.Path());
    FrameSheetDesc d;
    d.name = "Hero";
    d.textureCount = 1;
    FrameSheetFrameDesc f;
    f.width = 40;
    f.height = 60;
    f.frameInfo[0] = 5;   // distance x = 20 - 5 = 15
    f.frameInfo[1] = 52;  // distance y = 30 - 52 = -22
    d.frames = {f};
    te.WriteAsset("Hero.anf", WriteFrameSheetFile(d));
    te.WriteAsset("Hero00.png", Png(64, 64));
    CXFrame sheet;
    // Both assets must already be written; a failed load stops the test before the frame is used.
    ASSERT_EQ(sheet.InitData("Hero"), 1);
    const CXFrameInfo* frame = sheet.GetXFrameInfo(0);
    const float dx = 15;
    const float dy = -22;
    ASSERT_EQ(frame->GetDistOriginToCenterX(), dx);
    ASSERT_EQ(frame->GetDistOriginToCenterY(), dy);

    CXUtilForHW u(SIZE_WH{960, 640});
    u.SetMapSize(2000, 1000);
    // At scale 2 the half view is 240 by 160 units, so (700, 400) lies within the map limits and
    // is not clamped.
    u.SetMapOriginInit(700, 400, 2);
    const POS_POINT p{750, 420};
    const float s = 2;
    POS_POINT got, want;

    u.GetScreenPos(&got, &p, frame, s);
    u.GetScreenPosWithOffset(&want, &p, dx, dy, s);
    ExpectSame(got, want);

    // An explicit centre replaces the camera: the point is now (100, 40) units away instead of
    // (50, 20).
    u.GetScreenPos(&got, &p, frame, s, 650, 380);
    u.GetScreenPosWithOffset(&want, &p, dx, dy, s, 650, 380);
    ExpectSame(got, want);

    // Facing -1 mirrors the x offset, so both signs are needed to cover each branch.
    for (const int dir : {1, -1}) {
        SCOPED_TRACE(dir);
        u.GetScreenPos(&got, p, frame, dir, s);
        u.GetScreenPosWithOffset(&want, p, dx, dy, dir, s);
        ExpectSame(got, want);

        u.GetScreenPosWithScreenPos(&got, p, frame, dir);
        u.GetScreenPosWithScreenPosAndOffset(&want, p, dx, dy, dir);
        ExpectSame(got, want);

        u.GetScreenPosWithScreenPos(&got, p, frame, dir, s);
        u.GetScreenPosWithScreenPosAndOffset(&want, p, dx, dy, dir, s);
        ExpectSame(got, want);
    }
    // The distance really moves the sprite: (dx, dy) = (15, -22) at s = 2 from the plain point.
    u.GetScreenPos(&got, &p, frame, s);
    // A zero offset gives the plain point; against it the sprite must move by 30 in x and 44 in y.
    u.GetScreenPosWithOffset(&want, &p, 0, 0, s);
    EXPECT_EQ(got.x - want.x, dx * s);
    EXPECT_EQ(got.y - want.y, -dy * s);  // drawing y runs upward
}

}  // namespace
