/*
 * Pins down the edge rules of the rectangle helpers: points, rectangles and intervals that merely
 * touch count as meeting, and a frame rectangle is placed about a point and mirrored when facing
 * left. The tables pair inputs on an edge with inputs just beyond it.
 */
#include "base/RectRules.h"

#include <gtest/gtest.h>

namespace {

// Spans x 10 to 30 and y 20 to 40; the point and pair tables are laid out around these edges.
constexpr POS_RECT kBox{10, 20, 30, 40};

struct PointCase {
    POS_POINT p;
    bool inside;
};

TEST(RectRules, PointsOnEveryEdgeAreInside) {
    const PointCase cases[] = {
        {{10, 20}, true},     {{30, 40}, true},      {{10, 40}, true},      {{20, 30}, true},
        {{9.99f, 30}, false}, {{30.01f, 30}, false}, {{20, 19.99f}, false}, {{20, 40.01f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPointInRect(c.p, kBox), c.inside) << c.p.x << ", " << c.p.y;
    }
}

struct PairCase {
    POS_RECT other;
    bool overlap;
    bool inside;
};

TEST(RectRules, OverlapAndInsideAreInclusive) {
    const PairCase cases[] = {
        {{30, 40, 50, 60}, true, false},  // shares one corner only
        {{0, 20, 10, 40}, true, false},   // shares the left edge only
        {{10, 20, 30, 40}, true, true},   // the same rect
        {{12, 22, 28, 38}, true, true},   // strictly inside
        {{30.5f, 20, 40, 40}, false, false}, {{10, 40.5f, 30, 50}, false, false},
        {{0, 0, 100, 100}, true, false},  // covers it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRectOverlap(kBox, c.other), c.overlap) << c.other.x1 << ", " << c.other.y1;
        // Overlap must not depend on the argument order. The inside test does, with the inner
        // rectangle first.
        EXPECT_EQ(IsRectOverlap(c.other, kBox), c.overlap) << c.other.x1 << ", " << c.other.y1;
        EXPECT_EQ(IsRectInside(c.other, kBox), c.inside) << c.other.x1 << ", " << c.other.y1;
    }
}

TEST(RectRules, IntervalsSharingOnlyAnEndShareARegion) {
    struct IntervalCase {
        float a1, a2, b1, b2;
        bool shared;
    };
    const IntervalCase cases[] = {
        {0, 10, 10, 20, true},      // touch at one end
        {10, 20, 0, 10, true},      // the same, the other way round
        {5, 5, 0, 10, true},        // a point inside
        {0, 10, 10.5f, 20, false},  // a gap
        {-20, -10, -9.5f, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSharedRegion(c.a1, c.a2, c.b1, c.b2), c.shared) << c.a1 << ".." << c.a2;
    }
}

// Facing right adds the point: 100 - 5 = 95 and 100 + 12 = 112. Facing left negates the offsets
// and swaps them so that x1 stays the smaller: 100 - 12 = 88 and 100 + 5 = 105.
TEST(RectRules, FacingLeftMirrorsTheXRangeAboutThePoint) {
    const POS_RECT frameRect{-5, -60, 12, 0};
    const POS_RECT right = PlaceFrameRect(frameRect, {100, 200}, 1.0f);
    const POS_RECT left = PlaceFrameRect(frameRect, {100, 200}, -1.0f);
    EXPECT_FLOAT_EQ(right.x1, 95);
    EXPECT_FLOAT_EQ(right.x2, 112);
    EXPECT_FLOAT_EQ(left.x1, 88);
    EXPECT_FLOAT_EQ(left.x2, 105);
    // Facing leaves y alone: 200 - 60 = 140 and 200 + 0 = 200.
    for (const POS_RECT& r : {right, left}) {
        EXPECT_FLOAT_EQ(r.y1, 140);
        EXPECT_FLOAT_EQ(r.y2, 200);
    }
    // Facing 0 counts as right.
    EXPECT_FLOAT_EQ(PlaceFrameRect(frameRect, {100, 200}, 0.0f).x1, 95);
}

}  // namespace
