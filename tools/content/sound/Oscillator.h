#pragma once

namespace content {

enum class Waveform { Sine, Triangle, Square, Saw };

// A periodic wave whose frequency may change every sample without a jump in phase, for the
// sweeps of thumps, blips and beeps. Every wave starts at phase 0 with the value 0, so a layer
// does not click in. The square and the saw have their jumps smoothed (polynomial band-limited
// steps) so high notes do not fold back as inharmonic whistles.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform) : m_waveform(waveform) {}

    // The current sample, then advances by one sample at frequencyHz.
    double Next(double frequencyHz);

private:
    Waveform m_waveform;
    double m_phase = 0.0;  // in cycles, [0, 1)
};

}  // namespace content
