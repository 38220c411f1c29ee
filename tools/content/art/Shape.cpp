#include "content/art/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

namespace {

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

// Distance to a rounded cone whose axis runs from the origin along +y for h, with radius r1 at
// the origin and r2 at the far end; p.x is taken as its absolute value.
float UnevenCapsule(Vec2 p, float r1, float r2, float h) {
    p.x = std::fabs(p.x);
    const float b = (r1 - r2) / h;
    const float a = std::sqrt(std::max(0.0f, 1.0f - b * b));
    const float k = Dot(p, Vec2{-b, a});
    if (k < 0) return Length(p) - r1;
    if (k > a * h) return Length(p - Vec2{0, h}) - r2;
    return Dot(p, Vec2{a, b}) - r1;
}

Box PointsBox(const std::vector<Vec2>& points) {
    Box box;
    for (const Vec2& p : points)
        box = box.Union(Box{p.x, p.y, p.x, p.y});
    return box;
}

}  // namespace

Box Box::Union(const Box& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return {std::min(x1, o.x1), std::min(y1, o.y1), std::max(x2, o.x2), std::max(y2, o.y2)};
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float ra, float rb) {
    Shape s;
    s.m_kind = Kind::Capsule;
    s.m_points = {a, b};
    s.m_radiusA = ra;
    s.m_radiusB = rb;
    return s;
}

Shape Shape::Circle(Vec2 centre, float radius) {
    return Capsule(centre, centre, radius, radius);
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii, float degrees) {
    Shape s;
    s.m_kind = Kind::Ellipse;
    s.m_points = {centre};
    s.m_radiusA = radii.x;
    s.m_radiusB = radii.y;
    s.m_degrees = degrees;
    s.m_unturn = RigidTransform::FromDegrees(-degrees, Vec2{});
    return s;
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    Shape s;
    s.m_kind = Kind::Polygon;
    s.m_points = std::move(points);
    s.m_box = PointsBox(s.m_points);
    return s;
}

Shape Shape::Stroke(std::vector<Vec2> points, float width, bool closed) {
    Shape s;
    s.m_kind = Kind::Stroke;
    s.m_points = std::move(points);
    s.m_radiusA = width / 2;
    s.m_closed = closed;
    return s;
}

Shape Shape::Grown(float d) const {
    Shape s = *this;
    s.m_grow += d;
    return s;
}

Shape Shape::Transformed(const RigidTransform& t) const {
    Shape s = *this;
    for (Vec2& p : s.m_points)
        p = t.Apply(p);
    s.m_box = PointsBox(s.m_points);
    if (m_kind == Kind::Ellipse) {
        s.m_degrees += static_cast<float>(std::atan2(t.sinA, t.cosA) * 180.0 / 3.14159265358979);
        s.m_unturn = RigidTransform::FromDegrees(-s.m_degrees, Vec2{});
    }
    return s;
}

float Shape::Distance(Vec2 p) const {
    float d = 0;
    switch (m_kind) {
        case Kind::Capsule: {
            const Vec2 a = m_points[0];
            const Vec2 ab = m_points[1] - a;
            const float h = Length(ab);
            if (h <= std::fabs(m_radiusA - m_radiusB) || h < 1e-4f) {
                // One end's circle holds the other: the capsule is that circle.
                d = std::min(Length(p - a) - m_radiusA, Length(p - m_points[1]) - m_radiusB);
                break;
            }
            const Vec2 axis = ab * (1.0f / h);
            const Vec2 rel = p - a;
            d = UnevenCapsule(Vec2{Cross(axis, rel), Dot(axis, rel)}, m_radiusA, m_radiusB, h);
            break;
        }
        case Kind::Ellipse:
            d = EllipseDistance(p);
            break;
        case Kind::Polygon:
            d = PolygonDistance(p);
            break;
        case Kind::Stroke:
            d = StrokeDistance(p);
            break;
    }
    return d - m_grow;
}

float Shape::EllipseDistance(Vec2 p) const {
    const Vec2 q = m_unturn.Rotate(p - m_points[0]);
    const float rx = std::max(m_radiusA, 1e-3f);
    const float ry = std::max(m_radiusB, 1e-3f);
    // The usual first-order estimate: exact on the ellipse, close to it near the edge, which is
    // all the coverage ramp and small outlines need.
    const float k0 = Length(Vec2{q.x / rx, q.y / ry});
    const float k1 = Length(Vec2{q.x / (rx * rx), q.y / (ry * ry)});
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

float Shape::PolygonDistance(Vec2 p) const {
    const size_t n = m_points.size();
    if (n == 0) return std::numeric_limits<float>::max();
    // Far outside the vertices' box the distance to the box is enough: it is a lower bound
    // with the right sign, and coverage, outlines and rounding only need exact values near the
    // edge. A grown shape's edge lies m_grow further out, so the exact band widens with it
    // (otherwise a large rounding radius would come out as square corners).
    const float outside = std::max(std::max(m_box.x1 - p.x, p.x - m_box.x2),
                                   std::max(m_box.y1 - p.y, p.y - m_box.y2));
    if (outside > kExactBand + std::max(0.0f, m_grow)) return outside;
    float best = std::numeric_limits<float>::max();
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = m_points[i];
        const Vec2 b = m_points[(i + 1) % n];
        best = std::min(best, SegmentDistance(p, a, b));
        if (a.y <= p.y) {
            if (b.y > p.y && Cross(b - a, p - a) > 0) ++winding;
        } else if (b.y <= p.y && Cross(b - a, p - a) < 0) {
            --winding;
        }
    }
    return winding != 0 ? -best : best;
}

float Shape::StrokeDistance(Vec2 p) const {
    const size_t n = m_points.size();
    if (n == 0) return std::numeric_limits<float>::max();
    float best = Length(p - m_points[0]);
    const size_t segments = m_closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i)
        best = std::min(best, SegmentDistance(p, m_points[i], m_points[(i + 1) % n]));
    return best - m_radiusA;
}

Box Shape::Bounds() const {
    Box box;
    switch (m_kind) {
        case Kind::Capsule: {
            const float r = std::max(m_radiusA, m_radiusB);
            box = PointsBox(m_points).Grown(r);
            break;
        }
        case Kind::Ellipse: {
            const float r = std::max(m_radiusA, m_radiusB);
            box = PointsBox(m_points).Grown(r);
            break;
        }
        case Kind::Polygon:
            box = PointsBox(m_points);
            break;
        case Kind::Stroke:
            box = PointsBox(m_points).Grown(m_radiusA);
            break;
    }
    return box.Grown(std::max(0.0f, m_grow) + 1.0f);
}

}  // namespace content
