#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HitFixture.h"
#include "base/RectRules.h"
#include "character/BlowFlag.h"
#include "character/CharacterState.h"
#include "combat/HitTests.h"
#include "combat/S_ACTION_PLAN_INFO.h"
#include "resource/LinkAddOption.h"

namespace hits_test {
namespace {

constexpr float kRight = 1, kLeft = -1;
// A blow from the front of a target facing right travels toward -x.
constexpr uint32_t kFront = kBlowTowardMinusX | kBlowPartMiddle;

struct MortalCase {
    const char* what;
    int toughness;
    int32_t attackValue;  // damage = value + value / 8
    uint32_t flags;
    int targetPattern = kPatternPlain;
    int targetFrame = kFrameBraced;
    float facing = kRight;
    uint32_t state = 0;
    int attackFrame = kFrameBraced;
    uint32_t linkOption = 0;
    bool mortal = false;
};

// Toughness 400 unless said: each modifier moves the threshold, and the pair of rows on either
// side of it shows the exact amount.
const MortalCase kCases[] = {
    {"plain: damage 400 is not above 400", 400, 356, kFront},
    {"plain: damage 401 is", 400, 357, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     0, true},
    {"toughness 250: damage 250 is not", 250, 223, kFront},
    {"toughness 250: damage 252 is", 250, 224, kFront, kPatternPlain, kFrameBraced, kRight, 0,
     kFrameBraced, 0, true},
    // A weak-hit attack frame does a quarter less: 401 - 100.
    {"weak hit", 400, 357, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameWeak},
    {"weak hit: 534 - 133 = 401", 400, 475, kFront, kPatternPlain, kFrameBraced, kRight, 0,
     kFrameWeak, 0, true},
    // A sturdy target is a quarter tougher (500).
    {"sturdy: 500", 400, 445, kFront, kPatternSturdy},
    {"sturdy: 501", 400, 446, kFront, kPatternSturdy, kFrameBraced, kRight, 0, kFrameBraced, 0,
     true},
    // From behind, airborne or unbraced: half the toughness (200) off.
    {"from behind facing right: 200", 400, 178, kBlowTowardPlusX | kBlowPartMiddle, kPatternPlain,
     kFrameBraced, kRight},
    {"from behind facing right: 201", 400, 179, kBlowTowardPlusX | kBlowPartMiddle, kPatternPlain,
     kFrameBraced, kRight, 0, kFrameBraced, 0, true},
    {"from behind facing left", 400, 179, kBlowTowardMinusX | kBlowPartMiddle, kPatternPlain,
     kFrameBraced, kLeft, 0, kFrameBraced, 0, true},
    {"from the front facing left", 400, 179, kBlowTowardPlusX | kBlowPartMiddle, kPatternPlain,
     kFrameBraced, kLeft},
    {"airborne", 400, 179, kFront, kPatternPlain, kFrameBraced, kRight, kCharStateAirborne,
     kFrameBraced, 0, true},
    {"unbraced frame", 400, 179, kFront, kPatternPlain, kFrameUnbraced, kRight, 0, kFrameBraced, 0,
     true},
    {"feet point 2 alone braces", 400, 179, kFront, kPatternPlain, kFrameFoot2Only},
    {"airborne and unbraced count once", 400, 178, kFront, kPatternPlain, kFrameUnbraced, kRight,
     kCharStateAirborne},
    // A guarding target: a quarter off (300).
    {"guard: 300", 400, 267, kFront, kPatternGuard},
    {"guard: 301", 400, 268, kFront, kPatternGuard, kFrameBraced, kRight, 0, kFrameBraced, 0, true},
    // Part 4 takes half off, part 1 a quarter; with both bits only part 4 counts.
    {"part 4: 201", 400, 179, kBlowTowardMinusX | kBlowPartHigh, kPatternPlain, kFrameBraced,
     kRight, 0, kFrameBraced, 0, true},
    {"part 1: 300", 400, 267, kBlowTowardMinusX | kBlowPartLow},
    {"part 1: 301", 400, 268, kBlowTowardMinusX | kBlowPartLow, kPatternPlain, kFrameBraced, kRight,
     0, kFrameBraced, 0, true},
    {"parts 1 and 4 count once", 400, 178, kBlowTowardMinusX | kBlowPartLow | kBlowPartHigh},
    // Modifiers add up after the sturdy quarter: 400 + 100 - 200 = 300.
    {"sturdy from behind: 300", 400, 267, kBlowTowardPlusX | kBlowPartMiddle, kPatternSturdy},
    {"sturdy from behind: 301", 400, 268, kBlowTowardPlusX | kBlowPartMiddle, kPatternSturdy,
     kFrameBraced, kRight, 0, kFrameBraced, 0, true},
    // The link's options: damage half again (267 + 133 = 400; 268 + 134 = 402).
    {"half again: 400", 400, 238, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddDamageHalf},
    {"half again: 402", 400, 239, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddDamageHalf, true},
    // Knock-back: a sixteenth off (375).
    {"knock-back: 375", 400, 334, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddKnockBack},
    {"knock-back: 376", 400, 335, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddKnockBack, true},
    // Halved toughness (200).
    {"halved: 200", 400, 178, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddHalveToughness},
    {"halved: 201", 400, 179, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddHalveToughness, true},
    // An eighth more damage on the compared side: 356 + 44 = 400; 357 + 44 = 401.
    {"an eighth more: 400", 400, 317, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddDamageEighth},
    {"an eighth more: 401", 400, 318, kFront, kPatternPlain, kFrameBraced, kRight, 0, kFrameBraced,
     kLinkAddDamageEighth, true},
    // The eighth is taken of the damage already raised by half: 238 -> 357 -> 401 (an eighth
    // of 238 would give only 386).
    {"half again, then an eighth of that", 400, 212, kFront, kPatternPlain, kFrameBraced, kRight, 0,
     kFrameBraced, kLinkAddDamageHalf | kLinkAddDamageEighth, true},
};

TEST(CheckDamageMortal, EachModifierMovesTheThreshold) {
    std::vector<int32_t> values;
    for (const auto& c : kCases)
        values.push_back(c.attackValue);
    HitFixture fx(values);
    for (const auto& c : kCases) {
        S_ACTION_PLAN_INFO step;
        step.x = 500;
        step.y = 300;
        step.motionFrame = fx.MotionFrame(c.targetFrame);
        step.pattern = fx.Pattern(c.targetPattern);
        step.state = c.state;
        step.direction = c.facing;
        EXPECT_EQ(CheckDamageMortal(step, c.toughness, c.flags, fx.AttackPattern(c.attackValue),
                                    fx.MotionFrame(c.attackFrame), c.linkOption),
                  c.mortal)
            << c.what;
    }
}

TEST(CheckCrashBitMap, AForecastStepUsesItsFramesBitmapAndFacing) {
    HitFixture fx;
    // The fixture's bitmap has column r solid in row r only (rows 8 high, columns 2 wide).
    S_ACTION_PLAN_INFO step;
    step.x = 500;
    step.y = 300;
    step.motionFrame = fx.MotionFrame(kFrameBraced);
    step.pattern = fx.Pattern(kPatternPlain);
    // Row 0 (y 260 to 267) is solid only in column 0. The same blow at x 480 to 493 reaches
    // column 0 (492 to 494) of a body facing right, but column 7 (493 to 495) of one facing left.
    const POS_RECT leftSide{480, 262, 493, 264};
    step.direction = kRight;
    EXPECT_TRUE(CheckCrashBitMap(PlaceFrameRect(kCrashRect, {500, 300}, kRight), step, leftSide));
    step.direction = kLeft;
    const POS_RECT body = PlaceFrameRect(kCrashRect, {500, 300}, kLeft);
    EXPECT_FALSE(CheckCrashBitMap(body, step, leftSide));
    // Facing left, column 0 is at the right edge (507 to 509).
    EXPECT_TRUE(CheckCrashBitMap(body, step, {508, 262, 520, 264}));
    EXPECT_FALSE(CheckCrashBitMap(body, step, {508, 268, 520, 270}));  // row 1: column 1 only
    step.motionFrame = nullptr;
    EXPECT_FALSE(
        CheckCrashBitMap(PlaceFrameRect(kCrashRect, {500, 300}), step, {480, 260, 520, 300}));
}

}  // namespace
}  // namespace hits_test
