#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace content {

// Pixels x1..x2, y1..y2 of an image, both ends included; empty when x1 > x2.
struct PixelBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;

    bool Empty() const { return x1 > x2 || y1 > y2; }
    void Add(int x, int y) {
        if (Empty()) {
            *this = PixelBox{x, y, x, y};
            return;
        }
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A rect relative to a frame's origin, x1, y1, x2, y2, as the frame sheet stores it.
struct FrameRect {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The geometry the game reads from a frame, in map units (one map unit is one pixel of the
// frame). The origin is measured from the frame's top-left pixel; rects hold pixel indices
// relative to the origin with both ends included, so a rect from -3 to 4 spans 8 pixels.
struct FrameGeometry {
    float originX = 0;
    float originY = 0;
    FrameRect attack;
    FrameRect feet;
    FrameRect crash;
    float crashCellWidth = 0;
    float crashCellHeight = 0;
    std::vector<uint8_t> crashRows;  // bit 7 is column 0 (the crash rect's left), top row first

    // Origin x, y, then the attack, feet and crash rects, in the order of the frame record.
    std::array<float, 14> FrameInfo() const {
        return {originX, originY, attack.x1, attack.y1, attack.x2, attack.y2, feet.x1,
                feet.y1, feet.x2, feet.y2,   crash.x1,  crash.y1,  crash.x2,  crash.y2};
    }
};

}  // namespace content
