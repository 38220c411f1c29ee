#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Motion attribute bits: what the rules read from the motion a character or object plays.
constexpr uint32_t kMotionAttrContactEvents = 0x00000001;  // map object reacts to contact
constexpr uint32_t kMotionAttrBusy = 0x00000004;           // being hit or recovering: may be passed
constexpr uint32_t kMotionAttrHitBehind = 0x00000008;      // damage link: hit from behind
constexpr uint32_t kMotionAttrHitFront = 0x00000010;       // damage link: hit from the front
constexpr uint32_t kMotionAttrHitHigh = 0x00000020;        // damage link: high part of the body
constexpr uint32_t kMotionAttrHitMiddle = 0x00000040;      // damage link: middle part
constexpr uint32_t kMotionAttrHitLow = 0x00000080;         // damage link: low part
constexpr uint32_t kMotionAttrRollWithRock = 0x00000200;   // the avoid rolls with a rock
constexpr uint32_t kMotionAttrAvoidBehind = 0x00002000;    // avoid sense against one behind
constexpr uint32_t kMotionAttrAvoidFront = 0x00004000;     // avoid sense against one in front
constexpr uint32_t kMotionAttrEnterMidway = 0x00008000;    // avoid may start mid-window
constexpr uint32_t kMotionAttrTrapAvoid = 0x00400000;      // looked for by the trap avoidance
constexpr uint32_t kMotionAttrWallSound = 0x04000000;      // attack motion that sounds on walls
constexpr uint32_t kMotionAttrAttackB = 0x08000000;        // attack motion
constexpr uint32_t kMotionAttrAttackC = 0x10000000;        // attack motion
// Strikes backwards (attack direction = -facing); with kMotionAttrWallSound it sounds on a wall
// behind.
constexpr uint32_t kMotionAttrAttackBackward = 0x20000000;
// Attack motion; with kMotionAttrWallSound it sounds on a wall in front.
constexpr uint32_t kMotionAttrWallFront = 0x40000000;
// A map object playing it shows the frame of the hero's bonus level.
constexpr uint32_t kMotionAttrBonusLevelFrame = 0x80000000;

// The side of the body a damage link answers (behind or front).
constexpr uint32_t kMotionAttrHitSideMask = kMotionAttrHitBehind | kMotionAttrHitFront;
// The part of the body a damage link answers; on the current motion: a character being hit.
constexpr uint32_t kMotionAttrHitPartMask =
    kMotionAttrHitHigh | kMotionAttrHitMiddle | kMotionAttrHitLow;
// An avoid motion with either sense holds at its end.
constexpr uint32_t kMotionAttrAvoidSenseMask = kMotionAttrAvoidBehind | kMotionAttrAvoidFront;
// A made attack route accepts only a motion with one of these.
constexpr uint32_t kMotionAttrAttackMask = kMotionAttrWallSound | kMotionAttrAttackB |
                                           kMotionAttrAttackC | kMotionAttrAttackBackward |
                                           kMotionAttrWallFront;
static_assert(kMotionAttrAttackMask == 0x7C000000);

inline constexpr NamedBit kMotionAttrNames[] = {
    {kMotionAttrContactEvents, "ContactEvents"},
    {kMotionAttrBusy, "Busy"},
    {kMotionAttrHitBehind, "HitBehind"},
    {kMotionAttrHitFront, "HitFront"},
    {kMotionAttrHitHigh, "HitHigh"},
    {kMotionAttrHitMiddle, "HitMiddle"},
    {kMotionAttrHitLow, "HitLow"},
    {kMotionAttrRollWithRock, "RollWithRock"},
    {kMotionAttrAvoidBehind, "AvoidBehind"},
    {kMotionAttrAvoidFront, "AvoidFront"},
    {kMotionAttrEnterMidway, "EnterMidway"},
    {kMotionAttrTrapAvoid, "TrapAvoid"},
    {kMotionAttrWallSound, "WallSound"},
    {kMotionAttrAttackB, "AttackB"},
    {kMotionAttrAttackC, "AttackC"},
    {kMotionAttrAttackBackward, "AttackBackward"},
    {kMotionAttrWallFront, "WallFront"},
    {kMotionAttrBonusLevelFrame, "BonusLevelFrame"},
};
