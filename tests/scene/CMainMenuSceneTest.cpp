// The main menu over the built-in menu map: set-up, drawing sprites, the two buttons and the
// switches to the select screens.
#include "scene/CMainMenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "base/GameRandom.h"
#include "character/CXCharacter.h"
#include "combat/CXFighterCharacter.h"
#include "data/CXFileManager.h"
#include "engine/Log.h"
#include "engine/NullRenderer.h"
#include "engine/SpriteBatchNode.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXPattern.h"
#include "sound/CSoundManager.h"
#include "support/TestEngine.h"
#include "world/CXMenuObj.h"
#include "world/CXWorldMainMenu.h"

namespace {

using engine::TouchPhase;

class MainMenuSceneTest : public ::testing::Test {
protected:
    explicit MainMenuSceneTest(engine::Size screen = {1280, 720}) : m_te(screen) {}

    void SetUp() override {
        const engine::Size win = m_te.Get().GetView().GetWinSize();
        m_files = std::make_unique<CXFileManager>(SIZE_WH{win.width, win.height}, m_te.DataDir());
        m_sound = std::make_unique<CSoundManager>(m_te.Get().GetAudio());
        m_util = std::make_unique<CXUtilForHW>(SIZE_WH{win.width, win.height});
        gpFileManager = m_files.get();
        gpSoundManager = m_sound.get();
        gpUtilForHW = m_util.get();
        GameRandom::Seed(11);
    }
    void TearDown() override {
        Director().Purge();
        gpFileManager = nullptr;
        gpSoundManager = nullptr;
        gpUtilForHW = nullptr;
    }

    engine::Director& Director() { return m_te.Get().GetDirector(); }

    // Builds the scene, runs it and enters it.
    CMainMenuScene* Start() {
        std::unique_ptr<engine::Scene> scene = CMainMenuScene::CreateScene();
        if (!scene) return nullptr;
        auto* layer = static_cast<CMainMenuScene*>(scene->GetChildren().front().get());
        m_builtStepCounter = layer->GetStepCounter();
        Director().RunWithScene(std::move(scene));
        Frames(1);
        return layer;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Director().MainLoop(1 / 60.0f, &m_renderer);
    }
    std::string RunningName() {
        return Director().GetRunningScene() ? Director().GetRunningScene()->GetName() : "";
    }

    // A map point as a touch sees it (view pixels, y down).
    engine::Vec2 ViewPoint(const CMainMenuScene* menu, POS_POINT map) const {
        const float s = menu->GetScale();
        const POS_POINT topLeft = gpUtilForHW->GetMapPos(0, 0, s);
        return {(map.x - topLeft.x) * s, (map.y - topLeft.y) * s};
    }
    static POS_POINT Centre(const POS_RECT& r) { return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2}; }
    // A point on neither button.
    static POS_POINT Outside(const CMainMenuScene* menu) {
        const POS_RECT& r = menu->GetButtonRect(0);
        return {r.x1 - 40, r.y1 - 40};
    }
    void Touch(TouchPhase phase, uint64_t finger, engine::Vec2 at) {
        Director().GetTouchDispatcher().HandleTouches(phase, {{finger, at}});
    }
    void Tap(const CMainMenuScene* menu, int button, uint64_t finger = 1) {
        const engine::Vec2 at = ViewPoint(menu, Centre(menu->GetButtonRect(button)));
        Touch(TouchPhase::Began, finger, at);
        Touch(TouchPhase::Ended, finger, at);
    }
    static std::string MenuPattern(const CMainMenuScene* menu, int i) {
        return menu->GetMenuObj(i)->GetCharacterInfo()->pattern->GetName();
    }

    testing_support::TestEngine m_te;
    engine::NullRenderer m_renderer;
    std::unique_ptr<CXFileManager> m_files;
    std::unique_ptr<CSoundManager> m_sound;
    std::unique_ptr<CXUtilForHW> m_util;
    int m_builtStepCounter = 0;
};

TEST_F(MainMenuSceneTest, BuildingLoadsTheMenuSetAndStartsIntoTheParade) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(gpFileManager->GetCurMapMenu(), nullptr);
    EXPECT_EQ(gpFileManager->GetMapIndexToLoad(), 0);
    const CXMap* map = gpFileManager->GetCurMapMenu();
    EXPECT_EQ(menu->GetCountMenuObj(), map->GetCountMenuObj());
    EXPECT_EQ(menu->GetCountFighter(),
              map->GetCountObjInMap() - map->GetCountInterfaceObj() - map->GetCountMenuObj());
    ASSERT_GE(menu->GetCountMenuObj(), 2);

    // The warm-up ran 33 + 23 k steps (k < 30) from step 1 while the scene was built.
    const int warmUp = m_builtStepCounter - 1;
    EXPECT_GE(warmUp, 33);
    EXPECT_LE(warmUp, 700);
    EXPECT_EQ((warmUp - 33) % 23, 0) << warmUp;

    // Every map object of the back and front level ranges has its batch sprite, by tag.
    ASSERT_NE(menu->GetBackBatch(), nullptr);
    ASSERT_NE(menu->GetFrontBatch(), nullptr);
    for (int i = 0; i < map->GetCountMapObj(); ++i) {
        const int level = map->GetMapObj(i)->GetLevel();
        engine::SpriteBatchNode* batch = level >= 0 ? menu->GetBackBatch() : menu->GetFrontBatch();
        EXPECT_NE(batch->GetChildByTag(2 * i), nullptr) << "object " << i;
    }
}

TEST_F(MainMenuSceneTest, CharactersGetFreshSpritesEveryFrameAndTheOldOnesGo) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        const int count = menu->GetFrameSpriteCount();
        // The whole parade and both buttons are drawn on the menu map.
        EXPECT_EQ(count, menu->GetCountFighter() + menu->GetCountMenuObj());
        // The two batches plus this frame's sprites: last frame's are gone.
        EXPECT_EQ(menu->GetChildrenCount(), static_cast<size_t>(2 + count));
        EXPECT_NE(menu->GetChildByTag(count - 1), nullptr);
        EXPECT_EQ(menu->GetChildByTag(count), nullptr);
    }
}

TEST_F(MainMenuSceneTest, ButtonAreasAreTheWorldRectsWidenedToTheDrawnSize) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const POS_RECT world[2] = {menu->GetWorld()->GetPosRectObjGoStageButton(),
                               menu->GetWorld()->GetPosRectObjGoScoreGameButton()};
    for (int k = 0; k < 2; ++k) {
        const POS_RECT& r = menu->GetButtonRect(k);
        const float w = world[k].x2 - world[k].x1;
        const float h = world[k].y2 - world[k].y1;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        EXPECT_FLOAT_EQ(r.x1, world[k].x1 - 2 * w);
        EXPECT_FLOAT_EQ(r.x2, world[k].x2 + 2 * w);
        EXPECT_FLOAT_EQ(r.y1, world[k].y1 - h / 2);
        EXPECT_FLOAT_EQ(r.y2, world[k].y2 + h / 2);
    }
    // The two buttons do not overlap, so one touch never holds both.
    EXPECT_LT(menu->GetButtonRect(0).y2, menu->GetButtonRect(1).y1);
}

TEST_F(MainMenuSceneTest, PressAndReleaseLooksFollowTheFinger) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const engine::Vec2 in = ViewPoint(menu, Centre(menu->GetButtonRect(0)));
    const engine::Vec2 out = ViewPoint(menu, Outside(menu));
    Touch(TouchPhase::Began, 1, in);
    Frames(3);
    EXPECT_EQ(MenuPattern(menu, 0), "MainPress");
    EXPECT_NE(MenuPattern(menu, 1), "MainPress");
    Touch(TouchPhase::Moved, 1, out);
    Frames(3);
    EXPECT_EQ(MenuPattern(menu, 0), "Main");
    Touch(TouchPhase::Moved, 1, in);
    Frames(3);
    EXPECT_EQ(MenuPattern(menu, 0), "MainPress");
    Touch(TouchPhase::Cancelled, 1, in);
    Frames(3);
    EXPECT_EQ(MenuPattern(menu, 0), "Main");
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestNone);
}

TEST_F(MainMenuSceneTest, OnlyAReleaseInsideTheHeldButtonRequests) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const engine::Vec2 in = ViewPoint(menu, Centre(menu->GetButtonRect(0)));
    const engine::Vec2 out = ViewPoint(menu, Outside(menu));

    // Slid off and released outside: nothing.
    Touch(TouchPhase::Began, 1, in);
    Touch(TouchPhase::Moved, 1, out);
    Touch(TouchPhase::Ended, 1, out);
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestNone);

    // A finger that began outside and slides in holds nothing.
    Touch(TouchPhase::Began, 2, out);
    Touch(TouchPhase::Moved, 2, in);
    Touch(TouchPhase::Ended, 2, in);
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestNone);

    // A second finger on the held button is ignored; the holder's release counts.
    Touch(TouchPhase::Began, 3, in);
    Touch(TouchPhase::Began, 4, in);
    Touch(TouchPhase::Ended, 4, in);
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestNone);
    Touch(TouchPhase::Moved, 3, out);
    Touch(TouchPhase::Moved, 3, in);  // back in before the release
    Touch(TouchPhase::Ended, 3, in);
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestGoStage);
}

TEST_F(MainMenuSceneTest, TheFirstButtonReleasedWins) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const engine::Vec2 stage = ViewPoint(menu, Centre(menu->GetButtonRect(0)));
    const engine::Vec2 maps = ViewPoint(menu, Centre(menu->GetButtonRect(1)));
    Touch(TouchPhase::Began, 1, stage);
    Touch(TouchPhase::Began, 2, maps);
    // Both end in one delivery, the map button's finger first.
    Director().GetTouchDispatcher().HandleTouches(TouchPhase::Ended, {{2, maps}, {1, stage}});
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestGoMap);
}

struct SwitchCase {
    int button;
    const char* scene;
    const char* savedFile;
    long savedSize;
};
const SwitchCase kSwitchCases[] = {
    {0, "CSelectStageScene", "stgClr.fss", 4},  // a first run: no stage reached yet
    {1, "CSelectMapScene", "mRcd.fms", 76},
};

TEST_F(MainMenuSceneTest, ARequestLoadsTheSavedDataAndFadesToItsScreen) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.scene);
        CMainMenuScene* menu = Start();
        ASSERT_NE(menu, nullptr);
        Tap(menu, c.button);
        EXPECT_EQ(menu->GetRequest(), c.button + 1);
        const int steps = menu->GetStepCounter();
        // The frame that sees the request asks for the switch instead of stepping the world;
        // the fade starts with the next frame.
        Frames(2);
        EXPECT_EQ(menu->GetStepCounter(), steps);
        EXPECT_TRUE(Director().IsInTransition());
        const std::string saved = m_te.DataDir() + "/" + c.savedFile;
        ASSERT_TRUE(std::filesystem::exists(saved));
        EXPECT_EQ(static_cast<long>(std::filesystem::file_size(saved)), c.savedSize);
        Frames(30);  // past the 0.4 s fade
        EXPECT_EQ(RunningName(), c.scene);
        std::filesystem::remove(saved);
    }
}

TEST_F(MainMenuSceneTest, UnreadableSavedDataKeepsTheMenuAndTheRequest) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    // Something that is not a file under the saved name cannot be read.
    const std::string saved = m_te.DataDir() + "/stgClr.fss";
    std::filesystem::create_directory(saved);
    // Every attempt is logged; the run's stderr need not show sixty a second.
    engine::Log::SetStderrEnabled(false);
    Tap(menu, 0);
    const int steps = menu->GetStepCounter();
    Frames(30);
    EXPECT_EQ(RunningName(), "CMainMenuScene");
    EXPECT_EQ(menu->GetStepCounter(), steps);  // waiting, not stepping
    EXPECT_FALSE(Director().IsInTransition());
    EXPECT_EQ(menu->GetRequest(), CMainMenuScene::kRequestGoStage);

    // Readable again: the next frame tries once more and goes.
    std::filesystem::remove(saved);
    engine::Log::SetStderrEnabled(true);
    Frames(30);
    EXPECT_EQ(RunningName(), "CSelectStageScene");
}

// The whole map is shown: the scale fits its larger side ratio.
struct ScaleCase {
    engine::Size screen;
    float scale;
};
const ScaleCase kScaleCases[] = {
    {{1280, 720}, 1.0f},   // the map's own size
    {{2560, 1080}, 1.5f},  // wide: by the height ratio
    {{960, 1440}, 0.75f},  // tall: by the width ratio
    {{640, 360}, 0.5f},
};

TEST(MainMenuSceneScale, FitsTheWholeMapOnTheScreen) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.screen.width);
        testing_support::TestEngine te(c.screen);
        const engine::Size win = te.Get().GetView().GetWinSize();
        CXFileManager files({win.width, win.height}, te.DataDir());
        CSoundManager sound(te.Get().GetAudio());
        CXUtilForHW util({win.width, win.height});
        gpFileManager = &files;
        gpSoundManager = &sound;
        gpUtilForHW = &util;
        {
            std::unique_ptr<engine::Scene> scene = CMainMenuScene::CreateScene();
            ASSERT_NE(scene, nullptr);
            const auto* menu = static_cast<CMainMenuScene*>(scene->GetChildren().front().get());
            EXPECT_FLOAT_EQ(menu->GetScale(), c.scale);
        }
        gpFileManager = nullptr;
        gpSoundManager = nullptr;
        gpUtilForHW = nullptr;
    }
}

TEST(MainMenuSceneFailure, AMissingMenuSetYieldsNoScene) {
    testing_support::TempDir emptyAssets;
    testing_support::TestEngine te({1280, 720}, emptyAssets.Path());
    CXFileManager files({1280, 720}, te.DataDir());
    CXUtilForHW util({1280, 720});
    gpFileManager = &files;
    gpUtilForHW = &util;
    EXPECT_EQ(CMainMenuScene::CreateScene(), nullptr);
    gpFileManager = nullptr;
    gpUtilForHW = nullptr;
}

}  // namespace

namespace {

// The parade of the built-in menu map keeps going: every figure marches right along the upper
// shelf, comes down, walks back left along the lower one and rejoins the line, and none gets
// stuck anywhere on the way.
TEST_F(MainMenuSceneTest, EveryFigureGoesRoundTheWholeParade) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const float half = gpFileManager->GetCurMapMenu()->GetHeight() / 2;
    const int n = menu->GetCountFighter();
    ASSERT_GT(n, 10);
    std::vector<int> rightSteps(n), leftSteps(n), rounds(n);
    std::vector<POS_POINT> last(n);
    for (int i = 0; i < n; ++i)
        last[i] = menu->GetFighter(i)->GetCharacterInfo()->pos;
    for (int frame = 0; frame < 4000; ++frame) {
        Frames(1);
        for (int i = 0; i < n; ++i) {
            const POS_POINT p = menu->GetFighter(i)->GetCharacterInfo()->pos;
            const float dx = p.x - last[i].x;
            if (last[i].y > half && p.y < half)
                ++rounds[i];  // back in line on the upper shelf
            else if (p.y < half && dx > 0)
                ++rightSteps[i];
            else if (p.y > half && dx < 0)
                ++leftSteps[i];
            last[i] = p;
        }
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(rounds[i], 0);
        EXPECT_GT(rightSteps[i], 100);
        EXPECT_GT(leftSteps[i], 100);
    }
}

}  // namespace

namespace {

// A screen much wider than the menu map (21:9) shows the map whole and a strip beyond each of
// its sides.
class WideMainMenuSceneTest : public MainMenuSceneTest {
protected:
    WideMainMenuSceneTest() : MainMenuSceneTest({2520, 1080}) {}
};

// Where a map object is drawn, in map units: about its frame's centre, by its own scale.
POS_RECT DrawnRect(const CXMapObj* obj) {
    const CXFrameInfo* f = obj->GetFrameInfo();
    const float cx = obj->GetPos()->x + obj->GetCurMove()->x + f->GetDistOriginToCenterX();
    const float cy = obj->GetPos()->y + obj->GetCurMove()->y + f->GetDistOriginToCenterY();
    const float hw = f->GetSize()->width * obj->GetScaleX() / 2;
    const float hh = f->GetSize()->height * obj->GetScaleY() / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// The shown part of the parade never walks in the air, and a figure the parade takes off the
// floor at its left end and puts back at the end of the line goes and comes where it cannot be
// seen.
TEST_F(WideMainMenuSceneTest, TheParadeStaysOnThePlanksAndLeavesOutOfSight) {
    CMainMenuScene* menu = Start();
    ASSERT_NE(menu, nullptr);
    const CXMap* map = gpFileManager->GetCurMapMenu();
    const float s = menu->GetScale();
    const SIZE_WH* screen = gpUtilForHW->GetScrSizePixel();
    const float shownLeft = gpUtilForHW->GetMapPos(0, 0, s).x;
    const float shownRight = gpUtilForHW->GetMapPos(screen->width, 0, s).x;
    ASSERT_LT(shownLeft, -150);  // the strip beyond the map is really shown
    ASSERT_GT(shownRight, map->GetWidth() + 150);

    // In front of the figures: the planks' tops are the walking lines.
    std::vector<POS_RECT> front;
    for (int i = 0; i < map->GetCountMapObj(); ++i) {
        const CXMapObj* obj = map->GetMapObj(i);
        if (obj->GetLevel() < 0 && obj->GetFrameInfo()) front.push_back(DrawnRect(obj));
    }
    const auto onPlank = [&front](float x, float y) {
        for (const POS_RECT& r : front)
            if (r.x1 <= x && x <= r.x2 && std::abs(r.y1 - y) <= 1) return true;
        return false;
    };
    const auto covered = [&front](const POS_RECT& body) {
        for (const POS_RECT& r : front)
            if (r.x1 <= body.x1 && body.x2 <= r.x2 && r.y1 <= body.y1 && body.y2 <= r.y2)
                return true;
        return false;
    };

    const float half = map->GetHeight() / 2;
    const float lines[] = {300, 660};  // the upper shelf and the floor
    const int n = menu->GetCountFighter();
    std::vector<POS_RECT> lastBody(n);
    std::vector<POS_POINT> last(n);
    int checkedOnLine = 0;
    int leftAtTheDoor = 0;
    // The first fault of each kind, so that a broken map reports one line, not thousands.
    std::string inTheAir;
    std::string vanishedInSight;
    std::string appearedInSight;
    for (int frame = 0; frame < 1500; ++frame) {
        Frames(1);
        for (int i = 0; i < n; ++i) {
            const S_CHARACTER_INFO* info = menu->GetFighter(i)->GetCharacterInfo();
            const POS_POINT p = info->pos;
            const CXFrameInfo* f = info->frameInfo;
            const float cx = p.x + (info->direction < 0 ? -1 : 1) * f->GetDistOriginToCenterX();
            const float cy = p.y + f->GetDistOriginToCenterY();
            // Below the walking line the plank in front covers the feet.
            const POS_RECT body = {cx - f->GetSize()->width / 2, cy - f->GetSize()->height / 2,
                                   cx + f->GetSize()->width / 2,
                                   std::min(p.y, cy + f->GetSize()->height / 2)};
            if (last[i].y > half && p.y < half && last[i].x > shownLeft) {
                ++leftAtTheDoor;
                if (!covered(lastBody[i]) && vanishedInSight.empty())
                    vanishedInSight =
                        "figure " + std::to_string(i) + " at x " + std::to_string(last[i].x);
                // Back in line at the end of the upper shelf, also out of sight.
                if (body.x2 > shownLeft && appearedInSight.empty())
                    appearedInSight =
                        "figure " + std::to_string(i) + " at x " + std::to_string(p.x);
            }
            const bool shown = p.x > shownLeft && p.x < shownRight;
            for (float line : lines) {
                if (!shown || std::abs(p.y - line) > 0.5f) continue;
                ++checkedOnLine;
                if (!onPlank(p.x, line) && inTheAir.empty())
                    inTheAir = "figure " + std::to_string(i) + " at x " + std::to_string(p.x) +
                               " y " + std::to_string(p.y);
            }
            lastBody[i] = body;
            last[i] = p;
        }
    }
    EXPECT_GT(checkedOnLine, 0);
    EXPECT_GT(leftAtTheDoor, 0);
    EXPECT_EQ(inTheAir, "");
    EXPECT_EQ(vanishedInSight, "");
    EXPECT_EQ(appearedInSight, "");
}

}  // namespace
