#pragma once

#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/RunOptions.h"

namespace engine {

// Runs the game over SDL2: a resizable window (or an offscreen surface), the event pump that
// turns the mouse and touch fingers into touches, the lifecycle calls, and the frame loop.
class SdlPlatform {
public:
    explicit SdlPlatform(RunOptions options);

    // Builds the engine, creates the application with makeApp and launches it, then runs frames
    // until the window closes (or, offscreen, for the requested frames). Returns the process
    // exit code.
    int Run(const std::function<std::unique_ptr<Application>()>& makeApp);

    // The directory holding the executable, with a trailing '/', or "" when unknown.
    static std::string GetExecutableDir();

private:
    RunOptions m_options;
};

}  // namespace engine
