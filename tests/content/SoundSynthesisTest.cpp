// The synthesis language: what each part of a recipe does to the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "content/sound/AmplitudeEnvelope.h"
#include "content/sound/NoiseGenerator.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SoundBankReader.h"
#include "content/sound/SoundCurve.h"
#include "content/sound/SoundRenderer.h"
#include "content/sound/StateVariableFilter.h"

namespace {

using content::kSoundSampleRate;

// One sound "A.wav" with the given layers (a JSON list) and extra sound keys.
content::SoundRecipe Recipe(const std::string& layers, const std::string& extra = "",
                            double peak = 0.5) {
    const std::string text = R"({"sounds": {"A.wav": {"peak": )" + std::to_string(peak) + extra +
                             R"(, "layers": )" + layers + "}}}";
    return content::ParseSoundBank(text, "test.json").sounds.at(0);
}

std::vector<int16_t> Render(const content::SoundRecipe& recipe) {
    return content::RenderSound(recipe, "test.json").ToPcm16();
}

size_t Sample(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSoundSampleRate));
}

size_t ZeroCrossings(const std::vector<int16_t>& pcm, size_t first, size_t last) {
    size_t count = 0;
    for (size_t i = first + 1; i < last; ++i)
        count += (pcm[i - 1] < 0) != (pcm[i] < 0);
    return count;
}

double Rms(const std::vector<double>& x, size_t first) {
    double sum = 0;
    for (size_t i = first; i < x.size(); ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - first));
}

TEST(SoundSynthesis, EveryWaveformStartsSilentAndSoundsAtItsPitch) {
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        SCOPED_TRACE(wave);
        const std::vector<int16_t> pcm =
            Render(Recipe(std::string(R"([{"source": ")") + wave +
                          R"(", "pitch": 441, "envelope": {"sustain": 1, "hold": 0.1,
                              "release": 0.001}}])"));
        EXPECT_EQ(pcm.front(), 0);
        // 441 Hz crosses zero twice a cycle: 88 times in the 0.1 s of full level.
        const double crossings = ZeroCrossings(pcm, 0, Sample(0.1));
        EXPECT_NEAR(crossings, 88, 2);
    }
}

TEST(SoundSynthesis, PitchCurveMovesThePitch) {
    // A glide from 2000 Hz towards 200 Hz: fast at first, slow at the end.
    const std::vector<int16_t> pcm = Render(Recipe(
        R"([{"source": "sine", "pitch": {"from": 2000, "to": 200, "time": 0.02},
             "envelope": {"sustain": 1, "hold": 0.2, "release": 0.001}}])"));
    const size_t early = ZeroCrossings(pcm, 0, Sample(0.01));
    const size_t late = ZeroCrossings(pcm, Sample(0.19), Sample(0.2));
    EXPECT_GT(early, 25u);    // above 1250 Hz on average over the first 10 ms
    EXPECT_NEAR(late, 4, 1);  // settled at 200 Hz
}

struct CurveCase {
    content::SoundCurve curve;
    double time;
    double expected;
};

TEST(SoundSynthesis, CurvesTable) {
    const auto glide = content::SoundCurve::Glide(1000, 100, 0.05);
    const auto points = content::SoundCurve::Points({{0.1, 100}, {0.3, 400}, {0.5, 400}});
    const CurveCase cases[] = {
        {content::SoundCurve::Constant(440), 3.0, 440},
        {glide, 0.0, 1000},
        {glide, 0.05, 100 + 900 * std::exp(-1.0)},  // 63 % of the way after one time constant
        {points, 0.0, 100},                         // held before the first point
        {points, 0.2, 200},                         // halfway in time is halfway in octaves
        {points, 0.4, 400},
        {points, 9.0, 400},  // held after the last point
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.At(c.time), c.expected, 1e-9) << "at " << c.time;
}

TEST(SoundSynthesis, AdsrEnvelopeTable) {
    const auto adsr = content::AmplitudeEnvelope::Adsr(0.01, 0.02, 0.5, 0.1, 0.05, 0);
    const std::pair<double, double> expected[] = {{0.0, 0.0},    {0.005, 0.5}, {0.01, 1.0},
                                                  {0.02, 0.75},  {0.03, 0.5},  {0.13, 0.5},
                                                  {0.155, 0.25}, {0.18, 0.0},  {1.0, 0.0}};
    for (const auto& [time, level] : expected)
        EXPECT_NEAR(adsr.At(time), level, 1e-9) << "at " << time;
    EXPECT_DOUBLE_EQ(adsr.GetLength(), 0.18);

    // Without an attack the envelope starts at full level; without a decay the attack rises
    // straight to the sustain level.
    EXPECT_DOUBLE_EQ(content::AmplitudeEnvelope::Adsr(0, 0.1, 0, 0, 0, 0).At(0), 1.0);
    const auto beep = content::AmplitudeEnvelope::Adsr(0.01, 0, 0.6, 0.1, 0.01, 0);
    EXPECT_NEAR(beep.At(0.01), 0.6, 1e-9);
    EXPECT_NEAR(beep.At(0.05), 0.6, 1e-9);

    // A positive curve falls fast first: below the straight line halfway through the decay,
    // and still on both ends.
    const auto curved = content::AmplitudeEnvelope::Adsr(0, 0.1, 0, 0, 0, 5);
    EXPECT_LT(curved.At(0.05), 0.1);
    EXPECT_NEAR(curved.At(0.1), 0.0, 1e-12);
}

struct FilterCase {
    content::FilterMode mode;
    double cutoff;
    double toneHz;
    double minGain;
    double maxGain;
};

// Steady-state gain of a sine through each filter, well inside and well outside its band.
TEST(SoundSynthesis, FiltersTable) {
    using content::FilterMode;
    const FilterCase cases[] = {
        {FilterMode::LowPass, 500, 100, 0.95, 1.05},
        {FilterMode::LowPass, 500, 5000, 0, 0.02},
        {FilterMode::HighPass, 2000, 200, 0, 0.02},
        {FilterMode::HighPass, 2000, 10000, 0.95, 1.05},
        {FilterMode::BandPass, 1000, 1000, 0.97, 1.03},
        {FilterMode::BandPass, 1000, 8000, 0, 0.15},
        {FilterMode::BandPass, 1000, 125, 0, 0.15},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.toneHz);
        content::Oscillator tone(content::Waveform::Sine);
        content::StateVariableFilter filter(c.mode, c.mode == FilterMode::BandPass ? 1.0 : 0.7071);
        std::vector<double> in;
        std::vector<double> out;
        for (int i = 0; i < kSoundSampleRate / 5; ++i) {
            in.push_back(tone.Next(c.toneHz));
            out.push_back(filter.Process(in.back(), c.cutoff));
        }
        const size_t settled = kSoundSampleRate / 10;
        const double gain = Rms(out, settled) / Rms(in, settled);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

// Pink noise has the same energy in every octave; white noise doubles it every octave up.
TEST(SoundSynthesis, PinkNoiseIsEvenPerOctaveWhiteRisesWithPitch) {
    auto bandRatio = [](bool pink) {
        content::NoiseGenerator noise(7);
        content::StateVariableFilter low(content::FilterMode::BandPass, 1.0);
        content::StateVariableFilter high(content::FilterMode::BandPass, 1.0);
        std::vector<double> lowBand;
        std::vector<double> highBand;
        for (int i = 0; i < 4 * kSoundSampleRate; ++i) {
            const double x = pink ? noise.NextPink() : noise.NextWhite();
            lowBand.push_back(low.Process(x, 250));
            highBand.push_back(high.Process(x, 4000));
        }
        return Rms(highBand, 0) / Rms(lowBand, 0);
    };
    EXPECT_NEAR(bandRatio(true), 1.0, 0.15);
    EXPECT_NEAR(bandRatio(false), 4.0, 0.6);  // four octaves up: sixteen times the energy
}

TEST(SoundSynthesis, NoiseFollowsItsSeed) {
    auto noise = [](int seed) {
        return Render(Recipe(R"([{"source": "white", "seed": )" + std::to_string(seed) +
                             R"(, "envelope": {"attack": 0.001, "decay": 0.02}}])"));
    };
    EXPECT_EQ(noise(5), noise(5));
    EXPECT_NE(noise(5), noise(6));
}

TEST(SoundSynthesis, StartAndRepeatPlaceTheLayer) {
    const content::SoundRecipe recipe = Recipe(
        R"([{"source": "sine", "pitch": 1000, "envelope": {"attack": 0.001, "decay": 0.02},
             "start": 0.05, "repeat": {"count": 3, "every": 0.1}}])");
    ASSERT_EQ(content::GetSoundSampleCount(recipe),
              Sample(0.25) + static_cast<size_t>(std::ceil(0.021 * kSoundSampleRate)) + 1);
    const std::vector<int16_t> pcm = Render(recipe);
    EXPECT_EQ(sound_test::PeakOf({pcm.begin(), pcm.begin() + Sample(0.05)}), 0);
    for (double start : {0.05, 0.15, 0.25}) {
        SCOPED_TRACE(start);
        const std::vector<int16_t> burst(pcm.begin() + Sample(start),
                                         pcm.begin() + Sample(start + 0.02));
        EXPECT_GT(sound_test::PeakOf(burst), 10000);
    }
    // Silent from just after each envelope's end to the next start.
    for (double end : {0.071, 0.171}) {
        SCOPED_TRACE(end);
        const std::vector<int16_t> gap(pcm.begin() + Sample(end + 0.001),
                                       pcm.begin() + Sample(end + 0.079));
        EXPECT_EQ(sound_test::PeakOf(gap), 0);
    }
}

TEST(SoundSynthesis, JitteredRepeatsStayInTheirSlots) {
    const content::SoundRecipe recipe = Recipe(
        R"([{"source": "sine", "pitch": 2000, "envelope": {"decay": 0.005},
             "repeat": {"count": 8, "every": 0.1, "jitter": 0.05, "seed": 3}}])");
    const std::vector<double> onsets = sound_test::Onsets(Render(recipe), kSoundSampleRate);
    ASSERT_EQ(onsets.size(), 8u);
    bool anyLate = false;
    for (size_t k = 0; k < onsets.size(); ++k) {
        // Found on a 5 ms grid, so up to one window early.
        EXPECT_GE(onsets[k], 0.1 * k - 0.005);
        EXPECT_LE(onsets[k], 0.1 * k + 0.05);
        anyLate = anyLate || onsets[k] > 0.1 * k + 0.006;
    }
    EXPECT_TRUE(anyLate);
}

TEST(SoundSynthesis, SoundEnvelopeShapesAndCutsTheSum) {
    const content::SoundRecipe recipe = Recipe(
        R"([{"source": "sine", "pitch": 500, "envelope": {"sustain": 1, "hold": 1, "release": 0.01}}])",
        R"(, "envelope": {"points": [[0, 0], [0.1, 1], [0.2, 0]]})");
    ASSERT_EQ(content::GetSoundSampleCount(recipe), Sample(0.2) + 1);
    const std::vector<int16_t> pcm = Render(recipe);
    EXPECT_EQ(pcm.back(), 0);
    const int rising = sound_test::PeakOf({pcm.begin(), pcm.begin() + Sample(0.05)});
    const int top = sound_test::PeakOf({pcm.begin() + Sample(0.09), pcm.begin() + Sample(0.11)});
    EXPECT_NEAR(rising, top / 2, top / 20);
}

TEST(SoundSynthesis, SumIsScaledToThePeak) {
    for (double peak : {0.3, 1.0}) {
        // Two loud layers on top of each other would clip without the scaling.
        const std::vector<int16_t> pcm = Render(Recipe(
            R"([{"source": "square", "pitch": 300, "envelope": {"decay": 0.05}, "gain": 3},
                {"source": "sine", "pitch": 300, "envelope": {"decay": 0.05}, "gain": 3}])",
            "", peak));
        EXPECT_EQ(sound_test::PeakOf(pcm), std::lround(peak * 32767)) << peak;
    }
}

TEST(SoundSynthesis, WavBytesAreCanonical) {
    const content::SoundRecipe recipe =
        Recipe(R"([{"source": "sine", "pitch": 440, "envelope": {"decay": 0.01}}])");
    const std::vector<uint8_t> bytes = content::RenderSound(recipe, "test.json").EncodeWav();
    const sound_test::DecodedWav wav = sound_test::DecodeWav(bytes);
    ASSERT_TRUE(wav.ok) << wav.error;
    EXPECT_EQ(bytes.size(), 44 + 2 * content::GetSoundSampleCount(recipe));
    EXPECT_EQ(wav.samples, Render(recipe));
}

}  // namespace
