#pragma once

#include <cmath>
#include <numbers>

#include "placeholder-assets/Sound.h"

namespace placeholder {

// One-pole low-pass: a gentle 6 dB per octave slope, enough to turn white noise into rumble
// or to take the hiss off a tap.
class LowPass {
public:
    explicit LowPass(double cutoffHz) { SetCutoff(cutoffHz); }

    void SetCutoff(double cutoffHz) {
        m_coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate);
    }

    double Process(double x) {
        m_state += m_coefficient * (x - m_state);
        return m_state;
    }

private:
    double m_coefficient = 0.0;
    double m_state = 0.0;
};

}  // namespace placeholder
