/*
 * Checks frame timing and the offscreen loop. The pacer gets its clock readings as arguments, so
 * stalls and backward clocks need no waiting. The loop runs with a null renderer and a save
 * callback that only records names; its return value, those names, the renderer's frame count and
 * the log show how far a run got.
 */
#include "engine/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/NullRenderer.h"
#include "engine/Scene.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

TEST(FramePacer, StepIsTheTimeSinceTheLastFrameBoundedByAQuarterSecond) {
    engine::FramePacer pacer(10.0);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(10.016), 0.016f);
    // 12.0 - 10.016 is 1.984 s, cut to 0.25. The pacer must still remember the real 12.0, or the
    // next reading of 11.0 would not give 0.
    EXPECT_FLOAT_EQ(pacer.BeginFrame(12.0), 0.25f);  // a stall
    EXPECT_FLOAT_EQ(pacer.BeginFrame(11.0), 0.0f);   // a clock that stepped back
    pacer.Restart(20.0);                             // back from the background
    EXPECT_FLOAT_EQ(pacer.BeginFrame(20.01), 0.01f);
}

TEST(FramePacer, WaitsOnlyForTheRestOfASixtiethOfASecond) {
    // 4 ms of about 16.67 ms are used, leaving about 12.67 ms. A frame that used its whole share
    // or more gives zero, not a negative wait.
    EXPECT_NEAR(engine::FramePacer::WaitAfter(1.0, 1.004), 1.0 / 60 - 0.004, 1e-9);
    EXPECT_EQ(engine::FramePacer::WaitAfter(1.0, 1.0 + 1.0 / 60), 0);
    EXPECT_EQ(engine::FramePacer::WaitAfter(1.0, 1.5), 0);
}

class OffscreenLoopTest : public testing::Test {
protected:
    OffscreenLoopTest() {
        options.offscreen = true;
        options.frames = 7;
        options.screenshotDir = dir.File("shots");
        options.screenshotEvery = 3;
        auto scene = std::make_unique<engine::Scene>();
        scene->SetName("Test");
        director().RunWithScene(std::move(scene));
    }
    engine::Director& director() { return test.Get().GetDirector(); }

    int Run(std::vector<std::string>* saved, bool saveOk = true) {
        engine::OffscreenLoop loop(options, director(), renderer, script,
                                   [saved, saveOk](const std::string& path, std::string* error) {
                                       // Keeps what follows the last slash, so expectations do not
                                       // depend on the temporary folder's path.
                                       saved->push_back(path.substr(path.rfind('/') + 1));
                                       if (!saveOk) *error = "disk full";
                                       return saveOk;
                                   });
        return loop.Run();
    }

    testing_support::TestEngine test;
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::RunOptions options;
    engine::NullRenderer renderer;
    engine::InputScript script;
};

// Seven frames are numbered 0 to 6. Every third gives 0, 3 and 6, and as 6 is also the last, it is
// saved once, not twice.
TEST_F(OffscreenLoopTest, RunsExactlyTheFramesAndShootsOnScheduleAndTheLast) {
    std::vector<std::string> saved;
    EXPECT_EQ(Run(&saved), 0);
    EXPECT_EQ(renderer.frames, 7u);
    EXPECT_EQ(saved, (std::vector<std::string>{"frame_000000.png", "frame_000003.png",
                                               "frame_000006.png"}));
    options.screenshotEvery = 0;  // only the last frame
    saved.clear();
    EXPECT_EQ(Run(&saved), 0);
    EXPECT_EQ(saved, (std::vector<std::string>{"frame_000006.png"}));
}

TEST_F(OffscreenLoopTest, AFailedScreenshotFailsTheRunAtOnce) {
    std::vector<std::string> saved;
    EXPECT_EQ(Run(&saved, false), 1);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(renderer.frames, 1u);
    EXPECT_TRUE(log.Contains("disk full"));
}

TEST_F(OffscreenLoopTest, AGameEndingWithAnErrorFailsTheRunAtOnce) {
    int calls = 0;
    director().MainLoop(0, nullptr);  // enters the scene
    director().GetRunningScene()->Schedule("fail", [this, &calls](float) {
        // The callback runs once a frame, so its fourth call falls in frame 3. That frame is also
        // due for a screenshot, which the error must prevent.
        if (++calls == 4) {
            director().EndWithError("Menu.xoi: offset 0: bad count");
            director().EndWithError("a later failure");  // the first one is kept
        }
    });
    std::vector<std::string> saved;
    EXPECT_EQ(Run(&saved), 1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(saved, (std::vector<std::string>{"frame_000000.png"}));  // not the failed frame's
    EXPECT_EQ(director().GetError(), "Menu.xoi: offset 0: bad count");
    EXPECT_TRUE(log.Contains("stopped at frame 3: Menu.xoi: offset 0: bad count"));
}

}  // namespace
