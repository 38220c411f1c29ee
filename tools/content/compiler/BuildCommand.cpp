/*
 * Turns a source folder into the packaged folder OUT. The stages run first and hand their files to
 * the CompileContext, which holds them in memory, and RunBuildCommand touches OUT only after all
 * of them have succeeded. It then writes the changed files, removes those the previous manifest
 * names but this build did not produce, and finally writes the new manifest and the stamp. The old
 * manifest must be read before the new one replaces it, since the list of files to remove comes
 * from there.
 */
#include "content/compiler/BuildCommand.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "content/Diagnostics.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/CompileStage.h"
#include "engine/FileUtils.h"
#include "format/ContentManifest.h"

namespace content {
namespace fs = std::filesystem;
namespace {

constexpr const char* kStamp = ".content-stamp";

// A file that cannot be opened gives an empty vector, not an error, so ReadManifest needs no case
// of its own for an OUT folder that has no manifest yet.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sizes are compared first, so a file of another length is replaced without being read. Equal
// bytes count as success and the file keeps its modification time.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size() &&
        ReadAll(path) == bytes) {
        return true;
    }
    return engine::FileUtils::WriteFileAtomically(path.string(), bytes.data(), bytes.size());
}

// The files an earlier build wrote. A manifest that cannot be read names none, so nothing is
// removed.
std::set<std::string> ReadManifest(const fs::path& outDir) {
    const std::vector<uint8_t> bytes = ReadAll(outDir / kContentManifestName);
    ContentManifest manifest;
    std::set<std::string> names;
    if (!ParseContentManifest(std::string(bytes.begin(), bytes.end()), &manifest, nullptr)) {
        return names;
    }
    for (const auto& [name, entry] : manifest) {
        // Only plain file names: a damaged manifest must never remove anything outside OUT.
        if (name.find('/') == std::string::npos && name != "." && name != "..") names.insert(name);
    }
    return names;
}

}  // namespace

int RunBuildCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    return RunBuildCommand(args, BuildStages(), out, err);
}

int RunBuildCommand(const std::vector<std::string>& args, std::span<const Stage> stages,
                    std::FILE* out, std::FILE* err) {
    if (args.size() != 3 || args[1] != "-o") {
        std::fprintf(err, "usage: sidestrike-content build SRC -o OUT\n");
        return 2;
    }
    const fs::path sourceDir = args[0];
    const fs::path outDir = args[2];
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) {
        std::fprintf(err, "%s: not a directory\n", sourceDir.string().c_str());
        return 1;
    }
    Diagnostics diagnostics;
    CompileContext context(sourceDir, diagnostics);
    try {
        for (const Stage& stage : stages)
            stage.run(context);
    } catch (const ContentError& e) {
        // Warnings gathered before the failing stage gave up are still printed, ahead of the error
        // that ended the build.
        diagnostics.Print(err);
        std::fprintf(err, "%s\n", e.what());
        return 1;
    }
    diagnostics.Print(err);

    fs::create_directories(outDir, ec);
    for (const auto& [name, bytes] : context.Outputs()) {
        if (!WriteIfChanged(outDir / name, bytes)) {
            std::fprintf(err, "%s: cannot write\n", (outDir / name).string().c_str());
            return 1;
        }
    }
    for (const std::string& old : ReadManifest(outDir)) {
        // The error code is not looked at: a file that is already gone does not fail the build.
        if (!context.Outputs().contains(old)) fs::remove(outDir / old, ec);
    }
    // Every packaged file with its size and checksum: the game checks each set against it.
    ContentManifest manifest;
    for (const auto& [name, bytes] : context.Outputs())
        manifest[name] = MakeContentManifestEntry(bytes);
    const std::string text = WriteContentManifest(manifest);
    const std::vector<uint8_t> manifestBytes(text.begin(), text.end());
    // Written after the files it describes, so a build that stops at a failed write leaves the
    // previous manifest, and with it the list of older files, in place.
    if (!WriteIfChanged(outDir / kContentManifestName, manifestBytes)) {
        std::fprintf(err, "%s: cannot write\n", (outDir / kContentManifestName).string().c_str());
        return 1;
    }
    // Touched on every successful build so the build system sees the outputs as fresh.
    std::ofstream(outDir / kStamp, std::ios::trunc) << context.Outputs().size() << '\n';
    std::fprintf(out, "sidestrike-content: %zu files in %s\n", context.Outputs().size(),
                 outDir.string().c_str());
    return 0;
}

}  // namespace content
