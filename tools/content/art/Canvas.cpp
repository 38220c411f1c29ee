/*
 * Holds the pixel buffer and does the drawing on it. Shapes, rectangles and other canvases all end
 * in Blend, which takes one pixel at a time, drops those outside and does the compositing. Shapes
 * get smooth edges because their coverage comes from the signed distance at the pixel centre,
 * while rectangles and copied images blend at full coverage. Set overwrites instead of blending,
 * which lets Crop copy pixels unchanged.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>

#include "content/art/CoverageMask.h"

namespace content {

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)) {
    // The cast comes first so that the product is computed in size_t and not in int.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

// Does no bounds check, so the caller must pass a pixel inside the canvas, as Crop makes sure of
// with Inside.
Rgba Canvas::At(int x, int y) const {
    const size_t i = Index(x, y);
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

void Canvas::Set(int x, int y, Rgba c) {
    if (!Inside(x, y)) return;
    const size_t i = Index(x, y);
    m_pixels[i] = c.r;
    m_pixels[i + 1] = c.g;
    m_pixels[i + 2] = c.b;
    m_pixels[i + 3] = c.a;
}

void Canvas::Blend(int x, int y, Rgba colour, float coverage) {
    if (!Inside(x, y) || coverage <= 0) return;
    const float sa = static_cast<float>(colour.a) / 255.0f * std::min(coverage, 1.0f);
    if (sa <= 0) return;
    uint8_t* p = m_pixels.data() + Index(x, y);
    // An opaque source hides what was there, so the result needs no mixing.
    if (sa >= 1.0f) {
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = 255;
        return;
    }
    const float da = static_cast<float>(p[3]) / 255.0f;
    // The share of the old pixel that still shows. Opaque white at coverage 0.5 over opaque black
    // gives sa 0.5, keep 0.5, oa 1 and channels of 127.5, stored as 128. Over a transparent pixel
    // keep is 0, so dividing by oa leaves the source colour as it is and just the alpha is halved.
    const float keep = da * (1.0f - sa);
    const float oa = sa + keep;
    if (oa <= 0) return;
    const auto channel = [&](uint8_t s, uint8_t d) {
        return ToByte((static_cast<float>(s) * sa + static_cast<float>(d) * keep) / oa);
    };
    p[0] = channel(colour.r, p[0]);
    p[1] = channel(colour.g, p[1]);
    p[2] = channel(colour.b, p[2]);
    p[3] = ToByte(oa * 255.0f);
}

void Canvas::FillField(const Box& box, const std::function<float(Vec2)>& distance, Rgba colour) {
    if (box.Empty()) return;
    // Floor and ceil take in each pixel whose centre is less than half a pixel outside the box,
    // which is as far as coverage reaches.
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y1)));
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(box.x2)));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(box.y2)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float c = CoverageFromDistance(
                distance(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            Blend(x, y, colour, c);
        }
    }
}

void Canvas::FillShape(const Shape& shape, Rgba colour) {
    FillField(
        shape.Bounds(), [&shape](Vec2 p) { return shape.Distance(p); }, colour);
}

void Canvas::FillRect(int x, int y, int width, int height, Rgba colour) {
    const int xa = std::max(0, x);
    const int ya = std::max(0, y);
    // The end is exclusive, so a zero or negative size leaves the loops with nothing to do.
    const int xb = std::min(m_width, x + width);
    const int yb = std::min(m_height, y + height);
    for (int j = ya; j < yb; ++j) {
        for (int i = xa; i < xb; ++i)
            Blend(i, j, colour, 1.0f);
    }
}

void Canvas::StrokeRect(int x1, int y1, int x2, int y2, Rgba colour) {
    if (x1 > x2 || y1 > y2) return;
    FillRect(x1, y1, x2 - x1 + 1, 1, colour);
    // The four sides share no pixel, so a translucent colour is not blended twice at the corners
    // or on a box one pixel wide or high.
    if (y2 > y1) FillRect(x1, y2, x2 - x1 + 1, 1, colour);
    if (y2 - y1 > 1) {
        FillRect(x1, y1 + 1, 1, y2 - y1 - 1, colour);
        if (x2 > x1) FillRect(x2, y1 + 1, 1, y2 - y1 - 1, colour);
    }
}

void Canvas::Draw(const Canvas& src, int x, int y, int scale, bool mirrored) {
    scale = std::max(1, scale);
    for (int j = 0; j < src.Height(); ++j) {
        for (int i = 0; i < src.Width(); ++i) {
            // Mirroring changes which source column is read, not where the block lands: at scale
            // 3, i = 2 fills x + 6 to x + 8 either way.
            const Rgba c = src.At(mirrored ? src.Width() - 1 - i : i, j);
            if (c.a == 0) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    Blend(x + i * scale + dx, y + j * scale + dy, c, 1.0f);
            }
        }
    }
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (Inside(x + i, y + j)) out.Set(i, j, At(x + i, y + j));
        }
    }
    return out;
}

}  // namespace content
