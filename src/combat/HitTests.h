#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

class CXMotionFrame;
class CXPattern;
struct S_ACTION_PLAN_INFO;
struct S_CRASH_INFO;

// The tests that decide every hit, whether it is dealt in a step or only forecast while an
// attack or an evasion is planned. They are pure functions of their arguments; the fighter and
// the stage world call them under the names of their own methods.
//
// Rects are absolute map rects with x1 <= x2 and y1 <= y2: a body is a frame's crash rect and an
// attack a frame's attack rect, both placed at the owner's position and mirrored by its facing
// (PlaceFrameRect). Callers test the rect overlap first (IsRectOverlap, inclusive on all edges)
// and refine it with the bitmap test only when the rects overlap.

// Where column `column` (0 to 7) of a crash bitmap starts for a body rect, cells `cellWidth`
// wide. Facing right (facing >= 0) column 0 starts at the integer part of the body's x1 and the
// columns go right; facing left column 0 starts at the integer part of (x2 - cellWidth + 1) and
// they go left. Each start is the integer part of the previous one plus (or minus) the width,
// and a column covers [start, start + cellWidth], both ends included, so neighbours share their
// common edge.
float GetCrashColumnStart(const POS_RECT& body, float cellWidth, float facing, int column);

// Whether the attack strikes a solid cell of the body's crash bitmap. Rows are cut from the
// body's y1 downward, row r covering [int(y1 + h * r), int(y1 + h * r) + h - 1]; the rows the
// attack's y range crosses are tested from the first one down, and a row byte with a bit of a
// column the attack's x range touches is a hit. Rows below the bitmap's last never hit.
bool CheckCrashBitMap(const POS_RECT& body, const S_CRASH_INFO& crash, float facing,
                      const POS_RECT& attack);

// The same test for a forecast body: the crash bitmap of the step's motion frame, turned by the
// step's facing. A step without a frame is never hit.
bool CheckCrashBitMap(const POS_RECT& body, const S_ACTION_PLAN_INFO& step, const POS_RECT& attack);

// The part of the body a blow strikes, as a blow-flag part bit (1, 2 or 4): the body is cut
// into eight bands from its y1 (band 1 at the top). Part 1 when the blow begins in band 1 or
// ends by band 3; else part 4 when it ends exactly in band 8 or begins below band 6; else 2.
uint32_t GetDamageDirAndPart(const POS_RECT& attack, const POS_RECT& body);

// Whether a planned hit would be mortal for a target in forecast step `step`: the damage the
// attack pattern deals (less a quarter from a weak-hit frame, half as much again with the
// link's damage option) against the target's toughness, lowered for a blow from behind, an
// airborne or unbraced target, a guarding pattern, a blow low or high on the body and the
// link's toughness options, and raised for a sturdy pattern. `flags` holds the blow's
// direction and part bits, `linkOption` the add option of the link entering the attack. The
// attacker's own bonuses (elite attribute, clash pattern, made-route bonus) are not counted.
bool CheckDamageMortal(const S_ACTION_PLAN_INFO& step, int toughness, uint32_t flags,
                       const CXPattern* attackPattern, const CXMotionFrame* attackFrame,
                       uint32_t linkOption);
