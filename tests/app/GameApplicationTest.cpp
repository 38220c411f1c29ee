/*
 * Launches the application object against a test engine and checks what it leaves in the engine,
 * in the global managers and on disk. The fixture's engine supplies the window, the recording
 * audio player and a data directory. SaveOptions writes an options file there before a launch, and
 * the tests read results through the gp globals or through a second file manager. The app is a
 * local of each test, so it is destroyed before the fixture's engine.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "data/CXFileManager.h"
#include "engine/NullRenderer.h"
#include "sound/CSoundManager.h"
#include "support/FileFaults.h"
#include "support/TestEngine.h"

namespace {

using engine::RecordingAudioPlayer;

class GameApplicationTest : public ::testing::Test {
protected:
    // Writes an options file as a previous run would have left it.
    void SaveOptions(bool soundOn, float volume) {
        const engine::Size win = te.Get().GetView().GetWinSize();
        CXFileManager files({win.width, win.height}, te.DataDir());
        // A load must report 1 before the option record is changed. The ASSERT macros need a
        // function returning void, and a failure here leaves only this helper.
        ASSERT_EQ(files.LoadOption(), 1);
        files.GetOption()->soundOn = soundOn;
        files.GetOption()->volume = volume;
        files.GetOption()->volumeCopy = volume;
        ASSERT_EQ(files.SaveOption(), 1);
    }
    testing_support::TestEngine te{{1920, 1080}};
};

TEST_F(GameApplicationTest, FirstLaunchFitsTheScreenCreatesOptionsAndStartsTheIntro) {
    {
        // The inner scope destroys the app before the checks on the globals below.
        GameApplication app;
        ASSERT_TRUE(app.ApplicationDidFinishLaunching());
        // 1920 × 1080 is wider than 4:3 and wider than 1280: fixed width 1280.
        EXPECT_EQ(te.Get().GetView().GetPolicy(), engine::ResolutionPolicy::FixedWidth);
        // The height follows the screen's aspect: 1080 * 1280 / 1920 = 720.
        EXPECT_EQ(te.Get().GetView().GetWinSize(), (engine::Size{1280, 720}));
        EXPECT_EQ(gpUtilForHW->GetScrSizePixel()->width, 1280);
        EXPECT_TRUE(std::filesystem::exists(te.DataDir() + "/FS.fop"));
        EXPECT_TRUE(gpSoundManager->IsSoundOn());
        for (const char* menu : {"Touch1.wav", "Touch2.wav", "Warning.wav"}) {
            EXPECT_TRUE(te.Audio().IsEffectPreloaded(menu)) << menu;
        }
        EXPECT_FALSE(te.Audio().IsEffectPreloaded("BeatX01.wav"));
        engine::NullRenderer r;
        te.Get().GetDirector().MainLoop(1 / 60.0f, &r);
        ASSERT_NE(te.Get().GetDirector().GetRunningScene(), nullptr);
        EXPECT_EQ(te.Get().GetDirector().GetRunningScene()->GetName(), "CIntroScene");
        te.Get().GetDirector().Purge();
    }
    // Teardown leaves no dangling singletons behind.
    EXPECT_EQ(gpFileManager, nullptr);
    EXPECT_EQ(gpSoundManager, nullptr);
    EXPECT_EQ(gpUtilForHW, nullptr);
}

TEST_F(GameApplicationTest, SavedSoundOffAndVolumeAreApplied) {
    SaveOptions(false, 0.25f);
    GameApplication app;
    ASSERT_TRUE(app.ApplicationDidFinishLaunching());
    EXPECT_FALSE(gpSoundManager->IsSoundOn());
    EXPECT_FLOAT_EQ(te.Audio().GetEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(te.Audio().GetMusicVolume(), 0.25f);
    te.Get().GetDirector().Purge();
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopPausesSoundAndSavesOptions) {
    GameApplication app;
    ASSERT_TRUE(app.ApplicationDidFinishLaunching());
    // Changed in memory only, so the value read from disk below must come from the save made on
    // entering the background.
    gpFileManager->GetOption()->volume = 0.75f;
    // Drops the calls recorded during launch, so that the pause found below belongs to the
    // background step.
    te.Audio().ClearCalls();
    app.ApplicationDidEnterBackground();
    EXPECT_FALSE(te.Get().GetDirector().IsAnimating());
    EXPECT_FALSE(te.Audio().GetCallsOf(RecordingAudioPlayer::Op::PauseAllEffects).empty());
    {
        const engine::Size win = te.Get().GetView().GetWinSize();
        // A second manager on the same directory reads the file itself rather than the app's
        // record in memory.
        CXFileManager reread({win.width, win.height}, te.DataDir());
        ASSERT_EQ(reread.LoadOption(), 1);
        EXPECT_FLOAT_EQ(reread.GetOption()->volume, 0.75f);
    }
    app.ApplicationWillEnterForeground();
    EXPECT_TRUE(te.Get().GetDirector().IsAnimating());
    EXPECT_FALSE(te.Audio().GetCallsOf(RecordingAudioPlayer::Op::ResumeAllEffects).empty());
    // No music was playing when it went to the background, so none is resumed.
    EXPECT_TRUE(te.Audio().GetCallsOf(RecordingAudioPlayer::Op::ResumeMusic).empty());
    te.Get().GetDirector().Purge();
}

// A game that cannot write its options still starts, on the defaults.
TEST_F(GameApplicationTest, LaunchGoesOnWhenTheOptionsCannotBeWritten) {
    std::filesystem::remove_all(te.DataDir() + "/FS.fop");
    {
        const testing_support::FileSizeLimit full(0);
        // Declared after the limit, so the app is destroyed first and its teardown also runs while
        // the limit holds.
        GameApplication app;
        EXPECT_TRUE(app.ApplicationDidFinishLaunching());
        EXPECT_NE(gpSoundManager, nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(te.DataDir() + "/FS.fop"));
    te.Get().GetDirector().Purge();
}

}  // namespace
