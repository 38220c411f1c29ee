/*
 * Measures, scales and stores a buffer of samples. Normalize uses GetPeak to scale in place, and
 * EncodeWav passes the samples through ToPcm16 into a mono 16-bit WAV.
 */
#include "content/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "format/ByteWriter.h"

namespace content {

double SoundBuffer::GetPeak() const {
    double loudest = 0.0;
    for (double s : m_samples)
        loudest = std::max(loudest, std::abs(s));
    return loudest;
}

bool SoundBuffer::Normalize(double peak) {
    const double loudest = GetPeak();
    // Silence can't be scaled to a peak and would divide by 0, so the samples stay unchanged.
    if (loudest == 0.0) return false;
    const double scale = peak / loudest;
    for (double& s : m_samples)
        s *= scale;
    return true;
}

std::vector<int16_t> SoundBuffer::ToPcm16() const {
    std::vector<int16_t> pcm;
    pcm.reserve(m_samples.size());
    // Clamping comes first so that the result fits int16_t: 1.2 becomes 32767 and -1.0 becomes
    // -32767.
    for (double s : m_samples)
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    return pcm;
}

std::vector<uint8_t> SoundBuffer::EncodeWav() const {
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBytesPerSample = 2;
    const auto dataSize = static_cast<uint32_t>(m_samples.size() * kBytesPerSample);

    ByteWriter w;
    w.WriteBytes("RIFF", 4);
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples. For 100 samples that is 236.
    w.WriteU32(36 + dataSize);
    w.WriteBytes("WAVE", 4);
    w.WriteBytes("fmt ", 4);
    w.WriteU32(16);
    w.WriteU16(1);  // integer PCM
    w.WriteU16(kChannels);
    w.WriteU32(kSoundSampleRate);
    w.WriteU32(kSoundSampleRate * kChannels * kBytesPerSample);
    w.WriteU16(kChannels * kBytesPerSample);
    w.WriteU16(kBytesPerSample * 8);
    w.WriteBytes("data", 4);
    w.WriteU32(dataSize);
    for (int16_t s : ToPcm16())
        w.WriteI16(s);
    return w.Take();
}

}  // namespace content
