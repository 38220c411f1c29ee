#pragma once

#include <cstdint>

namespace placeholder {

// A small xorshift generator: every recipe owns one with a fixed seed, so the generated media
// are the same bytes on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed != 0 ? seed : 1) {}

    // Uniform in [0, 1).
    double NextUnit() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }

    // Uniform in [-1, 1): white noise.
    double Next() { return NextUnit() * 2.0 - 1.0; }

    double NextIn(double low, double high) { return low + (high - low) * NextUnit(); }

private:
    uint32_t m_state;
};

}  // namespace placeholder
