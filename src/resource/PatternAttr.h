#pragma once

#include <cstdint>

#include "base/NamedBit.h"
#include "format/PatternSetFile.h"

// Pattern attribute bits: what the character, combat and world rules read from the pattern a
// character or object is in.
constexpr uint32_t kPatternAttrPreferBehind = 0x00000002;  // attack preferred with an enemy behind
constexpr uint32_t kPatternAttrClash = 0x00000004;         // clash or guard: hits are mutual
// On a made route's pattern: power move; on a link target: the wall pre-check runs again.
constexpr uint32_t kPatternAttrPowerMove = 0x00000008;
constexpr uint32_t kPatternAttrReboundAttack = 0x00000010;  // tested when a rebound is planned
constexpr uint32_t kPatternAttrHangBar = 0x00000020;        // hanging on a horizontal bar
constexpr uint32_t kPatternAttrAttackValue = 0x00000040;    // the record has attack/push values
constexpr uint32_t kPatternAttrLandSearch = 0x00000080;     // land searched again without a line
constexpr uint32_t kPatternAttrNotInPlay = 0x00000200;      // the character is not entered yet
constexpr uint32_t kPatternAttrAvoidCounter = 0x00000400;   // avoid that ends in a counter
constexpr uint32_t kPatternAttrDownForGood = 0x00000800;    // the hero is down: the stage fails
constexpr uint32_t kPatternAttrAvoidWait = 0x00001000;      // avoid wait pattern
constexpr uint32_t kPatternAttrSturdy = 0x00008000;         // toughness up by a quarter
constexpr uint32_t kPatternAttrAttackerCheck = 0x00040000;  // attacker bookkeeping, rock checks
// Guarding stance; also puts attack and push values into the record.
constexpr uint32_t kPatternAttrGuard = 0x00080000;
// The enemy may step back or forward instead of attacking; on the hero: the clock keeps ticking.
constexpr uint32_t kPatternAttrMayStepAside = 0x00100000;
constexpr uint32_t kPatternAttrWallRebound = 0x00400000;     // the hero can rebound off walls
constexpr uint32_t kPatternAttrStateMark = 0x00800000;       // a character state bit follows it
constexpr uint32_t kPatternAttrMoveToCheck = 0x01000000;     // tested by move-to commands
constexpr uint32_t kPatternAttrOverGap = 0x02000000;         // move-to: carries over a gap
constexpr uint32_t kPatternAttrRunOverGaps = 0x04000000;     // follows land links over gaps
constexpr uint32_t kPatternAttrStepBackAtHole = 0x08000000;  // steps back from a hole's edge
constexpr uint32_t kPatternAttrReverseFacing = 0x10000000;   // entering it turns the owner
// Exempt from the airborne event filter; menu objects: moving down.
constexpr uint32_t kPatternAttrAirborneExempt = 0x20000000;
constexpr uint32_t kPatternAttrJump = 0x40000000;  // entering it from elsewhere starts a jump
constexpr uint32_t kPatternAttrKeepGroundFoot = 0x80000000;  // walks on the foot with ground

// The record carries the attack and push values when the word has either bit.
constexpr uint32_t kPatternAttrValuesMask = kPatternAttrAttackValue | kPatternAttrGuard;
// Both on the hero's pattern: busy, no attack-first order.
constexpr uint32_t kPatternAttrHeroBusyMask = kPatternAttrPowerMove | kPatternAttrLandSearch;
// Both: forward-jump decisions.
constexpr uint32_t kPatternAttrForwardJumpMask = kPatternAttrWallRebound | kPatternAttrRunOverGaps;
// Any of them: an airborne character without a fall attr applies a new frame's x move.
constexpr uint32_t kPatternAttrAirMoveMask = kPatternAttrAirborneExempt | kPatternAttrWallRebound |
                                             kPatternAttrLandSearch | kPatternAttrOverGap;
// Any of them: menu event 102 reserves event 0x10000 instead of 0x20000.
constexpr uint32_t kPatternAttrMenuDownMask = kPatternAttrAirborneExempt | kPatternAttrMayStepAside;
static_assert(kPatternAttrValuesMask == kPatternFileValuesPresentMask);
static_assert(kPatternAttrHeroBusyMask == 0x88);
static_assert(kPatternAttrForwardJumpMask == 0x04400000);
static_assert(kPatternAttrAirMoveMask == 0x22400080);
static_assert(kPatternAttrMenuDownMask == 0x20100000);

inline constexpr NamedBit kPatternAttrNames[] = {
    {kPatternAttrPreferBehind, "PreferBehind"},
    {kPatternAttrClash, "Clash"},
    {kPatternAttrPowerMove, "PowerMove"},
    {kPatternAttrReboundAttack, "ReboundAttack"},
    {kPatternAttrHangBar, "HangBar"},
    {kPatternAttrAttackValue, "AttackValue"},
    {kPatternAttrLandSearch, "LandSearch"},
    {kPatternAttrNotInPlay, "NotInPlay"},
    {kPatternAttrAvoidCounter, "AvoidCounter"},
    {kPatternAttrDownForGood, "DownForGood"},
    {kPatternAttrAvoidWait, "AvoidWait"},
    {kPatternAttrSturdy, "Sturdy"},
    {kPatternAttrAttackerCheck, "AttackerCheck"},
    {kPatternAttrGuard, "Guard"},
    {kPatternAttrMayStepAside, "MayStepAside"},
    {kPatternAttrWallRebound, "WallRebound"},
    {kPatternAttrStateMark, "StateMark"},
    {kPatternAttrMoveToCheck, "MoveToCheck"},
    {kPatternAttrOverGap, "OverGap"},
    {kPatternAttrRunOverGaps, "RunOverGaps"},
    {kPatternAttrStepBackAtHole, "StepBackAtHole"},
    {kPatternAttrReverseFacing, "ReverseFacing"},
    {kPatternAttrAirborneExempt, "AirborneExempt"},
    {kPatternAttrJump, "Jump"},
    {kPatternAttrKeepGroundFoot, "KeepGroundFoot"},
};
