#pragma once

#include <cmath>

namespace content {

// A point or vector in drawing space: x to the right, y downward, in pixels.
struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

// A rotation by an angle in degrees followed by a translation. Positive angles turn
// counter-clockwise as seen on the screen (y downward): a vector pointing down turns towards +x.
struct RigidTransform {
    float cosA = 1;
    float sinA = 0;
    Vec2 offset;

    static RigidTransform FromDegrees(float degrees, Vec2 offset) {
        const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)), offset};
    }
    Vec2 Rotate(Vec2 v) const { return {v.x * cosA + v.y * sinA, -v.x * sinA + v.y * cosA}; }
    Vec2 Apply(Vec2 v) const { return Rotate(v) + offset; }
};

}  // namespace content
