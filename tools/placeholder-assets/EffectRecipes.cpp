#include "placeholder-assets/EffectRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "placeholder-assets/BandPass.h"
#include "placeholder-assets/LowPass.h"
#include "placeholder-assets/Noise.h"
#include "placeholder-assets/Oscillator.h"

namespace placeholder {

namespace {

constexpr double kPi = std::numbers::pi;

// Hits: a short burst of noise over a thump whose pitch falls quickly from startHz towards
// endHz. Strength 1 to 4: a stronger hit is louder, rings longer and its burst lasts longer.
// The brightness of the burst tells the hitters apart.
struct HitRecipe {
    uint32_t seed;
    int strength;
    double startHz;
    double endHz;
    double brightnessHz;
};

Sound MakeHit(const HitRecipe& r) {
    Sound sound(0.10 + 0.06 * r.strength);
    Noise noise(r.seed);
    LowPass burstFilter(r.brightnessHz);
    Oscillator thump;
    const double burstDecay = 0.012 + 0.008 * r.strength;
    const double thumpDecay = 0.03 + 0.02 * r.strength;
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        const double attack = std::min(1.0, t / 0.001);
        const double pitch = r.endHz + (r.startHz - r.endHz) * std::exp(-t / 0.04);
        sound[i] = attack * (0.6 * burstFilter.Process(noise.Next()) * std::exp(-t / burstDecay) +
                             thump.Next(pitch) * std::exp(-t / thumpDecay));
    }
    sound.FadeOut(0.01);
    sound.Normalize(0.40 + 0.13 * r.strength);
    return sound;
}

// Rolling rocks: noise through two low-passes is a rumble; a slow random wobble of its
// loudness makes it tumble rather than hum. About a second, faded in and out.
Sound MakeRockRoll(uint32_t seed, double cutoffHz) {
    Sound sound(1.0);
    Noise noise(seed);
    LowPass first(cutoffHz);
    LowPass second(cutoffHz);
    LowPass wobble(7.0);
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        const double tumble = 0.4 + 6.0 * std::abs(wobble.Process(noise.Next()));
        const double fadeIn = std::min(1.0, t / 0.08);
        sound[i] = second.Process(first.Process(noise.Next())) * tumble * fadeIn;
    }
    sound.FadeOut(0.3);
    sound.Normalize(0.75);
    return sound;
}

// Train wind: band-passed noise whose centre rises and falls with its loudness, a swell of
// air as a carriage goes by; a low-pass after it takes off the hiss the band-pass lets by.
Sound MakeTrainWind() {
    constexpr double kSeconds = 1.6;
    Sound sound(kSeconds);
    Noise noise(1101);
    BandPass air(0.9);
    LowPass dehiss(1500.0);
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double swell = std::sin(kPi * Sound::GetTime(i) / kSeconds);
        const double gust = air.Process(noise.Next(), 250.0 + 1100.0 * swell);
        sound[i] = dehiss.Process(gust) * swell * swell;
    }
    sound.Normalize(0.6);
    return sound;
}

// Runs: two quick footstep taps, each a dull burst of noise over a low knock; the second
// foot lands a little softer. Heavier runners get a darker tap and a lower knock.
Sound MakeRun(uint32_t seed, double darknessHz, double knockHz) {
    constexpr double kTapTimes[] = {0.01, 0.16};
    constexpr double kTapGains[] = {1.0, 0.8};
    Sound sound(0.32);
    Noise noise(seed);
    LowPass dull(darknessHz);
    Oscillator knock;
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        double envelope = 0.0;
        for (int tap = 0; tap < 2; ++tap) {
            const double since = t - kTapTimes[tap];
            if (since >= 0.0) envelope += kTapGains[tap] * std::exp(-since / 0.015);
        }
        sound[i] = envelope * (dull.Process(noise.Next()) + 0.5 * knock.Next(knockHz));
    }
    sound.FadeOut(0.02);
    sound.Normalize(0.5);
    return sound;
}

// Attacks: a whoosh, noise through a band-pass swept upwards from startHz to endHz, loudest
// a little before the middle the way a swung arm passes the ear.
Sound MakeWhoosh(uint32_t seed, double seconds, double startHz, double endHz) {
    Sound sound(seconds);
    Noise noise(seed);
    BandPass sweep(0.7);
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double progress = Sound::GetTime(i) / seconds;
        const double centre = startHz * std::pow(endHz / startHz, progress);
        sound[i] = sweep.Process(noise.Next(), centre) * std::sin(kPi * std::pow(progress, 0.7));
    }
    sound.Normalize(0.7);
    return sound;
}

// Drop: a short blip, a sine sliding down with a touch of its octave, for an accepted target.
Sound MakeDrop() {
    Sound sound(0.14);
    Oscillator blip;
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        const double pitch = 420.0 + 680.0 * std::exp(-t / 0.04);
        const double octave = 0.25 * std::sin(2.0 * blip.GetPhase());
        sound[i] = (blip.Next(pitch) + octave) * std::min(1.0, t / 0.002) * std::exp(-t / 0.05);
    }
    sound.FadeOut(0.01);
    sound.Normalize(0.6);
    return sound;
}

// Touch clicks: a very short decaying tone with a puff of noise on its front. Touch1 is high
// and bright, Touch2 lower and woodier, so the two menu touches are told apart.
Sound MakeClick(uint32_t seed, double seconds, double toneHz, double toneDecay, double peak) {
    Sound sound(seconds);
    Noise noise(seed);
    LowPass puff(5000.0);
    Oscillator tone;
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        sound[i] = tone.Next(toneHz) * std::exp(-t / toneDecay) +
                   0.4 * puff.Process(noise.Next()) * std::exp(-t / 0.0015);
    }
    sound.FadeOut(0.005);
    sound.Normalize(peak);
    return sound;
}

// Warning: a two-tone beep, high then low, each tone a softened square (odd harmonics only)
// with short ramps so it does not click.
Sound MakeWarning() {
    constexpr double kToneSeconds = 0.16;
    constexpr double kGapSeconds = 0.04;
    constexpr double kRampSeconds = 0.006;
    constexpr double kPitches[] = {880.0, 660.0};
    Sound sound(2 * kToneSeconds + kGapSeconds);
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        const int tone = t < kToneSeconds + kGapSeconds ? 0 : 1;
        const double local = t - tone * (kToneSeconds + kGapSeconds);
        if (local >= kToneSeconds) continue;
        const double ramp =
            std::min({1.0, local / kRampSeconds, (kToneSeconds - local) / kRampSeconds});
        const double phase = 2.0 * kPi * kPitches[tone] * local;
        sound[i] = ramp * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    }
    sound.Normalize(0.6);
    return sound;
}

}  // namespace

std::vector<NamedSound> MakeEffects() {
    std::vector<NamedSound> effects;
    effects.push_back({"BeatX01.wav", MakeHit({101, 2, 240.0, 75.0, 6000.0})});
    effects.push_back({"BeatB01.wav", MakeHit({201, 1, 190.0, 60.0, 4000.0})});
    effects.push_back({"BeatB02.wav", MakeHit({202, 2, 190.0, 60.0, 4000.0})});
    effects.push_back({"BeatB03.wav", MakeHit({203, 3, 190.0, 60.0, 4000.0})});
    effects.push_back({"BeatB04.wav", MakeHit({204, 4, 190.0, 60.0, 4000.0})});
    effects.push_back({"BeatD01.wav", MakeHit({301, 1, 150.0, 45.0, 2500.0})});
    effects.push_back({"BeatD02.wav", MakeHit({302, 2, 150.0, 45.0, 2500.0})});
    effects.push_back({"BeatD03.wav", MakeHit({303, 3, 150.0, 45.0, 2500.0})});
    effects.push_back({"RockRollB.wav", MakeRockRoll(901, 140.0)});
    effects.push_back({"RockRollD.wav", MakeRockRoll(902, 100.0)});
    // temp: a soft, barely-there tick.
    effects.push_back({"temp.wav", MakeClick(1001, 0.03, 3000.0, 0.003, 0.25)});
    effects.push_back({"TrainWind.wav", MakeTrainWind()});
    effects.push_back({"X_Run.wav", MakeRun(1201, 1800.0, 140.0)});
    effects.push_back({"AttackL.wav", MakeWhoosh(1301, 0.28, 500.0, 2600.0)});
    effects.push_back({"AttackR.wav", MakeWhoosh(1302, 0.26, 700.0, 3200.0)});
    effects.push_back({"Drop.wav", MakeDrop()});
    effects.push_back({"B_Run.wav", MakeRun(1601, 1200.0, 110.0)});
    effects.push_back({"D_Run.wav", MakeRun(1701, 800.0, 90.0)});
    effects.push_back({"Touch1.wav", MakeClick(1801, 0.035, 2400.0, 0.004, 0.55)});
    effects.push_back({"Touch2.wav", MakeClick(1901, 0.05, 900.0, 0.008, 0.5)});
    effects.push_back({"Warning.wav", MakeWarning()});
    return effects;
}

// Applause: a few hundred claps at random moments, each a burst of band-passed noise with
// its own brightness, decay and loudness, over a quiet bed of hiss; the crowd swells in over
// a quarter of a second and dies away over the last second.
Sound MakeApplause() {
    constexpr double kSeconds = 3.0;
    constexpr double kClapsPerSecond = 45.0;
    constexpr double kClapSeconds = 0.06;
    Sound sound(kSeconds);
    Noise noise(2001);

    for (double at = 0.0;;) {
        at += -std::log(1.0 - noise.NextUnit()) / kClapsPerSecond;
        if (at >= kSeconds) break;
        const double centre = noise.NextIn(700.0, 2500.0);
        const double decay = noise.NextIn(0.005, 0.014);
        const double gain = noise.NextIn(0.3, 1.0);
        BandPass clap(0.8);
        const size_t first = static_cast<size_t>(at * kSampleRate);
        const size_t count = static_cast<size_t>(kClapSeconds * kSampleRate);
        for (size_t i = first; i < first + count && i < sound.GetSampleCount(); ++i) {
            const double since = Sound::GetTime(i - first);
            sound[i] += gain * clap.Process(noise.Next(), centre) * std::exp(-since / decay);
        }
    }

    LowPass hiss(3000.0);
    for (size_t i = 0; i < sound.GetSampleCount(); ++i) {
        const double t = Sound::GetTime(i);
        sound[i] += 0.03 * hiss.Process(noise.Next());
        sound[i] *= std::min(1.0, t / 0.25) * std::min(1.0, (kSeconds - t) / 1.0);
    }
    sound.Normalize(0.8);
    return sound;
}

}  // namespace placeholder
