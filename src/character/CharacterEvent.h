#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Character event bits: raised on a character's event manager during a step and matched against
// its pattern's event mask and its links' trigger bits (pattern event number n is bit
// 0x80000000 >> n). Triggers and menus send further bits of their own through the same word.
constexpr uint32_t kCharEventHit = 0x00000001;  // with damage, push value and blow flags
constexpr uint32_t kCharEventNoAvoidRoute = 0x00000002;
constexpr uint32_t kCharEventJump = 0x00000004;      // forward over a gap or up a step
constexpr uint32_t kCharEventAttack = 0x00000008;    // command 1
constexpr uint32_t kCharEventStepBack = 0x00000010;  // step back
constexpr uint32_t kCharEventWalk = 0x00000020;      // walk forward
constexpr uint32_t kCharEventMortal = 0x00000040;    // the hit was mortal
// Avoid repeat; also menu events 102 and 103.
constexpr uint32_t kCharEventAvoidRepeat = 0x00000080;
constexpr uint32_t kCharEventMenuSelect = 0x00000100;  // menu event 101
// Every step while not active, and once when the hit points fall to 0 or below.
constexpr uint32_t kCharEventOutOfPlay = 0x00000200;
constexpr uint32_t kCharEventAvoidHold = 0x00000400;
constexpr uint32_t kCharEventCounter = 0x00000800;     // counter after avoid
constexpr uint32_t kCharEventHangCaught = 0x00001000;  // caught a ledge
constexpr uint32_t kCharEventTrapA = 0x00004000;       // trap reaction
constexpr uint32_t kCharEventTrapB = 0x00008000;       // trap reaction
// Move on from a hang at the same level; also command 101 and menu event 104.
constexpr uint32_t kCharEventHangMoveOn = 0x00010000;
constexpr uint32_t kCharEventHangPullUp = 0x00020000;   // to a higher area; also menu event 105
constexpr uint32_t kCharEventHardLanding = 0x00080000;  // fell more than 240
constexpr uint32_t kCharEventFallStart = 0x00100000;    // with fall start y, cycle, direction
constexpr uint32_t kCharEventSoftLanding = 0x00200000;
constexpr uint32_t kCharEventRun = 0x00400000;  // run forward; also menu event 107
// Stop or cancel (command 2, a trigger turned off, menu event 106); also a forward-jump choice.
constexpr uint32_t kCharEventStop = 0x00800000;
constexpr uint32_t kCharEventTurn = 0x01000000;       // turn around
constexpr uint32_t kCharEventGuard = 0x02000000;      // hold or guard
constexpr uint32_t kCharEventClimbStep = 0x04000000;  // climb up a step
// Short step: command 3; also near the goal and before a step.
constexpr uint32_t kCharEventShortStep = 0x08000000;
constexpr uint32_t kCharEventWallBehind = 0x10000000;  // pushed back by a wall behind
constexpr uint32_t kCharEventWallFront = 0x20000000;   // pushed back by a wall in front
constexpr uint32_t kCharEventStepFoot = 0x40000000;    // at the foot of a step to climb
constexpr uint32_t kCharEventTakeOff = 0x80000000;     // take-off for a forward jump

// The only events an airborne character hears unless its pattern is exempt: hit, landings, the
// start of a fall and walls.
constexpr uint32_t kCharEventAirborneMask = kCharEventHit | kCharEventHardLanding |
                                            kCharEventFallStart | kCharEventSoftLanding |
                                            kCharEventWallBehind | kCharEventWallFront;
static_assert(kCharEventAirborneMask == 0x30380001);

inline constexpr NamedBit kCharEventNames[] = {
    {kCharEventHit, "Hit"},
    {kCharEventNoAvoidRoute, "NoAvoidRoute"},
    {kCharEventJump, "Jump"},
    {kCharEventAttack, "Attack"},
    {kCharEventStepBack, "StepBack"},
    {kCharEventWalk, "Walk"},
    {kCharEventMortal, "Mortal"},
    {kCharEventAvoidRepeat, "AvoidRepeat"},
    {kCharEventMenuSelect, "MenuSelect"},
    {kCharEventOutOfPlay, "OutOfPlay"},
    {kCharEventAvoidHold, "AvoidHold"},
    {kCharEventCounter, "Counter"},
    {kCharEventHangCaught, "HangCaught"},
    {kCharEventTrapA, "TrapA"},
    {kCharEventTrapB, "TrapB"},
    {kCharEventHangMoveOn, "HangMoveOn"},
    {kCharEventHangPullUp, "HangPullUp"},
    {kCharEventHardLanding, "HardLanding"},
    {kCharEventFallStart, "FallStart"},
    {kCharEventSoftLanding, "SoftLanding"},
    {kCharEventRun, "Run"},
    {kCharEventStop, "Stop"},
    {kCharEventTurn, "Turn"},
    {kCharEventGuard, "Guard"},
    {kCharEventClimbStep, "ClimbStep"},
    {kCharEventShortStep, "ShortStep"},
    {kCharEventWallBehind, "WallBehind"},
    {kCharEventWallFront, "WallFront"},
    {kCharEventStepFoot, "StepFoot"},
    {kCharEventTakeOff, "TakeOff"},
};
