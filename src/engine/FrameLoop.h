#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/RunOptions.h"

namespace engine {

class Director;
class InputScript;
class Renderer;

// The desktop's real-time pacing: each frame's step is the time since the previous frame,
// bounded, and the loop is held near 60 frames per second when nothing else (vsync) holds it.
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A long stall (a debugger, a dragged window) must not become one giant step.
    static constexpr float kLongestStep = 0.25f;

    explicit FramePacer(double now) : m_last(now) {}

    // The step of a frame starting at now (seconds on any steady clock).
    float BeginFrame(double now);
    // After a pause (the background) the next step counts from now, not from before it.
    void Restart(double now) { m_last = now; }
    // How long to wait after a frame that began at frameStart and ended at now: the rest of a
    // 60th of a second, or 0 when the frame took (nearly) that long already.
    static double WaitAfter(double frameStart, double now);

private:
    double m_last;
};

// The offscreen run: exactly options.frames display frames at a fixed step of 1 / options.fps,
// the input script's events delivered before each, a screenshot every options.screenshotEvery
// frames (from frame 0) and of the last frame when a directory is given.
class OffscreenLoop {
public:
    // Writes the target's picture to path; false with a reason on failure.
    using SaveScreenshot = std::function<bool(const std::string& path, std::string* error)>;

    OffscreenLoop(const RunOptions& options, Director& director, Renderer& renderer,
                  InputScript& script, SaveScreenshot save);

    // Runs the frames; the exit code: 0, or 1 when a screenshot failed or the game ended with an
    // error. Stops early when the game ends.
    int Run();

    static bool IsScreenshotFrame(const RunOptions& options, size_t frame);

private:
    const RunOptions& m_options;
    Director& m_director;
    Renderer& m_renderer;
    InputScript& m_script;
    SaveScreenshot m_save;
};

}  // namespace engine
