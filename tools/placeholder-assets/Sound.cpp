/*
 * Holds the sample buffer's level adjustments and its export to WAV. Samples may exceed the -1 to
 * 1 range while a recipe builds them, and Normalize brings them to a chosen peak. It belongs after
 * FadeOut, since a fade can lower the loudest sample. WriteWav builds the whole file in memory and
 * writes it in one go.
 */
#include "placeholder-assets/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace placeholder {

namespace {

// Little-endian fields assembled byte by byte, so the host's byte order never matters.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    // Low byte first: 44100, or 0xAC44, goes out through Put32 as 44 AC 00 00.
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    // The array's fifth character is the terminating zero, which must stay out of the file.
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

Sound::Sound(double seconds)
    : m_samples(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0) {}

void Sound::Normalize(double peak) {
    double loudest = 0.0;
    for (double s : m_samples)
        loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale from, and dividing by it would turn the samples into NaN.
    if (loudest == 0.0) return;
    for (double& s : m_samples)
        s *= peak / loudest;
}

void Sound::FadeOut(double seconds) {
    // A fade longer than the sound covers all of it. For 0.01 s the count is 441, and the factors
    // fall from 1 to 1/441.
    const size_t count = std::min(m_samples.size(), static_cast<size_t>(seconds * kSampleRate));
    const size_t start = m_samples.size() - count;
    for (size_t i = 0; i < count; ++i) {
        m_samples[start + i] *= static_cast<double>(count - i) / static_cast<double>(count);
    }
}

void Sound::WriteWav(const std::filesystem::path& path) const {
    constexpr uint32_t kChannels = 1;
    constexpr uint32_t kBytesPerSample = 2;
    const auto dataSize = static_cast<uint32_t>(m_samples.size() * kBytesPerSample);

    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves, so it is the 44 header bytes
    // less 8, plus the data.
    Put32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // integer PCM
    Put16(bytes, kChannels);
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * kChannels * kBytesPerSample);
    Put16(bytes, kChannels * kBytesPerSample);
    Put16(bytes, kBytesPerSample * 8);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (double s : m_samples) {
        // Clamping keeps the rounded value within int16_t; full scale maps to 32767 and -32767.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        Put16(bytes, static_cast<uint16_t>(value));
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace placeholder
