/*
 * Command-line entry: parses the options, answers a bad command line, a help request or a version
 * request without creating a platform, and otherwise seeds the random numbers and runs the game on
 * SDL.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/GameRandom.h"
#include "engine/RunOptions.h"
#include "engine/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
        std::fprintf(stderr, "sidestrike: %s\n%s", error.c_str(), engine::RunOptions::Usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(engine::RunOptions::Usage(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("sidestrike %s\n", SIDESTRIKE_VERSION);
        return 0;
    }
    GameRandom::SetFixedSeed(options.seed);
    GameRandom::Reseed();
    engine::SdlPlatform platform(options, {"Sidestrike", "icon.png"});
    // Run takes a factory, so the application is constructed when the platform calls it, not here.
    return platform.Run([] { return std::make_unique<GameApplication>(); });
}
