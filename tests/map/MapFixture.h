#pragma once

#include <string>
#include <vector>

#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/TestEngine.h"

namespace map_test {

// The loaded resources a map refers to, built with the writers into a temporary assets folder:
//   sheets   M1 (frames 104x50, 30x30, 20x20, 4x4) and M3 (one 10x10 frame)
//   actions  M1_Stay (sheet M1): motion 0 delays 2, 3; motion 1 with the bonus-level motion bit;
//                                motion 2 starting on a bar frame; motion 3 on the 4x4 frame
//            DupA "Dup" (sheet M3): motion 0 delays 5, 5
//            DupB "Dup" (sheet M1): motion 0 delays 1, 4
//            M3_Stay (sheet M3): motion 0 one frame
//   pattern sets with codes 1001 (two patterns) and 1002 (one pattern)
//   Stage.xoi types: hero, enemy, interface, menu, menu
// and the files of map "Stage01", described by Xmm(), Xor(), Xom(), Xtg().
class MapFixture {
public:
    static constexpr SIZE_WH kScreen = {400, 300};

    MapFixture();

    static MapFileDesc Xmm();
    static MapRouteFileDesc Xor();
    static MapPlacementFileDesc Xom();
    static MapTriggerFileDesc Xtg();

    void WriteMap(const MapFileDesc& xmm);
    void WriteMap(const MapFileDesc& xmm, const MapRouteFileDesc& xor_,
                  const MapPlacementFileDesc& xom, const MapTriggerFileDesc& xtg);
    void WriteAsset(const std::string& name, const std::vector<uint8_t>& bytes) {
        m_engine.WriteAsset(name, bytes);
    }
    void RemoveAsset(const std::string& name);

    // Loads "Stage01" with every loaded resource, with or without the object-type list and the
    // pattern sets.
    int Load(CXMap& map, bool withObjTypes = true, bool withPatternSets = true);

    const CXAction& Action(int index) const { return *m_actions[static_cast<size_t>(index)]; }
    const CXPatternMgr& PatternSet(int index) const {
        return *m_patternSets[static_cast<size_t>(index)];
    }
    const std::vector<CXObjTypeInMap>& ObjTypes() const { return m_objTypes; }

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_m1;
    CXFrame m_m3;
    std::vector<CXAction*> m_actions;
    CXAction m_m1Stay;
    CXAction m_dupA;
    CXAction m_dupB;
    CXAction m_m3Stay;
    std::vector<CXPatternMgr*> m_patternSets;
    CXPatternMgr m_p1001;
    CXPatternMgr m_p1002;
    std::vector<CXObjTypeInMap> m_objTypes;
};

}  // namespace map_test
