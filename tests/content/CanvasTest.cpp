#include "content/art/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/art/Shape.h"

namespace {

using content::Canvas;
using content::Rgba;
using content::Shape;
using content::Vec2;

constexpr Rgba kWhite{255, 255, 255, 255};

// Total alpha of a canvas in pixels: the drawn area.
double CoveredArea(const Canvas& c) {
    double sum = 0;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x)
            sum += c.AlphaAt(x, y) / 255.0;
    }
    return sum;
}

struct AreaCase {
    const char* name;
    Shape shape;
    double area;
};

TEST(Canvas, AntiAliasedShapesCoverTheirArea) {
    const double pi = 3.14159265358979;
    const AreaCase cases[] = {
        {"circle", Shape::Circle({32.3, 30.7}, 11), pi * 11 * 11},
        {"ellipse turned", Shape::Ellipse({32, 32}, {14, 6}, 33), pi * 14 * 6},
        // A capsule: a 20 × 8 rectangle and two half circles of radius 4.
        {"capsule", Shape::Capsule({20, 20}, {36, 32}, 4, 4), 20 * 8 + pi * 16},
        {"triangle", Shape::Polygon({{10, 10}, {50, 14}, {22, 50}}),
         0.5 * std::abs((50 - 10) * (50 - 10) - (14 - 10) * (22 - 10))},
        // An L: non-convex, its inner corner must stay empty.
        {"L shape", Shape::Polygon({{10, 10}, {20, 10}, {20, 40}, {50, 40}, {50, 50}, {10, 50}}),
         10 * 40 + 30 * 10},
        {"stroke", Shape::Stroke({{10, 10}, {50, 10}}, 4, false), 40 * 4 + pi * 4},
        {"grown square", Shape::Polygon({{20, 20}, {40, 20}, {40, 40}, {20, 40}}).Grown(2),
         20 * 20 + 4 * 20 * 2 + pi * 4},
        // Rounded by more than the exact band around the vertices: the corners stay round.
        {"rounded square", Shape::Polygon({{22, 22}, {42, 22}, {42, 42}, {22, 42}}).Grown(12),
         20 * 20 + 4 * 20 * 12 + pi * 144},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(64, 64);
        canvas.FillShape(c.shape, kWhite);
        EXPECT_NEAR(CoveredArea(canvas), c.area, c.area * 0.01 + 1.0);
    }
    Canvas l(64, 64);
    l.FillShape(cases[4].shape, kWhite);
    EXPECT_EQ(l.AlphaAt(35, 25), 0);  // inside the L's notch
    EXPECT_EQ(l.AlphaAt(15, 25), 255);
}

TEST(Canvas, EdgesAreRampedByCoverage) {
    // A vertical edge through the middle of column 10: that column is half covered.
    Canvas c(20, 4);
    c.FillShape(Shape::Polygon({{0, 0}, {10.5f, 0}, {10.5f, 4}, {0, 4}}), kWhite);
    EXPECT_EQ(c.AlphaAt(9, 2), 255);
    EXPECT_EQ(c.AlphaAt(10, 2), 128);
    EXPECT_EQ(c.AlphaAt(11, 2), 0);
    // A self-crossing outline fills by the non-zero rule: a star's middle is filled.
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
        const double a = (i * 144.0 - 90) * 3.14159265358979 / 180.0;
        star.push_back(
            {static_cast<float>(32 + 20 * std::cos(a)), static_cast<float>(32 + 20 * std::sin(a))});
    }
    Canvas s(64, 64);
    s.FillShape(Shape::Polygon(star), kWhite);
    EXPECT_EQ(s.AlphaAt(32, 32), 255);
}

TEST(Canvas, CompositesSourceOverWithStraightAlpha) {
    Canvas c(3, 1, Rgba{0, 0, 255, 255});
    c.Set(1, 0, Rgba{0, 0, 0, 0});
    c.Set(2, 0, Rgba{0, 0, 255, 102});
    for (int x = 0; x < 3; ++x)
        c.Blend(x, 0, Rgba{255, 0, 0, 255}, 0.6f);
    // Over opaque blue: 60 : 40, opaque.
    EXPECT_EQ(c.At(0, 0), (Rgba{153, 0, 102, 255}));
    // Over nothing: the colour itself, 60% opaque.
    EXPECT_EQ(c.At(1, 0), (Rgba{255, 0, 0, 153}));
    // Over 40% blue: alpha 0.6 + 0.4 × 0.4 = 0.76, colours weighted 0.6 : 0.16.
    EXPECT_EQ(c.At(2, 0), (Rgba{201, 0, 54, 194}));
}

TEST(Canvas, DrawsScaledAndMirroredCopies) {
    Canvas src(2, 1);
    src.Set(0, 0, Rgba{255, 0, 0, 255});
    src.Set(1, 0, Rgba{0, 255, 0, 255});
    Canvas dst(4, 2);
    dst.Draw(src, 0, 0, 2, true);
    EXPECT_EQ(dst.At(0, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dst.At(1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dst.At(2, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dst.At(3, 0), (Rgba{255, 0, 0, 255}));
    const Canvas crop = dst.Crop(3, 1, 2, 2);  // reaches past the edge: transparent there
    EXPECT_EQ(crop.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(crop.At(1, 1), (Rgba{0, 0, 0, 0}));
}

}  // namespace
