#pragma once

#include <vector>

#include "content/art/Vec2.h"

namespace content {

// An axis-aligned box in drawing space; empty when x1 > x2 or y1 > y2.
struct Box {
    float x1 = 1;
    float y1 = 1;
    float x2 = 0;
    float y2 = 0;

    bool Empty() const { return x1 > x2 || y1 > y2; }
    // The smallest box holding both (an empty box adds nothing).
    Box Union(const Box& o) const;
    Box Grown(float d) const { return Empty() ? *this : Box{x1 - d, y1 - d, x2 + d, y2 + d}; }
};

// A filled shape described by its signed distance: negative inside, positive outside, in
// pixels. Coverage of a pixel follows from the distance at its centre (a one-pixel ramp across
// the edge), so every shape is anti-aliased the same way and can be grown (an outline) or
// combined with others (unions, clips) without polygon clipping.
class Shape {
public:
    // A rounded segment from a (radius ra) to b (radius rb): a limb.
    static Shape Capsule(Vec2 a, Vec2 b, float ra, float rb);
    static Shape Circle(Vec2 centre, float radius);
    // An ellipse with radii (rx, ry) turned by degrees (same sense as RigidTransform).
    static Shape Ellipse(Vec2 centre, Vec2 radii, float degrees);
    // Any simple or self-intersecting polygon, filled by the non-zero winding rule.
    static Shape Polygon(std::vector<Vec2> points);
    // A polyline of the given width with round joins and caps.
    static Shape Stroke(std::vector<Vec2> points, float width, bool closed);

    // The same shape pushed out by d pixels (negative shrinks); corners become round.
    Shape Grown(float d) const;
    // The same shape turned and moved.
    Shape Transformed(const RigidTransform& t) const;

    float Distance(Vec2 p) const;
    // Holds every point with a distance below 1 (so the anti-aliased edge is inside).
    Box Bounds() const;

private:
    enum class Kind { Capsule, Ellipse, Polygon, Stroke };

    float PolygonDistance(Vec2 p) const;
    float StrokeDistance(Vec2 p) const;
    float EllipseDistance(Vec2 p) const;

    Kind m_kind = Kind::Polygon;
    std::vector<Vec2> m_points;  // capsule: a, b; ellipse: centre; polygon and stroke: vertices
    float m_radiusA = 0;         // capsule radii, ellipse radii, stroke half width
    float m_radiusB = 0;
    float m_degrees = 0;      // ellipse turn
    RigidTransform m_unturn;  // undoes the ellipse's turn
    bool m_closed = false;
    float m_grow = 0;
    Box m_box;  // polygon: the vertices' box

    // Distances within this band of a polygon's box are exact.
    static constexpr float kExactBand = 6.0f;
};

}  // namespace content
