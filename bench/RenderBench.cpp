// Frame cost of the SDL drawing path: a scene with one sprite batch of N sprites from one
// texture, unevenly scaled, some mirrored, tinted and faded (and, in the main case, rotated),
// drawn through the director into a 1280×960 software renderer surface, as the offscreen mode
// draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "OffscreenTarget.h"
#include "content/art/Canvas.h"
#include "content/art/PngWriter.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

constexpr int kTargetWidth = 1280;
constexpr int kTargetHeight = 960;
constexpr int kAtlasSize = 256;
constexpr int kFrameSize = 64;  // the atlas holds 4×4 frames
constexpr size_t kBatchCapacity = 29;

// PNG bytes of an atlas of round, soft-edged frames in different colours, so blending sees
// transparent, translucent and opaque texels as real sprites do.
std::vector<uint8_t> MakeAtlasPng() {
    content::Canvas atlas(kAtlasSize, kAtlasSize);
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            const int fx = x % kFrameSize - kFrameSize / 2;
            const int fy = y % kFrameSize - kFrameSize / 2;
            const int frame = (y / kFrameSize) * 4 + x / kFrameSize;
            const int d2 = fx * fx + fy * fy;
            const int r2 = (kFrameSize / 2) * (kFrameSize / 2);
            atlas.Set(
                x, y,
                {static_cast<uint8_t>(64 + frame * 12), static_cast<uint8_t>(255 - frame * 10),
                 static_cast<uint8_t>((x * 7 + y * 3) & 0xff),
                 d2 >= r2 ? uint8_t{0} : static_cast<uint8_t>(255 - 200 * d2 / r2)});
        }
    }
    try {
        return content::EncodePng(atlas);
    } catch (const std::exception&) {
        return {};
    }
}

void BM_DrawSpriteFrame(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const bool rotated = state.range(1) != 0;
    OffscreenTarget target(kTargetWidth, kTargetHeight, "sidestrike_bench");
    if (!target.Ok()) {
        state.SkipWithError("cannot create the software renderer");
        return;
    }
    const std::vector<uint8_t> png = MakeAtlasPng();
    std::string error;
    std::shared_ptr<engine::Texture> texture(
        target.Engine().GetTextureCache().GetFactory().CreateFromPng(png.data(), png.size(),
                                                                     &error));
    if (!texture) {
        state.SkipWithError(("atlas decode failed: " + error).c_str());
        return;
    }

    // A fixed seed: every run draws the same frame.
    std::mt19937 random(1234);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto scene = std::make_unique<engine::Scene>();
    auto* batch =
        scene->AddChild(std::make_unique<engine::SpriteBatchNode>(texture, kBatchCapacity));
    for (size_t i = 0; i < count; ++i) {
        const int frame = static_cast<int>(i % 16);
        const engine::Rect rect{static_cast<float>((frame % 4) * kFrameSize),
                                static_cast<float>((frame / 4) * kFrameSize), kFrameSize,
                                kFrameSize};
        std::unique_ptr<engine::Sprite> sprite = batch->CreateSprite(rect);
        sprite->SetPosition(uniform(0, kTargetWidth), uniform(0, kTargetHeight));
        const float angle = uniform(0, 360);
        if (rotated) sprite->SetRotation(angle);
        sprite->SetScaleX(uniform(0.6f, 1.8f));
        sprite->SetScaleY(uniform(0.6f, 1.8f));
        sprite->SetFlippedX(i % 3 == 0);
        sprite->SetColor({static_cast<uint8_t>(uniform(128, 255)),
                          static_cast<uint8_t>(uniform(128, 255)),
                          static_cast<uint8_t>(uniform(128, 255))});
        sprite->SetOpacity(static_cast<uint8_t>(uniform(96, 255)));
        batch->AddChild(std::move(sprite), static_cast<int>(i % 5), static_cast<int>(i));
    }
    engine::Director& director = target.Engine().GetDirector();
    director.RunWithScene(std::move(scene));
    director.MainLoop(0, nullptr);  // enters the scene

    // Wall-clock frames: the software renderer draws on this thread, but a frame is what the
    // player waits for.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director.DrawScene(target.Renderer());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double fps =
        elapsed.count() > 0 ? static_cast<double>(state.iterations()) / elapsed.count() : 0;
    state.counters["fps"] = fps;
    // The share of a 60 Hz display frame (16.7 ms) one frame takes; our goal is at most 0.25.
    state.counters["ratio_to_16.7ms"] = fps > 0 ? (1.0 / fps) / (1.0 / 60) : 0;
    state.counters["sprites"] = static_cast<double>(count);
}

// Rotated sprites take SDL's rotated copy; upright ones (most of the game's) its scaled
// rectangle copy, so both are measured.
BENCHMARK(BM_DrawSpriteFrame)
    ->ArgNames({"sprites", "rotated"})
    ->ArgsProduct({{100, 300, 1000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
