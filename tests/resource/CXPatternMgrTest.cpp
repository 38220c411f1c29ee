/*
 * Tests CXPatternMgr, which loads a pattern set file and ties it to a frame sheet and actions that
 * are already loaded. PatternSetFixture loads those first; GameSet describes a valid set, which a
 * test writes as X.pts, at times with values changed, and Load passes the loaded objects to the
 * manager. The manager's patterns, links and routes then point into the fixture's objects, so the
 * fixture has to outlive the manager. A failing load returns 0, and the captured log shows what
 * was reported.
 */
#include "resource/CXPatternMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/PatternAttr.h"
#include "resource/PatternSetActionList.h"
#include "support/LogCapture.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::Entry;
using testing_support::Link;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;

// The set's own links take all their trigger bits (and-terms).
constexpr uint8_t kAnd = 0;

std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(16, 16);
}

// The frame indices alternate between 0 and 1, which keeps them inside the two frames of sheet "S"
// for any number of frames.
MotionDesc Motion(uint32_t attr, int frames) {
    MotionDesc m;
    m.attr = attr;
    for (int i = 0; i < frames; ++i) {
        MotionFrameDesc f;
        f.frameIndex = i % 2;
        f.seconds = 0.1f;
        m.frames.push_back(f);
    }
    return m;
}

ActionFileDesc Action(const std::string& name, std::vector<MotionDesc> motions) {
    ActionFileDesc d;
    d.sheetName = "S";
    d.actionName = name;
    d.motions = std::move(motions);
    return d;
}

// The loaded data a pattern set refers to: sheet "S" and two actions.
//   A_Move:   motion 0 (3 frames), motion 1 (2 frames), no attack bits
//   A_Attack: motion 0 attack (4 frames), motion 1 backward attack (4 frames),
//             motion 2 avoid against one behind that rolls with a rock (2 frames)
class PatternSetFixture {
public:
    // The order counts: the files are written first, then the sheet is loaded, then the actions
    // that are handed it. The checks are EXPECT because the ASSERT macros return from the
    // function, which a constructor does not allow.
    PatternSetFixture() : m_engine({1280, 720}, m_dir.Path()) {
        FrameSheetDesc sheet;
        sheet.name = "S";
        sheet.textureCount = 1;
        sheet.frames.resize(2);
        m_engine.WriteAsset("S.anf", WriteFrameSheetFile(sheet));
        m_engine.WriteAsset("S00.png", Png());
        m_engine.WriteAsset("A_Move.act",
                            WriteActionFile(Action("A_Move", {Motion(0, 3), Motion(0, 2)})));
        m_engine.WriteAsset(
            "A_Attack.act",
            WriteActionFile(
                Action("A_Attack", {Motion(kMotionAttrAttackB, 4),
                                    Motion(kMotionAttrAttackB | kMotionAttrAttackBackward, 4),
                                    Motion(kMotionAttrAvoidBehind | kMotionAttrRollWithRock, 2)})));
        EXPECT_EQ(m_sheet.InitData("S"), 1);
        CXFrame* sheets[] = {&m_sheet};
        EXPECT_EQ(m_move.InitData("A_Move", sheets, 1), 1);
        EXPECT_EQ(m_attack.InitData("A_Attack", sheets, 1), 1);
    }

    void Write(const PatternSetDesc& desc) {
        m_engine.WriteAsset("X.pts", WritePatternSetFile(desc));
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) { m_engine.WriteAsset("X.pts", bytes); }
    // The two arrays end with this call, so only the objects they point at may be used afterwards.
    // An action index in the file counts through the set's own matched names, not through the
    // array given here.
    int Load(CXPatternMgr& mgr) {
        CXFrame* sheets[] = {&m_sheet};
        CXAction* actions[] = {&m_move, &m_attack};
        return mgr.InitData("X", sheets, 1, actions, 2);
    }

    const CXFrame& Sheet() const { return m_sheet; }
    const CXAction& Move() const { return m_move; }
    const CXAction& Attack() const { return m_attack; }

private:
    // Members are built from the top down and destroyed from the bottom up. The engine needs the
    // directory's path, and the actions go before the sheet they were loaded with, and the sheet
    // before the engine.
    TempDir m_dir;
    TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_move;
    CXAction m_attack;
};

// Pattern 0 "Stand" has every kind of record; pattern 1 "Attack" plays the attack motion.
PatternSetDesc GameSet() {
    PatternSetDesc d;
    d.patternCode = 0xB0;
    d.sheetName = "S";
    d.actionNames = {"A_Move", "A_Attack"};
    d.averageCrashWidth = 40.0f;

    PatternSetPatternDesc p0;
    p0.name = "Stand";
    p0.attr = kPatternAttrAttackValue | kPatternAttrReverseFacing;
    p0.attackValue = 30;
    p0.pushValue = 5;
    p0.actionIndex = 0;
    p0.motionIndex = 0;
    p0.eventNumbers = {0, 5, 31, 40};
    p0.links.push_back(Link(1, 1, {Entry(1, 1, 0)}, 0x100000, kAnd));
    p0.links.push_back(Link(1, 1, {Entry(5, 99, 1, 4, 0)}, 0x1, kAnd, kLinkTermsDamage));
    p0.links.push_back(Link(0, 0, {Entry(3, 3, 0, 10, -2), Entry(7, 99, 1), Entry(12, 12, 3)}, 0,
                            kAnd, kLinkTermsAtOnceOnEvent2));
    // With this, motion 0 means the 4 frames of A_Attack's motion, so the last entry may target
    // frame 3. A_Move's motion 0 ends at frame 2 and would make the load fail.
    p0.links.back().actionIndex = 1;
    PatternSetLinkDesc shared;
    // A link with a shared index takes its target, motion and entries from the link of that number
    // in the same pattern, here link 2, and brings only its own event fields and add option.
    shared.sharedInfoIndex = 2;
    shared.orEventTerms = 1;
    shared.eventTermsAttr = kLinkTermsDamage | kLinkTermsAtOnceOnAttack;
    shared.eventTriggerBits = 0x9;
    shared.addOption = kLinkAddReserveAttack;
    p0.links.push_back(shared);

    PatternSetAttackRouteDesc r0;
    r0.attr = kAttackRouteAttrMirrored;
    r0.cycleToAttack = 6;
    // Frames 1 and 2 are judged, which fits the 4 frames of A_Attack's motion 0. The index and the
    // count are checked together against the motion's length.
    r0.attackMotionFrameIndex = 1;
    r0.attackMotionFrameCount = 2;
    r0.xOffset = 30;
    r0.yOffset = -4;
    r0.adjustAddFW = 8;
    r0.adjustAddBW = -8;
    r0.xRangeFrom = -10;
    r0.xRangeTo = 90;
    r0.actionIndex = 1;
    r0.motionIndex = 0;
    r0.attackPatternIndex = 1;
    r0.attackLinkOption = 0x77;
    PatternSetAttackRouteDesc r1;
    r1.actionIndex = 1;
    r1.motionIndex = 1;
    r1.attackMotionFrameCount = 4;
    r1.attackPatternIndex = 1;
    r1.routeLinks = {{0, 0}, {0, 0}};  // into pattern 1, then its link 0
    p0.attackRoutes = {r0, r1};
    p0.exAttackRouteCount = 1;
    p0.secondOrder = {1, 0};
    // Each pair is a made route's index and the number of one of this pattern's links, so {1, 2}
    // names made route 1 and link 2.
    p0.madeRouteLinks = {{0, 0}, {1, 2}};
    PatternSetAvoidRouteDesc v0;
    v0.cycleToAvoid = 9;
    v0.xOffset = -50;
    v0.actionIndex = 1;
    v0.motionIndex = 2;
    v0.routeLinks = {{2, 1}};
    p0.avoidRoutes = {v0};

    PatternSetPatternDesc p1;
    p1.name = "Attack";
    p1.attackValue = 77;  // not stored: the attribute word does not ask for it
    p1.pushValue = 66;
    p1.actionIndex = 1;
    p1.motionIndex = 0;
    p1.links.push_back(Link(0, 0, {Entry(3, 3, 2)}, 0, kAnd));
    d.patterns = {p0, p1};

    PatternSetMadeAttackRouteDesc m0;
    m0.attr = 0x1;
    m0.cycleToAttack = 3;
    m0.attackPatternIndex = 1;
    // The copy keeps m0's attribute word, cycle and attack pattern; only the attack frame and the
    // links differ.
    PatternSetMadeAttackRouteDesc m1 = m0;
    m1.attackMotionFrameIndex = 2;
    m1.routeLinks = {{0, 0, 0}, {0, 0, 0}};  // joined through link 2 (back to pattern 0)
    d.madeAttackRoutes = {m0, m1};
    return d;
}

TEST(CXPatternMgr, LoadsEveryFieldAndDerivedValue) {
    PatternSetFixture fx;
    fx.Write(GameSet());
    CXPatternMgr mgr;
    ASSERT_EQ(fx.Load(mgr), 1);

    EXPECT_EQ(mgr.GetPatternCode(), 0xB0u);
    EXPECT_EQ(mgr.GetXFrame(), &fx.Sheet());
    EXPECT_EQ(mgr.GetAverageCrashWidth(), 40.0f);
    ASSERT_EQ(mgr.GetCountPattern(), 2);

    const CXPattern* p0 = mgr.GetPattern(0);
    const CXPattern* p1 = mgr.GetPattern(1);
    EXPECT_EQ(p1->GetIndex(), 1);
    EXPECT_EQ(p0->GetName(), "Stand");
    EXPECT_EQ(p0->GetAttr(kPatternAttrReverseFacing), kPatternAttrReverseFacing);
    EXPECT_EQ(p0->GetAttr(kPatternAttrJump), 0u);
    EXPECT_EQ(p0->GetCountEvent(), 4);
    // Event n sets the bit 0x80000000 >> n, counting from the top: 0 gives 0x80000000, 5 gives
    // 0x04000000 and 31 gives 0x00000001. Event 40 lies outside the 32 bits but is still part of
    // the count of 4.
    EXPECT_EQ(p0->GetEventBit(), 0x84000001u);  // events 0, 5, 31; 40 adds nothing
    EXPECT_EQ(p0->GetAttackValue(), 30);
    EXPECT_EQ(p0->GetPushValue(), 5);
    // Without kPatternAttrAttackValue in the attribute word both values read 0, although the
    // description held 77 and 66.
    EXPECT_EQ(p1->GetAttackValue(), 0);
    EXPECT_EQ(p1->GetPushValue(), 0);
    EXPECT_EQ(p0->GetMotion(), fx.Move().GetMotion(0));
    EXPECT_EQ(p1->GetAction(), &fx.Attack());

    ASSERT_EQ(p0->GetCountLink(), 4);
    const S_PATTERN_LINK_INFO* info2 = p0->GetLink(2)->GetPatternLinkInfo();
    EXPECT_EQ(info2->action, &fx.Attack());
    EXPECT_EQ(info2->motion, fx.Attack().GetMotion(0));
    EXPECT_EQ(info2->targetPatternIndex, 0);
    ASSERT_EQ(info2->entryCount, 3);
    // Last source frames 3, 7 and 12 split the source frames into 0–3, 4–7 and 8–12.
    const int ranges[3][2] = {{0, 3}, {4, 7}, {8, 12}};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(p0->GetLinkInfoFrame(2, e)->firstSourceFrame, ranges[e][0]) << e;
        EXPECT_EQ(p0->GetLinkInfoFrame(2, e)->lastSourceFrame, ranges[e][1]) << e;
    }
    EXPECT_EQ(p0->GetLinkInfoFrame(2, 0)->xOffset, 10.0f);
    EXPECT_EQ(p0->GetLinkInfoFrame(2, 0)->yOffset, -2.0f);
    EXPECT_EQ(p0->GetLinkInfoFrame(2, 2)->targetFrame, 3);

    // Link 3 shares link 2's info; its own event fields stay its own.
    const CXPatternLink* l3 = p0->GetLink(3);
    EXPECT_EQ(l3->GetSharedInfoIndex(), 2);
    EXPECT_EQ(l3->GetPatternLinkInfo(), info2);
    EXPECT_EQ(p0->GetLinkInfoFrame(3, 1), p0->GetLinkInfoFrame(2, 1));
    EXPECT_EQ(l3->GetOrEventTerms(), 1);
    EXPECT_EQ(l3->GetEventTriggerBit(), 0x9u);
    // An argument works as a mask on the trigger bits: 0x9 & 0x8 is 0x8.
    EXPECT_EQ(l3->GetEventTriggerBit(0x8), 0x8u);
    EXPECT_EQ(l3->GetAddOption(), kLinkAddReserveAttack);
    EXPECT_EQ(p0->GetLink(2)->GetEventTermsAttr(), kLinkTermsAtOnceOnEvent2);

    // Two damage links, in link order.
    ASSERT_EQ(p0->GetCountLinkDamage(), 2);
    EXPECT_EQ(p0->GetLinkDamage(0), p0->GetLink(1));
    EXPECT_EQ(p0->GetLinkDamage(1), p0->GetLink(3));
    EXPECT_EQ(p1->GetCountLinkDamage(), 0);

    ASSERT_EQ(p0->GetCountAttackRoute(), 2);
    EXPECT_EQ(p0->GetCountExAttackRoute(), 1);
    EXPECT_EQ(p0->GetAttackRoute(0)->GetCycleToAttack(), 6);
    // The second argument picks the sequence. 0 is the order of the file, and 1 goes through
    // secondOrder, {1, 0}, so place 0 gives route 1 and place 1 gives route 0.
    EXPECT_EQ(p0->GetAttackRoute(1, 0), p0->GetAttackRoute(1));
    EXPECT_EQ(p0->GetAttackRoute(0, 1), p0->GetAttackRoute(1));
    EXPECT_EQ(p0->GetAttackRoute(1, 1), p0->GetAttackRoute(0));
    EXPECT_EQ(p0->GetAttackRoute(1)->GetCountLinkInfo(), 2);
    EXPECT_EQ(p1->GetCountAttackRoute(), 0);

    ASSERT_EQ(p0->GetCountAttackRouteLinkMade(), 2);
    const S_MADE_ATTACK_ROUTE_LINK* made = p0->GetMadeAttackRouteLink(1);
    EXPECT_EQ(made->reserved, 0);
    EXPECT_EQ(made->madeAttackRouteIndex, 1);
    EXPECT_EQ(made->linkIndex, 2);
    // The link number from the file has been resolved to the pattern's own link object.
    EXPECT_EQ(made->link, p0->GetLink(2));

    ASSERT_EQ(p0->GetCountAvoidRoute(), 1);
    EXPECT_EQ(p0->GetAvoidRoute(0)->GetCycleToAvoid(), 9);
    EXPECT_EQ(p0->GetAvoidRoute(0)->GetAvoidMotion(), fx.Attack().GetMotion(2));

    // Made routes get the motion of their attack pattern, the made bit and the derived bits.
    ASSERT_EQ(mgr.GetCountMadeAttackRoute(), 2);
    const CXAttackRoute* m0 = mgr.GetMadeAttackRoute(0);
    EXPECT_EQ(m0->GetAttackMotion(), p1->GetMotion());
    EXPECT_EQ(m0->GetAttr(), 0x1u | kAttackRouteAttrMade);
    // A made route counts one link more than its description lists: m0 lists none and has 1, m1
    // lists two and has 3. The ordinary attack route above lists two and has just 2.
    EXPECT_EQ(m0->GetCountLinkInfo(), 1);
    EXPECT_EQ(mgr.GetMadeAttackRoute(1)->GetCountLinkInfo(), 3);
    EXPECT_EQ(mgr.GetMadeAttackRoute(1)->GetAttackMotionFrameIndex(), 2);
}

TEST(CXPatternMgr, UnmatchedActionNamesAreSkippedAndAMissingSheetIsNoError) {
    PatternSetFixture fx;
    PatternSetDesc d = GameSet();
    d.sheetName = "NotLoaded";
    // The later actions move up one place: index 0 is A_Move again.
    d.actionNames = {"Missing", "A_Move", "Gone", "A_Attack"};
    CXPatternMgr mgr;
    fx.Write(GameSet());
    ASSERT_EQ(fx.Load(mgr), 1);
    ASSERT_EQ(mgr.GetXFrame(), &fx.Sheet());
    fx.Write(d);  // loading again forgets the sheet of the earlier load
    ASSERT_EQ(fx.Load(mgr), 1);
    EXPECT_EQ(mgr.GetXFrame(), nullptr);
    EXPECT_EQ(mgr.GetPattern(0)->GetAction(), &fx.Move());
    EXPECT_EQ(mgr.GetPattern(1)->GetAction(), &fx.Attack());

    // With A_Attack missing altogether, index 1 names nothing and the load fails.
    d.actionNames = {"A_Move", "Missing"};
    fx.Write(d);
    LogCapture log;
    CXPatternMgr other;
    EXPECT_EQ(fx.Load(other), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The message counts the matched actions, 1, and not the 2 names in the file.
    EXPECT_NE(log.Lines()[0].find("action index 1 is outside the set's 1 actions"),
              std::string::npos)
        << log.Lines()[0];
}

TEST(CXPatternMgr, ASharedInfoBelongsToItsCarrierAlone) {
    PatternSetFixture fx;
    // Only the manager at the end reads this file; the two links before it are filled straight
    // from the description.
    fx.Write(GameSet());
    // A sharing link that is released leaves the carrier's info whole; releasing the carrier
    // frees it (run under the sanitizers, a second free or a later read would be caught).
    PatternSetActionList actions;
    actions.Add(&fx.Move());
    actions.Add(&fx.Attack());
    const PatternSetDesc d = GameSet();
    const std::vector<uint8_t> bytes = WritePatternSetFile(d);
    ByteReader report(bytes, "X.pts");
    CXPatternLink carrier;
    CXPatternLink sharer;
    // InitData returns the bytes the link takes. The carrier takes 34 and 20 for each of its 3
    // entries, 94 in all, while the sharer stores no info or entries and takes 14.
    ASSERT_EQ(carrier.InitData(d.patterns[0].links[2], actions, report), 34 + 3 * 20);
    ASSERT_EQ(sharer.InitData(d.patterns[0].links[3], actions, report), 14);
    EXPECT_EQ(sharer.GetPatternLinkInfo(), nullptr);  // until the pattern points it
    // Here the test does by hand what a pattern does for its sharing links. The pointer is only
    // borrowed: releasing the sharer forgets it, and it is valid no longer than the carrier's
    // info.
    sharer.SetPatternLinkInfo(carrier.GetPatternLinkInfo());
    sharer.ReleaseData();
    EXPECT_EQ(sharer.GetPatternLinkInfo(), nullptr);
    ASSERT_NE(carrier.GetPatternLinkInfo(), nullptr);
    EXPECT_EQ(carrier.GetPatternLinkInfo()->entries[2].lastSourceFrame, 12);
    // The second call must find the pointer already cleared, or the info would be freed twice.
    carrier.ReleaseData();
    carrier.ReleaseData();
    EXPECT_EQ(carrier.GetPatternLinkInfo(), nullptr);

    CXPatternMgr mgr;
    ASSERT_EQ(fx.Load(mgr), 1);
    mgr.ReleaseData();
    mgr.ReleaseData();
    EXPECT_EQ(mgr.GetCountPattern(), 0);
    EXPECT_EQ(fx.Load(mgr), 1);  // and it loads again
}

TEST(CXPatternMgr, AMadeRouteWhosePatternPlaysNoAttackFailsTheLoad) {
    PatternSetFixture fx;
    PatternSetDesc d = GameSet();
    // A_Move's motion 0 has 3 frames, so this route's attack frame 2 is still in range. The load
    // fails because that motion has no attack bits.
    d.madeAttackRoutes[1].attackPatternIndex = 0;  // "Stand" plays A_Move's motion 0
    fx.Write(d);
    LogCapture log;
    CXPatternMgr mgr;
    EXPECT_EQ(fx.Load(mgr), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Error Set Attack Motion Fail!"});
    // The motion is stored even though it is refused, so after the failed load the route still
    // points at it.
    EXPECT_EQ(mgr.GetMadeAttackRoute(1)->GetAttackMotion(), fx.Move().GetMotion(0));
}

TEST(CXPatternMgr, AMissingFileIsOneLine) {
    PatternSetFixture fx;
    LogCapture log;
    CXPatternMgr mgr;
    EXPECT_EQ(fx.Load(mgr), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"X.pts: cannot read"});
}

// Indices into the loaded actions and motions, and frame numbers into those motions, are checked
// by the loader at the place where they are stored.
TEST(CXPatternMgr, IndicesIntoTheLoadedDataAreChecked) {
    // The valid set is written and parsed once to learn where each record lies. A spoiled value
    // takes as many bytes as the one it replaces, so these offsets also hold for the spoiled
    // files.
    const std::vector<uint8_t> goodBytes = WritePatternSetFile(GameSet());
    PatternSetDesc good;
    ByteReader goodReader(goodBytes, "X.pts");
    ASSERT_TRUE(ParsePatternSetFile(goodReader, &good));
    const PatternSetPatternDesc& p0 = good.patterns[0];
    // In each case spoil changes one value of a fresh GameSet, at is the file offset the error
    // must name, and says is a part of its message.
    struct IndexCase {
        const char* name;
        std::function<void(PatternSetDesc&)> spoil;
        size_t at;
        const char* says;
    };
    // An expected offset is the start of the record plus the field's place in it, such as 44 for
    // an attack route's action and 48 for its motion. Several values are the first one out of
    // range, like action 2 of 2 or frame 4 of 4. The judged frames fail only by their sum: index 3
    // alone fits a motion of 4 frames, but 3 + 2 is 5.
    const IndexCase cases[] = {
        {"pattern action", [](PatternSetDesc& d) { d.patterns[1].actionIndex = 2; },
         good.patterns[1].actionIndexOffset, "pattern 1: action index 2 is outside the set's 2"},
        {"pattern motion", [](PatternSetDesc& d) { d.patterns[0].motionIndex = 2; },
         p0.actionIndexOffset + 4, "pattern 0: motion index 2 is outside action A_Move's 2"},
        {"link action", [](PatternSetDesc& d) { d.patterns[0].links[1].actionIndex = -1; },
         p0.links[1].offset + 8, "link: action index -1"},
        {"link motion", [](PatternSetDesc& d) { d.patterns[0].links[2].motionIndex = 3; },
         p0.links[2].offset + 12, "link: motion index 3 is outside action A_Attack's 3"},
        {"link target frame",
         [](PatternSetDesc& d) { d.patterns[0].links[1].entries[0].targetFrame = 2; },
         p0.links[1].entries[0].offset + 8, "target frame 2 is outside the link motion's 2"},
        {"attack route action",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[1].actionIndex = 5; },
         p0.attackRoutes[1].offset + 44, "attack route: action index 5"},
        {"attack route motion",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[0].motionIndex = -2; },
         p0.attackRoutes[0].offset + 48, "attack route: motion index -2"},
        {"judged frames past the motion",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[0].attackMotionFrameIndex = 3; },
         p0.attackRoutes[0].offset + 8, "judged frames 3 + 2 lie outside the attack motion's 4"},
        {"avoid route action",
         [](PatternSetDesc& d) { d.patterns[0].avoidRoutes[0].actionIndex = 2; },
         p0.avoidRoutes[0].offset + 28, "avoid route: action index 2"},
        {"avoid route motion",
         [](PatternSetDesc& d) { d.patterns[0].avoidRoutes[0].motionIndex = 9; },
         p0.avoidRoutes[0].offset + 32, "avoid route: motion index 9"},
        {"made route frame",
         [](PatternSetDesc& d) { d.madeAttackRoutes[0].attackMotionFrameIndex = 4; },
         good.madeAttackRoutes[0].offset + 8, "attack frame 4 is outside the attack motion's 4"},
    };
    PatternSetFixture fx;
    for (const IndexCase& c : cases) {
        PatternSetDesc d = GameSet();
        c.spoil(d);
        fx.Write(d);
        LogCapture log;
        CXPatternMgr mgr;
        EXPECT_EQ(fx.Load(mgr), 0) << c.name;
        // This has to be an ASSERT, as the checks below read element 0 and an empty log has none.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        // The colon after the number makes the match exact, so an expected 12 does not accept an
        // offset of 120.
        EXPECT_EQ(log.Lines()[0].rfind("X.pts: offset " + std::to_string(c.at) + ": ", 0), 0u)
            << c.name << ": " << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos)
            << c.name << ": " << log.Lines()[0];
    }
}

TEST(CXPatternMgr, EveryTruncationFailsTheLoadWithOneLine) {
    PatternSetFixture fx;
    testing_support::ExpectEveryTruncationFails("X.pts", WritePatternSetFile(GameSet()),
                                                [&](const std::vector<uint8_t>& cut) {
                                                    // The sheet and actions stay loaded in fx from cut
                                                    // to cut; only X.pts and the manager are new each
                                                    // time. The callback returns true when the load
                                                    // succeeded.
                                                    fx.WriteBytes(cut);
                                                    CXPatternMgr mgr;
                                                    return fx.Load(mgr) != 0;
                                                });
}

}  // namespace
