// Load cost of whole resource sets: the common set, the menu set with the main-menu map, and
// the game set with the first stage, each loaded from files through the file manager and
// released again, with real PNG decoding into textures of a software renderer. The pack is
// generated at realistic size when the first benchmark starts.
//
// Where the time goes, as shares of the timed load:
// - png_share: every PNG is timed where it is turned into a texture, inside the real load (the
//   texture factory forwards to the SDL one and times each call), so no second decoding run
//   finds the data warmer or colder than the load did. The label splits it into the decode
//   itself (the same PNG bytes decoded alone, untimed by the benchmark) and the texture made
//   from the decoded surface.
// - read_share: reading every file of the set alone, through the same file utility.
// - parse_share: the same load run untimed with the header-only texture factory (it reads every
//   file, parses and builds every object, releases them, and only skips the decode), less the
//   reading: what the resource formats themselves cost.
// Each part is measured on its own, so what is left of 100% (texture destruction and noise)
// tells how far the split can be trusted.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "GeneratedPack.h"
#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "engine/Engine.h"
#include "engine/PngHeaderTextureFactory.h"
#include "engine/RecordingAudioPlayer.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace {

// The load goal of one resource set.
constexpr double kLoadGoalSeconds = 0.100;

using Clock = std::chrono::steady_clock;
using Names = std::span<const char* const>;

constexpr int kTargetWidth = 1280;
constexpr int kTargetHeight = 960;
constexpr double kBytesPerMB = 1e6;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Decodes through the SDL factory and times each decode, or (switched off) only reads the PNG
// header, so the same load can run with and without decoding in one engine.
class SwitchingTextureFactory : public engine::TextureFactory {
public:
    explicit SwitchingTextureFactory(SDL_Renderer* renderer) : m_sdl(renderer) {}

    void SetDecoding(bool on) { m_decoding = on; }
    // The time spent decoding and the decode count since the last call.
    double TakeDecodeSeconds() { return std::exchange(m_seconds, 0.0); }
    int TakeDecodeCount() { return std::exchange(m_count, 0); }

    std::unique_ptr<engine::Texture> CreateFromPng(const uint8_t* bytes, size_t size,
                                                   std::string* error) override {
        if (!m_decoding) return m_header.CreateFromPng(bytes, size, error);
        const Clock::time_point start = Clock::now();
        std::unique_ptr<engine::Texture> texture = m_sdl.CreateFromPng(bytes, size, error);
        m_seconds += SecondsSince(start);
        ++m_count;
        return texture;
    }

private:
    engine::SdlTextureFactory m_sdl;
    engine::PngHeaderTextureFactory m_header;
    bool m_decoding = true;
    double m_seconds = 0;
    int m_count = 0;
};

// A software renderer and an engine over the pack. Destroyed in reverse: the engine (and every
// texture) before the renderer.
class OffscreenEngine {
public:
    explicit OffscreenEngine(const std::string& assetsDir) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sdl) return;
        auto factory = std::make_unique<SwitchingTextureFactory>(m_sdl);
        m_factory = factory.get();
        m_engine = std::make_unique<engine::Engine>(
            engine::Size{kTargetWidth, kTargetHeight},
            engine::FileUtils(assetsDir, (std::filesystem::path(assetsDir) / "saved").string()),
            std::move(factory), std::make_unique<engine::RecordingAudioPlayer>());
    }
    ~OffscreenEngine() {
        m_engine.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    OffscreenEngine(const OffscreenEngine&) = delete;
    OffscreenEngine& operator=(const OffscreenEngine&) = delete;

    bool Ok() const { return m_engine != nullptr; }
    engine::Engine& Engine() { return *m_engine; }
    SwitchingTextureFactory& Factory() { return *m_factory; }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    SwitchingTextureFactory* m_factory = nullptr;
    std::unique_ptr<engine::Engine> m_engine;
};

// Generated once for every benchmark of the run; null (with the reason) when it cannot be.
const GeneratedPack* SharedPack(std::string* error) {
    static std::string failure;
    static const std::unique_ptr<GeneratedPack> pack = [] {
        const Clock::time_point start = Clock::now();
        auto made = std::make_unique<GeneratedPack>();
        if (!made->Write(&failure)) return std::unique_ptr<GeneratedPack>();
        std::fprintf(stderr, "generated pack: %d files, %.1f MB in %.1f s\n", made->GetFileCount(),
                     static_cast<double>(made->GetByteCount()) / kBytesPerMB, SecondsSince(start));
        return made;
    }();
    if (!pack) *error = "cannot generate the pack: " + failure;
    return pack.get();
}

enum class LoadedSet { Common, Menu, Game };

struct SetFiles {
    std::vector<std::string> names;
    uint64_t bytes = 0;
    int pngCount = 0;
};

// The files a load of the set reads: what the bytes per second are counted over.
SetFiles FilesOf(const engine::FileUtils& files, LoadedSet set) {
    SetFiles out;
    const auto add = [&files, &out](const std::string& name) {
        if (!files.IsAssetPresent(name)) return false;
        out.bytes += std::filesystem::file_size(files.GetAssetPath(name));
        out.names.push_back(name);
        return true;
    };
    const auto addKinds = [&add, &out](Names sheets, Names actions, Names patternSets) {
        for (const char* sheet : sheets) {
            add(std::string(sheet) + ".anf");
            for (int i = 0;; ++i) {
                char suffix[16];
                std::snprintf(suffix, sizeof(suffix), "%02d.png", i);
                if (!add(sheet + std::string(suffix))) break;
                ++out.pngCount;
            }
        }
        for (const char* action : actions)
            add(std::string(action) + ".act");
        for (const char* patternSet : patternSets)
            add(std::string(patternSet) + ".pts");
    };
    // A map loaded with object types reads its companions too, when they exist.
    const auto addMap = [&add](const std::string& map, bool withTypes) {
        add(map + ".xmm");
        if (!withTypes) return;
        for (const char* companion : {".xor", ".xom", ".xtg"})
            add(map + companion);
    };
    switch (set) {
        case LoadedSet::Common:
            addKinds(kCommonFrameNames, kCommonActionNames, kCommonPatternNames);
            break;
        case LoadedSet::Menu:
            addKinds(kMenuFrameNames, kMenuActionNames, kMenuPatternNames);
            add(kMenuObjTypeFileName);
            addMap(kMenuMapNames[0], true);
            break;
        case LoadedSet::Game:
            addKinds(kGameFrameNames, kGameActionNames, kGamePatternNames);
            add(kStageObjTypeFileName);
            addMap(kStageModeMapNames[2], true);
            addMap(kStageModeMapNames[0], false);
            addMap(kStageModeMapNames[1], false);
            break;
    }
    return out;
}

const char* NameOf(LoadedSet set) {
    switch (set) {
        case LoadedSet::Common:
            return "common";
        case LoadedSet::Menu:
            return "menu";
        case LoadedSet::Game:
            return "game";
    }
    return "?";
}

// As the scenes do it: the main menu (map index 0), the first stage of stage mode.
int Load(CXFileManager& fm, LoadedSet set) {
    switch (set) {
        case LoadedSet::Common:
            return fm.LoadObject();
        case LoadedSet::Menu:
            fm.SetMapIndexToLoad(0);
            return fm.LoadObjOnlyMenu();
        case LoadedSet::Game:
            fm.SetMapIndexToLoad(0);
            return fm.LoadObjOnlyGame(false, 0);
    }
    return 0;
}

// Lets go of the set and of its textures, so the next load decodes them again.
void Release(CXFileManager& fm, LoadedSet set, engine::TextureCache& cache) {
    switch (set) {
        case LoadedSet::Common:
            fm.ReleaseObject();
            break;
        case LoadedSet::Menu:
            fm.ReleaseObjectMenu();
            fm.ReleaseObjTypeInMap();
            break;
        case LoadedSet::Game:
            fm.ReleaseObjectGame();
            fm.ReleaseObjTypeInMap();
            break;
    }
    cache.RemoveUnusedTextures();
}

// Seconds to read every file of the set, as the loaders read them.
double TimeReads(const engine::FileUtils& files, const SetFiles& set, bool* ok) {
    const Clock::time_point start = Clock::now();
    for (const std::string& name : set.names) {
        const std::optional<std::vector<uint8_t>> bytes = files.ReadAsset(name);
        if (!bytes) *ok = false;
        benchmark::DoNotOptimize(bytes);
    }
    return SecondsSince(start);
}

// Seconds to decode the PNGs into surfaces and free them, without making textures.
double TimeDecodes(const std::vector<std::vector<uint8_t>>& pngs, bool* ok) {
    const Clock::time_point start = Clock::now();
    for (const std::vector<uint8_t>& png : pngs) {
        SDL_Surface* surface =
            IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
        if (!surface) *ok = false;
        SDL_FreeSurface(surface);
    }
    return SecondsSince(start);
}

void RunLoadSet(benchmark::State& state, LoadedSet set) {
    std::string error;
    const GeneratedPack* pack = SharedPack(&error);
    if (!pack) {
        state.SkipWithError(error.c_str());
        return;
    }
    OffscreenEngine target(pack->Dir());
    if (!target.Ok()) {
        state.SkipWithError("cannot create the software renderer");
        return;
    }
    engine::Engine& engine = target.Engine();
    const engine::FileUtils& fileUtils = engine.GetFileUtils();
    SwitchingTextureFactory& factory = target.Factory();
    CXFileManager fm({kTargetWidth, kTargetHeight}, fileUtils.GetWritablePath());
    // The menu and game sets are loaded over the common set, which stays for the whole run.
    if (set != LoadedSet::Common && !fm.LoadObject()) {
        state.SkipWithError("the common set does not load");
        return;
    }
    factory.TakeDecodeSeconds();
    factory.TakeDecodeCount();
    const SetFiles files = FilesOf(fileUtils, set);
    std::vector<std::vector<uint8_t>> pngs;
    for (const std::string& name : files.names) {
        if (name.ends_with(".png"))
            pngs.push_back(fileUtils.ReadAsset(name).value_or(std::vector<uint8_t>()));
    }

    double fullSeconds = 0;
    double pngSeconds = 0;
    double decodeOnlySeconds = 0;
    double readSeconds = 0;
    double headerOnlySeconds = 0;
    for (auto _ : state) {
        factory.SetDecoding(true);
        const Clock::time_point start = Clock::now();
        const int loaded = Load(fm, set);
        Release(fm, set, engine.GetTextureCache());
        fullSeconds += SecondsSince(start);
        pngSeconds += factory.TakeDecodeSeconds();
        const int decodes = factory.TakeDecodeCount();
        if (!loaded) {
            state.SkipWithError("the set does not load (see the log)");
            break;
        }
        // A texture the cache still held would make the figures lie about decoding.
        if (decodes != files.pngCount) {
            state.SkipWithError(("decoded " + std::to_string(decodes) + " PNGs of the set's " +
                                 std::to_string(files.pngCount))
                                    .c_str());
            break;
        }

        // The parts on their own, untimed, right after the load they are compared with.
        state.PauseTiming();
        factory.SetDecoding(false);
        const Clock::time_point headerStart = Clock::now();
        const int headerLoaded = Load(fm, set);
        Release(fm, set, engine.GetTextureCache());
        headerOnlySeconds += SecondsSince(headerStart);
        bool ok = headerLoaded != 0;
        readSeconds += TimeReads(fileUtils, files, &ok);
        decodeOnlySeconds += TimeDecodes(pngs, &ok);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the set does not load, read or decode on its own (see the log)");
            break;
        }
    }
    if (state.error_occurred() || state.iterations() == 0 || fullSeconds <= 0) return;

    const double perLoad = fullSeconds / static_cast<double>(state.iterations());
    const double mb = static_cast<double>(files.bytes) / kBytesPerMB;
    const double mbPerSecond = mb / perLoad;
    const double pngShare = pngSeconds / fullSeconds;
    const double decodeShare = decodeOnlySeconds / fullSeconds;
    const double readShare = readSeconds / fullSeconds;
    const double parseShare = (headerOnlySeconds - readSeconds) / fullSeconds;
    state.SetBytesProcessed(static_cast<int64_t>(files.bytes) * state.iterations());
    state.counters["MB"] = mb;
    state.counters["MB_per_s"] = mbPerSecond;
    state.counters["png_share"] = pngShare;
    state.counters["read_share"] = readShare;
    state.counters["parse_share"] = parseShare;
    // Our goal: a set loads within 100 ms, so a ratio at or below 1 meets it.
    state.counters["ratio_to_100ms"] = perLoad / kLoadGoalSeconds;
    char summary[320];
    std::snprintf(summary, sizeof(summary),
                  "%s set: %.1f MB in %zu files (%d PNG), %.0f ms a load = %.1f MB/s | PNG %.1f%% "
                  "(decode %.1f%%, texture %.1f%%) | file reads %.1f%% | parse+build %.1f%% | "
                  "rest %.1f%%",
                  NameOf(set), mb, files.names.size(), files.pngCount, perLoad * 1000, mbPerSecond,
                  pngShare * 100, decodeShare * 100, (pngShare - decodeShare) * 100,
                  readShare * 100, parseShare * 100, (1 - pngShare - readShare - parseShare) * 100);
    state.SetLabel(summary);
}

void BM_LoadCommonSet(benchmark::State& state) {
    RunLoadSet(state, LoadedSet::Common);
}

void BM_LoadMenuSet(benchmark::State& state) {
    RunLoadSet(state, LoadedSet::Menu);
}

void BM_LoadGameSet(benchmark::State& state) {
    RunLoadSet(state, LoadedSet::Game);
}

// Each load takes a large part of a second; two seconds of loads give a handful to average.
BENCHMARK(BM_LoadCommonSet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LoadMenuSet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LoadGameSet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
