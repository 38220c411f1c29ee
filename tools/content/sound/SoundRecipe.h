#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/sound/AmplitudeEnvelope.h"
#include "content/sound/Oscillator.h"
#include "content/sound/SoundCurve.h"
#include "content/sound/StateVariableFilter.h"

namespace content {

// The description of a sound bank as read from its JSON source; the renderer turns one
// recipe into samples. The language itself is described in content/sounds/README.md.

enum class SoundSource { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise };

struct SoundFilterRecipe {
    FilterMode mode = FilterMode::LowPass;
    SoundCurve cutoff;  // the centre, for a band-pass
    double q = 0.7071;
};

// A layer played several times: at start, then every `every` seconds, each time up to jitter
// seconds late and up to gainJitter (a fraction) quieter, both drawn from seed.
struct SoundRepeat {
    int count = 1;
    double every = 0.0;
    double jitter = 0.0;
    double gainJitter = 0.0;
    uint32_t seed = 1;
};

struct SoundLayer {
    SoundSource source = SoundSource::Sine;
    SoundCurve pitch;                        // oscillators only
    uint32_t seed = 1;                       // noise only
    std::vector<SoundFilterRecipe> filters;  // in series, in this order
    AmplitudeEnvelope envelope;
    double gain = 1.0;
    double start = 0.0;  // seconds from the start of the sound
    SoundRepeat repeat;
};

struct SoundRecipe {
    std::string fileName;  // the file written, e.g. "BeatB02.wav"
    double peak = 1.0;     // the loudest sample after the layers are summed, 0 … 1
    std::vector<SoundLayer> layers;
    // Over the sum of the layers; the sound ends where it ends.
    std::optional<AmplitudeEnvelope> envelope;
};

struct SoundBank {
    std::string sourceFile;           // as named to the reader, for messages
    std::vector<SoundRecipe> sounds;  // in file-name order
};

inline bool IsNoise(SoundSource source) {
    return source == SoundSource::WhiteNoise || source == SoundSource::PinkNoise;
}

}  // namespace content
