/*
 * Turns a sound bank into WAV files on disk. RunSoundCommand sorts the arguments and maps
 * exceptions to exit codes, while WriteSoundBank does the work and lets errors escape to its
 * caller. Inside WriteSoundBank the bank passes through memory twice, first rendered and encoded
 * into byte vectors, then written out by WriteFile in the same order.
 */
#include "content/sound/SoundCommand.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "content/Diagnostics.h"
#include "content/sound/SoundBankReader.h"
#include "content/sound/SoundRenderer.h"

namespace content {

namespace {

constexpr const char* kUsage = "usage: sidestrike-content sound BANK.json -o OUTDIR\n";

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the
    // stream state. A failed open is caught by the same test.
    out.close();
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace

std::vector<std::string> WriteSoundBank(const std::string& bankPath, const std::string& outDir) {
    const SoundBank bank = ReadSoundBank(bankPath);
    // Everything is rendered before anything is written, so a silent recipe late in the bank
    // does not leave half a set of fresh files beside stale ones.
    std::vector<std::vector<uint8_t>> files;
    files.reserve(bank.sounds.size());
    for (const SoundRecipe& recipe : bank.sounds)
        files.push_back(RenderSound(recipe, bank.sourceFile).EncodeWav());

    std::filesystem::create_directories(outDir);
    std::vector<std::string> written;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path path = std::filesystem::path(outDir) / bank.sounds[i].fileName;
        WriteFile(path, files[i]);
        written.push_back(path.string());
    }
    return written;
}

int RunSoundCommand(const std::vector<std::string>& args) {
    const size_t first = !args.empty() && args[0] == "sound" ? 1 : 0;
    std::string bankPath;
    std::string outDir;
    for (size_t i = first; i < args.size(); ++i) {
        // Takes the next word whatever it looks like, so a directory may begin with a dash. A
        // second -o, or one with nothing after it, falls through to the usage error.
        if (args[i] == "-o" && i + 1 < args.size() && outDir.empty()) {
            outDir = args[++i];
        } else if (!args[i].empty() && args[i][0] != '-' && bankPath.empty()) {
            bankPath = args[i];
        } else {
            std::fprintf(stderr, "sidestrike-content sound: unexpected argument %s\n%s",
                         args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (bankPath.empty() || outDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        WriteSoundBank(bankPath, outDir);
    } catch (const ContentError& e) {
        // No command prefix here, as the message already names the file and the place in it.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidestrike-content sound: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace content
