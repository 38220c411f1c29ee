#pragma once

#include <filesystem>
#include <vector>

namespace placeholder {

// Colour channels 0 to 1.
struct Color {
    double r;
    double g;
    double b;
};

struct Point {
    double x;
    double y;
};

using Contour = std::vector<Point>;

// An opaque picture drawn in floating point, x to the right and y downward in pixels.
class Canvas {
public:
    Canvas(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Top row top, bottom row bottom, linear in between.
    void FillVerticalGradient(Color top, Color bottom);
    // Lightens towards color around a centre, fading out at radius: a soft backlight.
    void AddGlow(Point centre, double radius, Color color, double strength);
    // Fills the area inside an odd number of the contours (so a contour inside another cuts a
    // hole), blending color over the picture by its coverage. Edges are anti-aliased: coverage
    // is exact across a row and sampled four times down each pixel.
    void FillShape(const std::vector<Contour>& contours, Color color, double opacity = 1.0);

    // The picture turned a quarter turn anticlockwise.
    Canvas RotatedAnticlockwise() const;

    // Writes 8-bit RGBA with full alpha. Throws std::runtime_error on failure.
    void WritePng(const std::filesystem::path& path) const;

private:
    Color& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const Color& At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

}  // namespace placeholder
