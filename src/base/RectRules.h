#pragma once

#include "base/SharedTypes.h"

// The rectangle rules every layer shares. Edges are inclusive everywhere: a point on an edge is
// inside, and two rects that share only an edge coordinate overlap.

// Two closed intervals [a1, a2] and [b1, b2] share a point: they touch at an end or overlap.
constexpr bool IsSharedRegion(float a1, float a2, float b1, float b2) {
    return !(a1 > b2 || a2 < b1);
}

constexpr bool IsPointInRect(const POS_POINT& p, const POS_RECT& r) {
    return r.x1 <= p.x && p.x <= r.x2 && r.y1 <= p.y && p.y <= r.y2;
}

constexpr bool IsRectOverlap(const POS_RECT& a, const POS_RECT& b) {
    return IsSharedRegion(a.x1, a.x2, b.x1, b.x2) && IsSharedRegion(a.y1, a.y2, b.y1, b.y2);
}

constexpr bool IsRectInside(const POS_RECT& inner, const POS_RECT& outer) {
    return outer.x1 <= inner.x1 && inner.x2 <= outer.x2 && outer.y1 <= inner.y1 &&
           inner.y2 <= outer.y2;
}

// A frame rect (relative to the frame's origin) placed with the origin at `at`. Facing left
// (facing < 0) mirrors the x range about `at`, so x1 <= x2 still holds: [at - x2, at - x1].
constexpr POS_RECT PlaceFrameRect(const POS_RECT& rect, const POS_POINT& at, float facing = 1.0f) {
    if (facing < 0) return {at.x - rect.x2, at.y + rect.y1, at.x - rect.x1, at.y + rect.y2};
    return {at.x + rect.x1, at.y + rect.y1, at.x + rect.x2, at.y + rect.y2};
}
