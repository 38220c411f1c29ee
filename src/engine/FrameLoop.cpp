/*
 * Paces frames in two ways: real-time steps from clock readings, and a fixed-step run that draws
 * offscreen. The offscreen loop delivers the script's touches, lets the director update and draw,
 * then saves a picture if that frame is due. Errors end the run with exit code 1, while a game
 * that simply ends stops it with 0.
 */
#include "engine/FrameLoop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Director.h"
#include "engine/InputScript.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Waits shorter than this are not worth a sleep: the timer's own granularity is about as long.
constexpr double kShortestWait = 0.002;

}  // namespace

// Returns the time since the last call, held between 0 and kLongestStep. The excess of a stall is
// dropped rather than carried over: after a 1 second gap the step is 0.25, and the next one counts
// from this now.
float FramePacer::BeginFrame(double now) {
    const double elapsed = std::max(0.0, now - m_last);
    m_last = now;
    return static_cast<float>(std::min<double>(kLongestStep, elapsed));
}

// With 5 ms spent the wait is about 11.7 ms. From about 14.7 ms on it is 0, and a clock that ran
// backwards yields one full frame.
double FramePacer::WaitAfter(double frameStart, double now) {
    const double spent = now - frameStart;
    if (spent >= kFrameSeconds - kShortestWait) return 0;
    return kFrameSeconds - std::max(0.0, spent);
}

// Options, director, renderer and script are kept by reference, so they must outlive the loop.
OffscreenLoop::OffscreenLoop(const RunOptions& options, Director& director, Renderer& renderer,
                             InputScript& script, SaveScreenshot save)
    : m_options(options),
      m_director(director),
      m_renderer(renderer),
      m_script(script),
      m_save(std::move(save)) {}

// With 10 frames and a picture every 4, frames 0, 4, 8 and 9 are due. An interval of 0 leaves just
// the last.
bool OffscreenLoop::IsScreenshotFrame(const RunOptions& options, size_t frame) {
    if (options.screenshotDir.empty()) return false;
    const bool last = frame + 1 == options.frames;
    const bool due = options.screenshotEvery > 0 && frame % options.screenshotEvery == 0;
    return due || last;
}

int OffscreenLoop::Run() {
    const RunOptions& o = m_options;
    const float dt = 1.0f / o.fps;
    if (!o.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshotDir, ec);
    }
    TouchDispatcher& touches = m_director.GetTouchDispatcher();
    size_t frame = 0;
    for (; frame < o.frames && !m_director.IsEnded(); ++frame) {
        m_script.DeliverFrame(frame, touches);
        m_director.MainLoop(dt, &m_renderer);
        // Checked before the screenshot, so a failed frame is not saved, and frame still holds its
        // index for the message below.
        if (m_director.HasError()) break;
        if (!IsScreenshotFrame(o, frame)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06zu.png", frame);
        const std::string path = (std::filesystem::path(o.screenshotDir) / name).string();
        std::string error;
        if (!m_save(path, &error)) {
            Log::Write("screenshot %s failed: %s", path.c_str(), error.c_str());
            return 1;
        }
    }
    if (m_director.HasError()) {
        Log::Write("offscreen run stopped at frame %zu: %s", frame, m_director.GetError().c_str());
        return 1;
    }
    const Scene* scene = m_director.GetRunningScene();
    Log::Write("offscreen run: %zu frames, running scene %s", o.frames,
               scene && !scene->GetName().empty() ? scene->GetName().c_str() : "(none)");
    return 0;
}

}  // namespace engine
