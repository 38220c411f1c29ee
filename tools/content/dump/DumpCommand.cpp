/*
 * Prints binary content files as JSON documents. RunDumpCommand takes the paths one by one;
 * DumpFile picks an entry of kFileKinds by suffix, reads the whole file and calls the entry's Dump
 * function, which parses the bytes and converts the result. Documents go to out and every message
 * to err, including the parsers' log lines, which LogToStream redirects for as long as the command
 * runs.
 */
#include "content/dump/DumpCommand.h"

#include <cstdint>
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
#include "format/ByteReader.h"

namespace content {
namespace {

using DumpFunction = bool (*)(ByteReader& r, OrderedJson* out);

// Parser and converter are template arguments, so each pair becomes a plain function of type
// DumpFunction and files with different description types fit into one table. When parsing fails,
// out is left untouched.
template <typename Desc, bool (*Parse)(ByteReader&, Desc*), OrderedJson (*ToJson)(const Desc&)>
bool Dump(ByteReader& r, OrderedJson* out) {
    Desc desc{};
    if (!Parse(r, &desc)) return false;
    *out = ToJson(desc);
    return true;
}

struct FileKind {
    const char* suffix;  // the saved files' suffixes belong to their one file name each
    const char* kind;
    DumpFunction dump;
};

// A new file type needs an entry here and its name in kKnownTypes, which is written by hand.
constexpr FileKind kFileKinds[] = {
    {".anf", "frameSheet", Dump<FrameSheetDesc, ParseFrameSheetFile, FrameSheetToJson>},
    {".act", "action", Dump<ActionFileDesc, ParseActionFile, ActionToJson>},
    {".pts", "patternSet", Dump<PatternSetDesc, ParsePatternSetFile, PatternSetToJson>},
    {".xmm", "map", Dump<MapFileDesc, ParseMapFile, MapToJson>},
    {".xor", "mapRoutes", Dump<MapRouteFileDesc, ParseMapRouteFile, MapRoutesToJson>},
    {".xom", "mapPlacements",
     Dump<MapPlacementFileDesc, ParseMapPlacementFile, MapPlacementsToJson>},
    {".xtg", "mapTriggers", Dump<MapTriggerFileDesc, ParseMapTriggerFile, MapTriggersToJson>},
    {".xoi", "objectTypes",
     Dump<ObjectTypeListDesc, ParseObjectTypeListFile, ObjectTypeListToJson>},
    {".fop", "options", Dump<OptionFileDesc, ParseOptionFile, OptionFileToJson>},
    {".fss", "stageClear", Dump<StageClearFileDesc, ParseStageClearFile, StageClearFileToJson>},
    {".fms", "mapRecords", Dump<MapRecordFileDesc, ParseMapRecordFile, MapRecordFileToJson>},
};

const char* const kKnownTypes =
    ".anf, .act, .pts, .xmm, .xor, .xom, .xtg, .xoi, FS.fop, stgClr.fss, mRcd.fms";

const FileKind* FindKind(const std::string& path) {
    for (const FileKind& k : kFileKinds) {
        const std::string suffix = k.suffix;
        // The path must be longer than the suffix, so a file called just ".act" has no kind. For
        // "maps/a.act" the 4 characters from position 6 are compared; case counts.
        if (path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return &k;
        }
    }
    return nullptr;
}

// Appends to bytes, so the caller passes an empty vector. An empty file is a success with no
// bytes. After a read error the result is false, though bytes may hold the part read so far.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + n);
    // Has to be asked before fclose, after which the stream may no longer be used. fread returns 0
    // both at the end of the file and on an error, and only this tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The parsers report through the debug log; for the command's run its lines belong on err.
class LogToStream {
public:
    explicit LogToStream(std::FILE* err) {
        engine::Log::SetStderrEnabled(false);
        // The capture keeps the err pointer, so the stream must stay open as long as this object
        // lives.
        engine::Log::SetCapture(
            [err](const std::string& line) { std::fprintf(err, "%s\n", line.c_str()); });
    }
    ~LogToStream() {
        // Drops the capture and turns stderr logging on, whatever it was set to before.
        engine::Log::SetCapture({});
        engine::Log::SetStderrEnabled(true);
    }
    // Not copyable, since the destructor of a copy would end the capture while the first object
    // still needs it.
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;
};

// Writes to out only once the file is read, parsed and formatted, so a file that fails leaves no
// partial document there.
bool DumpFile(const std::string& path, std::FILE* out, std::FILE* err) {
    const FileKind* kind = FindKind(path);
    if (!kind) {
        std::fprintf(err, "%s: unknown file type (known: %s)\n", path.c_str(), kKnownTypes);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        std::fprintf(err, "%s: cannot read\n", path.c_str());
        return false;
    }
    ByteReader r(bytes, path);
    OrderedJson content;
    if (!kind->dump(r, &content)) {
        // The parser has logged why and where; a parser that failed silently still gets a line.
        if (r.Ok()) std::fprintf(err, "%s: offset %zu: not parsed\n", path.c_str(), r.Offset());
        return false;
    }
    OrderedJson doc;
    doc["file"] = path;
    doc["kind"] = kind->kind;
    // Adds the content's members beside "file" and "kind". The content must be an object, and a
    // member of either name would replace the value set above.
    doc.update(content);
    const std::string text = FormatJson(doc) + "\n";
    std::fputs(text.c_str(), out);
    // Pushes the document out before messages about the next file are written, which keeps the
    // order when out and err lead to the same place.
    std::fflush(out);
    return true;
}

}  // namespace

// Returns 0 if all files were dumped, 1 if at least one failed and 2 if none was given. A failure
// does not stop the run: with three files and a bad second one, the first and third are still
// printed and the result is 1.
int RunDumpCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.empty()) {
        std::fprintf(err, "usage: sidestrike-content dump FILE...\nfile types: %s\n", kKnownTypes);
        return 2;
    }
    LogToStream log(err);
    bool allDumped = true;
    for (const std::string& path : args) {
        if (!DumpFile(path, out, err)) allDumped = false;
    }
    return allDumped ? 0 : 1;
}

}  // namespace content
