#include "content/sound/Oscillator.h"

#include <cmath>
#include <numbers>

#include "content/sound/SoundBuffer.h"

namespace content {

namespace {

// The correction that turns a unit jump at phase 0 into a smooth step two samples wide;
// step is the phase advance per sample.
double SmoothStep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double Oscillator::Next(double frequencyHz) {
    const double step = frequencyHz / kSoundSampleRate;
    double value = 0.0;
    switch (m_waveform) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * m_phase);
            break;
        case Waveform::Triangle:
            // Rises from 0 like the sine: quarter-cycle ramps up to 1, down to -1, back to 0.
            if (m_phase < 0.25) {
                value = 4.0 * m_phase;
            } else if (m_phase < 0.75) {
                value = 2.0 - 4.0 * m_phase;
            } else {
                value = 4.0 * m_phase - 4.0;
            }
            break;
        case Waveform::Square:
            value = m_phase < 0.5 ? 1.0 : -1.0;
            value += SmoothStep(m_phase, step);
            value -= SmoothStep(Wrap(m_phase + 0.5), step);
            break;
        case Waveform::Saw: {
            // Half a cycle ahead so it starts at 0 rising; it drops at phase 0.5.
            const double shifted = Wrap(m_phase + 0.5);
            value = 2.0 * shifted - 1.0 - SmoothStep(shifted, step);
            break;
        }
    }
    m_phase = Wrap(m_phase + step);
    return value;
}

}  // namespace content
