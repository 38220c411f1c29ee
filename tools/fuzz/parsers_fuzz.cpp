// libFuzzer target for the parsers of every packaged and saved file of the game. Each input goes
// to every parser; when one accepts it, the inspector's JSON is made from the result and the
// writer's bytes must parse again and write back unchanged, so a parser and its writer that
// disagree about a layout are found as well as reads out of bounds.
//
// Build with clang (the root CMakeLists adds this folder when SIDESTRIKE_FUZZ is on):
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
//       -DSIDESTRIKE_FUZZ=ON
//   ninja -C build/fuzz parsers_fuzz
// Run it seeded with the built assets directory (every .anf, .act, .pts, .xmm, .xor, .xom,
// .xtg and .xoi the game loads; here the default build's, after `cmake --build --preset
// default`), keeping what it finds in a corpus folder of its own:
//   mkdir -p build/fuzz/corpus
//   build/fuzz/tools/parsers_fuzz build/fuzz/corpus build/default/assets -max_total_time=600
// SIDESTRIKE_FUZZ_FORMATS=anf,act (a list of pts, xmm, xor, xom, xtg, xoi, fop, fss, fms too)
// feeds only those parsers. A crash leaves its input as crash-<hash> in the working folder;
// `build/fuzz/tools/parsers_fuzz crash-<hash>` replays it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "content/dump/ActionJson.h"
#include "content/dump/FrameSheetJson.h"
#include "content/dump/JsonPrinter.h"
#include "content/dump/MapJson.h"
#include "content/dump/ObjectTypeListJson.h"
#include "content/dump/PatternSetJson.h"
#include "content/dump/SavedFilesJson.h"
#include "engine/Log.h"
#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "format/SavedFiles.h"

namespace {

[[noreturn]] void Fault(const char* format, const char* what) {
    std::fprintf(stderr, "parsers_fuzz: %s: ", format);
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <typename Desc, bool (*Parse)(ByteReader&, Desc*),
          std::vector<uint8_t> (*Write)(const Desc&), content::OrderedJson (*ToJson)(const Desc&)>
void Check(const char* format, std::span<const uint8_t> input) {
    Desc desc{};
    ByteReader r(input, format);
    if (!Parse(r, &desc)) {
        if (r.Ok()) Fault(format, "the parser failed without saying where");
        return;
    }
    const std::string text = content::FormatJson(ToJson(desc));
    if (text.empty()) Fault(format, "empty JSON");
    const std::vector<uint8_t> written = Write(desc);
    Desc again{};
    ByteReader reread(written, format);
    if (!Parse(reread, &again)) Fault(format, "the writer's bytes do not parse");
    if (Write(again) != written) Fault(format, "the writer's bytes parse to something else");
}

struct Parser {
    const char* format;
    void (*check)(const char* format, std::span<const uint8_t> input);
};

const Parser kParsers[] = {
    {"anf",
     Check<FrameSheetDesc, ParseFrameSheetFile, WriteFrameSheetFile, content::FrameSheetToJson>},
    {"act", Check<ActionFileDesc, ParseActionFile, WriteActionFile, content::ActionToJson>},
    {"pts",
     Check<PatternSetDesc, ParsePatternSetFile, WritePatternSetFile, content::PatternSetToJson>},
    {"xmm", Check<MapFileDesc, ParseMapFile, WriteMapFile, content::MapToJson>},
    {"xor",
     Check<MapRouteFileDesc, ParseMapRouteFile, WriteMapRouteFile, content::MapRoutesToJson>},
    {"xom", Check<MapPlacementFileDesc, ParseMapPlacementFile, WriteMapPlacementFile,
                  content::MapPlacementsToJson>},
    {"xtg", Check<MapTriggerFileDesc, ParseMapTriggerFile, WriteMapTriggerFile,
                  content::MapTriggersToJson>},
    {"xoi", Check<ObjectTypeListDesc, ParseObjectTypeListFile, WriteObjectTypeListFile,
                  content::ObjectTypeListToJson>},
    {"fop", Check<OptionFileDesc, ParseOptionFile, WriteOptionFile, content::OptionFileToJson>},
    {"fss", Check<StageClearFileDesc, ParseStageClearFile, WriteStageClearFile,
                  content::StageClearFileToJson>},
    {"fms", Check<MapRecordFileDesc, ParseMapRecordFile, WriteMapRecordFile,
                  content::MapRecordFileToJson>},
};

std::vector<const Parser*> g_parsers;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input logs a line; the fuzzer's own report is what matters.
    engine::Log::SetStderrEnabled(false);
    const char* only = std::getenv("SIDESTRIKE_FUZZ_FORMATS");
    const std::string list = only ? "," + std::string(only) + "," : "";
    for (const Parser& p : kParsers) {
        if (list.empty() || list.find("," + std::string(p.format) + ",") != std::string::npos)
            g_parsers.push_back(&p);
    }
    if (g_parsers.empty()) {
        std::fprintf(stderr, "parsers_fuzz: SIDESTRIKE_FUZZ_FORMATS names no known format\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    for (const Parser* p : g_parsers)
        p->check(p->format, input);
    return 0;
}
