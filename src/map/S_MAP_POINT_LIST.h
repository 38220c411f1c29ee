#pragma once

#include <vector>

#include "base/SharedTypes.h"

// A point list of a map file: read and kept, used by no rule.
struct S_MAP_POINT_LIST {
    int unused = 0;
    std::vector<POS_POINT> points;
};
