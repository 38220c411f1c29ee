/*
 * Filters one sample per call, carrying two state values between calls, so samples must arrive in
 * order and each signal needs its own instance.
 */
#include "content/sound/StateVariableFilter.h"

#include <cmath>
#include <numbers>

#include "content/sound/SoundBuffer.h"

namespace content {

double StateVariableFilter::Process(double x, double cutoffHz) {
    if (cutoffHz != m_cutoffHz) {
        // Most cutoffs hold still for whole layers; the tangent is only worked out on a change.
        m_cutoffHz = cutoffHz;
        // The tangent makes up for the frequency warping of the trapezoidal form, so the cutoff
        // lands where asked; at 11025 Hz, a quarter of the rate, g is 1.
        const double g = std::tan(std::numbers::pi * cutoffHz / kSoundSampleRate);
        m_a1 = 1.0 / (1.0 + g * (g + m_damping));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    const double v3 = x - m_state2;
    const double band = m_a1 * m_state1 + m_a2 * v3;
    const double low = m_state2 + m_a2 * m_state1 + m_a3 * v3;
    m_state1 = 2.0 * band - m_state1;
    m_state2 = 2.0 * low - m_state2;
    switch (m_mode) {
        case FilterMode::LowPass:
            return low;
        case FilterMode::BandPass:
            return m_damping * band;
        case FilterMode::HighPass:
            return x - m_damping * band - low;
    }
    return low;
}

}  // namespace content
