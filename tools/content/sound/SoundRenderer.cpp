/*
 * Renders a recipe into one buffer of samples. RenderSound sizes the buffer from the recipe, lets
 * RenderLayerOnce add in each repetition of each layer, then applies the sound's envelope and
 * normalises. Length is worked out by the same helpers that GetSoundSeconds relies on, so the
 * reported and rendered lengths agree.
 */
#include "content/sound/SoundRenderer.h"

#include <algorithm>
#include <cmath>

#include "content/Diagnostics.h"
#include "content/sound/NoiseGenerator.h"
#include "content/sound/Oscillator.h"
#include "content/sound/StateVariableFilter.h"

namespace content {

namespace {

size_t ToSample(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSoundSampleRate));
}

// Samples that cover an envelope up to and including its end.
size_t EnvelopeSampleCount(const AmplitudeEnvelope& envelope) {
    // An envelope of 0.5 s gives 22050 + 1 samples; the last has index 22050 and so lies exactly
    // at 0.5 s.
    return static_cast<size_t>(std::ceil(envelope.GetLength() * kSoundSampleRate)) + 1;
}

// Counts the jitter in full whatever is drawn later, so the length does not depend on the seed.
// With start 0.1, three plays every 0.5 and jitter 0.02 this is 1.12 s.
double LatestStart(const SoundLayer& layer) {
    return layer.start + (layer.repeat.count - 1) * layer.repeat.every + layer.repeat.jitter;
}

Waveform ToWaveform(SoundSource source) {
    switch (source) {
        case SoundSource::Triangle:
            return Waveform::Triangle;
        case SoundSource::Square:
            return Waveform::Square;
        case SoundSource::Saw:
            return Waveform::Saw;
        default:
            // Noise sources land here too; their oscillator is built but never advanced.
            return Waveform::Sine;
    }
}

// One repetition of a layer, added into out from sample first on. Oscillators and filters
// start afresh every time; the noise runs on, so repetitions differ.
void RenderLayerOnce(const SoundLayer& layer, NoiseGenerator& noise, size_t first, double gain,
                     SoundBuffer& out) {
    Oscillator oscillator(ToWaveform(layer.source));
    std::vector<StateVariableFilter> filters;
    filters.reserve(layer.filters.size());
    for (const SoundFilterRecipe& f : layer.filters)
        filters.emplace_back(f.mode, f.q);

    const size_t count = EnvelopeSampleCount(layer.envelope);
    // The second test matters when the sound's envelope has made the buffer shorter than the
    // layer, whose tail is then dropped.
    for (size_t i = 0; i < count && first + i < out.GetSampleCount(); ++i) {
        const double t = SoundBuffer::GetTime(i);
        double x = 0.0;
        switch (layer.source) {
            case SoundSource::WhiteNoise:
                x = noise.NextWhite();
                break;
            case SoundSource::PinkNoise:
                x = noise.NextPink();
                break;
            default:
                x = oscillator.Next(layer.pitch.At(t));
                break;
        }
        // Cutoffs follow the time within this repetition, as the pitch does, so every repetition
        // sweeps alike.
        for (size_t f = 0; f < filters.size(); ++f)
            x = filters[f].Process(x, layer.filters[f].cutoff.At(t));
        out[first + i] += gain * layer.envelope.At(t) * x;
    }
}

}  // namespace

size_t GetSoundSampleCount(const SoundRecipe& recipe) {
    size_t count = 0;
    for (const SoundLayer& layer : recipe.layers)
        count = std::max(count, ToSample(LatestStart(layer)) + EnvelopeSampleCount(layer.envelope));
    // The sound's envelope can only shorten the result, never pad it.
    if (recipe.envelope) count = std::min(count, EnvelopeSampleCount(*recipe.envelope));
    return count;
}

double GetSoundSeconds(const SoundRecipe& recipe) {
    return static_cast<double>(GetSoundSampleCount(recipe)) / kSoundSampleRate;
}

SoundBuffer RenderSound(const SoundRecipe& recipe, const std::string& sourceFile) {
    SoundBuffer out(GetSoundSampleCount(recipe));
    for (const SoundLayer& layer : recipe.layers) {
        // Made once per layer, outside the loop, so the noise continues from one repetition to the
        // next. Timing and loudness draw from a generator of their own, so a new noise seed leaves
        // the rhythm alone.
        NoiseGenerator noise(layer.seed);
        NoiseGenerator scatter(layer.repeat.seed);
        for (int k = 0; k < layer.repeat.count; ++k) {
            // Both draws are made every time, so a recipe's jitter can be switched off and on
            // without moving the other repetitions.
            const double late = scatter.NextUnit() * layer.repeat.jitter;
            const double quieter = scatter.NextUnit() * layer.repeat.gainJitter;
            const size_t first = ToSample(layer.start + k * layer.repeat.every + late);
            RenderLayerOnce(layer, noise, first, layer.gain * (1.0 - quieter), out);
        }
    }
    if (recipe.envelope) {
        for (size_t i = 0; i < out.GetSampleCount(); ++i)
            out[i] *= recipe.envelope->At(SoundBuffer::GetTime(i));
    }
    // Comes after the envelope, so that peak holds for the finished sound rather than for the bare
    // sum of the layers.
    if (!out.Normalize(recipe.peak)) {
        throw ContentError(sourceFile, "sounds." + recipe.fileName,
                           "is silent: no layer is heard under the sound's envelope");
    }
    return out;
}

}  // namespace content
