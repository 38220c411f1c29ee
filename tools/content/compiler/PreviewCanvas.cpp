/*
 * Turns map coordinates into pixels and paints shapes, markers, scaled pictures and text into one
 * image. The constructor fixes region and scale and sizes the image from them, so neither can
 * change later. Map-space calls go through PixelX and PixelY, which add the margin and the title
 * band; PixelLabel takes pixels directly. Later calls paint over earlier ones, so the caller's
 * order decides what stays visible.
 */
#include "content/compiler/PreviewCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/art/BitmapFont.h"

namespace content {
namespace {

constexpr Rgba kLabelBacking{0, 0, 0, 170};

// Rounds up so that a part of a pixel at the far edge still gets room. There is no clamp as in
// ToPixel, so the region must be finite.
int Pixels(float units, float scale) {
    return static_cast<int>(std::ceil(units * scale));
}

// A pixel coordinate from a float that may lie far outside the picture (or be no number at all,
// in a damaged file); everything out there is dropped anyway.
int ToPixel(float v) {
    constexpr float kFar = 1.0e6f;
    // Both tests are negated because a comparison with NaN is false: NaN takes this first branch
    // instead of reaching the cast, which would be undefined for it.
    if (!(v > -kFar)) return static_cast<int>(-kFar);
    if (!(v < kFar)) return static_cast<int>(kFar);
    // Floor, not a plain cast, keeps the steps even across zero: -0.5 becomes -1, where a cast
    // would give 0.
    return static_cast<int>(std::floor(v));
}

}  // namespace

// The extra 1 makes room for both end pixels. A region 1000 by 400 at scale 0.5 gives 500 + 48 + 1
// = 549 by 200 + 48 + 32 + 1 = 281 pixels.
PreviewCanvas::PreviewCanvas(Region region, float scale, Rgba background)
    : m_region(region),
      m_scale(scale),
      m_image(Pixels(region.x2 - region.x1, scale) + 2 * kMargin + 1,
              Pixels(region.y2 - region.y1, scale) + 2 * kMargin + 2 * kBandHeight + 1,
              background) {}

int PreviewCanvas::PixelX(float x) const {
    return kMargin + ToPixel((x - m_region.x1) * m_scale);
}

int PreviewCanvas::PixelY(float y) const {
    return kBandHeight + kMargin + ToPixel((y - m_region.y1) * m_scale);
}

// Both corner pixels are included, so a rectangle of no width still shows as one column. Expects
// x1 <= x2 and y1 <= y2.
void PreviewCanvas::FillRect(float x1, float y1, float x2, float y2, Rgba colour) {
    const int px1 = PixelX(x1);
    const int py1 = PixelY(y1);
    m_image.FillRect(px1, py1, PixelX(x2) - px1 + 1, PixelY(y2) - py1 + 1, colour);
}

void PreviewCanvas::StrokeRect(float x1, float y1, float x2, float y2, Rgba colour) {
    m_image.StrokeRect(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2), colour);
}

void PreviewCanvas::Dot(int px, int py, Rgba colour, int thickness) {
    // Thick lines grow up and left of the exact pixel, so a 1-pixel line is exact.
    const int lead = (thickness - 1) / 2;
    m_image.FillRect(px - lead, py - lead, thickness, thickness, colour);
}

void PreviewCanvas::Line(float x1, float y1, float x2, float y2, Rgba colour, int thickness,
                         int dash) {
    // Bresenham over the pixel end points; each pixel is set once per line, so translucent
    // colours do not darken where steps overlap (thick lines excepted).
    int px = PixelX(x1);
    int py = PixelY(y1);
    const int qx = PixelX(x2);
    const int qy = PixelY(y2);
    const int dx = std::abs(qx - px);
    // Kept negative so that one error sum serves both axes. From (0,0) to (4,2) the error starts
    // at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dy = -std::abs(qy - py);
    const int stepX = px < qx ? 1 : -1;
    const int stepY = py < qy ? 1 : -1;
    int error = dx + dy;
    for (int n = 0;; ++n) {
        // With dash 4, steps 0 to 3 are drawn and 4 to 7 left out. Testing dash first avoids a
        // division by zero for solid lines.
        if (dash <= 0 || (n / dash) % 2 == 0) Dot(px, py, colour, thickness);
        // Tested after drawing, so the end pixel is reached and a line of no length still gives
        // one dot.
        if (px == qx && py == qy) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            px += stepX;
        }
        if (e2 <= dx) {
            error += dx;
            py += stepY;
        }
    }
}

void PreviewCanvas::Cross(float x, float y, int radius, Rgba colour) {
    const int px = PixelX(x);
    const int py = PixelY(y);
    for (int k = -radius; k <= radius; ++k) {
        m_image.FillRect(px + k, py + k, 1, 1, colour);
        // The centre belongs to both strokes; skipping it here keeps a translucent colour from
        // being laid on twice.
        if (k != 0) m_image.FillRect(px + k, py - k, 1, 1, colour);
    }
}

void PreviewCanvas::Square(float x, float y, int radius, Rgba colour) {
    const int px = PixelX(x);
    const int py = PixelY(y);
    m_image.FillRect(px - radius, py - radius, 2 * radius + 1, 2 * radius + 1, colour);
}

void PreviewCanvas::Diamond(float x, float y, int radius, Rgba colour) {
    const int px = PixelX(x);
    const int py = PixelY(y);
    for (int k = -radius; k <= radius; ++k) {
        const int half = radius - std::abs(k);
        m_image.FillRect(px - half, py + k, 2 * half + 1, 1, colour);
    }
}

void PreviewCanvas::Picture(const Canvas& source, int sx, int sy, int sw, int sh, float x1,
                            float y1, float x2, float y2, bool mirrored, float opacity) {
    const int px1 = PixelX(x1);
    const int py1 = PixelY(y1);
    // No extra pixel here, unlike FillRect: the right and bottom edges are exclusive, so pictures
    // that share an edge do not overlap.
    const int pw = PixelX(x2) - px1;
    const int ph = PixelY(y2) - py1;
    if (pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0) return;
    for (int j = 0; j < ph; ++j) {
        const int v = sy + std::min(sh - 1, j * sh / ph);
        if (v < 0 || v >= source.Height()) continue;
        for (int i = 0; i < pw; ++i) {
            int u = std::min(sw - 1, i * sw / pw);
            // Mirrors within the piece before its offset is added: with sw 10, column 0 reads
            // column 9 of the piece, not of the whole texture.
            u = sx + (mirrored ? sw - 1 - u : u);
            if (u < 0 || u >= source.Width()) continue;
            const Rgba c = source.At(u, v);
            if (c.a == 0) continue;
            m_image.Blend(px1 + i, py1 + j, c, opacity);
        }
    }
}

int PreviewCanvas::TextWidth(const std::string& text) {
    return BitmapFont::TextWidth(text, kTextScale);
}

int PreviewCanvas::TextHeight() {
    return BitmapFont::kGlyphHeight * kTextScale;
}

void PreviewCanvas::PixelLabel(int px, int py, const std::string& text, Rgba colour) {
    if (text.empty()) return;
    m_image.FillRect(px - 1, py - 1, TextWidth(text) + 2, TextHeight() + 2, kLabelBacking);
    BitmapFont::Draw(m_image, px, py, text, colour, kTextScale);
}

void PreviewCanvas::Label(float x, float y, const std::string& text, Rgba colour) {
    // Lifting by the text height puts the bottom of the text, not its top, 3 pixels above the
    // point.
    PixelLabel(PixelX(x) + 3, PixelY(y) - TextHeight() - 3, text, colour);
}

}  // namespace content
