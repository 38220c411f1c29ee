#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace placeholder {

constexpr int kSampleRate = 44100;

// A mono sound being synthesised, in floating point until it is written as 16-bit PCM.
class Sound {
public:
    explicit Sound(double seconds);

    size_t GetSampleCount() const { return m_samples.size(); }
    // The time of sample i in seconds.
    static double GetTime(size_t i) { return static_cast<double>(i) / kSampleRate; }

    double& operator[](size_t i) { return m_samples[i]; }
    double operator[](size_t i) const { return m_samples[i]; }

    // Scales the sound so its loudest sample reaches peak; recipes set loudness this way so
    // that the filters' own gains do not matter.
    void Normalize(double peak);
    // Ramps the last seconds down to silence, so a cut-off tail does not click.
    void FadeOut(double seconds);

    // Writes a RIFF/WAVE file, 16-bit PCM, one channel. Throws std::runtime_error on failure.
    void WriteWav(const std::filesystem::path& path) const;

private:
    std::vector<double> m_samples;
};

}  // namespace placeholder
