#pragma once

#include <vector>

#include "MapFixture.h"
#include "format/MapFile.h"
#include "map/CXMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"

namespace map_test {

// Resources for stepping map objects, running their event patterns and swinging hammers,
// written beside MapFixture's into its assets folder:
//   sheet MO, frames (origin, attack, feet and crash rects in the .cpp):
//     0, 1, 2, 3  plain 20x20 pictures; 0 has crash rect (-4, -6, 4, 6), 1 crash (-2, -2, 2, 2)
//     4           a hammer joint of length 100000 (feet y2 100009, origin x 10, origin y 50)
//     5           a hammer joint of length 50000
//     6           a hammer head, attack rect (-8, -6, 8, 6)
//   action MO_Obj (sheet MO), motions kMotion*:
//     Plain       frame 0 delay 2 move (1, 0); frame 1 delay 3 move (10, 5)
//     Masked      frames 0, 1, 2, 3, delay 1, moves (1, 0), (2, 0), (4, 0), (8, 0); only frame 1
//                 carries kMaskedFrameAttr
//     Rest        one frame of delay 0
//     Contact     kMotionAttrContactEvents, frame 0
//     EventA      frames 0, 1, 2, delay 1, moves (0, 1), (0, 2), (0, 4); frame 1 has the
//                 secondary frame 2, drawn in front (-2), at (3, 4)
//     EventB      frames 1, 2, delay 1, moves (100, 0), (200, 0)
//     Second      frame 0 with the secondary frame 3 behind (index 3), frame 1 with -2
//     Joint       frame 4; Joint2 frame 5; Head frame 6
//   pattern set 3001 (actions MO_Obj), patterns kPattern*:
//     P0 plays EventA. Link 0 back to P0: {frames 0-2, switch at 2, target 0, offset (-1, -2)}.
//        Link 1, and-link on kMapObjEventPoke, to P1: {0-0, switch 0, target 1, (7, 8)},
//        {1-2, switch in range, target 0, (9, 10)}. Link 2, or-link on 0x1 | 0x2, to P2:
//        {0-2, switch in range, target 0}. Link 3, and-link on 0x10 | 0x20, to P3: {0-0, switch
//        0, target 0}. Link 4, and-link without trigger bits, to P4.
//     P1 plays EventB. Link 0 to P0: {0-1, switch in range, target 1, offset (30, 40)}.
//     P2 and P3 play EventB; link 0 back to P0 {0-1, switch in range, target 0}.
//     P4 plays EventA, without links.
class MapObjectFixture {
public:
    enum Motion {
        kMotionPlain,
        kMotionMasked,
        kMotionRest,
        kMotionContact,
        kMotionEventA,
        kMotionEventB,
        kMotionSecond,
        kMotionJoint,
        kMotionJoint2,
        kMotionHead,
    };
    enum Pattern { kPattern0, kPattern1, kPattern2, kPattern3, kPattern4 };
    static constexpr uint32_t kPatternCode = 3001;
    static constexpr uint32_t kMaskedFrameAttr = 0x40;
    static constexpr float kJointLength = 100000;
    static constexpr float kJoint2Length = 50000;

    MapObjectFixture();

    // A map object of the fixture's action playing motion at (x, y), facing flipX.
    static MapObjDesc Object(int motion, int32_t x = 0, int32_t y = 0, float flipX = 1);
    // The map's name lists name the fixture's sheet and action (local action 0).
    static MapFileDesc Map(std::vector<MapObjDesc> objects, std::vector<MapGroupDesc> groups = {});

    // Writes xmm as "Stage01" and loads it with the fixture's resources.
    int Load(CXMap& map, const MapFileDesc& xmm, bool withPatternSets = true);

    const CXAction& Action() const { return m_action; }
    const CXMotion* GetMotion(int motion) const { return m_action.GetMotion(motion); }
    const CXPatternMgr& PatternSet() const { return m_patternSet; }
    const CXPattern* GetPattern(int pattern) const { return m_patternSet.GetPattern(pattern); }
    const CXFrameInfo* GetFrame(int index) const { return m_sheet.GetXFrameInfo(index); }

private:
    MapFixture m_base;  // the engine and its assets folder
    CXFrame m_sheet;
    CXAction m_action;
    CXPatternMgr m_patternSet;
};

}  // namespace map_test
