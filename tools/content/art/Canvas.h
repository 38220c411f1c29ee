#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "content/art/Rgba.h"
#include "content/art/Shape.h"

namespace content {

// An RGBA8 image with straight alpha, rows top first, drawn on with source-over compositing.
// Pixel (i, j) has its centre at (i + 0.5, j + 0.5). All drawing is plain float arithmetic in a
// fixed order, so the same calls give the same bytes.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = Rgba{0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    std::vector<uint8_t>& Pixels() { return m_pixels; }

    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba c);
    uint8_t AlphaAt(int x, int y) const { return m_pixels[Index(x, y) + 3]; }

    // Composites colour over the pixel with its alpha scaled by coverage (0 to 1).
    void Blend(int x, int y, Rgba colour, float coverage);

    void FillShape(const Shape& shape, Rgba colour);
    void FillField(const Box& box, const std::function<float(Vec2)>& distance, Rgba colour);

    // Integer, unsmoothed drawing for diagrams; everything outside the canvas is dropped.
    void FillRect(int x, int y, int width, int height, Rgba colour);
    // The outline of the pixels x1..x2, y1..y2 (inclusive), one pixel thick.
    void StrokeRect(int x1, int y1, int x2, int y2, Rgba colour);

    // Composites src over this canvas with its top-left at (x, y), each source pixel drawn as a
    // scale × scale block, mirrored left to right when asked.
    void Draw(const Canvas& src, int x, int y, int scale = 1, bool mirrored = false);

    // A copy of a region (parts outside the canvas are transparent).
    Canvas Crop(int x, int y, int width, int height) const;

private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * m_width + x) * 4; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace content
