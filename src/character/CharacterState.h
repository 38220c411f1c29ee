#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Character state bits (S_CHARACTER_INFO::state): what a character is doing right now, written
// by the playback, the physics, the movement, the fighting logic and the stage rules.
constexpr uint32_t kCharStateReissueMove = 0x00000001;     // re-issue the move to the hero
constexpr uint32_t kCharStateNotSteerable = 0x00000002;    // takes no move commands
constexpr uint32_t kCharStateAvoidChain = 0x00000004;      // avoid chain
constexpr uint32_t kCharStateMoveToObj = 0x00000020;       // moving to a character
constexpr uint32_t kCharStateMovedArea = 0x00000040;       // entered the next area this step
constexpr uint32_t kCharStateMoveToPoint = 0x00000080;     // move to a point; menu colour mark
constexpr uint32_t kCharStateCeilingCheck = 0x00000800;    // the ceiling check runs while set
constexpr uint32_t kCharStateHitMotion = 0x00008000;       // the motion has a damage part bit
constexpr uint32_t kCharStateAvoidHold = 0x00010000;       // avoid hold
constexpr uint32_t kCharStateAttackRecovery = 0x00020000;  // attack recovery
constexpr uint32_t kCharStateAvoidStep = 0x00040000;       // avoid step pending
constexpr uint32_t kCharStateAttackStep = 0x00080000;      // attack step pending
constexpr uint32_t kCharStateGuard = 0x00100000;           // follows the pattern's guard bit
constexpr uint32_t kCharStateFormation = 0x00200000;       // member of the attack formation
constexpr uint32_t kCharStateMarked = 0x00400000;          // follows the pattern's state mark bit
constexpr uint32_t kCharStateOnGround = 0x00800000;        // the feet are on the land line
constexpr uint32_t kCharStateChangeMotion = 0x01000000;    // the pattern changed this step
constexpr uint32_t kCharStateHanging = 0x04000000;         // hanging on a ledge
constexpr uint32_t kCharStateRising = 0x08000000;          // rising in a jump
constexpr uint32_t kCharStateMoveDeferred = 0x10000000;    // move-to bookkeeping: plan again
constexpr uint32_t kCharStateAirborne = 0x20000000;        // falling
// Has been inside the map in a pattern that is in play; enemies with it hold the stage open.
constexpr uint32_t kCharStateEntered = 0x40000000;
constexpr uint32_t kCharStateActive = 0x80000000;  // alive and in play

// Rising together with its ceiling check: set when a jump starts, cleared when it ends.
constexpr uint32_t kCharStateJumpMask = kCharStateRising | kCharStateCeilingCheck;
// Off the ground: rising or falling.
constexpr uint32_t kCharStateInAirMask = kCharStateRising | kCharStateAirborne;
// Both (GetStateAllSet): alive and entered.
constexpr uint32_t kCharStateInPlayMask = kCharStateActive | kCharStateEntered;
static_assert(kCharStateJumpMask == 0x08000800);
static_assert(kCharStateInAirMask == 0x28000000);
static_assert(kCharStateInPlayMask == 0xc0000000);

inline constexpr NamedBit kCharStateNames[] = {
    {kCharStateReissueMove, "ReissueMove"},
    {kCharStateNotSteerable, "NotSteerable"},
    {kCharStateAvoidChain, "AvoidChain"},
    {kCharStateMoveToObj, "MoveToObj"},
    {kCharStateMovedArea, "MovedArea"},
    {kCharStateMoveToPoint, "MoveToPoint"},
    {kCharStateCeilingCheck, "CeilingCheck"},
    {kCharStateHitMotion, "HitMotion"},
    {kCharStateAvoidHold, "AvoidHold"},
    {kCharStateAttackRecovery, "AttackRecovery"},
    {kCharStateAvoidStep, "AvoidStep"},
    {kCharStateAttackStep, "AttackStep"},
    {kCharStateGuard, "Guard"},
    {kCharStateFormation, "Formation"},
    {kCharStateMarked, "Marked"},
    {kCharStateOnGround, "OnGround"},
    {kCharStateChangeMotion, "ChangeMotion"},
    {kCharStateHanging, "Hanging"},
    {kCharStateRising, "Rising"},
    {kCharStateMoveDeferred, "MoveDeferred"},
    {kCharStateAirborne, "Airborne"},
    {kCharStateEntered, "Entered"},
    {kCharStateActive, "Active"},
};
