#pragma once

namespace content {

enum class FilterMode { LowPass, BandPass, HighPass };

// A two-pole filter (12 dB per octave) whose cutoff may move every sample, which is what makes
// a noise sweep sound like a whoosh or a wind gust. The trapezoidal form stays stable for any
// cutoff below half the sample rate, however fast it moves. The band-pass is scaled to unity
// gain at its centre so that changing q changes the width, not the loudness.
class StateVariableFilter {
public:
    // q: the resonance; 0.7071 is the flattest low- or high-pass, larger values ring around the
    // cutoff and, for the band-pass, narrow the band (its width is the centre divided by q).
    StateVariableFilter(FilterMode mode, double q) : m_mode(mode), m_damping(1.0 / q) {}

    double Process(double x, double cutoffHz);

private:
    FilterMode m_mode;
    double m_damping;
    double m_cutoffHz = -1.0;  // the cutoff the coefficients below were computed for
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    double m_a3 = 0.0;
    double m_state1 = 0.0;
    double m_state2 = 0.0;
};

}  // namespace content
