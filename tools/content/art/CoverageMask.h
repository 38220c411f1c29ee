#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

// How much of each pixel a drawing covers, 0 to 1, for a width × height raster whose pixel
// (i, j) has its centre at (i + 0.5, j + 0.5). Drawings add up as a union: the larger coverage
// wins.
class CoverageMask {
public:
    CoverageMask() = default;
    CoverageMask(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float At(int x, int y) const { return m_values[static_cast<size_t>(y) * m_width + x]; }
    // Raises one pixel's coverage to c (no change where it is already higher or outside).
    void Raise(int x, int y, float c) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        float& v = m_values[static_cast<size_t>(y) * m_width + x];
        if (c > v) v = c;
    }

    // The coverage as 8-bit values (round to nearest), the way an image stores it.
    std::vector<uint8_t> ToAlpha() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_values;
};

// Coverage from a signed distance at a pixel centre.
inline float CoverageFromDistance(float d) {
    return d >= 0.5f ? 0.0f : (d <= -0.5f ? 1.0f : 0.5f - d);
}

}  // namespace content
