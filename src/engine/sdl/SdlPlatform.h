#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/RunOptions.h"

namespace engine {

// What the desktop shows of the game outside its picture.
struct WindowLook {
    std::string title;      // the window's title
    std::string iconAsset;  // a packaged PNG for the window's icon; "" for none
};

// Runs the game over SDL2: a resizable window (or an offscreen surface), the event pump that
// turns the mouse and touch fingers into touches and the window's keys into fullscreen changes,
// the lifecycle calls, and the frame loop.
class SdlPlatform {
public:
    SdlPlatform(RunOptions options, WindowLook look);

    // Builds the engine, creates the application with makeApp and launches it, then runs frames
    // until the window closes (or, offscreen, for the requested frames). Returns the process
    // exit code: 0, or 1 when the game cannot start or ends with an error.
    int Run(const std::function<std::unique_ptr<Application>()>& makeApp);

    // The directory holding the executable, with a trailing '/', or "" when unknown.
    static std::string GetExecutableDir();
    // The packaged assets when --assets is not given: "assets" next to the executable (a build
    // tree), else the installed share/sidestrike/assets beside the executable's bin directory.
    static std::string GetDefaultAssetsDir();

private:
    RunOptions m_options;
    WindowLook m_look;
};

}  // namespace engine
