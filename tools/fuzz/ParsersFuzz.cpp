/*
 * Feeds one input to a chosen set of file parsers and checks that each agrees with its writer.
 * Choose fills m_parsers with pointers into the constant table kParsers, and Run calls the check
 * function of each entry. Until Choose has succeeded that list is empty and Run does nothing. A
 * broken rule ends the process through Fault, which is how the fuzzer learns of it.
 */
#include "fuzz/ParsersFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "content/dump/ActionJson.h"
#include "content/dump/FrameSheetJson.h"
#include "content/dump/JsonPrinter.h"
#include "content/dump/MapJson.h"
#include "content/dump/ObjectTypeListJson.h"
#include "content/dump/PatternSetJson.h"
#include "content/dump/SavedFilesJson.h"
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

namespace fuzz {

namespace {

[[noreturn]] void Fault(const char* format, const char* what) {
    std::fprintf(stderr, "parsers_fuzz: %s: %s\n", format, what);
    std::abort();
}

// The parser, writer and JSON functions are template arguments, so every instance has the same
// plain signature and fits Parser::check whatever its description type. A format joins the run by
// having a row in kParsers.
template <typename Desc, bool (*Parse)(ByteReader&, Desc*),
          std::vector<uint8_t> (*Write)(const Desc&), content::OrderedJson (*ToJson)(const Desc&)>
void Check(const char* format, std::span<const uint8_t> input, bool inspector) {
    Desc desc{};
    ByteReader r(input, format);
    if (!Parse(r, &desc)) {
        // Rejecting an input is fine, but the reader must have recorded the failure; a parser that
        // returns false with the reader still Ok is a fault.
        if (r.Ok()) Fault(format, "the parser failed without saying where");
        return;
    }
    if (inspector && content::FormatJson(ToJson(desc)).empty()) Fault(format, "empty JSON");
    // Compared with the second writing, not with the input, since an accepted input need not be
    // laid out as the writer would do it.
    const std::vector<uint8_t> written = Write(desc);
    Desc again{};
    ByteReader reread(written, format);
    if (!Parse(reread, &again)) Fault(format, "the writer's bytes do not parse");
    // Comparing bytes spares the description types an equality operator, and a field lost or
    // shifted on the way shows up wherever it changes the output.
    if (Write(again) != written) Fault(format, "the writer's bytes parse to something else");
}

}  // namespace

struct ParsersFuzz::Parser {
    const char* format;
    void (*check)(const char* format, std::span<const uint8_t> input, bool inspector);
};

namespace {

const ParsersFuzz::Parser kParsers[] = {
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

}  // namespace

bool ParsersFuzz::Choose(const std::string& formats, std::string* error) {
    m_parsers.clear();
    // Commas at both ends let whole names match anywhere in the list: "act,xor" becomes
    // ",act,xor,", which contains ",act,". Spaces are not trimmed, so " xor" would not match.
    const std::string list = "," + formats + ",";
    for (const Parser& p : kParsers) {
        if (formats.empty() || list.find("," + std::string(p.format) + ",") != std::string::npos)
            m_parsers.push_back(&p);
    }
    // Unknown names beside a known one are passed over; only a list without a single match is an
    // error.
    if (m_parsers.empty() && error) *error = "\"" + formats + "\" names no known format";
    return !m_parsers.empty();
}

void ParsersFuzz::Run(std::span<const uint8_t> input) const {
    for (const Parser* p : m_parsers)
        p->check(p->format, input, m_inspector);
}

}  // namespace fuzz
