#pragma once

#include "base/SharedTypes.h"

class CXMapArea;

// Where a character is to be dropped at the end of its next animation step.
struct S_RESERVED_DROP {
    POS_POINT point;
    const CXMapArea* area = nullptr;
};
