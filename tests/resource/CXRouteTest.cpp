/*
 * Checks how attack and avoid routes are built from pattern set descriptors: the byte count each
 * build returns, the fields read back, and the attribute bits derived from the chosen motion. A
 * shared fixture writes a one-frame sheet and an action file into a temporary asset directory,
 * loads them back and puts the action in the list that routes look their motions up in. The
 * action's motions differ only in their attribute words, so a test picks the behaviour it wants by
 * motion index. Routes then combine that word with their own mirrored bit to work out which side
 * they act on.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXAction.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXAvoidRoute.h"
#include "resource/CXFrame.h"
#include "resource/MotionAttr.h"
#include "resource/PatternSetActionList.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;

std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(8, 8);
}

// Motion i of action "R" has attribute word kMotionAttrs[i] and two frames.
constexpr uint32_t kMotionAttrs[] = {
    0,
    kMotionAttrAttackB,
    kMotionAttrAttackB | kMotionAttrAttackBackward,
    kMotionAttrAvoidBehind | kMotionAttrRollWithRock,
    kMotionAttrAvoidFront,
    kMotionAttrAvoidBehind | kMotionAttrAvoidFront,
    kMotionAttrWallSound,       // the lowest attack bit
    kMotionAttrWallFront,       // the highest attack bit
    0x80000000u | 0x03FFFFFFu,  // every bit but the attack ones
    kMotionAttrAttackBackward,  // backward alone is an attack motion too
};
// These are indices into kMotionAttrs, and so also motion indices in action "R". Reordering the
// table means changing them, as well as the bare indices 3 to 9 used in the case tables below.
constexpr int kMotionNoAttack = 0;
constexpr int kMotionAttack = 1;
constexpr int kMotionBackward = 2;

class RouteFixture : public ::testing::Test {
protected:
    // The order matters: the sheet and its texture are written and loaded first, because the
    // action is initialised with a pointer to the loaded sheet. Non-fatal EXPECT checks are used
    // because googletest's ASSERT macros cannot be used in a constructor.
    RouteFixture() : m_engine({1280, 720}, m_dir.Path()) {
        FrameSheetDesc sheet;
        sheet.name = "S";
        sheet.textureCount = 1;
        sheet.frames.resize(1);
        m_engine.WriteAsset("S.anf", WriteFrameSheetFile(sheet));
        m_engine.WriteAsset("S00.png", Png());
        ActionFileDesc action;
        action.sheetName = "S";
        action.actionName = "R";
        // Motions are appended in table order, which keeps a motion's index equal to its position
        // in kMotionAttrs.
        for (const uint32_t attr : kMotionAttrs) {
            MotionDesc m;
            m.attr = attr;
            m.frames.resize(2);
            action.motions.push_back(m);
        }
        m_engine.WriteAsset("R.act", WriteActionFile(action));
        EXPECT_EQ(m_sheet.InitData("S"), 1);
        CXFrame* sheets[] = {&m_sheet};
        EXPECT_EQ(m_action.InitData("R", sheets, 1), 1);
        // As the first action added, this one is found under action index 0, the value
        // AttackRoute() fills in.
        m_actions.Add(&m_action);
    }

    const CXMotion* Motion(int i) const { return m_action.GetMotion(i); }

    // Declared before m_engine because members are constructed in declaration order and the engine
    // is given this directory's path.
    TempDir m_dir;
    TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    PatternSetActionList m_actions;
    // Holds no bytes, since the routes are built from descriptors. Its name "X.pts" is what starts
    // the logged error line in the unknown motion test.
    ByteReader m_report{std::span<const uint8_t>(), "X.pts"};
};

// Gives a descriptor with no steps that resolves to the given motion of action "R". The frame
// count of 2 matches the two frames every fixture motion has.
PatternSetAttackRouteDesc AttackRoute(uint32_t attr, int32_t motion) {
    PatternSetAttackRouteDesc r;
    r.attr = attr;
    r.actionIndex = 0;
    r.motionIndex = motion;
    r.attackMotionFrameCount = 2;
    return r;
}

TEST_F(RouteFixture, AttackRouteConsumes64BytesPlus8PerStep) {
    PatternSetAttackRouteDesc d = AttackRoute(kAttackRouteAttrBar, kMotionAttack);
    d.cycleToAttack = 12;
    d.attackMotionFrameIndex = 1;
    d.attackMotionFrameCount = 1;
    d.xOffset = 35;
    d.yOffset = -7;
    d.adjustAddFW = 4;
    d.adjustAddBW = -3;
    d.xRangeFrom = -20;
    d.xRangeTo = 140;
    d.attackPatternIndex = 5;
    d.attackLinkOption = 0x02000000;
    CXAttackRoute route;
    // The return value is the record's length in bytes, and with no steps that is the fixed part
    // alone.
    EXPECT_EQ(route.InitData(d, m_actions, m_report), 64);
    EXPECT_EQ(route.GetCountLinkInfo(), 0);
    // The attribute comes back unchanged because the route is not mirrored and its motion does not
    // strike backwards, so no behind bit is added.
    EXPECT_EQ(route.GetAttr(), kAttackRouteAttrBar);
    EXPECT_EQ(route.GetCycleToAttack(), 12);
    EXPECT_EQ(route.GetAttackMotionFrameIndex(), 1);
    EXPECT_EQ(route.GetCountAttackMotionFrame(), 1);
    EXPECT_EQ(route.GetXOffset(), 35.0f);
    EXPECT_EQ(route.GetYOffset(), -7.0f);
    EXPECT_EQ(route.GetAdjustAddFW(), 4.0f);
    EXPECT_EQ(route.GetAdjustAddBW(), -3.0f);
    EXPECT_EQ(route.GetXRangeFrom(), -20.0f);
    EXPECT_EQ(route.GetXRangeTo(), 140.0f);
    EXPECT_EQ(route.GetAttackPatternIndex(), 5);
    EXPECT_EQ(route.GetAttackMotion(), Motion(kMotionAttack));
    EXPECT_EQ(route.GetAttackLinkOption(), 0x02000000u);

    // The same route object is initialised again, so the count of 2 also shows that a second
    // InitData does not add to earlier contents. Two steps give 64 + 2 * 8 = 80 bytes.
    d.routeLinks = {{3, 1}, {0, 2}};
    EXPECT_EQ(route.InitData(d, m_actions, m_report), 64 + 16);
    ASSERT_EQ(route.GetCountLinkInfo(), 2);
    EXPECT_EQ(route.GetRouteLinkInfo(0)->linkIndex, 3);
    EXPECT_EQ(route.GetRouteLinkInfo(0)->entryIndex, 1);
    EXPECT_EQ(route.GetRouteLinkInfo(1)->entryIndex, 2);
}

TEST_F(RouteFixture, MadeRouteStepZeroIsLeftForTheFighter) {
    PatternSetMadeAttackRouteDesc d;
    d.attr = 0x1;
    d.cycleToAttack = 8;
    d.attackMotionFrameIndex = 1;
    d.xOffset = 20;
    d.xRangeTo = 60;
    d.attackPatternIndex = 2;
    d.attackLinkOption = 0x9;
    CXAttackRoute one;
    // A made route with no listed steps still has one link entry, the reserved step 0. That entry
    // takes no bytes, so the length stays at 44.
    EXPECT_EQ(one.InitDataMadeAttackRoute(d), 44);
    EXPECT_EQ(one.GetAttr(), 0x1u | kAttackRouteAttrMade);
    ASSERT_EQ(one.GetCountLinkInfo(), 1);
    EXPECT_EQ(one.GetAttackPatternIndex(), 2);
    EXPECT_EQ(one.GetAttackLinkOption(), 0x9u);
    EXPECT_EQ(one.GetXOffset(), 20.0f);
    EXPECT_EQ(one.GetXRangeTo(), 60.0f);
    EXPECT_EQ(one.GetCountAttackMotionFrame(), 0);
    // A made route gets no motion from its descriptor; it stays null until SetAttackMotion is
    // called.
    EXPECT_EQ(one.GetAttackMotion(), nullptr);
    // The fighter writes the step it enters by when it commits to the route.
    *one.GetRouteLinkInfo(0) = {4, 1};
    EXPECT_EQ(one.GetRouteLinkInfo(0)->linkIndex, 4);
    EXPECT_EQ(one.GetRouteLinkInfo(0)->entryIndex, 1);

    // Listed steps start at index 1, after the reserved one, so two of them make three entries.
    // Each adds 12 bytes: 44 + 2 * 12 = 68. The second and third numbers become linkIndex and
    // entryIndex, so {99, 1, 2} is read back as link 1, entry 2.
    d.routeLinks = {{99, 1, 2}, {98, 3, 0}};
    CXAttackRoute three;
    EXPECT_EQ(three.InitDataMadeAttackRoute(d), 68);
    ASSERT_EQ(three.GetCountLinkInfo(), 3);
    EXPECT_EQ(three.GetRouteLinkInfo(1)->linkIndex, 1);
    EXPECT_EQ(three.GetRouteLinkInfo(1)->entryIndex, 2);
    EXPECT_EQ(three.GetRouteLinkInfo(2)->linkIndex, 3);
}

TEST_F(RouteFixture, SetAttackMotionAcceptsOnlyAttackMotions) {
    struct Case {
        int motion;
        uint32_t routeAttr;
        int accepted;
        bool behind;
    };
    // Motions 6 and 7 carry only the lowest and the highest attack bit, which pins both ends of
    // the accepted range. Motion 9 is accepted on its backward bit alone and also sets the behind
    // bit. For a mirrored route with a backward motion the two reversals cancel out.
    const Case cases[] = {
        {kMotionNoAttack, 0, 0, false},
        {8, 0, 0, false},  // every other bit set, no attack bit
        {6, 0, 1, false},
        {7, 0, 1, false},
        {9, 0, 1, true},
        {kMotionAttack, kAttackRouteAttrMirrored, 1, true},
        {kMotionBackward, kAttackRouteAttrMirrored, 1, false},
        {kMotionBackward, 0, 1, true},
    };
    for (const Case& c : cases) {
        PatternSetMadeAttackRouteDesc d;
        d.attr = c.routeAttr;
        CXAttackRoute route;
        route.InitDataMadeAttackRoute(d);
        EXPECT_EQ(route.SetAttackMotion(Motion(c.motion)), c.accepted) << c.motion;
        EXPECT_EQ(route.GetAttackMotion(), Motion(c.motion)) << c.motion;  // kept either way
        EXPECT_EQ(route.GetAttr(kAttackRouteAttrBehind) != 0, c.behind) << c.motion;
    }
}

// Behind = exactly one of: the route is mirrored, the attack motion strikes backwards.
TEST_F(RouteFixture, AttackRouteDerivesTheBehindBit) {
    struct Case {
        uint32_t attr;
        int motion;
        bool behind;
    };
    const Case cases[] = {
        {0, kMotionAttack, false},
        {0, kMotionBackward, true},
        {kAttackRouteAttrMirrored, kMotionAttack, true},
        {kAttackRouteAttrMirrored, kMotionBackward, false},
        {kAttackRouteAttrMirrored, kMotionNoAttack, true},  // ordinary routes take any motion
    };
    for (const Case& c : cases) {
        CXAttackRoute route;
        EXPECT_EQ(route.InitData(AttackRoute(c.attr, c.motion), m_actions, m_report), 64);
        // Comparing the whole word, not just the behind bit, also shows that no other bit is added
        // or lost.
        EXPECT_EQ(route.GetAttr(), c.attr | (c.behind ? kAttackRouteAttrBehind : 0u))
            << c.attr << " " << c.motion;
    }
}

TEST_F(RouteFixture, AvoidRouteDerivesItsSidesFromTheMotion) {
    struct Case {
        uint32_t attr;
        int motion;
        uint32_t derived;
    };
    // Motion 3 avoids behind, so mirroring the route turns that into front, while the roll bit
    // does not depend on the side and is carried over as it is. Motion 5 has both sides and yields
    // both; a motion without avoid bits derives nothing.
    const Case cases[] = {
        {0, 3, kAvoidRouteAttrBehind | kAvoidRouteAttrRollWithRock},
        {kAvoidRouteAttrMirrored, 3, kAvoidRouteAttrFront | kAvoidRouteAttrRollWithRock},
        {0, 4, kAvoidRouteAttrFront},
        {kAvoidRouteAttrMirrored, 4, kAvoidRouteAttrBehind},
        {0, 5, kAvoidRouteAttrBehind | kAvoidRouteAttrFront},
        {0, kMotionNoAttack, 0},
    };
    for (const Case& c : cases) {
        PatternSetAvoidRouteDesc d;
        d.attr = c.attr;
        d.cycleToAvoid = 14;
        d.xOffset = -40;
        d.yOffset = 2;
        d.xRangeFrom = -60;
        d.xRangeTo = 5;
        d.motionIndex = c.motion;
        d.routeLinks = {{1, 0}};
        CXAvoidRoute route;
        // The fixed part is 40 bytes and the single step adds 8, the same step size as in an
        // ordinary attack route.
        EXPECT_EQ(route.InitData(d, m_actions, m_report), 40 + 8);
        EXPECT_EQ(route.GetAttr(), c.attr | c.derived) << c.attr << " " << c.motion;
        EXPECT_EQ(route.GetAvoidMotion(), Motion(c.motion));
        EXPECT_EQ(route.GetCycleToAvoid(), 14);
        EXPECT_EQ(route.GetXOffset(), -40.0f);
        EXPECT_EQ(route.GetYOffset(), 2.0f);
        EXPECT_EQ(route.GetXRangeFrom(), -60.0f);
        EXPECT_EQ(route.GetXRangeTo(), 5.0f);
        ASSERT_EQ(route.GetCountLinkInfo(), 1);
        EXPECT_EQ(route.GetRouteLinkInfo(0)->linkIndex, 1);
    }
    PatternSetAvoidRouteDesc empty;
    CXAvoidRoute route;
    EXPECT_EQ(route.InitData(empty, m_actions, m_report), 40);
    EXPECT_EQ(route.GetCountLinkInfo(), 0);
}

TEST_F(RouteFixture, ARouteWithAnUnknownMotionFailsWithOneLine) {
    // The capture has to exist before InitData runs so that it holds the line logged there.
    LogCapture log;
    // The action has ten motions, numbered 0 to 9, so 10 is the first index out of range.
    PatternSetAttackRouteDesc d = AttackRoute(0, 10);
    // The reported offset is counted from the start of the route's record: 100 plus 48 gives the
    // 148 in the message.
    d.offset = 100;
    CXAttackRoute route;
    EXPECT_EQ(route.InitData(d, m_actions, m_report), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "X.pts: offset 148: attack route: motion index 10 is outside action R's 10 motions");
    // Releasing a route whose InitData failed must work and leave it without steps.
    route.ReleaseData();
    EXPECT_EQ(route.GetCountLinkInfo(), 0);
}

}  // namespace
