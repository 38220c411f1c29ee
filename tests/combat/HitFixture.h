#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/TestEngine.h"

namespace hits_test {

// Frames of the fixture's one motion (action "H_Act" over sheet "H"), by their attribute word.
enum Frame : int {
    kFrameBraced = 0,  // both feet points: braced
    kFrameFoot2Only,   // feet point 2 alone also braces
    kFrameUnbraced,    // neither feet point
    kFrameWeak,        // a weak hit, braced
    kFrameCount
};

// Patterns of the fixture's set before the attack patterns.
enum PatternIndex : int {
    kPatternPlain = 0,
    kPatternSturdy,  // toughness up by a quarter
    kPatternGuard,   // guarding stance
    kPatternFirstAttack
};

// The one sheet frame: origin (10, 40), crash rect (-8, -40, 8, 0) with a bitmap of 5 rows of
// 2 x 8 cells, row r having only column r solid (rows 0x80, 0x40, 0x20, 0x10, 0x08).
constexpr POS_RECT kCrashRect{-8, -40, 8, 0};

// Map "M", 2000 x 1000: area 0 (0, 100)-(2000, 400) at level 0; area 1 (0, 400)-(2000, 700) at
// level 1; area 2 (0, 700)-(2000, 1000) at level -1.
constexpr int kAreaLevel0 = 0;
constexpr int kAreaLevel1 = 1;
constexpr int kAreaLevelMinus1 = 2;

// Sheet, action, map and one pattern set written with the format writers and loaded with the
// game's loaders; the set has one attack pattern for each attack value asked for.
class HitFixture {
public:
    explicit HitFixture(std::vector<int32_t> attackValues = {});

    const CXPatternMgr& Patterns() const { return m_set; }
    const CXPattern* Pattern(int index) const { return m_set.GetPattern(index); }
    // The attack pattern with that attack value (it must have been asked for).
    const CXPattern* AttackPattern(int32_t attackValue) const;
    const CXMotionFrame* MotionFrame(int frame) const;
    CXMap& Map() { return m_map; }

    // An active, entered enemy of the set at (x, the area's top + 200) in area, facing right
    // unless faceLeft, in the plain pattern.
    std::unique_ptr<CXFighterCharacter> MakeFighter(float x, int area = kAreaLevel0,
                                                    bool faceLeft = false);

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    CXPatternMgr m_set;
    CXObjTypeInMap m_type;
    std::vector<int32_t> m_attackValues;
};

}  // namespace hits_test
