#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/Engine.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioPlayer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace engine {
namespace {

// The mouse acts as one finger with its own key, apart from every real finger.
constexpr uint64_t kMouseTouchKey = ~0ull;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct SdlSession {
    bool ok = false;
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

// Real touch devices report (device, finger) pairs; each live pair gets its own key.
class FingerKeys {
public:
    uint64_t KeyFor(SDL_TouchID device, SDL_FingerID finger) {
        auto [it, added] = m_keys.try_emplace({device, finger}, m_next);
        if (added) ++m_next;
        return it->second;
    }
    void Forget(SDL_TouchID device, SDL_FingerID finger) { m_keys.erase({device, finger}); }

private:
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, uint64_t> m_keys;
    uint64_t m_next = 1;
};

Size RendererOutputSize(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

SdlPlatform::SdlPlatform(RunOptions options) : m_options(std::move(options)) {}

std::string SdlPlatform::GetExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string() + "/";
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

int SdlPlatform::Run(const std::function<std::unique_ptr<Application>()>& makeApp) {
    const RunOptions& o = m_options;
    if (!o.logFile.empty() && !Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", o.logFile.c_str());
    }
    if (o.offscreen) {
        // No window and no sound device: same code, dummy drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    SdlSession session;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Write("SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    session.ok = true;

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (o.offscreen) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(o.size.width),
                                                 static_cast<int>(o.size.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("My Game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  static_cast<int>(o.windowSize.width),
                                  static_cast<int>(o.windowSize.height), flags);
        if (window) {
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer) {
        Log::Write("cannot create the renderer: %s", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    std::string assetsDir = o.assetsDir.empty() ? GetExecutableDir() + "assets" : o.assetsDir;
    FileUtils files(assetsDir, o.dataDir);
    // A second game on the same data folder plays without saving (the file manager says so).
    files.LockWritableDir();

    InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputFile, &error)) {
            Log::Write("%s: %s", o.inputFile.c_str(), error.c_str());
            SDL_DestroyRenderer(renderer);
            if (window) SDL_DestroyWindow(window);
            if (surface) SDL_FreeSurface(surface);
            return 1;
        }
    }

    int exitCode = 0;
    {
        auto engine = std::make_unique<Engine>(RendererOutputSize(renderer), files,
                                               std::make_unique<SdlTextureFactory>(renderer),
                                               std::make_unique<SdlAudioPlayer>(files));
        SdlRenderer drawer(renderer, engine->GetView());
        Director& director = engine->GetDirector();
        TouchDispatcher& touches = director.GetTouchDispatcher();

        std::unique_ptr<Application> app = makeApp();
        if (!app->ApplicationDidFinishLaunching()) {
            Log::Write("launch failed");
            exitCode = 1;
        } else if (o.offscreen) {
            const float dt = 1.0f / o.fps;
            if (!o.screenshotDir.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(o.screenshotDir, ec);
            }
            for (size_t frame = 0; frame < o.frames && !director.IsEnded(); ++frame) {
                script.DeliverFrame(frame, touches);
                director.MainLoop(dt, &drawer);
                const bool last = frame + 1 == o.frames;
                const bool due = o.screenshotEvery > 0 && frame % o.screenshotEvery == 0;
                if (!o.screenshotDir.empty() && (due || last)) {
                    char name[32];
                    std::snprintf(name, sizeof name, "frame_%06zu.png", frame);
                    std::string error;
                    const std::string path =
                        (std::filesystem::path(o.screenshotDir) / name).string();
                    if (!drawer.SaveScreenshot(path, &error)) {
                        Log::Write("screenshot %s failed: %s", path.c_str(), error.c_str());
                        exitCode = 1;
                        break;
                    }
                }
            }
            const Scene* scene = director.GetRunningScene();
            Log::Write("offscreen run: %zu frames, running scene %s", o.frames,
                       scene && !scene->GetName().empty() ? scene->GetName().c_str() : "(none)");
        } else {
            FingerKeys fingers;
            bool mouseDown = false;
            bool background = false;
            Uint64 last = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            auto toView = [&](float windowX, float windowY) {
                // Mouse positions come in window points; high-DPI output has more pixels.
                int ww = 1;
                int wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                const Size out = RendererOutputSize(renderer);
                return engine->GetView().FrameToView(
                    {windowX * out.width / static_cast<float>(ww),
                     windowY * out.height / static_cast<float>(wh)});
            };
            auto fingerToView = [&](const SDL_TouchFingerEvent& f) {
                const Size out = RendererOutputSize(renderer);
                return engine->GetView().FrameToView({f.x * out.width, f.y * out.height});
            };
            bool quit = false;
            while (!quit && !director.IsEnded()) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    switch (e.type) {
                        case SDL_QUIT:
                            quit = true;
                            break;
                        case SDL_WINDOWEVENT:
                            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                                if (!background) {
                                    background = true;
                                    touches.CancelAll();
                                    app->ApplicationDidEnterBackground();
                                }
                            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                       e.window.event == SDL_WINDOWEVENT_SHOWN) {
                                if (background) {
                                    background = false;
                                    app->ApplicationWillEnterForeground();
                                    last = SDL_GetPerformanceCounter();
                                }
                            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                                engine->GetView().SetFrameSize(RendererOutputSize(renderer));
                            }
                            break;
                        case SDL_MOUSEBUTTONDOWN:
                            if (e.button.which == SDL_TOUCH_MOUSEID ||
                                e.button.button != SDL_BUTTON_LEFT || mouseDown) {
                                break;
                            }
                            mouseDown = true;
                            touches.HandleTouches(
                                TouchPhase::Began,
                                {{kMouseTouchKey, toView(static_cast<float>(e.button.x),
                                                         static_cast<float>(e.button.y))}});
                            break;
                        case SDL_MOUSEMOTION:
                            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                            touches.HandleTouches(
                                TouchPhase::Moved,
                                {{kMouseTouchKey, toView(static_cast<float>(e.motion.x),
                                                         static_cast<float>(e.motion.y))}});
                            break;
                        case SDL_MOUSEBUTTONUP:
                            if (e.button.which == SDL_TOUCH_MOUSEID ||
                                e.button.button != SDL_BUTTON_LEFT || !mouseDown) {
                                break;
                            }
                            mouseDown = false;
                            touches.HandleTouches(
                                TouchPhase::Ended,
                                {{kMouseTouchKey, toView(static_cast<float>(e.button.x),
                                                         static_cast<float>(e.button.y))}});
                            break;
                        case SDL_FINGERDOWN:
                        case SDL_FINGERMOTION:
                        case SDL_FINGERUP: {
                            const SDL_TouchFingerEvent& f = e.tfinger;
                            if (f.touchId == SDL_MOUSE_TOUCHID) break;
                            const uint64_t key = fingers.KeyFor(f.touchId, f.fingerId);
                            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                              : TouchPhase::Moved;
                            touches.HandleTouches(phase, {{key, fingerToView(f)}});
                            if (e.type == SDL_FINGERUP) fingers.Forget(f.touchId, f.fingerId);
                            break;
                        }
                        default:
                            break;
                    }
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                // A long stall (a debugger, a dragged window) must not become one giant step.
                const float dt = std::min(0.25f, static_cast<float>((now - last) / frequency));
                last = now;
                if (background || !director.IsAnimating()) {
                    SDL_Delay(50);
                    continue;
                }
                director.MainLoop(dt, &drawer);
                // Without vsync the loop would spin; hold it near 60 frames per second.
                const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
                if (spent < kFrameSeconds - 0.002) {
                    SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
                }
            }
        }
        // Scenes leave while the game's singletons still exist; then the game, then the engine.
        director.Purge();
        app.reset();
        engine.reset();
    }
    SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    Log::CloseFile();
    return exitCode;
}

}  // namespace engine
