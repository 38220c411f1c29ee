#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/SharedTypes.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "support/BuiltInStage.h"

namespace combat_test {

// Fighters of the built-in pack on a built-in stage, stepped the way the stage world steps its
// fighters (events, pattern links, route links, motion, physics and, for the hero, the bar
// upkeep, then the route's attack code), with the real hit test between them.
class FighterDuel {
public:
    // Ground height of the first stretch of Stage01.
    static constexpr float kGround = 800;

    // Loads Stage01; false when it does not load.
    bool Load();
    testing_support::BuiltInStage& Stage() { return m_stage; }

    // A fighter of the set with that code standing at point in the set's first pattern.
    CXFighterCharacter* Make(uint32_t code, POS_POINT at, bool faceLeft);

    // Events raised on a fighter at the start of each step, before its pattern links run.
    using Commands = std::function<void(CXFighterCharacter&, int cycle)>;
    // One step of one fighter at cycle; returns its attack code.
    static int StepFighter(CXFighterCharacter& f, int cycle, const Commands& commands);
    // Steps every fighter from cycle once, in the order they were made.
    void Step(int cycle, const Commands& commands = {});
    // Lets every fighter settle on the ground; the last cycle played is returned.
    int Settle(int steps);

    // Whether attacker's live attack rect hits victim's body this step (rects overlap and the
    // victim's crash bitmap is struck).
    static bool IsHit(const CXFighterCharacter& attacker, const CXFighterCharacter& victim);

    // Writes the future of `subject` into plan by playing its twin (a second fighter made the
    // same way and brought to the same state by the same commands) from cycle start on for
    // kMaxStep steps: the forecast a perfect predictor would make. The attack window is the run
    // of steps whose frame has a live attack rect.
    static void RecordTwin(CXFighterCharacter& twin, int start, const Commands& commands,
                           CXActionPlan* plan);

    // A line per fighter: pattern, frame, position, for failure messages.
    std::string Describe(const CXFighterCharacter& f) const;

private:
    testing_support::BuiltInStage m_stage;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
};

}  // namespace combat_test
