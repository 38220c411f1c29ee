#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Motion-frame attribute bits: what the physics, combat and drawing read from a frame.
constexpr uint32_t kFrameAttrWeakHit = 0x00000004;        // a hit from it does a quarter less
constexpr uint32_t kFrameAttrSingleHit = 0x00000008;      // the attack is used up by its first hit
constexpr uint32_t kFrameAttrPush = 0x00000010;           // pushing frame (see kFrameAttrPushMask)
constexpr uint32_t kFrameAttrBackward = 0x00000020;       // the attack or guard faces backwards
constexpr uint32_t kFrameAttrUntargeted = 0x00000040;     // untargeted attack
constexpr uint32_t kFrameAttrAttackActive = 0x00000080;   // the attack rect can hit; hero: guard
constexpr uint32_t kFrameAttrBarOption = 0x00004000;      // the secondary frame is a bar
constexpr uint32_t kFrameAttrInvisible = 0x00010000;      // sprites are hidden
constexpr uint32_t kFrameAttrArmour = 0x00080000;         // a hit costs a flat 8 hit points
constexpr uint32_t kFrameAttrFallDirection = 0x00100000;  // a fall from it gets a direction
constexpr uint32_t kFrameAttrRebound = 0x00200000;        // tested by the rebound-attack check
constexpr uint32_t kFrameAttrBarGrab = 0x00400000;        // grabs a bar at attack rect (x2, y2)
constexpr uint32_t kFrameAttrJumpDecision = 0x00800000;   // forward-jump decision frame
constexpr uint32_t kFrameAttrLandSearch = 0x01000000;     // land under the feet searched again
constexpr uint32_t kFrameAttrHanging = 0x02000000;        // the hand point may catch a ledge
constexpr uint32_t kFrameAttrNoWallTest = 0x04000000;     // no wall test; also time-warning frame
constexpr uint32_t kFrameAttrFeetPoint2 = 0x08000000;     // feet rect (x2, y2) tests the land
constexpr uint32_t kFrameAttrFeetPoint1 = 0x10000000;     // feet rect (x1, y1) tests the land
constexpr uint32_t kFrameAttrPushUpOnly = 0x40000000;     // lifted out of the ground, never lowered
constexpr uint32_t kFrameAttrGroundFollow = 0x80000000;   // feet follow the land; landing allowed

// Read together: kFrameAttrPush alone pushes bodies apart in the crash test; with
// kFrameAttrAttackActive as well it is a counter-push frame.
constexpr uint32_t kFrameAttrPushMask = kFrameAttrPush | kFrameAttrAttackActive;
// A victim hit on a frame with neither feet point is not braced.
constexpr uint32_t kFrameAttrBracedMask = kFrameAttrFeetPoint2 | kFrameAttrFeetPoint1;

inline constexpr NamedBit kMotionFrameAttrNames[] = {
    {kFrameAttrWeakHit, "WeakHit"},
    {kFrameAttrSingleHit, "SingleHit"},
    {kFrameAttrPush, "Push"},
    {kFrameAttrBackward, "Backward"},
    {kFrameAttrUntargeted, "Untargeted"},
    {kFrameAttrAttackActive, "AttackActive"},
    {kFrameAttrBarOption, "BarOption"},
    {kFrameAttrInvisible, "Invisible"},
    {kFrameAttrArmour, "Armour"},
    {kFrameAttrFallDirection, "FallDirection"},
    {kFrameAttrRebound, "Rebound"},
    {kFrameAttrBarGrab, "BarGrab"},
    {kFrameAttrJumpDecision, "JumpDecision"},
    {kFrameAttrLandSearch, "LandSearch"},
    {kFrameAttrHanging, "Hanging"},
    {kFrameAttrNoWallTest, "NoWallTest"},
    {kFrameAttrFeetPoint2, "FeetPoint2"},
    {kFrameAttrFeetPoint1, "FeetPoint1"},
    {kFrameAttrPushUpOnly, "PushUpOnly"},
    {kFrameAttrGroundFollow, "GroundFollow"},
};
