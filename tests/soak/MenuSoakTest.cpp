// A long offscreen run of what the game runs today — the launch, the intro, the main menu with
// its menu world, and the select scenes it leads to — with random touches, started near the
// step counter's wrap so that the run crosses it. Run under the sanitizers (the sanitize preset)
// it must end without a report, and the heap must stay flat. The suite runs a CI-sized length;
// SIDESTRIKE_SOAK_FRAMES sets a longer one (README, "Soak").
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "app/GameApplication.h"
#include "base/GameRandom.h"
#include "engine/Log.h"
#include "engine/NullRenderer.h"
#include "scene/CMainMenuScene.h"
#include "support/TestEngine.h"
#include "world/CXWorld.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIDESTRIKE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIDESTRIKE_ASAN 1
#endif
#endif
#ifdef SIDESTRIKE_ASAN
// From the sanitizer's runtime (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now (the sanitizer's count under ASan, whose quarantine
// would make the process size meaningless).
size_t HeapInUse() {
#ifdef SIDESTRIKE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int SoakFrames() {
    const char* frames = std::getenv("SIDESTRIKE_SOAK_FRAMES");
    return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 6000;
}

// Frames a select scene may run before the soak leaves it by its back button (the map select,
// which has none yet, by a new main menu).
constexpr int kSelectFrames = 90;
constexpr engine::Vec2 kBackButton{80, 100};

TEST(MenuSoak, ManyFramesAcrossTheStepWrapWithRandomTouches) {
    const int frames = SoakFrames();
    testing_support::TestEngine te;
    engine::Log::SetStderrEnabled(false);
    GameRandom::Seed(7);
    // The warm-up runs up to 700 steps; the menu then crosses the wrap within its first
    // thousand frames, and every menu built again crosses it again.
    CMainMenuScene::SetFirstStep(CXWorld::kCycleWrap - 900);
    engine::Director& director = te.Get().GetDirector();
    engine::NullRenderer renderer;
    std::mt19937 random(20261226);
    const engine::Size view = te.Get().GetView().GetFrameSize();
    std::uniform_real_distribution<float> x(0, view.width);
    std::uniform_real_distribution<float> y(0, view.height);

    int wraps = 0;
    int menus = 0;
    int lastStep = 0;
    int inSelect = 0;
    size_t baseline = 0;
    size_t highest = 0;
    {
        GameApplication app;
        ASSERT_TRUE(app.ApplicationDidFinishLaunching());
        bool fingerDown = false;
        engine::Vec2 at{0, 0};
        for (int frame = 0; frame < frames; ++frame) {
            // A finger goes down, moves and comes up at random, now and then.
            const int roll = static_cast<int>(random() % 100);
            if (!fingerDown && roll < 4) {
                at = {x(random), y(random)};
                director.GetTouchDispatcher().HandleTouches(engine::TouchPhase::Began, {{1, at}});
                fingerDown = true;
            } else if (fingerDown && roll < 30) {
                at = {at.x + (x(random) - view.width / 2) / 20, at.y};
                director.GetTouchDispatcher().HandleTouches(engine::TouchPhase::Moved, {{1, at}});
            } else if (fingerDown && roll < 45) {
                director.GetTouchDispatcher().HandleTouches(
                    roll < 43 ? engine::TouchPhase::Ended : engine::TouchPhase::Cancelled,
                    {{1, at}});
                fingerDown = false;
            }
            director.MainLoop(1 / 60.0f, &renderer);

            const engine::Scene* running = director.GetRunningScene();
            ASSERT_NE(running, nullptr) << "frame " << frame;
            if (running->GetName() == "CMainMenuScene") {
                const auto* menu =
                    static_cast<const CMainMenuScene*>(running->GetChildren().front().get());
                const int step = menu->GetStepCounter();
                if (step < lastStep && lastStep >= CXWorld::kCycleWrap - 1) ++wraps;
                if (step < lastStep && lastStep < CXWorld::kCycleWrap - 1) ++menus;
                lastStep = step;
                inSelect = 0;
            } else if (running->GetName() != "CIntroScene" && ++inSelect == kSelectFrames) {
                if (fingerDown)
                    director.GetTouchDispatcher().HandleTouches(engine::TouchPhase::Cancelled,
                                                                {{1, at}});
                fingerDown = false;
                if (running->GetName() == "CSelectStageScene") {
                    director.GetTouchDispatcher().HandleTouches(engine::TouchPhase::Began,
                                                                {{1, kBackButton}});
                    director.GetTouchDispatcher().HandleTouches(engine::TouchPhase::Ended,
                                                                {{1, kBackButton}});
                    inSelect = 0;  // tried again after as many frames when it did not leave
                } else {
                    director.ReplaceScene(CMainMenuScene::CreateScene(), 0.5f);
                }
            }
            // The first menu's sets are loaded by then; from here the heap must stay flat.
            if (frame == frames / 4) baseline = HeapInUse();
            if (frame > frames / 4) highest = std::max(highest, HeapInUse());
        }
        director.Purge();
    }
    CMainMenuScene::SetFirstStep(1);
    engine::Log::SetStderrEnabled(true);

    EXPECT_GE(wraps, 1) << "the step counter never wrapped";
    // Flat: a menu and a select scene differ by less than this; a sprite or node lost per
    // frame would add tens of megabytes.
    EXPECT_LT(highest, baseline + 1024 * 1024)
        << "heap " << baseline << " bytes at a quarter, up to " << highest << " later";
    RecordProperty("wraps", wraps);
    RecordProperty("menus", menus);
}

}  // namespace
