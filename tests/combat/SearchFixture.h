#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/S_CHARACTER_INFO.h"
#include "character/S_CHARACTER_STATIC_INFO.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/TestEngine.h"

namespace combat_test {

// A small fighter written with the format writers, for search rules the built-in pack cannot
// show on its own. Its sheet "G":
//   frame 0  the body: crash rect (-10, -40)-(10, 0), fully solid bitmap
//   frame 1+k (k = 0..4) attack frames: attack rect x 20 + 10k .. 28 + 10k, y -30 .. -20 (high)
//   frame 6  a duck: crash rect (-10, -10)-(10, 0)
//   frame 7  a thin post: crash rect (-2, -40)-(2, 0), for pinpoint targets
//   frame 8  a low attack: attack rect x 20 .. 28, y -8 .. -2
// Every frame stands braced (both feet points) so that the mortal test depends on the values.
// Its action "G_Act":
enum SearchMotion : int32_t {
    kStand = 0,  // frame 0, 2 steps
    kAttackA,    // frames 1..5, 1 step each, all live
    kAttackB,    // the same frames, another motion
    kAttackC,    // the same frames, a third motion
    kDuck,       // frame 6 then frame 0; avoids attacks from the front
    kThin,       // frame 7, 2 steps
    kHighSwing,  // frame 1, 1 step, live
    kLowSwing,   // frame 8, 1 step, live
    kKick,       // a wall kick: frames 0, 0, 0 (+10, touching the wall), 1 live; see ReboundSet
    kKickEarly,  // the same with the wall-contact run from its second frame on
    kSearchMotionCount
};

// Patterns of the sets SearchSet builds: 0 stands, then one attack pattern per attack route,
// then the duck.
struct SearchRouteSpec {
    int32_t motion = kAttackA;
    int32_t attackValue = 20;
    bool prefer = false;  // the attack pattern is preferred with an enemy behind
};

PatternSetDesc SearchSet(const std::vector<SearchRouteSpec>& routes, bool withAvoid);

// A fighter that kicks off a wall: pattern 0 stands, its one attack route (judged from frame 3,
// standing 10 further on) leads into pattern 1, a rebound attack playing motion, whose frame 2
// touches the wall (frame 1 as well in kKickEarly); link 1 of pattern 1 fires on the wall in
// front from frame 2 and turns the owner round into pattern 2.
PatternSetDesc ReboundSet(int32_t motion);

class SearchFixture {
public:
    SearchFixture();

    bool Load(const PatternSetDesc& set);
    const CXPatternMgr& Patterns() const { return *m_set; }
    const CXMotion* Motion(int32_t index) const { return m_action.GetMotion(index); }

    // A fighter of the loaded set standing in pattern 0 at point, facing right.
    CXFighterCharacter* MakeFighter(POS_POINT point, int32_t type);

    // A target that is not a character: a record with its toughness, for the searches.
    S_CHARACTER_INFO* Target(float x, int toughness);

    // Fills plan with count steps from start, every one showing frame 0 of motion at (x, y)
    // facing facing; window [w1, w2] (or none with -1) and kind.
    void FillPlan(CXActionPlan* plan, int start, int32_t motion, POS_POINT at, float facing,
                  uint8_t kind, int w1 = -1, int w2 = -1, int count = CXActionPlan::kMaxStep);

    static constexpr float kGround = 300;

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    std::unique_ptr<CXPatternMgr> m_set;
    std::vector<std::unique_ptr<CXObjTypeInMap>> m_types;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
    S_CHARACTER_STATIC_INFO m_targetStatic;
    S_CHARACTER_INFO m_target;
};

}  // namespace combat_test
