/*
 * Compiles small JSON pattern sets from a temporary content folder and checks the result in three
 * places: the parsed .pts data, the symbols the compiler registers, and the set as the game's
 * loader builds it. One table of actions feeds both the symbols the compiler reads and the .act
 * files the loader reads, so indices and frame counts agree on both sides. A test writes a source,
 * compiles it, and then parses or loads the output; one that compiles again calls Reset first. Bad
 * sources are checked by the exact text of their error.
 */
#include "content/compiler/PatternStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ContentErrorOf.h"
#include "content/Diagnostics.h"
#include "content/compiler/CompileContext.h"
#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/PatternAttr.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
// Whatever JSON type the cursor reads, so that the fixture builds cursors of its own.
using Json = std::remove_cvref_t<decltype(std::declval<content::JsonCursor>().Value())>;
using testing_support::TempDir;
using testing_support::TestEngine;

// A label maps to a frame index counted from 0: Kick has 5 frames and Strike is frame 2. The attr
// bits matter as much as the names, because a made attack route is refused when the motion it
// attacks with has no attack bit, and the loader derives bits of an avoid route from them.
struct FixtureMotion {
    const char* name;
    uint32_t attr;
    int frames;
    std::vector<std::pair<std::string, int>> labels;
};

// The place of a motion in this list is its index in the compiled data: in HeroMove, Idle is 0,
// Walk is 1 and Jump is 2. A motion inserted in the middle would shift the numbers the tests
// expect.
struct FixtureAction {
    const char* name;
    std::vector<FixtureMotion> motions;
};

// The actions the sources below play, as the actions stage would have registered them.
const FixtureAction kActions[] = {
    {"HeroMove",
     {{"Idle", 0, 4, {{"Blink", 2}}}, {"Walk", 0, 6, {{"Stride", 3}}}, {"Jump", 0, 3, {}}}},
    {"HeroFight",
     {{"Kick", kMotionAttrAttackB, 5, {{"Strike", 2}}},
      {"Hit", kMotionAttrHitFront | kMotionAttrHitHigh, 3, {}},
      {"HitLow", kMotionAttrHitFront | kMotionAttrHitLow, 3, {}},
      {"Roll", kMotionAttrAvoidBehind | kMotionAttrRollWithRock, 4, {}}}},
};

std::vector<uint8_t> PngHeader() {
    return testing_support::PngHeaderBytes(16, 16);
}

class PatternStageTest : public ::testing::Test {
protected:
    // The constructor body runs after the member initializers, so Reset can already use src and
    // m_nothing although m_nothing is declared last.
    PatternStageTest() { Reset(); }

    // Replaces the diagnostics and the context, so warnings, symbols and outputs of an earlier
    // compile are gone, and registers the sheet and the actions again. Source files stay on disk:
    // a later Source call with the same name overwrites its file, but one with another name is
    // compiled along with the old ones.
    void Reset() {
        diagnostics = std::make_unique<content::Diagnostics>();
        context = std::make_unique<content::CompileContext>(src, *diagnostics);
        content::Symbols& symbols = context->GetSymbols();
        content::SheetSymbols sheet;
        sheet.name = "S";
        sheet.frames = {{"Stand", 0}, {"Step", 1}};
        sheet.frameCount = 2;
        symbols.AddSheet(sheet, At());
        // The symbols carry the same names, frame counts, labels and attr bits that LoadedSet
        // writes into the action files. If the two differed, the compiler would approve indices
        // that mean something else to the loader.
        for (const FixtureAction& a : kActions) {
            content::ActionSymbols action;
            action.name = a.name;
            action.sheet = "S";
            for (const FixtureMotion& m : a.motions) {
                content::MotionSymbols motion;
                motion.name = m.name;
                motion.frameCount = m.frames;
                motion.frames.insert(m.labels.begin(), m.labels.end());
                motion.attr = m.attr;
                action.motions.push_back(motion);
            }
            symbols.AddAction(action, At());
        }
    }

    // A cursor on an empty object, for symbol calls that want a source position when no source is
    // being read.
    content::JsonCursor At() const { return content::JsonCursor(m_nothing, "test"); }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test can compile it.
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(src / "patterns");
        std::ofstream(src / "patterns" / (name + ".json")) << text;
    }

    // Compiles the sources; the message of the error, or "" when the build succeeds.
    std::string Compile() {
        return ContentErrorOf([&] { content::CompilePatternSets(*context); });
    }

    // Reads the compiled bytes back with the format reader, which shows the stored values before
    // the loader derives anything from them. The set must have compiled: at() throws when there is
    // no output of that name.
    PatternSetDesc Parsed(const std::string& name) {
        const std::vector<uint8_t>& bytes = context->Outputs().at(name + ".pts");
        ByteReader r(bytes, name + ".pts");
        PatternSetDesc desc;
        EXPECT_TRUE(ParsePatternSetFile(r, &desc));
        return desc;
    }

    // The order of these members matters: src is built from the path of dir, and context is
    // declared after the diagnostics it was given, so it is destroyed before them.
    TempDir dir;
    fs::path src = fs::path(dir.Path()) / "content";
    std::unique_ptr<content::Diagnostics> diagnostics;
    std::unique_ptr<content::CompileContext> context;

private:
    Json m_nothing = Json::object();
};

// The game's loaded sheet and actions, written with the format writers from the same table the
// symbols come from, and the compiled set loaded through the game's loader.
class LoadedSet {
public:
    // Writes the assets and loads them in the order the game needs: the sheet, then the actions
    // that refer to it, then the set that refers to both. Expectations are used instead of
    // assertions because an assertion returns from the function, which a constructor does not
    // allow; the test itself asserts on Result().
    explicit LoadedSet(const std::vector<uint8_t>& pts) : m_engine({1280, 720}, m_dir.Path()) {
        FrameSheetDesc sheet;
        sheet.name = "S";
        sheet.textureCount = 1;
        // Two frames, the same count as the sheet symbol the compiler saw.
        sheet.frames.resize(2);
        m_engine.WriteAsset("S.anf", WriteFrameSheetFile(sheet));
        m_engine.WriteAsset("S00.png", PngHeader());
        EXPECT_EQ(m_sheet.InitData("S"), 1);
        CXFrame* sheets[] = {&m_sheet};
        for (size_t i = 0; i < std::size(kActions); ++i) {
            ActionFileDesc action;
            action.sheetName = "S";
            action.actionName = kActions[i].name;
            for (const FixtureMotion& m : kActions[i].motions) {
                MotionDesc motion;
                motion.name = m.name;
                motion.attr = m.attr;
                // The number of frames must match the symbols, because the entries and attack
                // frames of the compiled set were checked against that count.
                motion.frames.resize(static_cast<size_t>(m.frames));
                for (MotionFrameDesc& f : motion.frames)
                    f.seconds = 0.1f;
                action.motions.push_back(motion);
            }
            m_engine.WriteAsset(action.actionName + ".act", WriteActionFile(action));
            EXPECT_EQ(m_actions[i].InitData(action.actionName, sheets, 1), 1);
        }
        m_engine.WriteAsset("Hero.pts", pts);
        CXAction* actions[] = {&m_actions[0], &m_actions[1]};
        // The result is kept rather than checked here, so that the test decides whether to go on
        // with the set.
        m_result = set.InitData("Hero", sheets, 1, actions, 2);
    }

    int Result() const { return m_result; }
    const CXFrame& Sheet() const { return m_sheet; }
    // Returns the loaded motion itself, so the tests can compare pointers and prove that a link or
    // route refers to this object and not to one with equal values. The first index is the place
    // in kActions, the second the place in that action.
    const CXMotion* Motion(int action, int motion) const {
        return m_actions[action].GetMotion(motion);
    }

    CXPatternMgr set;

private:
    // The folder must come before the engine, which is constructed with its path.
    TempDir m_dir;
    TestEngine m_engine;
    CXFrame m_sheet;
    // One element for each entry of kActions: the constructor fills them by the same index, so
    // both sizes must change together.
    CXAction m_actions[2];
    int m_result = 0;
};

// A hero with every part the format has: shared link info, labelled frames, damage links,
// ordinary, preferred, mirrored and made attack routes, an avoid route.
const char* const kHero = R"({
  "code": 7,
  "action": "HeroMove",
  "averageCrashWidth": 40,
  "patterns": {
    "Idle": {
      "note": "pattern 0: where every hero starts",
      "events": ["OutOfPlay"],
      "links": [
        {"target": "Idle"},
        {"target": "Walk", "on": ["WalkForward"], "entries": [
          {"name": "Early", "until": "Blink", "switch": "end"},
          {"name": "Late", "targetFrame": "Stride", "x": 4, "y": -2}]},
        {"name": "Run", "share": "Walk", "onAny": ["RunForward", "ShortStep"]},
        {"target": "Kick", "on": "Attack", "terms": ["AtOnceOnAttack"], "options": ["DamageHalf"]},
        {"target": "Roll", "on": "Guard"},
        {"target": "Jump", "on": "JumpNow"}
      ],
      "damageLinks": [
        {"name": "HitHigh", "target": "Stagger"},
        {"name": "HitLow", "target": "Stagger", "motion": "HitLow"}
      ],
      "attackRoutes": [
        {"name": "Direct", "preferred": true, "steps": ["Kick"], "cycle": 6,
         "attackFrames": {"from": "Strike", "to": 3}, "x": 12, "xRange": [0, 48]},
        {"name": "Walking", "attr": ["Mirrored"], "steps": [{"link": "Walk", "entry": "Late"}, "Kick"],
         "cycle": 14, "adjustForward": 3, "adjustBackward": -2}
      ],
      "secondOrder": ["Walking"],
      "madeRoutes": [{"route": "WalkKick", "link": "Walk"}],
      "avoidRoutes": [{"steps": ["Roll"], "cycle": 8, "x": -30, "xRange": [-40, 0]}]
    },
    "Jump": {"attr": ["Jump", "AirborneExempt"], "links": [{"target": "Idle"}]},
    "Kick": {"action": "HeroFight", "attack": 30, "push": 5, "links": [{"target": "Idle"}]},
    "Roll": {"action": "HeroFight", "links": [{"target": "Idle"}]},
    "Stagger": {"action": "HeroFight", "motion": "Hit", "links": [{"target": "Idle"}]},
    "Walk": {"links": [{"target": "Walk"}, {"target": "Kick", "on": "Attack"},
                       {"target": "Idle", "on": "Stop"}]}
  },
  "madeAttackRoutes": {
    "WalkKick": {"steps": ["Kick"], "cycle": 9, "attackFrame": "Strike", "x": 20}
  }
})";

// Follows one set through the whole chain and checks what the loader makes of it. Patterns are
// numbered in source order: Idle 0, Jump 1, Kick 2, Roll 3, Stagger 4, Walk 5. The links of Idle
// are Idle 0, Walk 1, Run 2, Kick 3, Roll 4 and Jump 5, and its damage links follow as 6 and 7.
// The bare indices below come from these two lists.
TEST_F(PatternStageTest, HeroLoadsThroughTheGame) {
    Source("Hero", kHero);
    ASSERT_EQ(Compile(), "");
    // No warning means that the patterns can be reached and that the entries of a link leave no
    // frame of the source motion uncovered. For the link to Walk, Early takes frames 0 to 2 of
    // Idle and Late takes frame 3.
    EXPECT_TRUE(diagnostics->Warnings().empty());
    LoadedSet loaded(context->Outputs().at("Hero.pts"));
    ASSERT_EQ(loaded.Result(), 1);
    const CXPatternMgr& set = loaded.set;
    EXPECT_EQ(set.GetPatternCode(), 7u);
    EXPECT_EQ(set.GetXFrame(), &loaded.Sheet());
    EXPECT_EQ(set.GetAverageCrashWidth(), 40.0f);
    ASSERT_EQ(set.GetCountPattern(), 6);

    const CXPattern* idle = set.GetPattern(0);
    EXPECT_EQ(idle->GetName(), "Idle");
    EXPECT_EQ(idle->GetMotion(), loaded.Motion(0, 0));
    // The links' triggers and the one event named besides them.
    EXPECT_EQ(idle->GetEventBit(), 0x0A40022Du);
    // Six ordinary links and two damage links share one list.
    ASSERT_EQ(idle->GetCountLink(), 8);

    const S_PATTERN_LINK_INFO* walk = idle->GetLink(1)->GetPatternLinkInfo();
    EXPECT_EQ(walk->targetPatternIndex, 5);
    EXPECT_EQ(walk->motion, loaded.Motion(0, 1));
    ASSERT_EQ(walk->entryCount, 2);
    // Early runs until the label Blink, frame 2 of Idle, and "end" makes it switch at that same
    // frame.
    EXPECT_EQ(walk->entries[0].lastSourceFrame, 2);
    EXPECT_EQ(walk->entries[0].switchFrame, 2);
    // An entry starts where the one before it stopped: Early ends at 2, so Late starts at 3. It
    // gives no end, so it runs to the last of Idle's four frames, which is 3 as well.
    EXPECT_EQ(walk->entries[1].firstSourceFrame, 3);
    EXPECT_EQ(walk->entries[1].lastSourceFrame, 3);
    EXPECT_EQ(walk->entries[1].switchFrame, 4);  // at once, the default past link 0
    // A target frame is looked up in the motion the link leads to, here Stride in Walk, while
    // "until" is looked up in the motion being left.
    EXPECT_EQ(walk->entries[1].targetFrame, 3);
    EXPECT_EQ(walk->entries[1].xOffset, 4.0f);
    EXPECT_EQ(walk->entries[1].yOffset, -2.0f);

    // Run shares the link info of Walk, so both point to one object with one target and one list
    // of entries. Only the trigger belongs to Run itself, and "onAny" sets the flag that lets
    // either of its two events take the link.
    const CXPatternLink* run = idle->GetLink(2);
    EXPECT_EQ(run->GetPatternLinkInfo(), walk);
    EXPECT_EQ(run->GetOrEventTerms(), 1);
    EXPECT_EQ(run->GetEventTriggerBit(), 0x08400000u);

    EXPECT_EQ(idle->GetLink(3)->GetEventTermsAttr(), kLinkTermsAtOnceOnAttack);
    EXPECT_EQ(idle->GetLink(3)->GetAddOption(), kLinkAddDamageHalf);
    // The link names no motion, so it plays that of its target. Kick sets its own action, and the
    // motion therefore comes from HeroFight and not from the default HeroMove.
    EXPECT_EQ(idle->GetLink(3)->GetPatternLinkInfo()->motion, loaded.Motion(1, 0));

    // The damage list holds no links of its own but points at entries 6 and 7 of the common list.
    // Their source names no event: the compiler supplies the trigger.
    ASSERT_EQ(idle->GetCountLinkDamage(), 2);
    EXPECT_EQ(idle->GetLinkDamage(0), idle->GetLink(6));
    EXPECT_EQ(idle->GetLinkDamage(1), idle->GetLink(7));
    EXPECT_EQ(idle->GetLink(6)->GetEventTriggerBit(), 0x1u);
    EXPECT_EQ(idle->GetLink(6)->GetOrEventTerms(), 1);
    // HitHigh plays the motion of its target Stagger, which is Hit. HitLow leads to the same
    // pattern 4 but overrides the motion, so one reaction pattern serves both hits.
    EXPECT_EQ(idle->GetLink(6)->GetPatternLinkInfo()->motion, loaded.Motion(1, 1));
    EXPECT_EQ(idle->GetLink(7)->GetPatternLinkInfo()->motion, loaded.Motion(1, 2));
    EXPECT_EQ(idle->GetLink(7)->GetPatternLinkInfo()->targetPatternIndex, 4);

    ASSERT_EQ(idle->GetCountAttackRoute(), 2);
    // Counts the preferred routes, here only Direct. They must stand first in the list, so a count
    // is enough to tell them apart.
    EXPECT_EQ(idle->GetCountExAttackRoute(), 1);
    const CXAttackRoute* direct = idle->GetAttackRoute(0);
    EXPECT_EQ(direct->GetAttackPatternIndex(), 2);
    EXPECT_EQ(direct->GetAttackMotion(), loaded.Motion(1, 0));
    EXPECT_EQ(direct->GetCycleToAttack(), 6);
    // The attack frames run from Strike, frame 2, to frame 3 with both ends included, which makes
    // a count of 2.
    EXPECT_EQ(direct->GetAttackMotionFrameIndex(), 2);
    EXPECT_EQ(direct->GetCountAttackMotionFrame(), 2);
    EXPECT_EQ(direct->GetXOffset(), 12.0f);
    EXPECT_EQ(direct->GetXRangeTo(), 48.0f);
    EXPECT_EQ(direct->GetAttackLinkOption(), kLinkAddDamageHalf);  // the link into Kick
    ASSERT_EQ(direct->GetCountLinkInfo(), 1);
    // The step "Kick" is stored as the index of that link within Idle, the pattern the route
    // starts from.
    EXPECT_EQ(direct->GetRouteLinkInfo(0)->linkIndex, 3);

    const CXAttackRoute* walking = idle->GetAttackRoute(1);
    // The source gives only Mirrored. Behind is added when the route is loaded, and the compiler
    // rejects a source that writes it.
    EXPECT_EQ(walking->GetAttr(), kAttackRouteAttrMirrored | kAttackRouteAttrBehind);
    // The attack option comes from the link that enters the attack pattern. This route enters Kick
    // from Walk, whose link has no options, while Direct used Idle's link with DamageHalf.
    EXPECT_EQ(walking->GetAttackLinkOption(), 0u);
    // Without attackFrames the whole motion counts, and Kick has 5 frames.
    EXPECT_EQ(walking->GetCountAttackMotionFrame(), 5);
    EXPECT_EQ(walking->GetAdjustAddBW(), -2.0f);
    ASSERT_EQ(walking->GetCountLinkInfo(), 2);
    // Steps are resolved along the path. The first is link 1 of Idle with its entry Late, index 1,
    // and it leads to Walk; the second is therefore looked up among Walk's links, not Idle's.
    EXPECT_EQ(walking->GetRouteLinkInfo(0)->linkIndex, 1);
    EXPECT_EQ(walking->GetRouteLinkInfo(0)->entryIndex, 1);
    EXPECT_EQ(walking->GetRouteLinkInfo(1)->linkIndex, 1);  // Walk's link to Kick
    // The second argument selects the second order. secondOrder names only Walking, so it comes
    // first there, and Direct, which was not named, follows.
    EXPECT_EQ(idle->GetAttackRoute(0, 1), walking);
    EXPECT_EQ(idle->GetAttackRoute(1, 1), direct);

    ASSERT_EQ(idle->GetCountAvoidRoute(), 1);
    const CXAvoidRoute* roll = idle->GetAvoidRoute(0);
    EXPECT_EQ(roll->GetAvoidMotion(), loaded.Motion(1, 3));
    // Both bits come from the motion Roll and not from the source, which gives no attr for this
    // route.
    EXPECT_EQ(roll->GetAttr(), kAvoidRouteAttrBehind | kAvoidRouteAttrRollWithRock);
    EXPECT_EQ(roll->GetCycleToAvoid(), 8);

    ASSERT_EQ(idle->GetCountAttackRouteLinkMade(), 1);
    // Idle joins the made route through its link to Walk, index 1. The route itself belongs to the
    // set, so another pattern could join it as well.
    EXPECT_EQ(idle->GetMadeAttackRouteLink(0)->linkIndex, 1);
    ASSERT_EQ(set.GetCountMadeAttackRoute(), 1);
    const CXAttackRoute* made = set.GetMadeAttackRoute(0);
    EXPECT_EQ(made->GetAttackPatternIndex(), 2);
    EXPECT_EQ(made->GetAttackMotion(), loaded.Motion(1, 0));
    EXPECT_EQ(made->GetAttackMotionFrameIndex(), 2);
    // One step is stored but two are counted: place 0 is kept for the joining link, which depends
    // on the pattern that joins, and the stored steps begin at place 1.
    ASSERT_EQ(made->GetCountLinkInfo(), 2);
    EXPECT_EQ(made->GetRouteLinkInfo(1)->linkIndex, 1);  // from Walk, where the joining link leads

    const CXPattern* kick = set.GetPattern(2);
    // The source gives Kick no attr. Writing attack and push is what sets the bit that says these
    // values are present.
    EXPECT_EQ(kick->GetAttr(), kPatternAttrAttackValue);
    EXPECT_EQ(kick->GetAttackValue(), 30);
    EXPECT_EQ(kick->GetPushValue(), 5);
    EXPECT_EQ(set.GetPattern(1)->GetAttr(), kPatternAttrJump | kPatternAttrAirborneExempt);
    EXPECT_EQ(set.GetPattern(4)->GetMotion(), loaded.Motion(1, 1));
}

// Reads the stored data instead of the loaded set, so the values are those the compiler filled in
// and not any the loader derives later.
TEST_F(PatternStageTest, DefaultsFillWhatAuthorsLeaveOut) {
    Source("Hero", R"({"code": 3, "action": "HeroMove", "patterns": {
        "Idle": {"links": [{"target": "Idle"}, {"target": "Walk", "on": "WalkForward"}]},
        "Walk": {"attr": "Guard", "push": 2, "events": [0, "Stop"], "links": [{"target": "Walk"}]}}})");
    ASSERT_EQ(Compile(), "");
    const PatternSetDesc d = Parsed("Hero");
    EXPECT_EQ(d.sheetName, "S");  // the actions' sheet
    // Only the actions that the set uses are listed; HeroFight is registered but not named here.
    EXPECT_EQ(d.actionNames, std::vector<std::string>{"HeroMove"});
    EXPECT_EQ(d.averageCrashWidth, 0.0f);
    ASSERT_EQ(d.patterns.size(), 2u);
    const PatternSetPatternDesc& idle = d.patterns[0];
    EXPECT_EQ(idle.motionIndex, 0);  // the motion named like the pattern
    // WalkForward on link 1 is the only event Idle reacts to. Link 0 has no trigger and adds none.
    EXPECT_EQ(idle.eventNumbers, std::vector<int32_t>{26});
    // Link 0 plays its motion out; another link switches as soon as it is taken.
    ASSERT_EQ(idle.links[0].entries.size(), 1u);
    // Idle has four frames, so its last is 3. A switch at 3 waits for the end of the motion, while
    // 4, one past the last frame, is the stored form of switching at once.
    EXPECT_EQ(idle.links[0].entries[0].lastSourceFrame, 3);
    EXPECT_EQ(idle.links[0].entries[0].switchFrame, 3);
    EXPECT_EQ(idle.links[1].entries[0].lastSourceFrame, 3);
    EXPECT_EQ(idle.links[1].entries[0].switchFrame, 4);
    EXPECT_EQ(idle.links[1].entries[0].targetFrame, 0);
    EXPECT_EQ(idle.links[1].motionIndex, 1);  // the target's motion
    // Zero means that the link needs the events in "on" together; "onAny" would store 1.
    EXPECT_EQ(idle.links[1].orEventTerms, 0);
    EXPECT_TRUE(idle.attackRoutes.empty());
    EXPECT_TRUE(d.madeAttackRoutes.empty());
    // Guard already stores the values; event numbers and names may mix.
    EXPECT_EQ(d.patterns[1].attr, kPatternAttrGuard);
    // The push value is stored although no AttackValue bit was added, as the attr check above
    // shows.
    EXPECT_EQ(d.patterns[1].pushValue, 2);
    EXPECT_EQ(d.patterns[1].eventNumbers, (std::vector<int32_t>{0, 8}));

    // Later stages see a set through these symbols, so they are checked apart from the file.
    const content::PatternSetSymbols& symbols = context->GetSymbols().PatternSet("Hero", At());
    EXPECT_EQ(symbols.code, 3u);
    ASSERT_EQ(symbols.patterns.size(), 2u);
    // Pattern 0 counts as a start without being marked. Walk is not one, since its source does not
    // say so.
    EXPECT_TRUE(symbols.patterns[0].start);
    EXPECT_FALSE(symbols.patterns[1].start);
    EXPECT_EQ(symbols.patterns[1].motionFrameCount, 6);
    // A link without a name takes that of its target, and its value here is the index in the link
    // list.
    EXPECT_EQ(symbols.patterns[0].links, (std::map<std::string, int>{{"Idle", 0}, {"Walk", 1}}));
}

// A made route whose joining link leads straight into the attack pattern stores no steps; the
// attack is judged with the joining links' add options.
TEST_F(PatternStageTest, MadeRouteWithoutStoredSteps) {
    // The route declares that it starts in Kick. Idle joins it through a link into Kick, which
    // fits; Kick joins it through a link into Idle, which does not, and so the error names Kick's
    // entry.
    Source("Hero", R"({"code": 3, "action": "HeroMove", "patterns": {
        "Idle": {"links": [{"target": "Idle"}, {"target": "Kick", "options": "KnockBack"}],
                 "madeRoutes": [{"route": "Snap", "link": "Kick"}]},
        "Kick": {"action": "HeroFight", "links": [{"target": "Idle"}],
                 "madeRoutes": [{"route": "Snap", "link": "Idle"}]}},
      "madeAttackRoutes": {"Snap": {"start": "Kick", "cycle": 4}}})");
    // Kick's link 0 leads to Idle, not into the route's start.
    EXPECT_EQ(Compile(),
              "content/patterns/Hero.json: patterns.Kick.madeRoutes[0]: link \"Idle\" leads to "
              "Idle, but made attack route Snap starts in Kick");

    // The first compile failed halfway, so the second one needs a new context before the corrected
    // source is tried.
    Reset();
    // No start is given this time. It follows from the joining link, which leads into Kick.
    Source("Hero", R"({"code": 3, "action": "HeroMove", "patterns": {
        "Idle": {"links": [{"target": "Idle"}, {"target": "Kick", "options": "KnockBack"}],
                 "madeRoutes": [{"route": "Snap", "link": "Kick"}]},
        "Kick": {"action": "HeroFight", "links": [{"target": "Idle"}]}},
      "madeAttackRoutes": {"Snap": {"cycle": 4, "xRange": [-8, 30]}}})");
    ASSERT_EQ(Compile(), "");
    const PatternSetDesc d = Parsed("Hero");
    ASSERT_EQ(d.madeAttackRoutes.size(), 1u);
    const PatternSetMadeAttackRouteDesc& snap = d.madeAttackRoutes[0];
    // With no steps after the joining link, the pattern where the route starts is also the one
    // where it attacks: Kick, index 1.
    EXPECT_TRUE(snap.routeLinks.empty());
    EXPECT_EQ(snap.attackPatternIndex, 1);
    // No stored step enters Kick, so the option has to be taken from the joining link in Idle,
    // which gives KnockBack.
    EXPECT_EQ(snap.attackLinkOption, kLinkAddKnockBack);
    EXPECT_EQ(snap.xRangeFrom, -8);
    EXPECT_EQ(snap.xRangeTo, 30);
    // The size of a record without stored links, which is the smallest a made route can have.
    EXPECT_EQ(PtsMadeAttackRouteRecordSize(snap), 44u);
    LoadedSet loaded(context->Outputs().at("Hero.pts"));
    EXPECT_EQ(loaded.Result(), 1);
    // The loader still counts one link, the place kept for the joining link, even though the file
    // stores none.
    EXPECT_EQ(loaded.set.GetMadeAttackRoute(0)->GetCountLinkInfo(), 1);
}

// Pattern indices are what maps and placements store, so they must follow the author's order,
// not the order of the names.
TEST_F(PatternStageTest, PatternIndicesFollowTheFileOrder) {
    // In file order Walk is 0, Jump 1 and Idle 2. Sorted by name, Idle would be 0 and Walk 2, so
    // the first and the last name below tell the two orders apart.
    Source("Hero", R"({"code": 3, "action": "HeroMove", "patterns": {
        "Walk": {"links": [{"target": "Walk"}, {"target": "Jump", "on": "JumpNow"}]},
        "Jump": {"links": [{"target": "Idle"}]},
        "Idle": {"links": [{"target": "Walk"}]}}})");
    ASSERT_EQ(Compile(), "");
    const PatternSetDesc d = Parsed("Hero");
    ASSERT_EQ(d.patterns.size(), 3u);
    EXPECT_EQ(d.patterns[0].name, "Walk");
    EXPECT_EQ(d.patterns[1].name, "Jump");
    EXPECT_EQ(d.patterns[2].name, "Idle");
    ASSERT_EQ(d.patterns[0].links.size(), 2u);
    // A link may name a pattern that is defined further down, so names are resolved against the
    // whole set.
    EXPECT_EQ(d.patterns[0].links[1].targetPatternIndex, 1);
}

TEST_F(PatternStageTest, WarnsOnceAboutUnreachedPatternsAndUncoveredFrames) {
    // The link to Walk ends at frame 1 of a motion with frames 0 to 3, so 2 and 3 are uncovered.
    // Jump has no link leading to it but is marked as a start and gives no warning. Lonely is
    // reached only by itself, which does not count.
    Source("Hero", R"({"code": 3, "action": "HeroMove", "patterns": {
        "Idle": {"links": [{"target": "Idle"},
                           {"target": "Walk", "on": "WalkForward", "entries": [{"until": 1}]}]},
        "Jump": {"start": true, "links": [{"target": "Idle"}]},
        "Walk": {"links": [{"target": "Walk"}]},
        "Lonely": {"motion": "Jump", "links": [{"target": "Lonely"}]}}})");
    ASSERT_EQ(Compile(), "");
    const std::vector<std::string> expected = {
        "content/patterns/Hero.json: patterns.Idle.links[1].entries: warning: the entries end at "
        "frame 1 of motion Idle of action HeroMove (4 frames): on frames 2–3 the link cannot be "
        "taken",
        "content/patterns/Hero.json: patterns.Lonely: warning: no chain of links leads to "
        "pattern Lonely from pattern 0 or a pattern marked \"start\"",
    };
    // Comparing the whole list proves the order of the warnings and that neither is repeated, and
    // also that nothing else was reported.
    EXPECT_EQ(diagnostics->Warnings(), expected);
}

TEST_F(PatternStageTest, BadSourcesNameFileAndPath) {
    // Each source is a set "Hero" of code 1 with the default action HeroMove; `patterns` is the
    // body of its "patterns" object, `extra` further members of the set.
    struct Case {
        std::string patterns;
        std::string message;
        // The text is pasted in front of "patterns", so it must end with a comma. It is empty for
        // the cases that need nothing at the level of the set.
        std::string extra = "";
    };
    // A valid Walk pattern for the cases that link to it. Without it they would stop at the
    // unknown target and never reach the error they are meant to show.
    const std::string ok = R"("Walk": {"links": [{"target": "Walk"}]})";
    const Case cases[] = {
        {R"("Idle": {"links": [{"target": "Idle"}], "tragets": 1})",
         "patterns.Idle.tragets: unknown key (known: note, action, motion, attr, attack, push, "
         "events, start, links, damageLinks, attackRoutes, secondOrder, madeRoutes, "
         "avoidRoutes)"},
        {R"("Idle": {"links": [{"target": "Rnu"}]})",
         "patterns.Idle.links[0].target: no pattern named \"Rnu\" in pattern set Hero"},
        {R"("Run": {"links": [{"target": "Run"}]})",
         "patterns.Run: no motion named \"Run\" in action HeroMove (give \"motion\")"},
        {R"("Idle": {"links": []})",
         "patterns.Idle.links: a pattern needs \"links\" with at least one link: link 0 is how "
         "it plays on from its motion"},
        {R"("Idle": {"links": [{"target": "Idle", "terms": "Damge"}]})",
         "patterns.Idle.links[0].terms: unknown name \"Damge\" (known: Damage, AtOnceOnEvent2, "
         "AtOnceOnAttack)"},
        {R"("Idle": {"events": [40], "links": [{"target": "Idle"}]})",
         "patterns.Idle.events[0]: must be between 0 and 31"},
        {"\"Idle\": {\"links\": [{\"target\": \"Idle\"}, {\"target\": \"Walk\", \"entries\": "
         "[{\"until\": \"Blunk\"}]}]}, " +
             ok,
         "patterns.Idle.links[1].entries[0].until: no frame labelled \"Blunk\" in motion Idle "
         "of action HeroMove"},
        {"\"Idle\": {\"links\": [{\"target\": \"Walk\", \"entries\": [{\"targetFrame\": 6}]}]}, " +
             ok,
         "patterns.Idle.links[0].entries[0].targetFrame: frame 6 is outside motion Walk of "
         "action HeroMove (6 frames)"},
        {R"("Idle": {"links": [{"target": "Idle", "entries": [{"until": 2}, {"until": 1}]}]})",
         "patterns.Idle.links[0].entries[1].until: the entry would end at frame 1, before its "
         "first frame 3"},
        {R"("Idle": {"links": [{"target": "Idle", "entries": [{"switch": 1}, {}]}]})",
         "patterns.Idle.links[0].entries[0]: \"until\" is missing: only the last entry runs to "
         "the motion's end without it"},
        {R"("Idle": {"links": [{"target": "Idle", "entries": [{"until": 2, "switch": 1}]}]})",
         "patterns.Idle.links[0].entries[0].switch: the switch frame 1 lies before the end of "
         "the entry's frames 0–2: taken after it, the link would never switch"},
        {R"("Idle": {"links": [{"target": "Idle", "on": "Attack", "onAny": "Stop"}]})",
         "patterns.Idle.links[0].onAny: give either \"on\" (all of the events) or \"onAny\" "
         "(any one of them), not both"},
        {R"("Idle": {"links": [{"target": "Idle", "on": "Atack"}]})",
         "patterns.Idle.links[0].on: unknown name \"Atack\" (known: Hit, NoAvoidRoute, JumpNow, "
         "Attack, StepBack, WalkForward, Mortal, AvoidRepeat, MenuSelect, OutOfPlay, AvoidHold, "
         "AvoidCounter, CatchLedge, TrapReactionA, TrapReactionB, HangMoveOn, HangPullUp, "
         "HardLanding, FallStart, SoftLanding, RunForward, Stop, TurnAround, Guard, ClimbStep, "
         "ShortStep, WallBehind, WallFront, AtStepFoot, JumpTakeOff)"},
        {"\"Idle\": {\"links\": [{\"target\": \"Idle\"}, {\"target\": \"Walk\"}, {\"target\": "
         "\"Walk\", \"on\": \"Stop\"}]}, " +
             ok,
         "patterns.Idle.links[2]: pattern Idle already has a link named \"Walk\"; give this one "
         "a \"name\""},
        {R"("Idle": {"links": [{"target": "Idle"}, {"name": "Again", "share": "Idel"}]})",
         "patterns.Idle.links[1].share: pattern Idle has no link named \"Idel\""},
        {R"("Idle": {"links": [{"target": "Idle"}, {"name": "A", "share": "Idle"},
                               {"name": "B", "share": "A"}]})",
         "patterns.Idle.links[2].share: link \"A\" shares another link's info itself; share "
         "that one instead"},
        {R"("Idle": {"links": [{"target": "Idle"}, {"name": "A", "share": "Idle", "target": "Idle"}]})",
         "patterns.Idle.links[1].target: a link that shares another link's info has no target "
         "of its own"},
        {R"("Idle": {"links": [{"target": "Idle"}, {"share": "Idle"}]})",
         "patterns.Idle.links[1]: pattern Idle already has a link named \"Idle\"; give this one "
         "a \"name\""},
        // The owner is at any frame when an AtOnce link takes entry 0.
        {R"("Idle": {"links": [{"target": "Idle"}, {"target": "Idle", "name": "Kick",
              "terms": "AtOnceOnAttack", "entries": [{"until": 2}, {}]}]})",
         "patterns.Idle.links[1]: a link with an AtOnce term is taken with entry 0 on any "
         "frame, so entry 0 must run to the last frame 3 of motion Idle of action HeroMove (it "
         "ends at 2)"},
        // Walk's link 0 switches after frame 1: entered at frame 3 it would never switch.
        {R"("Idle": {"links": [{"target": "Walk", "entries": [{"targetFrame": "Stride"}]}]},
            "Walk": {"links": [{"target": "Walk", "entries": [{"until": 1}, {"until": 2}]}]})",
         "patterns.Idle.links[0].entries[0]: pattern Walk, entered at frame 3, cannot play on "
         "from there: its link 0 (\"Walk\") then uses entry 1 (frame 2, switching after frame "
         "2)"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [{"steps": ["Kcik"],
              "cycle": 1}]})",
         "patterns.Idle.attackRoutes[0].steps[0]: pattern Idle has no link named \"Kcik\" (its "
         "links: Idle)"},
        {R"("Idle": {"links": [{"target": "Idle", "entries": [{"until": 1}, {}]}],
              "attackRoutes": [{"steps": ["Idle"], "cycle": 1}]})",
         "patterns.Idle.attackRoutes[0].steps[0]: link \"Idle\" of pattern Idle has 2 entries; "
         "say which with \"entry\""},
        {R"("Idle": {"links": [{"target": "Idle"}],
              "attackRoutes": [{"steps": [{"link": "Idle", "entry": "Late"}], "cycle": 1}]})",
         "patterns.Idle.attackRoutes[0].steps[0].entry: link \"Idle\" of pattern Idle has no "
         "entry named \"Late\""},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [{"steps": [], "cycle": 1}]})",
         "patterns.Idle.attackRoutes[0].steps: a route needs at least one step: its first link "
         "is what starts it"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [{"steps": ["Idle"]}]})",
         "patterns.Idle.attackRoutes[0].cycle: missing"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [
              {"steps": ["Idle"], "cycle": 1}, {"preferred": true, "steps": ["Idle"], "cycle": 1}]})",
         "patterns.Idle.attackRoutes[1].preferred: the preferred attack routes must come first"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [
              {"attr": ["Mirrored", "Behind"], "steps": ["Idle"], "cycle": 1}]})",
         "patterns.Idle.attackRoutes[0].attr: Behind is derived when the route is loaded; leave "
         "it out"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [
              {"steps": ["Idle"], "cycle": 1, "attackFrames": {"from": 3, "to": 1}}]})",
         "patterns.Idle.attackRoutes[0].attackFrames: the attack frames run from 3 back to 1"},
        {R"("Idle": {"links": [{"target": "Idle"}], "attackRoutes": [
              {"name": "A", "steps": ["Idle"], "cycle": 1}], "secondOrder": ["A", 0]})",
         "patterns.Idle.secondOrder[1]: attack route 0 is already in the second order"},
        {R"("Idle": {"links": [{"target": "Idle"}], "avoidRoutes": [
              {"attr": "Front", "steps": ["Idle"], "cycle": 1}]})",
         "patterns.Idle.avoidRoutes[0].attr: Front is derived when the route is loaded; leave "
         "it out"},
        {R"("Idle": {"links": [{"target": "Idle"}], "avoidRoutes": [
              {"steps": ["Idle"], "cycle": 1, "xRange": [5, -5]}]})",
         "patterns.Idle.avoidRoutes[0].xRange: the range runs from 5 back to -5"},
        {R"("Idle": {"links": [{"target": "Idle"}]})",
         "madeAttackRoutes.Rush: no pattern joins this made attack route through "
         "\"madeRoutes\", so its steps have no pattern to start in; give \"start\"",
         R"("madeAttackRoutes": {"Rush": {"cycle": 1}},)"},
        {"\"Idle\": {\"links\": [{\"target\": \"Idle\"}, {\"target\": \"Walk\"}], "
         "\"madeRoutes\": [{\"route\": \"Rush\", \"link\": \"Idle\"}, {\"route\": \"Rush\", "
         "\"link\": \"Walk\"}]}, " +
             ok,
         "patterns.Idle.madeRoutes[1]: link \"Walk\" leads to Walk, but made attack route Rush "
         "starts in Idle",
         R"("madeAttackRoutes": {"Rush": {"cycle": 1}},)"},
        {R"("Idle": {"links": [{"target": "Idle"}], "madeRoutes": [{"route": "Rsh", "link": "Idle"}]})",
         "patterns.Idle.madeRoutes[0].route: no made attack route named \"Rsh\" in pattern set "
         "Hero",
         R"("madeAttackRoutes": {"Rush": {"cycle": 1}},)"},
        // The game would log "Error Set Attack Motion Fail!" and refuse the set.
        {R"("Idle": {"links": [{"target": "Idle"}], "madeRoutes": [{"route": "Rush", "link": "Idle"}]})",
         "madeAttackRoutes.Rush: made attack route Rush attacks in pattern Idle, whose motion "
         "Idle of action HeroMove is no attack motion (it has none of WallSound, AttackB, "
         "AttackC, AttackBackward, WallFront), so the game would refuse the pattern set",
         R"("madeAttackRoutes": {"Rush": {"cycle": 1}},)"},
        {R"("Idle": {"links": [{"target": "Idle"}, {"target": "Kick"}],
                     "madeRoutes": [{"route": "Rush", "link": "Kick"}]},
            "Kick": {"action": "HeroFight", "links": [{"target": "Idle"}]})",
         "madeAttackRoutes.Rush.attackPattern: made attack route Rush attacks in pattern Idle, "
         "whose motion Idle of action HeroMove is no attack motion (it has none of WallSound, "
         "AttackB, AttackC, AttackBackward, WallFront), so the game would refuse the pattern set",
         R"("madeAttackRoutes": {"Rush": {"cycle": 1, "attackPattern": "Idle"}},)"},
        {R"("Idle": {"links": [{"target": "Idle"}]})", "sheet: no sheet named \"T\"",
         R"("sheet": "T",)"},
        {R"("Idle": {"links": [{"target": "Idle", "action": "HeroFight"}]})",
         "patterns.Idle.links[0].action: give \"motion\" with \"action\""},
    };
    // Each case overwrites the same Hero.json and compiles it in a new context, so the order of
    // the cases does not matter. The file name at the front of the message is the same throughout
    // and is added here.
    for (const Case& c : cases) {
        Reset();
        Source("Hero", "{\"code\": 1, \"action\": \"HeroMove\", " + c.extra + " \"patterns\": {" +
                           c.patterns + "}}");
        EXPECT_EQ(Compile(), "content/patterns/Hero.json: " + c.message) << c.patterns;
        // A set that fails must leave no output behind, not even a partial one.
        EXPECT_TRUE(context->Outputs().empty());
    }
}

TEST_F(PatternStageTest, SetLevelErrors) {
    // These cases give the full text of the file, because what they leave out or empty belongs to
    // the set and not to one of its patterns.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"action": "HeroMove", "patterns": {"Idle": {"links": [{"target": "Idle"}]}}})",
         "content/patterns/Hero.json: code: missing"},
        {R"({"code": 2, "patterns": {"Idle": {"links": [{"target": "Idle"}]}}})",
         "content/patterns/Hero.json: patterns.Idle: \"action\" is missing, and the set gives "
         "no default \"action\""},
        {R"({"code": 2, "action": "HeroMove", "patterns": {}})",
         "content/patterns/Hero.json: patterns: a pattern set needs an object of at least one "
         "pattern"},
    };
    // The messages are compared whole, here with the path of the file included.
    for (const auto& c : cases) {
        Reset();
        Source("Hero", c.text);
        EXPECT_EQ(Compile(), c.message);
    }

    // Codes identify sets in the map data, so two sets cannot share one.
    Reset();
    // Alpha is written only now, since files stay in the folder and it would otherwise have been
    // compiled with the cases above. Both sets are valid alone, which leaves the shared code 5 as
    // the only error.
    Source("Alpha", R"({"code": 5, "action": "HeroMove",
                        "patterns": {"Idle": {"links": [{"target": "Idle"}]}}})");
    Source("Hero", R"({"code": 5, "action": "HeroMove",
                       "patterns": {"Idle": {"links": [{"target": "Idle"}]}}})");
    // The set that is registered second is the one reported, and the message names the first as
    // the owner of the code. This relies on Alpha being compiled before Hero.
    EXPECT_EQ(Compile(),
              "content/patterns/Hero.json: code: pattern code 5 is already used by \"Alpha\"");
}

}  // namespace
