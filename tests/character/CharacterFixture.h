#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/CXCharacter.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/PatternRecords.h"
#include "support/TestEngine.h"

namespace character_test {

// Motions of the fixture's action "C_Act" (sheet "C": two textures; frame 0 and 2 on texture 0,
// frame 1 on texture 1; every frame has origin (10, 40) and feet rect (-4, 0, 6, 2)).
enum Motion : int32_t {
    kWalk = 0,      // 3 frames of 2 steps; frame 1 moves (4, 1), frame 2 moves (3, 0)
    kHold = 1,      // 2 frames of 1 step on texture 1
    kHitBehindMid,  // damage motions: two frames each, motion attr side | part
    kHitFrontMid,
    kHitBehindHigh,
    kHitFrontLow,
    kFallFrames,  // 3 frames of 2 steps, each giving a fall a direction
    kBusyHigh,    // a motion with a damage part bit, 3 frames
    kMotionCount
};

// The map "M" is 1000 x 600 with one area (0, 100)-(1000, 600).
constexpr float kMapWidth = 1000;
constexpr float kMapHeight = 600;
constexpr float kAreaTop = 100;
constexpr float kOriginY = 40;
constexpr float kFeetX1 = -4;
constexpr float kFeetY1 = 0;
constexpr float kFeetX2 = 6;
constexpr float kFeetY2 = 2;

using testing_support::Entry;
using testing_support::Link;
using testing_support::Pattern;
// A set of the given patterns over C_Act.
PatternSetDesc Set(std::vector<PatternSetPatternDesc> patterns);

// Sheet, action and map written with the format writers and loaded with the game's loaders.
class CharacterFixture {
public:
    CharacterFixture();

    // Loads the set (replacing the one loaded before); false when it does not load.
    bool Load(const PatternSetDesc& set);
    const CXPatternMgr& Patterns() const { return *m_set; }
    const CXFrame& Sheet() const { return m_sheet; }
    CXMap& Map() { return m_map; }

    // An object type of that kind, attribute word and hit points.
    const CXObjTypeInMap* Type(int32_t type, uint32_t attr = 0, int32_t hitPoint = 100);
    // A character of the loaded set set up in that pattern at point, on the fixture's map.
    std::unique_ptr<CXCharacter> Make(int pattern, POS_POINT point = {100, 300}, int32_t type = 1,
                                      bool faceLeft = false, bool scatter = false,
                                      uint32_t typeAttr = 0);

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    std::unique_ptr<CXPatternMgr> m_set;
    std::vector<std::unique_ptr<CXObjTypeInMap>> m_types;
};

}  // namespace character_test
