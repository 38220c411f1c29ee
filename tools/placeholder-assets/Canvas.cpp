/*
 * Draws into a grid of floating-point colours and exports it as an 8-bit PNG. Drawing calls blend
 * over what is already there, except the gradient, which overwrites every pixel and so has to come
 * first. Shapes are filled row by row: edge crossings are found on a few sample lines per row,
 * paired into spans, summed as coverage and then used as the blend amount. Values stay unrounded
 * until the PNG is written.
 */
#include "placeholder-assets/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace placeholder {

namespace {

constexpr int kSubRows = 4;

Color Mix(Color from, Color to, double amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount};
}

// Adds weight times the part of each pixel that the span [x0, x1) covers.
void AddSpan(std::vector<double>& coverage, double x0, double x1, double weight) {
    // With weight 0.25, the span [2.3, 4.6) adds 0.175 to pixel 2, 0.25 to pixel 3 and 0.15 to
    // pixel 4.
    const auto width = static_cast<double>(coverage.size());
    x0 = std::clamp(x0, 0.0, width);
    x1 = std::clamp(x1, 0.0, width);
    if (x1 <= x0) return;
    const auto first = static_cast<size_t>(x0);
    const auto last = static_cast<size_t>(x1);
    if (first == last) {
        coverage[first] += (x1 - x0) * weight;
        return;
    }
    coverage[first] += (static_cast<double>(first + 1) - x0) * weight;
    for (size_t i = first + 1; i < last; ++i)
        coverage[i] += weight;
    // A span clamped to the right edge has last equal to the size, one past the final pixel, so
    // there is nothing left to add.
    if (last < coverage.size()) coverage[last] += (x1 - static_cast<double>(last)) * weight;
}

uint8_t ToByte(double channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height) {}

void Canvas::FillVerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < m_height; ++y) {
        // Dividing by the height less one makes the last row exactly the bottom colour.
        const Color row = Mix(top, bottom, static_cast<double>(y) / (m_height - 1));
        for (int x = 0; x < m_width; ++x)
            At(x, y) = row;
    }
}

void Canvas::AddGlow(Point centre, double radius, Color color, double strength) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Distance runs from the pixel's middle, hence the 0.5, and is scaled so that 1 is the
            // rim.
            const double distance = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) / radius;
            if (distance >= 1.0) continue;
            const double falloff = (1.0 - distance) * (1.0 - distance);
            At(x, y) = Mix(At(x, y), color, strength * falloff);
        }
    }
}

void Canvas::FillShape(const std::vector<Contour>& contours, Color color, double opacity) {
    double top = m_height;
    double bottom = 0.0;
    for (const Contour& contour : contours) {
        for (const Point& p : contour) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    // With no points at all, top stays at the height and bottom at 0, so the row loop does not
    // run.
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    const int lastRow = std::min(m_height - 1, static_cast<int>(std::ceil(bottom)));

    std::vector<double> coverage(m_width);
    std::vector<double> crossings;
    for (int y = firstRow; y <= lastRow; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        for (int sub = 0; sub < kSubRows; ++sub) {
            const double sampleY = y + (sub + 0.5) / kSubRows;
            crossings.clear();
            for (const Contour& contour : contours) {
                for (size_t i = 0; i < contour.size(); ++i) {
                    const Point& a = contour[i];
                    const Point& b = contour[(i + 1) % contour.size()];
                    // Counting only one end as on the line means a vertex lying exactly on it is
                    // not counted twice. Horizontal edges are skipped too, so the division below
                    // never has a zero divisor.
                    if ((a.y <= sampleY) == (b.y <= sampleY)) continue;
                    crossings.push_back(a.x + (sampleY - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
            // Sorted crossings alternate between entering and leaving the shape. A ring of radii
            // 142 and 124 centred on x 480 crosses its middle row at about 338, 356, 604 and 622,
            // so only the two outer spans are filled.
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                AddSpan(coverage, crossings[i], crossings[i + 1], 1.0 / kSubRows);
            }
        }
        for (int x = 0; x < m_width; ++x) {
            if (coverage[x] > 0.0)
                At(x, y) = Mix(At(x, y), color, std::min(1.0, coverage[x]) * opacity);
        }
    }
}

Canvas Canvas::RotatedAnticlockwise() const {
    Canvas turned(m_height, m_width);
    // Width and height swap, and the source's right column becomes the top row: in a 960 x 640
    // picture, pixel (959, 0) moves to (0, 0).
    for (int y = 0; y < turned.m_height; ++y) {
        for (int x = 0; x < turned.m_width; ++x)
            turned.At(x, y) = At(m_width - 1 - y, x);
    }
    return turned;
}

void Canvas::WritePng(const std::filesystem::path& path) const {
    std::vector<uint8_t> rgba;
    rgba.reserve(m_pixels.size() * 4);
    for (const Color& c : m_pixels) {
        rgba.insert(rgba.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255});
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    // The stride of 0 tells libpng that rows are packed without padding, as the loop above lays
    // them out.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
    }
}

}  // namespace placeholder
