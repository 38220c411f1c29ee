#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

// How the platform runs the game, from the command line.
struct RunOptions {
    Size windowSize{1280, 720};
    bool fullscreen = false;

    // Offscreen: no window, a software renderer drawing into a surface of `size`, the dummy
    // audio driver, exactly `frames` display frames at a fixed step of 1 / fps seconds.
    bool offscreen = false;
    size_t frames = 0;
    float fps = 60;
    Size size{1280, 720};
    std::string screenshotDir;
    size_t screenshotEvery = 30;  // 0: only the last frame
    std::string inputFile;

    std::optional<uint32_t> seed;
    std::string assetsDir;  // empty: "assets" next to the executable
    std::string dataDir;    // empty: the user's data directory
    std::string logFile;

    bool showHelp = false;
    bool showVersion = false;

    // Parses argv[1..]; on failure returns false with a message naming the bad option.
    bool Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};

}  // namespace engine
