#pragma once

#include <vector>

#include "MapFixture.h"
#include "format/MapFile.h"
#include "map/CXMap.h"

namespace map_test {

// Horizontal bars for the geometry queries, built with the writers beside the resources of
// MapFixture (whose engine it uses):
//   sheet   G1, frames with attack rects (x2, y2) = f0 (10, -20), f1 (30, -40), f2 (-5, 7),
//           f3 (50, -60), f4 (0, -80)
//   action  G1_Bar (sheet G1), each motion frame lasting one step:
//           kPlain        f0, a bar frame
//           kSecondary    f1, a bar frame whose secondary frame f2 (drawn at +100, +20) is the bar
//           kNoBarOption  f1 with that secondary frame, but not marked as the bar
//           kSwing        f3, f1, a bar frame each: what the event pattern plays
//           kNotBar       f0, not a bar frame
//           kBandEdge     f4, a bar frame: the hand point lies on the edge of the search band
//           kFarSecondary f1, a bar frame whose secondary frame f2 (at +0, +100) is the bar
//   pattern set 7001 (sheet G1): pattern 0 plays kSwing frames 0, 1, 0, 1, … (link 0 goes back
//           to frame 0 from frame 1)
class BarFixture {
public:
    enum Motion {
        kPlain,
        kSecondary,
        kNoBarOption,
        kSwing,
        kNotBar,
        kBandEdge,
        kFarSecondary,
    };

    BarFixture();

    // A map object of G1_Bar at (x, y); with its event pattern 0 being pattern 0 of set 7001.
    static MapObjDesc Object(Motion motion, int x, int y, bool withEventPattern = false);
    // Writes "Stage01" with these objects (and no geometry) and loads it with G1 and G1_Bar.
    int Load(CXMap& map, const std::vector<MapObjDesc>& objects);

    MapFixture& Base() { return m_base; }

private:
    MapFixture m_base;
    CXFrame m_g1;
    CXAction m_bar;
    CXPatternMgr m_swing;
};

}  // namespace map_test
