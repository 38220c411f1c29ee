#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/CXSmartCharacter.h"
#include "format/MapFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/MapRecords.h"
#include "support/TestEngine.h"

namespace move_test {

// Every frame of the fixture's sheet "V" is 20 x 40 with its origin at (10, 40) and the feet rect
// (-4, 0, 6, 0): the feet are at the position's y and the front foot 6 ahead of x.
constexpr float kFrontFoot = 6;

// Patterns of the fixture's set. The walking ones react to the movement events the way a
// character's pattern files do: stand, walk (4 a step), run (8 a step) and short step (2 a step)
// change into each other on walk, run and short step; any of them turns on the turn event and
// stops on the stop event. The others stand still and only carry what a test looks at.
enum MovePattern : int {
    kStand = 0,
    kWalk,
    kRun,
    kShortStep,
    kTurn,
    kDecisionFrame,  // on a forward-jump decision frame
    kRunOverGaps,    // pattern attribute kPatternAttrRunOverGaps
    kPushUpFrame,    // on a push-up frame
    kMoveToCheck,    // pattern attribute kPatternAttrMoveToCheck
    kOverGap,        // pattern attribute kPatternAttrOverGap
    kHangListening,  // listens to the hang move-on event
    kAirFrame,       // on a frame without feet points: nothing lands on it
    kPatternCount
};

// Map description pieces, in the units of the map file.
using testing_support::Area;
using testing_support::Attr;
// A map 1000 x 600 with the given geometry.
MapFileDesc Map(std::vector<MapAttrDesc> attrs, std::vector<MapAreaDesc> areas);

// Sheet, action and pattern set written with the format writers and loaded with the game's
// loaders, and the maps the tests describe.
class MoveFixture {
public:
    MoveFixture();

    // Writes and loads the map (replacing the one loaded before); false when it does not load.
    bool Load(const MapFileDesc& map);
    CXMap& GetMap() { return *m_map; }

    // A smart character of kind type on the loaded map, set up in pattern at point; attr is its
    // object type's attribute word, also given to the character.
    std::unique_ptr<CXSmartCharacter> Make(POS_POINT point, int32_t type, int pattern = kStand,
                                           bool faceLeft = false, uint32_t attr = 0);

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXPatternMgr m_set;
    std::unique_ptr<CXMap> m_map;
    std::vector<std::unique_ptr<CXObjTypeInMap>> m_types;
};

}  // namespace move_test
