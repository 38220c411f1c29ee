// The stage select over the built-in menu map: which stages are open, cleared or locked, what
// each button shows, scrolling, presses turning into drags, the hidden unlock and the ways out.
#include "scene/CSelectStageScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "base/GameRandom.h"
#include "data/CXFileManager.h"
#include "engine/Log.h"
#include "engine/NullRenderer.h"
#include "sound/CSoundManager.h"
#include "support/TestEngine.h"

namespace {

using engine::TouchPhase;
using Look = CSelectStageScene::StageLook;

// The fixture runs the scene on a test engine together with the managers it needs. They are owned
// here and lent out through plain global pointers, so they have to outlive the running scene. A
// test usually calls Start, sends touches, runs frames and then reads the scene or the file
// manager.
class SelectStageSceneTest : public ::testing::Test {
protected:
    explicit SelectStageSceneTest(engine::Size screen = {1280, 720}) : m_te(screen) {}

    void SetUp() override {
        const engine::Size win = m_te.Get().GetView().GetWinSize();
        m_files = std::make_unique<CXFileManager>(SIZE_WH{win.width, win.height}, m_te.DataDir());
        m_sound = std::make_unique<CSoundManager>(m_te.Get().GetAudio());
        m_util = std::make_unique<CXUtilForHW>(SIZE_WH{win.width, win.height});
        gpFileManager = m_files.get();
        gpSoundManager = m_sound.get();
        gpUtilForHW = m_util.get();
        GameRandom::Seed(11);
        // The lambda holds this fixture's address, so the capture has to be cleared before the
        // fixture is destroyed.
        engine::Log::SetCapture([this](const std::string& line) { m_log.push_back(line); });
    }
    // Table tests also run this between rows and GoogleTest runs it once more at the end, so it
    // has to stand being called twice in a row.
    void TearDown() override {
        engine::Log::SetCapture({});
        // Scenes go while the global pointers are still set, so a scene being destroyed can still
        // reach the managers.
        Director().Purge();
        gpFileManager = nullptr;
        gpSoundManager = nullptr;
        gpUtilForHW = nullptr;
    }

    engine::Director& Director() { return m_te.Get().GetDirector(); }
    // A fresh start with no saved progress, for the next row of a table.
    void Restart() {
        // The scene goes first, then the file manager, then the saved file, so the manager that
        // SetUp makes begins without it. A missing file is no error. Lines already in m_log stay.
        TearDown();
        m_files.reset();
        std::filesystem::remove(m_te.DataDir() + "/stgClr.fss");
        SetUp();
    }

    // Gives nullptr when the clear info does not load or the scene is not created, so callers
    // assert on it first. The layer is the scene's first child and belongs to it: the pointer is
    // dead once that scene is replaced or purged.
    CSelectStageScene* Start() {
        if (m_files->LoadStageClearInfo() != 1) return nullptr;
        std::unique_ptr<engine::Scene> scene = CSelectStageScene::CreateScene();
        if (!scene) return nullptr;
        auto* layer = static_cast<CSelectStageScene*>(scene->GetChildren().front().get());
        Director().RunWithScene(std::move(scene));
        Frames(1);
        return layer;
    }
    // A frame is 1/60 s, so Frames(30) is half a second, used below to let a scene change finish.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Director().MainLoop(1 / 60.0f, &m_renderer);
    }
    std::string RunningName() {
        return Director().GetRunningScene() ? Director().GetRunningScene()->GetName() : "";
    }
    void Touch(TouchPhase phase, engine::Vec2 at) {
        Director().GetTouchDispatcher().HandleTouches(phase, {{1, at}});
    }
    static engine::Vec2 At(POS_POINT p) { return {p.x, p.y}; }
    void Tap(POS_POINT p) {
        Touch(TouchPhase::Began, At(p));
        Touch(TouchPhase::Ended, At(p));
    }
    void TapBack(const CSelectStageScene* select) { Tap(*select->GetInterfacePos(0)); }
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared first and so destroyed last, after the managers, which use its audio player.
    testing_support::TestEngine m_te;
    engine::NullRenderer m_renderer;
    std::unique_ptr<CXFileManager> m_files;
    std::unique_ptr<CSoundManager> m_sound;
    std::unique_ptr<CXUtilForHW> m_util;
    std::vector<std::string> m_log;
};

TEST(SelectStageRules, StagesBelowTheReachedCountAreClearedAtItOpenAboveLocked) {
    struct Case {
        int reached, stage;
        Look look;
    };
    // At reached 3, stage 2 is cleared, 3 open and 4 locked. The last two rows take stage 17 from
    // open to cleared as the count goes from 17 to 18.
    const Case cases[] = {
        {0, 0, Look::Open},   {0, 1, Look::Locked},    {3, 2, Look::Cleared},
        {3, 3, Look::Open},   {3, 4, Look::Locked},    {17, 16, Look::Cleared},
        {17, 17, Look::Open}, {18, 17, Look::Cleared},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSelectStageScene::LookOf(c.stage, c.reached), c.look)
            << "reached " << c.reached << " stage " << c.stage;
}

TEST(SelectStageRules, ScrollStaysWithinTheGridAndNeverBelowZero) {
    struct Case {
        float scroll;
        int rows;
        float screenHeight;
        float kept;
    };
    // Six rows allow 6 · 240 − 720 + 200 = 920, so 900 stays and 2000 is cut. One row gives 240 −
    // 720 + 200 = −280, and a limit below zero leaves the scroll at 0.
    const Case cases[] = {
        {-50, 3, 720, 0},   {100, 3, 720, 100},  {500, 3, 720, 200},  // 3·240 − 720 + 200
        {900, 6, 720, 900}, {2000, 6, 720, 920}, {50, 1, 720, 0},     // grid shorter than screen
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CSelectStageScene::ClampScroll(c.scroll, c.rows, c.screenHeight), c.kept)
            << c.scroll << " rows " << c.rows;
}

// What the buttons show for a table of saved stage clear files.
TEST_F(SelectStageSceneTest, ButtonsShowNumbersDimmedWhenLockedAndTheBestTimesOfClearedStages) {
    // The stage is counted from 1 here, as it is saved, while the scene's buttons are counted from
    // 0: a clear of stage 1 shows on button 0.
    struct Clear {
        int stage, seconds;
    };
    struct Case {
        std::vector<Clear> clears;
        int reached;
        std::vector<std::string> times;  // of stages 0 … reached − 1
    };
    // In the last row stage 1 is cleared twice: the shorter 62 s wins and shows as 01:02, and the
    // repeat does not raise the reached count, which is 3 after four saves.
    const std::vector<Case> cases = {
        {{}, 0, {}},
        {{{1, 75}}, 1, {"01:15"}},
        {{{1, 75}, {1, 62}, {2, 600}, {3, 3599}}, 3, {"01:02", "10:00", "59:59"}},
    };
    for (const Case& c : cases) {
        Restart();
        for (const Clear& clear : c.clears)
            ASSERT_EQ(m_files->SaveStageClearInfo(clear.stage, clear.seconds), 1);
        CSelectStageScene* select = Start();
        ASSERT_NE(select, nullptr);
        Frames(1);
        EXPECT_EQ(select->GetReached(), c.reached);
        for (int i = 0; i < CSelectStageScene::kStageCount; ++i) {
            const bool locked = i > c.reached;
            EXPECT_EQ(select->GetNumberOpacity(i), locked ? 128 : 255) << "stage " << i;
            const std::string want = i < c.reached ? c.times[static_cast<size_t>(i)] : "";
            EXPECT_EQ(select->GetShownTime(i), want) << "stage " << i;
        }
        // The scene has to be gone before the file manager it may still use; select is dangling
        // from here on.
        TearDown();
        m_files.reset();
    }
}

TEST_F(SelectStageSceneTest, TappingALockedStageIsRefusedAndAnOpenOneAsksForPlay) {
    CSelectStageScene* select = Start();
    ASSERT_NE(select, nullptr);
    // Nothing is cleared, so index 1 is locked. The pressed stage is counted from 1 and 0 means
    // none, which is how the refusal shows.
    Touch(TouchPhase::Began, At(select->CellCentre(1)));
    EXPECT_EQ(select->GetPressedStage(), 0);
    Touch(TouchPhase::Ended, At(select->CellCentre(1)));
    Frames(30);
    EXPECT_EQ(RunningName(), "CSelectStageScene");
    EXPECT_FALSE(Logged("would play"));

    Tap(select->CellCentre(0));
    EXPECT_EQ(m_files->GetMapIndexToLoad(), 1);  // the menu map index again, after the return
    EXPECT_EQ(m_files->GetPlayMode(), 0);
    EXPECT_TRUE(Logged("no play scene yet; would play stage 1")) << m_log.size();
    Frames(30);
    EXPECT_EQ(RunningName(), "CSelectStageScene");
}

TEST_F(SelectStageSceneTest, APressGivesWayToADragPastItsSlack) {
    struct Case {
        float dx, dy;
        bool kept;
    };
    // The slack is 16 across and 10 down, both still counting as a press; one unit more gives the
    // press up.
    const Case cases[] = {{16, 0, true}, {17, 0, false}, {0, 10, true}, {0, 11, false}};
    CSelectStageScene* select = Start();
    ASSERT_NE(select, nullptr);
    for (const Case& c : cases) {
        const POS_POINT p = select->CellCentre(0);
        Touch(TouchPhase::Began, At(p));
        ASSERT_EQ(select->GetPressedStage(), 1);
        Touch(TouchPhase::Moved, {p.x + c.dx, p.y + c.dy});
        EXPECT_EQ(select->GetPressedStage() == 1, c.kept) << c.dx << ", " << c.dy;
        Touch(TouchPhase::Cancelled, {p.x + c.dx, p.y + c.dy});
    }
}

TEST_F(SelectStageSceneTest, DraggingScrollsTheGridWithinItsBounds) {
    CSelectStageScene* select = Start();
    ASSERT_NE(select, nullptr);
    // 1280 wide: 6 columns, 3 rows; at most 3 · 240 − 720 + 200 = 200.
    EXPECT_EQ(select->GetColumns(), 6);
    EXPECT_EQ(select->GetRows(), 3);
    const float y0 = select->CellCentre(0).y;
    Touch(TouchPhase::Began, {640, 600});
    Touch(TouchPhase::Moved, {640, 520});
    EXPECT_FLOAT_EQ(select->GetScroll(), 80);
    EXPECT_FLOAT_EQ(select->CellCentre(0).y, y0 - 80);
    // 500 up from the start is more than the limit, so the scroll stops at 200.
    Touch(TouchPhase::Moved, {640, 100});
    EXPECT_FLOAT_EQ(select->GetScroll(), 200);
    Touch(TouchPhase::Moved, {640, 700});
    EXPECT_FLOAT_EQ(select->GetScroll(), 0);
    Touch(TouchPhase::Ended, {640, 700});
}

class SelectStageNarrowTest : public SelectStageSceneTest {
protected:
    SelectStageNarrowTest() : SelectStageSceneTest({640, 720}) {}
};

TEST_F(SelectStageNarrowTest, ANarrowScreenHasThreeColumnsOfSixRows) {
    CSelectStageScene* select = Start();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetColumns(), 3);
    EXPECT_EQ(select->GetRows(), 6);
    // Three cells of 202 leave 640 − 606 = 34, split into 17 on either side.
    EXPECT_FLOAT_EQ(select->GetLeftMargin(), 17);
    // Cell 4 is column 1 of row 1: half a cell, 101, plus a whole one past the margin gives x =
    // 320, and y comes to 560.
    EXPECT_FLOAT_EQ(select->CellCentre(4).x, 17 + 101 + 202);
    EXPECT_FLOAT_EQ(select->CellCentre(4).y, 200 + 120 + 240);
}

TEST_F(SelectStageSceneTest, TheBackButtonLeadsToTheMainMenu) {
    CSelectStageScene* select = Start();
    ASSERT_NE(select, nullptr);
    TapBack(select);
    Frames(30);
    EXPECT_EQ(RunningName(), "CMainMenuScene");
}

// Exactly the unlock count of taps on the locked last stage, then back, opens every stage but
// the last from the next visit on; one fewer or one more does nothing.
TEST_F(SelectStageSceneTest, TheHiddenUnlockNeedsExactlyTheUnlockCountOfTaps) {
    for (const int taps : {CSelectStageScene::kUnlockTaps - 1, CSelectStageScene::kUnlockTaps,
                           CSelectStageScene::kUnlockTaps + 1}) {
        // An unlock is saved to disk, so without a fresh start the row after it would begin
        // unlocked.
        Restart();
        CSelectStageScene* select = Start();
        ASSERT_NE(select, nullptr);
        // The last stage's cell, scrolled into reach.
        Touch(TouchPhase::Began, {640, 700});
        Touch(TouchPhase::Moved, {640, 100});
        Touch(TouchPhase::Ended, {640, 100});
        for (int t = 0; t < taps; ++t)
            Tap(select->CellCentre(CSelectStageScene::kStageCount - 1));
        EXPECT_EQ(select->GetLockedTaps(), taps);
        EXPECT_EQ(m_files->GetStageClearInfo()[0], 0);  // nothing changes while here
        // Leaving is what applies the unlock, so the taps are judged by their final count and one
        // too many spoils it.
        TapBack(select);
        Frames(30);
        ASSERT_EQ(RunningName(), "CMainMenuScene");
        ASSERT_EQ(m_files->LoadStageClearInfo(), 1);
        EXPECT_EQ(m_files->GetStageClearInfo()[0],
                  taps == CSelectStageScene::kUnlockTaps ? CSelectStageScene::kStageCount - 1 : 0)
            << taps << " taps";
    }
}

}  // namespace
