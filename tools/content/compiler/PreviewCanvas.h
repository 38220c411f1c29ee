#pragma once

#include <string>

#include "content/art/Canvas.h"
#include "content/art/Rgba.h"

namespace content {

// A diagram of a region of a map: map units in, pixels out, with a title band above the map and
// a legend band below. Everything is drawn with integer, unsmoothed pixels so the same map
// always gives the same picture, and anything outside the picture is dropped.
class PreviewCanvas {
public:
    // Pixels between the drawn region and the picture's edges, and the bands' heights.
    static constexpr int kMargin = 24;
    static constexpr int kBandHeight = 16;
    // Labels use the built-in font at this many pixels per font pixel.
    static constexpr int kTextScale = 2;

    struct Region {
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
    };

    PreviewCanvas(Region region, float scale, Rgba background);

    Canvas& Image() { return m_image; }
    float Scale() const { return m_scale; }
    int PixelX(float x) const;
    int PixelY(float y) const;

    // Map-space drawing.
    void FillRect(float x1, float y1, float x2, float y2, Rgba colour);
    void StrokeRect(float x1, float y1, float x2, float y2, Rgba colour);
    // A line thickness pixels wide; dashed lines leave every other stretch of dash pixels out.
    void Line(float x1, float y1, float x2, float y2, Rgba colour, int thickness = 1, int dash = 0);
    // Markers of a fixed pixel size around a map point.
    void Cross(float x, float y, int radius, Rgba colour);
    void Square(float x, float y, int radius, Rgba colour);
    void Diamond(float x, float y, int radius, Rgba colour);
    // A piece of a picture stretched over a map rectangle (nearest pixel), mirrored when asked,
    // with its alpha scaled by opacity.
    void Picture(const Canvas& source, int sx, int sy, int sw, int sh, float x1, float y1, float x2,
                 float y2, bool mirrored, float opacity);

    // Text with its top-left at a pixel, on a dark backing so it stays readable on anything.
    void PixelLabel(int px, int py, const std::string& text, Rgba colour);
    // Text just above and right of a map point.
    void Label(float x, float y, const std::string& text, Rgba colour);
    static int TextWidth(const std::string& text);
    static int TextHeight();

private:
    void Dot(int px, int py, Rgba colour, int thickness);

    Region m_region;
    float m_scale;
    Canvas m_image;
};

}  // namespace content
