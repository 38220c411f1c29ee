#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

// Every sound the game plays is 16-bit PCM, one channel, at this rate.
constexpr int kSoundSampleRate = 44100;

// A mono sound being synthesised, in floating point until it is written as 16-bit PCM.
class SoundBuffer {
public:
    explicit SoundBuffer(size_t sampleCount) : m_samples(sampleCount, 0.0) {}

    size_t GetSampleCount() const { return m_samples.size(); }
    // The time of sample i in seconds.
    static double GetTime(size_t i) { return static_cast<double>(i) / kSoundSampleRate; }

    double& operator[](size_t i) { return m_samples[i]; }
    double operator[](size_t i) const { return m_samples[i]; }

    // The largest absolute sample.
    double GetPeak() const;
    // Scales the sound so its loudest sample is exactly peak; recipes set loudness this way, so
    // the gains of filters and the number of layers do not matter. False for a silent sound.
    bool Normalize(double peak);

    // Each sample rounded to 16 bits, full scale 32767; anything beyond ±1 is clipped.
    std::vector<int16_t> ToPcm16() const;
    // The bytes of a RIFF/WAVE file: 44-byte header, then the PCM samples.
    std::vector<uint8_t> EncodeWav() const;

private:
    std::vector<double> m_samples;
};

}  // namespace content
