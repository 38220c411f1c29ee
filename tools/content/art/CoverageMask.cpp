/*
 * Keeps coverage as floats that start at zero and rounds them to bytes just on export, so unions
 * compare unrounded values.
 */
#include "content/art/CoverageMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

CoverageMask::CoverageMask(int width, int height)
    : m_width(width), m_height(height), m_values(static_cast<size_t>(width) * height, 0.0f) {}

std::vector<uint8_t> CoverageMask::ToAlpha() const {
    std::vector<uint8_t> alpha(m_values.size());
    // A coverage of 0.5 becomes 127.5, which lround takes to 128.
    for (size_t i = 0; i < m_values.size(); ++i)
        alpha[i] = static_cast<uint8_t>(std::lround(std::clamp(m_values[i], 0.0f, 1.0f) * 255.0f));
    return alpha;
}

}  // namespace content
