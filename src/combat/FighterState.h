#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Fighter state bits (state F of CXFighterCharacter): what the fighting logic knows about a
// fighter beyond its character state word.
constexpr uint32_t kFighterStateBarReach = 0x08000000;     // hero: reaching for a bar, none held
constexpr uint32_t kFighterStateDodgingRock = 0x10000000;  // enemy: busy dodging a rolling rock
// Forced motion: the forecast replays the motion as it stands, its hits go through the victim's
// hit cooldown, and while play is paused in the menu the fighter gets the pause event each step.
constexpr uint32_t kFighterStateForcedMotion = 0x20000000;
// Hero: the next attack command may be answered with a wall-rebound attack.
constexpr uint32_t kFighterStateReboundReady = 0x40000000;
constexpr uint32_t kFighterStateSameMotion = 0x80000000;  // cleared whenever the motion changes

inline constexpr NamedBit kFighterStateNames[] = {
    {kFighterStateBarReach, "BarReach"},         {kFighterStateDodgingRock, "DodgingRock"},
    {kFighterStateForcedMotion, "ForcedMotion"}, {kFighterStateReboundReady, "ReboundReady"},
    {kFighterStateSameMotion, "SameMotion"},
};

// The attack reserve (CXCharacter's reserved-attack word): what the stage world does with the
// hero's or an enemy's attack command later.
constexpr int kAttackReserveNone = 0;
constexpr int kAttackReserveOnMotionChange = 1;  // re-issue the attack on the next motion change
constexpr int kAttackReserveNextStep = 2;        // re-issue the attack on the next step
constexpr int kAttackReserveRepeatAvoid = 3;     // repeat the avoid when it reaches its hold
constexpr int kAttackReserveRepeatAttack = 4;    // repeat the attack once it has ended
constexpr int kAttackReserveWaitWall = 6;        // rebound or forward jump: re-issue on the wall

// The attack code CXFighterCharacter::CheckAvoidAttack reports for a step: a target id (>= 0)
// or one of these. A code >= kAttackCodeSingle puts the fighter's attack rect on the step's
// attack list.
constexpr int kAttackCodeNone = -3;        // no live attack rect this step
constexpr int kAttackCodeSingle = -2;      // live, used up by its first hit, no target
constexpr int kAttackCodeUntargeted = -1;  // live, hits anyone
