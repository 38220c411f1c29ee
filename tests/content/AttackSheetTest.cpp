#include "content/AttackSheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/ContactSheet.h"
#include "resource/AttackRouteAttr.h"

namespace {

using content::AttackSheet;
using content::Canvas;
using content::ContactSheet;
using content::FighterFiles;
using content::Rgba;

// A 30 × 32 frame with its origin at (10, 30), crash rect x −8 … 7, and an attack rect over
// x attackX1 … attackX2 (none when both are 0).
FrameSheetFrameDesc Frame(float attackX1, float attackX2) {
    const float top = attackX1 == 0 && attackX2 == 0 ? 0 : -20;
    const float bottom = attackX1 == 0 && attackX2 == 0 ? 0 : -10;
    FrameSheetFrameDesc f;
    f.rectX = 2;
    f.rectY = 2;
    f.width = 30;
    f.height = 32;
    f.frameInfo = {10, 30,  attackX1, top, attackX2, bottom,  // origin, attack
                   -6, 0,   6,        0,                      // feet
                   -8, -29, 7,        0};                     // crash
    return f;
}

// A fighter whose pattern 0 stands on frame 0 and has one attack route per x offset given,
// each judging frame 1 of its attack motion.
FighterFiles Fighter(const std::vector<int32_t>& routeX, uint32_t routeAttr = 0) {
    FighterFiles f;
    f.sheet.name = "T";
    f.sheet.textureCount = 1;
    f.sheet.frames = {Frame(0, 0), Frame(10, 20)};
    f.textures = {Canvas(64, 64, Rgba{90, 60, 30, 255})};
    ActionFileDesc action;
    MotionDesc stand;
    stand.frames.resize(1);
    MotionDesc strike;
    strike.frames.resize(2);
    strike.frames[1].frameIndex = 1;
    action.motions = {stand, strike};
    f.actions = {action};
    f.set.sheetName = "T";
    PatternSetPatternDesc p;
    p.name = "Stand";
    for (const int32_t x : routeX) {
        PatternSetAttackRouteDesc r;
        r.attr = routeAttr;
        r.motionIndex = 1;
        r.attackMotionFrameIndex = 1;
        r.attackMotionFrameCount = 1;
        r.xOffset = x;
        p.attackRoutes.push_back(r);
    }
    f.set.patterns = {p};
    return f;
}

TEST(AttackSheet, TheTargetStandsWhereTheBlowJustTouchesItsBody) {
    struct Case {
        float attackX1, attackX2, x;
        bool mirrored;
        float distance;
    };
    const Case cases[] = {
        // Forward: the blow ends at 5 + 20; the target faces back, its body edge 7 from it.
        {10, 20, 5, false, 32},
        // Turned round: the blow ends at 5 − 20 on the other side.
        {10, 20, 5, true, -22},
        // A backward blow reaches behind the attacker facing right.
        {-30, -20, 0, false, -37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(
            AttackSheet::ReachDistance(Frame(c.attackX1, c.attackX2), c.x, c.mirrored, Frame(0, 0)),
            c.distance);
    }
}

TEST(AttackSheet, EachRouteGetsARowAndItsBlowTouchesTheTarget) {
    const FighterFiles target = Fighter({});
    const Canvas one = AttackSheet::Draw(Fighter({5}), target, AttackSheet::Options{1});
    const Canvas two = AttackSheet::Draw(Fighter({5, 9}), target, AttackSheet::Options{1});
    EXPECT_GT(two.Height(), one.Height());

    // The rightmost attack-rect pixel of the one row is the blow in the hit picture; the
    // target's crash rect outline runs down that same column.
    int right = -1;
    for (int y = ContactSheet::kHeaderHeight; y < one.Height(); ++y) {
        for (int x = 0; x < one.Width(); ++x) {
            if (one.At(x, y) == ContactSheet::kAttackColour) right = std::max(right, x);
        }
    }
    ASSERT_GE(right, 0);
    int crashInColumn = 0;
    for (int y = ContactSheet::kHeaderHeight; y < one.Height(); ++y)
        crashInColumn += one.At(right, y) == ContactSheet::kCrashColour;
    // The body's edge is 30 pixels tall; the blow's outline, drawn over it, covers 11 of them.
    EXPECT_EQ(crashInColumn, 19);
}

}  // namespace
