#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "combat/CXFighterCharacter.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/PatternRecords.h"
#include "support/TestEngine.h"

namespace combat_test {

// Motions of the fixture's action "F_Act" (sheet "F", one texture, every frame with origin
// (10, 40), feet rect (-4, 0, 6, 2) and a crash bitmap of 2 × 5 cells, rows 0x80 and 0x01).
enum Motion : int32_t {
    kStand = 0,  // 2 frames of 3 steps
    kWindUp,     // 2 frames of 2 steps; frame 1 moves 5 forward
    kStrike,     // 4 frames of 2 steps, frames 1 and 2 live (attack active); an attack motion
    kDodge,      // 2 frames of 2 steps; evades an attacker in front
    kHit,        // 2 frames of 2 steps; a damage motion
    kCodes,      // 6 frames of 1 step with the attack-code frame attributes, see kCodeFrames
    kLongLive,   // a live frame of 60 steps, then a frame of 2
    kMotionCount
};

// Frame attributes of motion kCodes, frame by frame.
inline constexpr uint32_t kCodeFrames[] = {0, 0x80, 0xc0, 0x88, 0xc8, 0x08};

// Patterns of the standard set (StandardSet).
enum Pattern : int32_t {
    kPStand = 0,
    kPWindUp,
    kPStrike,
    kPDodge,
    kPHit,
    kPCodes,  // plays kCodes; a clash pattern
    kPLong,   // plays kLongLive; its attack route 0 switches into the strike after 60 steps
    kPCount
};

// Links of the stand pattern, by index.
enum StandLink : int32_t {
    kStandLoop = 0,
    kStandToWindUp,  // on attack (8)
    kStandToHit,     // on hit (1)
    kStandToDodge,   // on guard (0x2000000)
    kStandWalk,      // on walk (0x20): loops into itself moving
    kStandLinkCount
};

constexpr float kGroundY = 300;

// Builders of pattern-set records over F_Act.
using testing_support::Entry;
using testing_support::Link;
using testing_support::Pattern;
PatternSetAttackRouteDesc AttackRoute(std::vector<PatternSetRouteLinkDesc> steps);
PatternSetAvoidRouteDesc AvoidRoute(std::vector<PatternSetRouteLinkDesc> steps);

// Stand, wind-up, strike, dodge, hit and the attack-code pattern. Stand has attack route 0
// (wind-up, then strike: two links) and avoid route 0 (into dodge: one link); avoid route 1 has
// a second step naming link avoidSecondLink of the dodge pattern.
PatternSetDesc StandardSet(int32_t avoidSecondLink = 0);

// Sheet, action and a map 2000 × 600 with one area and a flat land line at y 300, written with
// the format writers and loaded with the game's loaders.
class CombatFixture {
public:
    CombatFixture();

    bool Load(const PatternSetDesc& set);
    const CXPatternMgr& Patterns() const { return *m_set; }
    CXMap& Map() { return m_map; }

    // A fighter of the loaded set, set up in that pattern at point (type 0 hero, 1 enemy).
    std::unique_ptr<CXFighterCharacter> Make(int pattern, POS_POINT point = {500, kGroundY},
                                             int32_t type = 1, bool faceLeft = false);

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    std::unique_ptr<CXPatternMgr> m_set;
    std::vector<std::unique_ptr<CXObjTypeInMap>> m_types;
};

// One world step of a fighter the way the stage drives it, without physics: change marks
// cleared, extra events raised, event patterns, route upkeep, playback, route advance. Returns
// the step's attack code.
int StepFighter(CXFighterCharacter& f, int cycle, uint32_t events = 0, bool hero = false);

}  // namespace combat_test
