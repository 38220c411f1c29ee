#pragma once

#include <cstdint>

namespace content {

// A small xorshift generator with white and pink noise on top. Every noise layer and every
// scattered repetition owns one with a seed written in its recipe, so a bank renders to the
// same bytes on every build and no two layers share a stretch of noise by accident.
class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed) : m_state(seed != 0 ? seed : 1) {}

    // Uniform in [0, 1).
    double NextUnit() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }

    // Uniform in [-1, 1): white noise, the same energy in every band, bright and hissing.
    double NextWhite() { return NextUnit() * 2.0 - 1.0; }

    // Pink noise, 3 dB less energy per octave: the even, full sound of wind, rumble and crowds.
    // White noise through a bank of leaky integrators whose poles are spread so their sum falls
    // at the pink slope within half a decibel over the audible range; the final factor brings the
    // swing back to about that of the white noise.
    double NextPink() {
        const double white = NextWhite();
        m_pink[0] = 0.99886 * m_pink[0] + white * 0.0555179;
        m_pink[1] = 0.99332 * m_pink[1] + white * 0.0750759;
        m_pink[2] = 0.96900 * m_pink[2] + white * 0.1538520;
        m_pink[3] = 0.86650 * m_pink[3] + white * 0.3104856;
        m_pink[4] = 0.55000 * m_pink[4] + white * 0.5329522;
        m_pink[5] = -0.7616 * m_pink[5] - white * 0.0168980;
        const double pink = m_pink[0] + m_pink[1] + m_pink[2] + m_pink[3] + m_pink[4] + m_pink[5] +
                            m_pink[6] + white * 0.5362;
        m_pink[6] = white * 0.115926;
        return pink * 0.11;
    }

private:
    uint32_t m_state;
    double m_pink[7] = {};
};

}  // namespace content
