// libFuzzer target for the parsers of every packaged and saved file of the game (ParsersFuzz).
// How to build and run it: docs/fuzzing.md. Environment:
//   SIDESTRIKE_FUZZ_FORMATS=anf,act   feed only those parsers (default: all eleven)
//   SIDESTRIKE_FUZZ_INSPECTOR=1       also make the inspector's JSON of every accepted input
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "fuzz/ParsersFuzz.h"

namespace {
fuzz::ParsersFuzz g_fuzz;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input logs a line; the fuzzer's own report is what matters.
    engine::Log::SetStderrEnabled(false);
    const char* formats = std::getenv("SIDESTRIKE_FUZZ_FORMATS");
    std::string error;
    if (!g_fuzz.Choose(formats ? formats : "", &error)) {
        std::fprintf(stderr, "parsers_fuzz: SIDESTRIKE_FUZZ_FORMATS: %s\n", error.c_str());
        std::exit(2);
    }
    const char* inspector = std::getenv("SIDESTRIKE_FUZZ_INSPECTOR");
    g_fuzz.SetInspectorStep(inspector && std::string(inspector) == "1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_fuzz.Run({data, size});
    return 0;
}
