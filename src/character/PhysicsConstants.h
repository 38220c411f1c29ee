#pragma once

// Distances, in map units, and counts the character physics measures with.

// Ground following. A walker whose ground lies at most this far below its feet snaps onto it in
// one step; further down it steps down gently instead (and is no longer on the ground).
constexpr int kStepDownSnap = 12;
// While stepping down without having moved up, a walker whose land lies further below goes down
// this much more than its frame already took it down this step (else by kStepDownSnap).
constexpr int kStepDownBeyondFrame = 10;
// A frame that searches the land again looks from this far above its feet point to this far
// below it.
constexpr float kLandSearchAbove = 5;
constexpr float kLandSearchBelow = 10;
// The feet test runs at most this often in a step: once, and once more after stepping back from
// a hole.
constexpr int kFeetTestPasses = 2;
// A point stepped back from a hole ends this far beyond the hole's nearer end.
constexpr float kHoleStepBackMargin = 1;

// A body falling at the side of a hole or past a land end is moved back over it by at most this
// much per step, and by this margin beyond the edge when the edge is nearer.
constexpr float kFallSideStepMax = 13;
constexpr float kFallSideMargin = 1;
// A fall that is begun again for the sideways correction starts this many cycles later.
constexpr int kFallRestartDelay = 1;

// Fall damage: every landing deeper than this costs; each further term of the sum is this much
// smaller; the object type's hit points add their share.
constexpr int kFallDamageDrop = 240;
constexpr int kFallDamageTermStep = 15;
constexpr int kFallDamageHitPointShare = 20;

// Ledges. A hand catches a ledge from less than this far to either side of its point or above
// it, and from up to kHangCatchBelow below it; a hang holds while the hand stays within
// kHangHoldReach of its x.
constexpr float kHangCatchReach = 10;
constexpr float kHangCatchBelow = 1;
constexpr float kHangHoldReach = 1;

// Forward jumps: the widest gap a walking (running) take-off clears, the distance from the gap
// at which a walker jumps up at once, and beyond which it runs up to the gap.
constexpr float kJumpGapWalk = 140;
constexpr float kJumpGapRun = 232;
constexpr float kJumpNearDistance = 99;
constexpr float kJumpRunUpDistance = 112;

// Leaving the map: more than this far above it a character is out; an out character is parked at
// kParkedY so that it stays out.
constexpr float kAboveMapLimit = -999;
constexpr float kParkedY = -1000;
