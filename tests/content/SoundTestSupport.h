#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/ByteReader.h"

// Helpers shared by the sound tests: the checked-in banks and a strict WAV reader.
namespace sound_test {

// The readable sound sources of the built-in content, found from this file's own place in the
// source tree.
inline std::string SoundsDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
            "sounds")
        .string();
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A WAV file as the game's audio player sees it. ok is false, with error set, for anything but
// a canonical 44-byte-header PCM file whose sizes agree with its length.
struct DecodedWav {
    bool ok = false;
    std::string error;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<int16_t> samples;
};

inline DecodedWav Rejected(DecodedWav& wav, const char* error) {
    wav.error = error;
    return wav;
}

inline DecodedWav DecodeWav(const std::vector<uint8_t>& bytes) {
    DecodedWav wav;
    ByteReader r(bytes, "wav");
    auto tag = [&r]() {
        std::string t(4, '\0');
        r.ReadBytes(t.data(), 4);
        return t;
    };
    if (tag() != "RIFF") return Rejected(wav, "no RIFF tag");
    if (r.ReadU32() != bytes.size() - 8) return Rejected(wav, "RIFF size");
    if (tag() != "WAVE") return Rejected(wav, "no WAVE tag");
    if (tag() != "fmt ") return Rejected(wav, "no fmt chunk");
    if (r.ReadU32() != 16) return Rejected(wav, "fmt size");
    wav.format = r.ReadU16();
    wav.channels = r.ReadU16();
    wav.sampleRate = r.ReadU32();
    wav.byteRate = r.ReadU32();
    wav.blockAlign = r.ReadU16();
    wav.bitsPerSample = r.ReadU16();
    if (tag() != "data") return Rejected(wav, "no data chunk");
    const uint32_t dataSize = r.ReadU32();
    if (!r.Ok() || dataSize != r.Remaining() || dataSize % 2 != 0)
        return Rejected(wav, "data size");
    for (uint32_t i = 0; i < dataSize / 2; ++i)
        wav.samples.push_back(r.ReadI16());
    if (!r.Ok() || !r.AtEnd()) return Rejected(wav, "truncated");
    wav.ok = true;
    return wav;
}

inline int PeakOf(const std::vector<int16_t>& samples, size_t first = 0) {
    int peak = 0;
    for (size_t i = first; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

// The times (in seconds) at which the sound becomes loud after having been quiet: windows of
// 5 ms whose peak climbs above 30 % of the sound's peak after one fell below 10 %. Tells two
// footfalls or two beeps from one.
inline std::vector<double> Onsets(const std::vector<int16_t>& samples, int sampleRate) {
    const size_t window = static_cast<size_t>(sampleRate) / 200;
    const int peak = PeakOf(samples);
    std::vector<double> onsets;
    bool quiet = true;
    for (size_t start = 0; start < samples.size(); start += window) {
        int level = 0;
        for (size_t i = start; i < std::min(samples.size(), start + window); ++i)
            level = std::max(level, std::abs(static_cast<int>(samples[i])));
        if (quiet && level > peak * 3 / 10) {
            onsets.push_back(static_cast<double>(start) / sampleRate);
            quiet = false;
        } else if (!quiet && level < peak / 10) {
            quiet = true;
        }
    }
    return onsets;
}

}  // namespace sound_test
