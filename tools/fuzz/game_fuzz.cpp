// libFuzzer target for the game's loading and running path (GameFuzz): each input replaces one
// file of the menu set in a scratch copy of the built pack, then the main menu is built, run and
// drawn for a few frames. How to build and run it: docs/fuzzing.md. Environment:
//   SIDESTRIKE_FUZZ_PACK=DIR   the built assets directory to copy (default: the build's own)
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "fuzz/GameFuzz.h"

namespace {
std::unique_ptr<fuzz::GameFuzz> g_fuzz;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    const char* pack = std::getenv("SIDESTRIKE_FUZZ_PACK");
    g_fuzz = std::make_unique<fuzz::GameFuzz>(pack ? pack : SIDESTRIKE_FUZZ_DEFAULT_PACK);
    if (!g_fuzz->Ok()) {
        std::fprintf(stderr, "game_fuzz: the pack %s cannot be copied or its common set fails\n",
                     pack ? pack : SIDESTRIKE_FUZZ_DEFAULT_PACK);
        std::exit(2);
    }
    // The scratch folder is removed at exit, also when libFuzzer ends the run.
    std::atexit([] { g_fuzz.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_fuzz->Run({data, size});
    return 0;
}
