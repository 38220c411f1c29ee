#pragma once

class CXAction;
class CXMotion;

// A motion a map object can be switched to, with the frame it starts at. The last three values
// are kept as the file holds them; no rule reads them.
struct S_MAP_OBJ_PATTERN_MOTION {
    const CXAction* action = nullptr;
    const CXMotion* motion = nullptr;
    int startFrame = 0;
    int extra = 0;
    float extraX = 0;
    float extraY = 0;
};
