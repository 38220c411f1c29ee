#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioPlayer.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureFactory.h"

namespace engine {
namespace {

// The mouse acts as one finger with its own key, apart from every real finger.
constexpr uint64_t kMouseTouchKey = ~0ull;
// How long the loop sleeps between checks while the game is in the background.
constexpr Uint32 kIdleMilliseconds = 50;

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Size OutputSize(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The drawing target: a window and its renderer, or an offscreen surface and a software
// renderer over it. Members are destroyed renderer first.
struct RenderTarget {
    SdlWindowPtr window;
    SdlSurfacePtr surface;
    SdlRendererPtr renderer;
};

std::optional<RenderTarget> CreateOffscreenTarget(Size size, std::string* error) {
    RenderTarget target;
    // ARGB8888 is the format SDL's blitters are specialised for.
    target.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width),
                                                        static_cast<int>(size.height), 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
    if (target.surface) target.renderer.reset(SDL_CreateSoftwareRenderer(target.surface.get()));
    if (!target.renderer) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    return target;
}

void SetWindowIcon(SDL_Window* window, const FileUtils& files, const std::string& asset) {
    if (asset.empty()) return;
    const std::optional<std::vector<uint8_t>> bytes = files.ReadAsset(asset);
    SDL_Surface* icon = nullptr;
    if (bytes && !bytes->empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (rw) icon = IMG_Load_RW(rw, 1);
    }
    if (!icon) {
        Log::Write("window icon %s: cannot load %s", asset.c_str(),
                   files.GetAssetPath(asset).c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

std::optional<RenderTarget> CreateWindowTarget(const RunOptions& o, const WindowLook& look,
                                               const FileUtils& files, std::string* error) {
    RenderTarget target;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    target.window.reset(SDL_CreateWindow(
        look.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(o.windowSize.width), static_cast<int>(o.windowSize.height), flags));
    if (!target.window) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    SetWindowIcon(target.window.get(), files, look.iconAsset);
    target.renderer.reset(SDL_CreateRenderer(target.window.get(), -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!target.renderer) {
        target.renderer.reset(SDL_CreateRenderer(target.window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!target.renderer) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(target.renderer.get(), &info) == 0) {
        Log::Write("window: %s renderer on the %s video driver", info.name,
                   SDL_GetCurrentVideoDriver());
    }
    return target;
}

// Drivers that draw nowhere a player can see.
bool IsInvisibleVideoDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

void ReportNoDisplay(const char* reason) {
    Log::Write(
        "sidestrike: no usable display (%s); to run without a window use --offscreen --frames N",
        reason);
}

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

// Turns the window's events into the game's: lifecycle calls, touches through the view's
// fitting, the fullscreen keys, and a re-fit whenever the window's size changes.
class EventPump {
public:
    EventPump(SDL_Window* window, SDL_Renderer* renderer, Engine& engine, Application& app)
        : m_window(window),
          m_renderer(renderer),
          m_view(engine.GetView()),
          m_touches(engine.GetDirector().GetTouchDispatcher()),
          m_app(app) {}

    // Handles every waiting event; false once the player has closed the window.
    bool Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(e.window);
                    break;
                case SDL_KEYDOWN:
                    OnKey(e.key);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    OnMouseButton(e.button);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
                    m_touches.HandleTouches(
                        TouchPhase::Moved, {{kMouseTouchKey, MouseToView(e.motion.x, e.motion.y)}});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    OnFinger(e.type, e.tfinger);
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    bool IsInBackground() const { return m_background; }
    // Whether the game came back from the background since the last call.
    bool TakeResumed() { return std::exchange(m_resumed, false); }

    // Fits the game's space into the window as it is now. Size events can be missed or come
    // late (a window manager's maximise, a fullscreen switch), so every frame checks.
    void Refit() {
        const Size out = OutputSize(m_renderer);
        if (out.width > 0 && out.height > 0 && !(out == m_view.GetFrameSize())) {
            m_view.SetFrameSize(out);
        }
    }

private:
    void OnWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (m_background) break;
                m_background = true;
                m_touches.CancelAll();
                m_app.ApplicationDidEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                if (m_background) {
                    m_background = false;
                    m_resumed = true;
                    m_app.ApplicationWillEnterForeground();
                }
                Refit();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                Refit();
                break;
            default:
                break;
        }
    }

    void OnKey(const SDL_KeyboardEvent& k) {
        if (k.repeat) return;
        const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        const bool toggle = k.keysym.sym == SDLK_F11 ||
                            ((k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) &&
                             (k.keysym.mod & KMOD_ALT) != 0);
        if (toggle || (k.keysym.sym == SDLK_ESCAPE && fullscreen)) {
            // A touch held across the switch would end somewhere else entirely.
            m_touches.CancelAll();
            m_mouseDown = false;
            SDL_SetWindowFullscreen(m_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            Refit();
        }
    }

    void OnMouseButton(const SDL_MouseButtonEvent& b) {
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
        const bool down = b.type == SDL_MOUSEBUTTONDOWN;
        if (down == m_mouseDown) return;
        m_mouseDown = down;
        Refit();
        m_touches.HandleTouches(down ? TouchPhase::Began : TouchPhase::Ended,
                                {{kMouseTouchKey, MouseToView(b.x, b.y)}});
    }

    void OnFinger(Uint32 type, const SDL_TouchFingerEvent& f) {
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        const uint64_t key = m_fingers.KeyFor(f.touchId, f.fingerId);
        const TouchPhase phase = type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        const Size out = OutputSize(m_renderer);
        m_touches.HandleTouches(phase,
                                {{key, m_view.FrameToView({f.x * out.width, f.y * out.height})}});
        if (type == SDL_FINGERUP) m_fingers.Forget(f.touchId, f.fingerId);
    }

    // Mouse positions come in window points; high-DPI output has more pixels.
    Vec2 MouseToView(int x, int y) const {
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        const Size out = OutputSize(m_renderer);
        return m_view.FrameToView(
            {static_cast<float>(x) * out.width / static_cast<float>(std::max(ww, 1)),
             static_cast<float>(y) * out.height / static_cast<float>(std::max(wh, 1))});
    }

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    View& m_view;
    TouchDispatcher& m_touches;
    Application& m_app;
    FingerKeys m_fingers;
    bool m_mouseDown = false;
    bool m_background = false;
    bool m_resumed = false;
};

// Keeps the message in front of the player until the game is closed.
void ShowErrorUntilClosed(SDL_Window* window, SdlRenderer& drawer, const std::string& message) {
    drawer.BeginFrame();
    drawer.EndFrame();
    const std::string text = "The game cannot go on:\n\n" + message;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, SDL_GetWindowTitle(window), text.c_str(),
                                 window) == 0) {
        return;
    }
    // No message box on this system: the log line has said it; wait for the close.
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) return;
        drawer.BeginFrame();
        drawer.EndFrame();
    }
}

int RunDesktopLoop(RenderTarget& target, Engine& engine, SdlRenderer& drawer, Application& app) {
    Director& director = engine.GetDirector();
    EventPump pump(target.window.get(), target.renderer.get(), engine, app);
    FramePacer pacer(Now());
    while (!director.IsEnded()) {
        if (!pump.Pump()) return 0;
        if (pump.TakeResumed()) pacer.Restart(Now());
        const double start = Now();
        const float dt = pacer.BeginFrame(start);
        if (pump.IsInBackground() || !director.IsAnimating()) {
            SDL_Delay(kIdleMilliseconds);
            continue;
        }
        pump.Refit();
        director.MainLoop(dt, &drawer);
        if (const double wait = FramePacer::WaitAfter(start, Now()); wait > 0) {
            SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    if (!director.HasError()) return 0;
    ShowErrorUntilClosed(target.window.get(), drawer, director.GetError());
    return 1;
}

}  // namespace

SdlPlatform::SdlPlatform(RunOptions options, WindowLook look)
    : m_options(std::move(options)), m_look(std::move(look)) {}

std::string SdlPlatform::GetExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string() + "/";
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

std::string SdlPlatform::GetDefaultAssetsDir() {
    const std::filesystem::path exeDir = GetExecutableDir();
    std::error_code ec;
    const std::filesystem::path beside = exeDir / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    const std::filesystem::path installed =
        (exeDir / ".." / "share" / "sidestrike" / "assets").lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
    return beside.string();
}

int SdlPlatform::Run(const std::function<std::unique_ptr<Application>()>& makeApp) {
    const RunOptions& o = m_options;
    if (!o.logFile.empty() && !Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", o.logFile.c_str());
    }
    struct LogFileCloser {
        ~LogFileCloser() { Log::CloseFile(); }
    } logFileCloser;

    if (o.offscreen) {
        // No window and no sound device: same code, dummy drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Escape is the game's key for leaving fullscreen, not SDL's for minimising it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    if (!o.offscreen && !getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") &&
        !getenv("WAYLAND_DISPLAY")) {
        // Nothing to show a window on. Probing for one only adds the display libraries' own
        // complaints, and SDL would settle for a driver that shows nothing.
        ReportNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    const SdlSession session(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (!session.Ok()) {
        if (o.offscreen) {
            Log::Write("SDL_Init failed: %s", SDL_GetError());
        } else {
            ReportNoDisplay(SDL_GetError());
        }
        return 1;
    }
    if (!o.offscreen && IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
        // SDL falls back to drivers that show nothing; a window there would run unseen forever.
        ReportNoDisplay("the display cannot be opened");
        return 1;
    }

    const std::string assetsDir = o.assetsDir.empty() ? GetDefaultAssetsDir() : o.assetsDir;
    FileUtils files(assetsDir, o.dataDir);
    // A second game on the same data folder plays without saving (the file manager says so).
    files.LockWritableDir();

    InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputFile, &error)) {
            Log::Write("%s: %s", o.inputFile.c_str(), error.c_str());
            return 1;
        }
    }

    std::string error;
    std::optional<RenderTarget> target = o.offscreen ? CreateOffscreenTarget(o.size, &error)
                                                     : CreateWindowTarget(o, m_look, files, &error);
    if (!target) {
        Log::Write("cannot create the renderer: %s", error.c_str());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(target->renderer.get(), SDL_BLENDMODE_BLEND);

    auto engine =
        std::make_unique<Engine>(OutputSize(target->renderer.get()), files,
                                 std::make_unique<SdlTextureFactory>(target->renderer.get()),
                                 std::make_unique<SdlAudioPlayer>(files));
    SdlRenderer drawer(target->renderer.get(), engine->GetView());
    Director& director = engine->GetDirector();

    int exitCode = 0;
    std::unique_ptr<Application> app = makeApp();
    const bool launched = app->ApplicationDidFinishLaunching();
    // The game has read its space's size; from now on a resize only re-fits that space.
    engine->GetView().FixWinSize();
    if (!launched) {
        Log::Write("launch failed");
        exitCode = 1;
    } else if (o.offscreen) {
        OffscreenLoop loop(o, director, drawer, script,
                           [&drawer](const std::string& path, std::string* why) {
                               return drawer.SaveScreenshot(path, why);
                           });
        exitCode = loop.Run();
    } else {
        exitCode = RunDesktopLoop(*target, *engine, drawer, *app);
    }
    // Scenes leave while the game's singletons still exist; then the game, then the engine
    // with every texture, before the SDL renderer they belong to.
    director.Purge();
    app.reset();
    engine.reset();
    return exitCode;
}

}  // namespace engine
