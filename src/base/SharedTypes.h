#pragma once

// The plain geometric records every subsystem passes around. Containment and overlap tests on
// rectangles are inclusive on all edges.

struct POS_POINT {
    float x = 0;
    float y = 0;
};

struct POS_RECT {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

struct SIZE_WH {
    float width = 0;
    float height = 0;
};
