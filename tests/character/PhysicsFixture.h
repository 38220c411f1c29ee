#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/CXCharacter.h"
#include "format/MapFile.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeKind.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/MapRecords.h"
#include "support/TestEngine.h"

namespace physics_test {

// Frames of the sheet "Ph". The body frames are 20 x 40 with origin (10, 40) (the body covers
// x - 10 … x + 9 and y - 40 … y - 1 facing right), hand point (x + 6 × facing, y - 36).
enum SheetFrame : int32_t {
    kBody = 0,      // feet rect (-4, 0, 6, 0): feet points (x - 4, y) and (x + 6, y) facing right
    kBodyStep = 1,  // feet rect (-4, 0, 6, 3): feet point 2 lies 3 lower
    kBlock = 2,     // a map object's picture: crash rect (0, 0, 20, 10)
    kSmall = 3,     // a secondary picture: crash rect (0, 0, 4, 4)
};

// Motions of the action "Ph_Act": one frame of 100 steps each unless said otherwise, with the
// motion-frame attribute word named.
enum Motion : int32_t {
    kWalkBoth = 0,  // ground follow, both feet points
    kWalk1,         // ground follow, feet point 1
    kWalk2,         // ground follow, feet point 2
    kWalkNone,      // ground follow, neither feet point
    kPushUp,        // ground follow, push-up only, both points
    kResearch,      // ground follow, land searched again, both points
    kFallDir,       // ground follow, both points, a fall gets a direction
    kStepBoth,      // kBodyStep frame: ground follow, both points
    kStepNone,      // kBodyStep frame: ground follow, neither point
    kAir,           // no ground follow: neither follows the land nor lands
    kHang,          // frame 0 hanging; frame 1 not, on the kBodyStep picture
    kNoWall,        // no wall test
    kDecide,        // forward-jump decision frame
    kObjPlain,      // map object: kBlock
    kObjSecond,     // map object: kBlock with kSmall as secondary frame at (30, 0)
    kMotionCount
};

constexpr float kMapWidth = 1000;
constexpr float kMapHeight = 600;
constexpr int32_t kSecondOffsetX = 30;

// A pattern of the set: its attribute word and motion, with no links unless given.
PatternSetPatternDesc PatternOf(uint32_t attr, int32_t motion,
                                std::vector<PatternSetLinkDesc> links = {},
                                uint32_t eventMask = 0xFFFFFFFF);

// Sheet "Ph" and action "Ph_Act" written with the format writers and loaded; maps and pattern
// sets are written and loaded per test. The map is 1000 x 600 with one area over all of it.
class PhysicsFixture {
public:
    PhysicsFixture();

    // Writes and loads map "Ph" with this geometry and these map objects (actions of "Ph_Act"),
    // replacing the map loaded before; characters made earlier must not be used afterwards.
    bool LoadMap(const std::vector<MapAttrDesc>& attrs,
                 const std::vector<MapObjDesc>& objects = {});
    // Loads a set of these patterns, replacing the one before.
    bool LoadPatterns(const std::vector<PatternSetPatternDesc>& patterns);
    // Loads a set of one pattern of that attribute word and motion.
    bool LoadPattern(uint32_t attr, int32_t motion) {
        return LoadPatterns({PatternOf(attr, motion)});
    }

    CXMap& Map() { return *m_map; }
    const CXPatternMgr& Patterns() const { return *m_set; }

    // A character in pattern at point on the map, of an object type of that kind and hit points,
    // with the world's jump table; kind index 4.
    std::unique_ptr<CXCharacter> Make(int pattern, POS_POINT point, bool faceLeft = false,
                                      int32_t type = kObjTypeEnemy, int32_t hitPoint = 100);

    static constexpr float kJumpTable[] = {23, 17, 11, 6, 3, 1, 0};

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    std::unique_ptr<CXMap> m_map;
    std::unique_ptr<CXPatternMgr> m_set;
    std::vector<std::unique_ptr<CXObjTypeInMap>> m_types;
};

using testing_support::Attr;
using testing_support::Cliff;

// One step of the world's order for a character: playback, wall, feet, rise and fall, end.
void Step(CXCharacter& c, int cycle);

}  // namespace physics_test
