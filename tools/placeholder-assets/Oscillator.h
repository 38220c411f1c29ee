#pragma once

#include <cmath>
#include <numbers>

#include "placeholder-assets/Sound.h"

namespace placeholder {

// A sine whose frequency may change every sample without a jump in phase, for the sweeps of
// thumps and blips.
class Oscillator {
public:
    double Next(double frequencyHz) {
        const double value = std::sin(m_phase);
        m_phase += 2.0 * std::numbers::pi * frequencyHz / kSampleRate;
        if (m_phase > 2.0 * std::numbers::pi) m_phase -= 2.0 * std::numbers::pi;
        return value;
    }

    // The phase the next sample starts from, for harmonics that follow the fundamental.
    double GetPhase() const { return m_phase; }

private:
    double m_phase = 0.0;
};

}  // namespace placeholder
