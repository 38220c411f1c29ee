#pragma once

#include <cstdint>

#include "base/NamedBit.h"

namespace content {

// The events the game raises for characters and map objects, by the bit a link's trigger word
// and a pattern's event mask use (event number n is bit 0x80000000 >> n, so Hit is number 31).
// The character code has no table of its own yet; once it has one, this one gives way to it.
// 0x2000 and 0x40000 are raised by nothing and have no name; sources write them as numbers.
constexpr uint32_t kPatternEventHit = 0x00000001;

inline constexpr NamedBit kPatternEventNames[] = {
    {kPatternEventHit, "Hit"},     // struck; the damage, push and blow flags come with it
    {0x00000002, "NoAvoidRoute"},  // the avoid search found nothing
    {0x00000004, "JumpNow"},       // jump forward over a gap or up a step
    {0x00000008, "Attack"},        // the attack command
    {0x00000010, "StepBack"},
    {0x00000020, "WalkForward"},
    {0x00000040, "Mortal"},       // the hit was mortal
    {0x00000080, "AvoidRepeat"},  // also menu events 102 and 103
    {0x00000100, "MenuSelect"},   // menu event 101
    {0x00000200, "OutOfPlay"},    // every step while inactive; once when hit points run out
    {0x00000400, "AvoidHold"},
    {0x00000800, "AvoidCounter"},  // counter after an avoid
    {0x00001000, "CatchLedge"},
    {0x00004000, "TrapReactionA"},  // trap dodges
    {0x00008000, "TrapReactionB"},
    {0x00010000, "HangMoveOn"},   // on from a hang at the same level; command 101, menu 104
    {0x00020000, "HangPullUp"},   // up from a hang to a higher area; menu event 105
    {0x00080000, "HardLanding"},  // fell more than 240
    {0x00100000, "FallStart"},
    {0x00200000, "SoftLanding"},
    {0x00400000, "RunForward"},  // also menu event 107 and a map object's contact
    {0x00800000, "Stop"},        // stop or cancel; a trigger turned off; menu event 106
    {0x01000000, "TurnAround"},
    {0x02000000, "Guard"},  // hold or guard
    {0x04000000, "ClimbStep"},
    {0x08000000, "ShortStep"},    // the short-step command; near the goal, before a step
    {0x10000000, "WallBehind"},   // pushed back by a wall behind
    {0x20000000, "WallFront"},    // pushed back by a wall in front
    {0x40000000, "AtStepFoot"},   // at the foot of a step to climb
    {0x80000000, "JumpTakeOff"},  // take-off for a forward jump
};

}  // namespace content
