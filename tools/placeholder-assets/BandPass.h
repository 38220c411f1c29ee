#pragma once

#include <cmath>
#include <numbers>

#include "placeholder-assets/Sound.h"

namespace placeholder {

// State-variable band-pass whose centre may move every sample, which is what makes a noise
// sweep sound like a whoosh. Stable while the centre stays below about a sixth of the rate.
class BandPass {
public:
    // damping = 1 / Q: small values ring narrowly around the centre.
    explicit BandPass(double damping) : m_damping(damping) {}

    double Process(double x, double centreHz) {
        const double f = 2.0 * std::sin(std::numbers::pi * centreHz / kSampleRate);
        m_low += f * m_band;
        const double high = x - m_low - m_damping * m_band;
        m_band += f * high;
        return m_band;
    }

private:
    double m_damping;
    double m_low = 0.0;
    double m_band = 0.0;
};

}  // namespace placeholder
