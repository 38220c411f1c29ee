/*
 * Tests the content compiler's action stage from JSON source to the motions the game ends up
 * playing. A test writes sources with Source, runs the stage with Compile, and then either
 * inspects warnings, symbols and output bytes or calls Load, which hands the compiled files to the
 * game's own loader. The fixture keeps the context, engine and loaded resources between these
 * steps, so Compile has to come before Load. Further tests cover the conversion between steps and
 * seconds, repeatable output and the exact text of error messages.
 */
#include "content/compiler/ActionStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentErrorOf.h"
#include "content/Diagnostics.h"
#include "content/art/Canvas.h"
#include "content/art/PngWriter.h"
#include "content/compiler/CompileContext.h"
#include "format/FrameSheetFile.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// The sheet the actions draw from, as the sheet stage would have registered it.
content::SheetSymbols HeroSymbols() {
    // These names and indices stand in for a compiled sheet, so they must match the four frames
    // that Load writes. Stand has to keep index 0, as one of the error cases depends on it being
    // the first frame.
    content::SheetSymbols s;
    s.name = "Hero";
    s.frames = {{"Stand", 0}, {"Walk1", 1}, {"Walk2", 2}, {"Blade", 3}};
    s.frameCount = 4;
    return s;
}

class ActionStageTest : public ::testing::Test {
protected:
    // Writing the same name again replaces the earlier text. The temporary stream closes at the
    // end of the statement, so the file is complete before a compile reads it.
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(src / "actions");
        std::ofstream(src / "actions" / (name + ".json")) << text;
    }
    // Starts from fresh diagnostics and a fresh context, so warnings and outputs of an earlier run
    // do not leak in. The returned reference is valid only until the next call, which destroys the
    // old context.
    content::CompileContext& Compile() {
        diagnostics = content::Diagnostics();
        context = std::make_unique<content::CompileContext>(src, diagnostics);
        const content::Json anchor = content::Json::object();
        // The sheet must be registered before the actions compile, because their "sheet" key and
        // frame names are looked up among these symbols. The empty object only gives AddSheet a
        // cursor to take.
        context->GetSymbols().AddSheet(HeroSymbols(), content::JsonCursor(anchor, "test"));
        content::CompileActions(*context);
        return *context;
    }
    std::string CompileError() {
        return ContentErrorOf([&] { Compile(); });
    }
    // Loads an action with the game's loader, against a four-frame sheet named Hero.
    void Load(const std::string& action) {
        // A failed ASSERT in here leaves only this helper, not the test that called it, so the
        // checks after a Load still run.
        engine = std::make_unique<testing_support::TestEngine>(engine::Size{1280, 720}, dir.Path());
        for (const auto& [name, bytes] : context->Outputs())
            engine->WriteAsset(name, bytes);
        FrameSheetDesc sheet;
        sheet.name = "Hero";
        sheet.textureCount = 1;
        for (int i = 0; i < 4; ++i) {
            FrameSheetFrameDesc f;
            // The frames sit side by side at x 0, 4, 8 and 12, each 4 wide, which exactly fills
            // the 16 by 4 texture written below.
            f.rectX = static_cast<float>(4 * i);
            f.width = 4;
            f.height = 4;
            sheet.frames.push_back(f);
        }
        engine->WriteAsset("Hero.anf", WriteFrameSheetFile(sheet));
        engine->WriteAsset("Hero00.png", content::EncodePng(content::Canvas(16, 4)));
        // The sheet has to be loaded first, since the action resolves its frame indices against
        // it.
        ASSERT_EQ(frames.InitData("Hero"), 1);
        CXFrame* sheets[] = {&frames};
        ASSERT_EQ(loaded.InitData(action, sheets, 1), 1);
    }

    testing_support::TempDir dir;
    fs::path src = fs::path(dir.Path()) / "content";
    content::Diagnostics diagnostics;
    std::unique_ptr<content::CompileContext> context;
    std::unique_ptr<testing_support::TestEngine> engine;
    // The loaded action keeps pointing at this sheet, so frames stays declared before loaded and
    // is destroyed after it.
    CXFrame frames;
    CXAction loaded;
};

// Each motion exercises a different group of keys: Stand the short form with a default duration,
// Walk moves, offsets and labels, Slash the per-frame options in their named and numeric forms.
// Every duration in seconds is a whole number of 0.033 s steps, which the test relies on when it
// expects no warnings.
constexpr const char* kHeroMove = R"({
  "sheet": "Hero",
  "motions": [
    {"name": "Stand", "steps": 4, "frames": ["Stand"]},
    {"name": "Walk", "attr": ["Busy", "HitFront"], "frameAttr": ["GroundFollow", "FeetPoint1"],
     "steps": 2, "offsetsFromMoves": true,
     "frames": [
       {"frame": "Walk1", "move": [3, 0], "label": "contact"},
       {"frame": "Walk2", "move": [4, -1], "seconds": 0.099, "attr": ["Hanging"]},
       {"frame": "Walk1", "move": [2, 0], "offset": [100, 7], "label": "last"}
     ]},
    {"name": "Slash", "attr": ["AttackB", "0x00000100"], "frames": [
       {"frame": "Walk1", "seconds": 0.033, "attr": ["AttackActive"],
        "secondary": {"frame": "Blade", "offset": [12, -5], "front": true},
        "sound": "AttackL", "quietInAir": true},
       {"frame": "Walk2", "steps": 0,
        "secondary": {"frame": "Walk2"}, "sound": {"effect": 3, "byte": 9},
        "quietInAir": [1, 2, 3, 4294967295]},
       {"frame": "Stand", "steps": 1, "sound": "Drop.wav"}
     ]}
  ]
})";

TEST_F(ActionStageTest, MotionsLoadInFileOrderWithFramesDelaysAndOptions) {
    Source("X_Move", kHeroMove);
    Compile();
    EXPECT_TRUE(diagnostics.Warnings().empty());
    Load("X_Move");
    EXPECT_EQ(loaded.GetName(), "X_Move");
    EXPECT_EQ(loaded.GetFrame(), &frames);
    ASSERT_EQ(loaded.GetCountMotion(), 3);

    const CXMotion& stand = *loaded.GetMotion(0);
    EXPECT_EQ(stand.GetAttr(), 0u);
    ASSERT_EQ(stand.GetCountMotionFrame(), 1);
    EXPECT_EQ(stand.GetMotionFrame(0)->GetDelay(), 4);  // the motion's default duration
    EXPECT_EQ(stand.GetMotionFrame(0)->GetOption(), nullptr);

    const CXMotion& walk = *loaded.GetMotion(1);
    EXPECT_EQ(walk.GetAttr(), kMotionAttrBusy | kMotionAttrHitFront);
    ASSERT_EQ(walk.GetCountMotionFrame(), 3);
    // Delays add up in the last count: 2 steps by default, then 0.099 / 0.033 = 3, then 2 again,
    // giving 2, 5 and 7 from the start. The offsets sum the moves, 3 + 4 = 7 in x and 0 - 1 = -1
    // in y, until the third frame states its own.
    const struct {
        int frame;
        float moveX, moveY, offsetX, offsetY;
        int delay, delayFromStart;
        uint32_t attr;
    } walkFrames[] = {
        // Offsets follow the moves made so far, this frame's included, unless given.
        {1, 3, 0, 3, 0, 2, 2, kFrameAttrGroundFollow | kFrameAttrFeetPoint1},
        {2, 4, -1, 7, -1, 3, 5, kFrameAttrHanging},  // its own attr replaces the motion's
        {1, 2, 0, 100, 7, 2, 7, kFrameAttrGroundFollow | kFrameAttrFeetPoint1},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CXMotionFrame& f = *walk.GetMotionFrame(i);
        EXPECT_EQ(f.GetFrameIndex(), walkFrames[i].frame);
        // Compares pointers: the loader must refer to the sheet's own record, not to a copy.
        EXPECT_EQ(f.GetFrameInfo(), frames.GetXFrameInfo(walkFrames[i].frame));
        EXPECT_EQ(f.GetMoveX(), walkFrames[i].moveX);
        EXPECT_EQ(f.GetMoveY(), walkFrames[i].moveY);
        EXPECT_EQ(f.GetOffsetX(), walkFrames[i].offsetX);
        EXPECT_EQ(f.GetOffsetY(), walkFrames[i].offsetY);
        EXPECT_EQ(f.GetDelay(), walkFrames[i].delay);
        EXPECT_EQ(f.GetDelayFromStart(), walkFrames[i].delayFromStart);
        EXPECT_EQ(f.GetAttr(), walkFrames[i].attr);
    }

    const CXMotion& slash = *loaded.GetMotion(2);
    // A hex string in "attr" contributes its raw bits and is combined with the named ones.
    EXPECT_EQ(slash.GetAttr(), kMotionAttrAttackB | 0x100u);
    const S_MOTION_FRAME_OPTION* o0 = slash.GetMotionFrame(0)->GetOption();
    ASSERT_NE(o0, nullptr);
    EXPECT_EQ(o0->flags, kFrameOptionQuietInAir | kFrameOptionSound | kFrameOptionSecondary);
    // The sign carries the drawing order and the magnitude the frame, so Blade at index 3 becomes
    // -3 while its frame info is still that of frame 3.
    EXPECT_EQ(o0->frameIndex2, -3);  // in front
    EXPECT_TRUE(o0->IsFrame2InFront());
    EXPECT_EQ(o0->frameInfo2, frames.GetXFrameInfo(3));
    EXPECT_EQ(o0->offsetX2, 12);
    EXPECT_EQ(o0->offsetY2, -5);
    EXPECT_EQ(o0->soundNumber, 13);  // AttackL.wav's place in the effect table
    EXPECT_EQ(o0->soundByte, 0);
    EXPECT_EQ(slash.GetMotionFrame(0)->GetDelay(), 1);

    const S_MOTION_FRAME_OPTION* o1 = slash.GetMotionFrame(1)->GetOption();
    ASSERT_NE(o1, nullptr);
    EXPECT_EQ(o1->frameIndex2, 2);  // behind
    EXPECT_EQ(o1->offsetX2, 0);
    // The object form of "sound" sets number and byte directly, where a name is looked up in the
    // table and leaves the byte at 0.
    EXPECT_EQ(o1->soundNumber, 3);
    EXPECT_EQ(o1->soundByte, 9);
    EXPECT_EQ(o1->values[0], 1u);
    // The largest 32-bit unsigned value shows that the numbers survive without passing through a
    // signed type.
    EXPECT_EQ(o1->values[3], 4294967295u);
    // Zero steps is a legal duration and must not fall back to some default.
    EXPECT_EQ(slash.GetMotionFrame(1)->GetDelay(), 0);

    const S_MOTION_FRAME_OPTION* o2 = slash.GetMotionFrame(2)->GetOption();
    ASSERT_NE(o2, nullptr);
    // Without "secondary" or "quietInAir" no other flag may be set.
    EXPECT_EQ(o2->flags, kFrameOptionSound);
    EXPECT_EQ(o2->soundNumber, 15);  // Drop.wav

    const content::ActionSymbols& symbols = context->GetSymbols().Actions().at("X_Move");
    EXPECT_EQ(symbols.sheet, "Hero");
    ASSERT_EQ(symbols.motions.size(), 3u);
    EXPECT_EQ(symbols.FindMotion("Slash"), 2);
    EXPECT_EQ(symbols.motions[1].frameCount, 3);
    // Only labelled frames are listed, so the middle frame of Walk has no entry though it counts
    // in frameCount.
    EXPECT_EQ(symbols.motions[1].frames, (std::map<std::string, int>{{"contact", 0}, {"last", 2}}));
}

// An empty list of motions is valid for an action, unlike an empty list of frames within a motion,
// which is refused.
TEST_F(ActionStageTest, AnActionWithoutMotionsLoads) {
    Source("Empty", R"({"sheet": "Hero", "motions": []})");
    Compile();
    Load("Empty");
    EXPECT_EQ(loaded.GetCountMotion(), 0);
}

// Seconds are truncated to steps, so a stored value slightly below its multiple could cost a whole
// step. Going through 0 to 5000 checks that each count comes back unchanged; steps starts at -1 so
// that an output left unset fails as well.
TEST(ActionStageSteps, StepsAreStoredAsSecondsTheGameTurnsBackIntoThem) {
    for (int32_t n = 0; n <= 5000; ++n) {
        int steps = -1;
        ASSERT_TRUE(CXMotionFrame::ConvertSecondsToDelay(content::SecondsForSteps(n), &steps));
        ASSERT_EQ(steps, n);
    }
}

// The motion default of 0.05 serves two frames but is reported once, at the motion. In the second
// motion 0.1 / 0.033 is 3.03 and lasts 3 steps, 0.02 gives 0.6061 and lasts none. The other three
// stay silent: 0.066 is exactly 2 steps, 0.0330001 is close enough to 1, and "steps" needs no
// conversion.
TEST_F(ActionStageTest, DurationsOffTheStepGridWarnOnce) {
    Source("T", R"({"sheet": "Hero", "motions": [
      {"name": "M", "seconds": 0.05, "frames": ["Stand", "Stand"]},
      {"name": "N", "frames": [
        {"frame": "Stand", "seconds": 0.1},
        {"frame": "Stand", "seconds": 0.02},
        {"frame": "Stand", "seconds": 0.066},
        {"frame": "Stand", "seconds": 0.0330001},
        {"frame": "Stand", "steps": 0}
      ]}]})");
    Compile();
    EXPECT_EQ(diagnostics.Warnings(),
              (std::vector<std::string>{
                  "content/actions/T.json: motions[0].seconds: warning: 0.05 s is not a whole "
                  "number of 0.033 s steps: it lasts 1 step (1.515 truncated)",
                  "content/actions/T.json: motions[1].frames[0].seconds: warning: 0.1 s is not a "
                  "whole number of 0.033 s steps: it lasts 3 steps (3.03 truncated)",
                  "content/actions/T.json: motions[1].frames[1].seconds: warning: 0.02 s is not a "
                  "whole number of 0.033 s steps: it lasts 0 steps (0.6061 truncated)",
              }));
    Load("T");
    EXPECT_EQ(loaded.GetMotion(1)->GetMotionFrame(0)->GetDelay(), 3);
    EXPECT_EQ(loaded.GetMotion(1)->GetMotionFrame(2)->GetDelay(), 2);
}

TEST_F(ActionStageTest, TwoBuildsGiveTheSameBytes) {
    Source("X_Move", kHeroMove);
    Source("Empty", R"({"sheet": "Hero", "motions": []})");
    // Copied, not bound by reference, because the second Compile destroys the context that owns
    // the first outputs.
    const auto first = Compile().Outputs();
    const auto second = Compile().Outputs();
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
}

// Joins the names in table order, so the expected messages below follow the attribute tables when
// a name is added there.
std::string Known(std::span<const NamedBit> names) {
    std::string s;
    for (const NamedBit& b : names)
        s += (s.empty() ? "" : ", ") + std::string(b.name);
    return s;
}

TEST_F(ActionStageTest, BadSourcesNameTheFileThePathAndTheReason) {
    // Wraps motion text in an otherwise valid action, leaving the motion as the only place where
    // an error can arise.
    const auto in = [](const std::string& motions) {
        return R"({"sheet": "Hero", "motions": [)" + motions + "]}";
    };
    // Messages point at the exact spot: an "attr" array reports attr[0], a single string just
    // attr. A missing duration gets different advice for a bare frame name, which has nowhere to
    // put one, than for an object. The front marker fails for index 0 because negating 0 leaves no
    // sign, and sound 21 fails because the 21 effects are numbered 0 to 20.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"sheet": "Heroes", "motions": []})",
         "content/actions/A.json: sheet: no sheet named \"Heroes\""},
        {R"({"sheet": "Hero", "motion": []})",
         "content/actions/A.json: motion: unknown key (known: note, sheet, motions)"},
        {in(R"({"name": "M", "frames": [{"frame": "Wlk1", "steps": 1}]})"),
         "content/actions/A.json: motions[0].frames[0].frame: no frame named \"Wlk1\" in sheet "
         "Hero"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "steps": 1, "attr": ["Grounded"]}]})"),
         "content/actions/A.json: motions[0].frames[0].attr[0]: unknown name \"Grounded\" "
         "(known: " +
             Known(kMotionFrameAttrNames) + ")"},
        {in(R"({"name": "M", "attr": "Bussy", "frames": ["Stand"]})"),
         "content/actions/A.json: motions[0].attr: unknown name \"Bussy\" (known: " +
             Known(kMotionAttrNames) + ")"},
        {in(R"({"name": "M", "steps": 1, "frames": ["Stand"]}, {"name": "M", "steps": 1,
            "frames": ["Stand"]})"),
         "content/actions/A.json: motions[1].name: a motion named \"M\" is defined twice in "
         "action A"},
        {in(R"({"name": "M", "steps": 1, "frames": [{"frame": "Stand", "label": "a"},
            {"frame": "Stand", "label": "a"}]})"),
         "content/actions/A.json: motions[0].frames[1].label: the label \"a\" is used twice in "
         "motion M"},
        {in(R"({"name": "M", "frames": ["Stand"]})"),
         "content/actions/A.json: motions[0].frames[0]: the frame has no duration: give the "
         "motion \"seconds\" or \"steps\", or write the frame as an object with its own"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand"}]})"),
         "content/actions/A.json: motions[0].frames[0]: the frame has no duration: give it "
         "\"seconds\" or \"steps\" (or the motion a default)"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "steps": 1, "seconds": 0.033}]})"),
         "content/actions/A.json: motions[0].frames[0].steps: give \"seconds\" or \"steps\", not "
         "both"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "seconds": -0.033}]})"),
         "content/actions/A.json: motions[0].frames[0].seconds: must not be negative"},
        {in(R"({"name": "M", "frames": []})"),
         "content/actions/A.json: motions[0].frames: a motion needs an array of at least one "
         "frame"},
        {in(R"({"name": "M", "frames": [{"frame": "Walk1", "steps": 1,
            "secondary": {"frame": "Stand", "front": true}}]})"),
         "content/actions/A.json: motions[0].frames[0].secondary.frame: frame \"Stand\" is the "
         "sheet's first frame (index 0), which cannot be drawn in front: the front is marked by "
         "a negative index; move it to a later place in sheet Hero"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "steps": 1, "sound": "Boom"}]})"),
         "content/actions/A.json: motions[0].frames[0].sound: no effect named \"Boom\" (known: "
         "BeatX01, BeatB01, BeatB02, BeatB03, BeatB04, BeatD01, BeatD02, BeatD03, RockRollB, "
         "RockRollD, temp, TrainWind, X_Run, AttackL, AttackR, Drop, B_Run, D_Run, Touch1, "
         "Touch2, Warning)"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "steps": 1, "sound": 21}]})"),
         "content/actions/A.json: motions[0].frames[0].sound: must be between 0 and 20"},
        {in(R"({"name": "M", "frames": [{"frame": "Stand", "steps": 1, "mov": [1, 0]}]})"),
         "content/actions/A.json: motions[0].frames[0].mov: unknown key (known: frame, label, "
         "note, seconds, steps, move, offset, attr, secondary, sound, quietInAir)"},
    };
    for (const auto& c : cases) {
        // Each case overwrites A.json, so there is one source per compile and the paths in all
        // messages begin alike. The source text is printed on failure to show which case broke.
        Source("A", c.text);
        EXPECT_EQ(CompileError(), c.message) << c.text;
    }
}

}  // namespace
