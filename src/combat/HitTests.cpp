#include "combat/HitTests.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/RectRules.h"
#include "character/BlowFlag.h"
#include "character/CharacterState.h"
#include "combat/S_ACTION_PLAN_INFO.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/LinkAddOption.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "resource/S_CRASH_INFO.h"

namespace {

// Bands the body is cut into for grading a blow.
constexpr int kBandCount = 8;

// The columns whose span the attack's x range touches, as row-byte bits (column 0 = 0x80).
uint8_t GetColumnMask(const POS_RECT& body, float cellWidth, float facing, const POS_RECT& attack) {
    uint8_t mask = 0;
    for (int k = 0; k < S_CRASH_INFO::kColumnCount; ++k) {
        const float start = GetCrashColumnStart(body, cellWidth, facing, k);
        if (IsSharedRegion(start, start + cellWidth, attack.x1, attack.x2)) {
            mask = static_cast<uint8_t>(mask | (0x80u >> k));
        }
    }
    return mask;
}

}  // namespace

float GetCrashColumnStart(const POS_RECT& body, float cellWidth, float facing, int column) {
    // Each start is truncated before the next width is added, so the columns drift by the
    // fraction a non-integer width loses at every step, as the bitmaps were cut.
    if (facing >= 0) {
        float start = std::trunc(body.x1);
        for (int k = 0; k < column; ++k)
            start = std::trunc(start + cellWidth);
        return start;
    }
    float start = std::trunc(body.x2 - cellWidth + 1);
    for (int k = 0; k < column; ++k)
        start = std::trunc(start - cellWidth);
    return start;
}

bool CheckCrashBitMap(const POS_RECT& body, const S_CRASH_INFO& crash, float facing,
                      const POS_RECT& attack) {
    const uint8_t mask = GetColumnMask(body, crash.cellWidth, facing, attack);
    if (mask == 0) return false;

    const float h = crash.cellHeight;
    // A bitmap claiming more rows than it carries is tested on the rows it has.
    const int rowCount = std::clamp(crash.rowCount, 0, static_cast<int>(crash.rows.size()));
    bool inRange = false;
    for (int r = 0; r < rowCount; ++r) {
        const float top = std::trunc(body.y1 + h * static_cast<float>(r));
        const bool overlaps = IsSharedRegion(top, top + h - 1, attack.y1, attack.y2);
        if (!overlaps) {
            // Before the attack's first row: keep looking; after it: the attack has ended.
            if (inRange) return false;
            continue;
        }
        inRange = true;
        if (crash.rows[static_cast<size_t>(r)] & mask) return true;
    }
    return false;
}

bool CheckCrashBitMap(const POS_RECT& body, const S_ACTION_PLAN_INFO& step,
                      const POS_RECT& attack) {
    if (step.motionFrame == nullptr || step.motionFrame->GetFrameInfo() == nullptr) return false;
    return CheckCrashBitMap(body, *step.motionFrame->GetFrameInfo()->GetCrashInfo(), step.direction,
                            attack);
}

uint32_t GetDamageDirAndPart(const POS_RECT& attack, const POS_RECT& body) {
    const int a1 = static_cast<int>(attack.y1);
    const int a2 = static_cast<int>(attack.y2);
    const int b1 = static_cast<int>(body.y1);
    const int b2 = static_cast<int>(body.y2);
    const int height = b2 - b1 + 1;
    // Only a body with y2 < y1 (never a placed frame rect) has no bands; it counts as struck
    // at the top rather than dividing by zero.
    if (height <= 0) return kBlowPartLow;
    // Integer division truncates toward zero: a blow starting less than a band above the body
    // still begins in band 1.
    const int top = (a1 - b1) * kBandCount / height + 1;
    const int bottom = (a2 - b1) * kBandCount / height + 1;
    if (top == 1 || bottom <= 3) return kBlowPartLow;
    if (bottom == kBandCount || top > 6) return kBlowPartHigh;
    return kBlowPartMiddle;
}

bool CheckDamageMortal(const S_ACTION_PLAN_INFO& step, int toughness, uint32_t flags,
                       const CXPattern* attackPattern, const CXMotionFrame* attackFrame,
                       uint32_t linkOption) {
    const int t = toughness;
    const int attackValue = attackPattern != nullptr ? attackPattern->GetAttackValue() : 0;
    int damage = attackValue + attackValue / 8;
    if (attackFrame != nullptr && attackFrame->GetAttr(kFrameAttrWeakHit)) damage -= damage / 4;

    const uint32_t patternAttr = step.pattern != nullptr ? step.pattern->GetAttr() : 0;
    int adjust = (patternAttr & kPatternAttrSturdy) ? t / 4 : 0;
    if (t + adjust < damage) return true;

    const bool facingLeft = step.direction < 0;
    const bool fromBehind =
        facingLeft ? (flags & kBlowTowardMinusX) != 0 : (flags & kBlowTowardPlusX) != 0;
    if (fromBehind) adjust -= t / 2;
    const bool braced =
        step.motionFrame != nullptr && step.motionFrame->GetAttr(kFrameAttrBracedMask) != 0;
    if ((step.state & kCharStateAirborne) || !braced) adjust -= t / 2;
    if (patternAttr & kPatternAttrGuard) adjust -= t / 4;
    if (flags & kBlowPartHigh) {
        adjust -= t / 2;
    } else if (flags & kBlowPartLow) {
        adjust -= t / 4;
    }

    if (linkOption & kLinkAddDamageHalf) damage += damage / 2;
    if (linkOption & kLinkAddKnockBack) adjust -= t / 16;
    const int halved = (linkOption & kLinkAddHalveToughness) ? -t / 2 : 0;
    const int extra = (linkOption & kLinkAddDamageEighth) ? damage / 8 : 0;
    return t + adjust + halved < damage + extra;
}
