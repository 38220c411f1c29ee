/*
 * Checks the packaged sounds, the intro image and the first music track by reading their bytes,
 * without a decoder. ReadAll loads a file whole, the small readers pick integers and tags out of
 * the buffer, and PcmWaveProblem walks the RIFF chunks and returns a reason, or an empty string
 * when the file passes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/SoundFiles.h"

namespace {

const std::filesystem::path kAssetsDir = SIDESTRIKE_ASSETS_DIR;

// A file that cannot be opened gives an empty vector, which the callers catch through their size
// checks.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8;
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}
// The first byte is widened before the shift, since 0x80 << 24 would not fit in an int. Bytes 00
// 00 02 80 give 640.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
bool HasTag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// What is wrong with bytes as a RIFF/WAVE integer-PCM file with samples; empty when nothing.
std::string PcmWaveProblem(const std::vector<uint8_t>& b) {
    if (b.empty()) return "missing or empty file";
    if (!HasTag(b, 0, "RIFF") || !HasTag(b, 8, "WAVE")) return "no RIFF/WAVE header";
    // The RIFF size leaves out the first 8 bytes. The tag found at 8 proves at least 12 bytes, so
    // the subtraction cannot wrap.
    if (Le32(b, 4) != b.size() - 8) return "RIFF size does not match the file size";
    uint32_t blockAlign = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le32(b, at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body) return "a chunk runs past the end of the file";
        if (HasTag(b, at, "fmt ")) {
            if (size < 16 || Le16(b, body) != 1) return "format is not integer PCM";
            const uint32_t channels = Le16(b, body + 2);
            const uint32_t bits = Le16(b, body + 14);
            blockAlign = Le16(b, body + 12);
            if (channels == 0 || bits == 0 || bits % 8 != 0 || blockAlign != channels * bits / 8) {
                return "inconsistent format chunk";
            }
        } else if (HasTag(b, at, "data")) {
            // Still 0 until a valid format chunk was read, so this also keeps the modulo below
            // from dividing by zero.
            if (blockAlign == 0) return "data before the format chunk";
            if (size == 0 || size % blockAlign != 0) return "empty or partial sample data";
            return "";
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return "no data chunk";
}

TEST(PackagedMedia, EveryEffectIsAPcmWave) {
    for (const char* name : garrEffectFileName) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PcmWaveProblem(ReadAll(kAssetsDir / name)), "");
    }
}

TEST(PackagedMedia, IntroImageIsAPortraitPng) {
    const std::vector<uint8_t> b = ReadAll(kAssetsDir / "Default~iphone.png");
    const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(std::memcmp(b.data(), kSignature, sizeof kSignature), 0);
    EXPECT_TRUE(HasTag(b, 12, "IHDR"));
    EXPECT_EQ(Be32(b, 16), 640u);
    EXPECT_EQ(Be32(b, 20), 960u);
}

TEST(PackagedMedia, MusicIsAnMp3) {
    const std::vector<uint8_t> b = ReadAll(kAssetsDir / garrBGMFileName[0]);
    ASSERT_GE(b.size(), 8192u);
    const bool id3 = std::memcmp(b.data(), "ID3", 3) == 0;
    // An MPEG audio frame starts with 11 set bits: 0xff, then the top three bits of the next byte.
    const bool frameSync = b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
    EXPECT_TRUE(id3 || frameSync);
}

}  // namespace
