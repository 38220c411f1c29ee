// Frame cost of the main menu over the built-in pack: one menu-world step (the parade, the map
// objects, the buttons) and the sprites it rebuilds, with and without drawing into a 1280×720
// software renderer surface as the offscreen mode draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "OffscreenTarget.h"
#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "base/GameRandom.h"
#include "data/CXFileManager.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlRenderer.h"
#include "scene/CMainMenuScene.h"
#include "sound/CSoundManager.h"

namespace {

constexpr int kTargetWidth = 1280;
constexpr int kTargetHeight = 720;

// An engine drawing offscreen with the game's three singletons. Destroyed in reverse: the
// singletons and the engine (with every texture) before the renderer.
class MenuTarget {
public:
    MenuTarget() : m_target(kTargetWidth, kTargetHeight, "sidestrike_bench_menu") {
        if (!m_target.Ok()) return;
        const SIZE_WH win{kTargetWidth, kTargetHeight};
        m_files = std::make_unique<CXFileManager>(win, m_target.Writable());
        m_sound = std::make_unique<CSoundManager>(m_target.Engine().GetAudio());
        m_util = std::make_unique<CXUtilForHW>(win);
        gpFileManager = m_files.get();
        gpSoundManager = m_sound.get();
        gpUtilForHW = m_util.get();
    }
    ~MenuTarget() {
        if (m_target.Ok()) m_target.Engine().GetDirector().Purge();
        gpFileManager = nullptr;
        gpSoundManager = nullptr;
        gpUtilForHW = nullptr;
    }
    MenuTarget(const MenuTarget&) = delete;
    MenuTarget& operator=(const MenuTarget&) = delete;

    bool Ok() const { return m_target.Ok(); }
    engine::Director& Director() { return m_target.Engine().GetDirector(); }
    engine::SdlRenderer& Renderer() { return m_target.Renderer(); }

private:
    OffscreenTarget m_target;
    // Declared after the target, so they go before it.
    std::unique_ptr<CXFileManager> m_files;
    std::unique_ptr<CSoundManager> m_sound;
    std::unique_ptr<CXUtilForHW> m_util;
};

void BM_MainMenuFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    MenuTarget target;
    if (!target.Ok()) {
        state.SkipWithError("cannot create the software renderer");
        return;
    }
    GameRandom::Seed(1);  // the same warm-up every run
    std::unique_ptr<engine::Scene> scene = CMainMenuScene::CreateScene();
    if (!scene) {
        state.SkipWithError("the main menu cannot be built from the assets");
        return;
    }
    engine::Director& director = target.Director();
    director.RunWithScene(std::move(scene));
    director.MainLoop(0, nullptr);  // enters the scene

    engine::Renderer* renderer = draw ? &target.Renderer() : nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director.MainLoop(1 / 60.0f, renderer);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double fps =
        elapsed.count() > 0 ? static_cast<double>(state.iterations()) / elapsed.count() : 0;
    state.counters["fps"] = fps;
    // The share of a 60 Hz display frame (16.7 ms) one frame takes; our goal is at most 0.25.
    state.counters["ratio_to_16.7ms"] = fps > 0 ? (1.0 / fps) / (1.0 / 60) : 0;
}

// Without drawing: the menu world's step and the sprite rebuild alone.
BENCHMARK(BM_MainMenuFrame)
    ->ArgNames({"draw"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
