/*
 * Tests loading an action file against frame sheets that are already loaded. The fixture writes
 * and loads three sheets, then each file test writes Hero_Move.act, sometimes with patched bytes,
 * and loads it through CXAction::InitData. The action finds its sheet by stored name, and its
 * motion frames then point at that sheet's frame records, so the sheets must be loaded first.
 * Other tests call the motion and frame readers directly to check returned sizes, refusals and the
 * conversion of seconds to steps. Failing loads are checked by their log line and by the empty
 * state of the action.
 */
#include "resource/CXAction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/ByteWriter.h"
#include "format/FrameSheetFile.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;

std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    return testing_support::PngHeaderBytes(width, height);
}

// A sheet whose stored name is given and whose frame i has rect x = 10 * i.
FrameSheetDesc Sheet(const std::string& storedName, int frames) {
    FrameSheetDesc d;
    d.name = storedName;
    // One texture, matching the single image, numbered 00, that LoadSheet writes beside the sheet
    // file.
    d.textureCount = 1;
    for (int i = 0; i < frames; ++i) {
        FrameSheetFrameDesc f;
        f.rectX = static_cast<float>(10 * i);
        f.width = 8;
        f.height = 8;
        d.frames.push_back(f);
    }
    return d;
}

// Builds a frame record whose optional parts are filled only when their flag is set, so the values
// a test expects follow from the flags it passes. The secondary index is negative by default,
// which selects frame 3 and draws it in front.
MotionFrameDesc Frame(int32_t index, float seconds, uint8_t flags = 0) {
    MotionFrameDesc f;
    f.frameIndex = index;
    f.moveX = -3;
    f.moveY = 4;
    f.offsetX = 100;
    f.offsetY = -200;
    f.seconds = seconds;
    f.attr = kFrameAttrGroundFollow | kFrameAttrAttackActive;
    f.optionFlags = flags;
    if (flags & kFrameOptionQuietInAir) f.optionValues = {1, 2, 3, 0xFFFFFFFFu};
    if (flags & kFrameOptionSound) {
        f.soundByte = 9;
        f.soundNumber = 17;
    }
    if (flags & kFrameOptionSecondary) {
        f.frameIndex2 = -3;
        f.offsetX2 = 11;
        f.offsetY2 = -12;
    }
    return f;
}

ActionFileDesc SampleAction() {
    ActionFileDesc d;
    d.sheetName = "Hero";
    d.actionName = "Hero_Move";
    MotionDesc walk;
    walk.name = "walk";
    walk.attr = kMotionAttrWallSound | kMotionAttrAttackBackward;
    // The three frames cover no option, all options and sound only. Their times give delays of 1,
    // 3 and 0 steps, so the running sums are 1, 4 and 4.
    walk.frames = {Frame(0, 0.033f), Frame(4, 0.1f, 0xC1), Frame(2, 0.02f, kFrameOptionSound)};
    MotionDesc stand;
    stand.attr = kMotionAttrContactEvents;
    stand.frames = {Frame(1, 1.0f, kFrameOptionSecondary)};
    // Replaces the default -3: the same frame 3 is used, but not in front.
    stand.frames[0].frameIndex2 = 3;
    d.motions = {walk, stand};
    return d;
}

// Three loaded sheets: "Other", then two stored as "Hero" (the first of them is the match).
class CXActionTest : public testing::Test {
protected:
    // te is built from dir.Path(), which works because dir is declared before te and members are
    // constructed in declaration order. Keep that order when adding members.
    CXActionTest() : te({1280, 720}, dir.Path()) {
        LoadSheet(&other, "Other", Sheet("Other", 8));
        LoadSheet(&hero, "Hero", Sheet("Hero", 5));
        LoadSheet(&heroAgain, "HeroB", Sheet("Hero", 5));
    }
    // The file name and the name stored inside the sheet are passed separately. That is how
    // HeroB.anf can also be stored as "Hero" and set up the duplicate that the first-match rule
    // has to settle.
    void LoadSheet(CXFrame* sheet, const std::string& file, const FrameSheetDesc& d) {
        te.WriteAsset(file + ".anf", WriteFrameSheetFile(d));
        te.WriteAsset(file + "00.png", Png(64, 64));
        EXPECT_EQ(sheet->InitData(file), 1);
    }
    void WriteAction(const ActionFileDesc& d) {
        te.WriteAsset("Hero_Move.act", WriteActionFile(d));
    }
    int Load(CXAction* action) { return action->InitData("Hero_Move", sheets, 3); }

    TempDir dir;
    TestEngine te;
    CXFrame other, hero, heroAgain;
    // The order matters: "Other" comes first so a lookup must compare names, and hero precedes
    // heroAgain so the first match can be told from the second.
    CXFrame* sheets[3] = {&other, &hero, &heroAgain};
};

TEST_F(CXActionTest, LoadsMotionsFramesAndOptions) {
    WriteAction(SampleAction());
    CXAction action;
    ASSERT_EQ(Load(&action), 1);
    EXPECT_EQ(action.GetName(), "Hero_Move");
    EXPECT_EQ(action.GetFrame(), &hero);  // by stored name, first match
    ASSERT_EQ(action.GetCountMotion(), 2);

    const CXMotion* walk = action.GetMotion(0);
    EXPECT_EQ(walk->GetAttr(), kMotionAttrWallSound | kMotionAttrAttackBackward);
    // With a mask, GetAttr returns only the bits that are both set and asked for; the busy bit is
    // not set, so it drops out.
    EXPECT_EQ(walk->GetAttr(kMotionAttrAttackBackward | kMotionAttrBusy),
              kMotionAttrAttackBackward);
    ASSERT_EQ(walk->GetCountMotionFrame(), 3);

    const CXMotionFrame* f0 = walk->GetMotionFrame(0);
    EXPECT_EQ(f0->GetFrameIndex(), 0);
    // This compares pointers, not contents: the frame refers to the sheet's own record, so the
    // sheet has to stay loaded for as long as the action uses it.
    EXPECT_EQ(f0->GetFrameInfo(), hero.GetXFrameInfo(0));
    EXPECT_EQ(f0->GetMoveX(), -3.0f);
    EXPECT_EQ(f0->GetMoveY(), 4.0f);
    EXPECT_EQ(f0->GetOffsetX(), 100.0f);
    EXPECT_EQ(f0->GetOffsetY(), -200.0f);
    EXPECT_EQ(f0->GetAttr(kFrameAttrGroundFollow), kFrameAttrGroundFollow);
    EXPECT_EQ(f0->GetAttr(kFrameAttrPushUpOnly), 0u);
    EXPECT_EQ(f0->GetOption(), nullptr);

    // Delays 1, 3, 0 steps, summed from the motion's start.
    EXPECT_EQ(f0->GetDelay(), 1);
    EXPECT_EQ(f0->GetDelayFromStart(), 1);
    EXPECT_EQ(walk->GetMotionFrame(1)->GetDelay(), 3);
    EXPECT_EQ(walk->GetMotionFrame(1)->GetDelayFromStart(), 4);
    EXPECT_EQ(walk->GetMotionFrame(2)->GetDelay(), 0);
    EXPECT_EQ(walk->GetMotionFrame(2)->GetDelayFromStart(), 4);

    // Flags 0xC1: all three parts.
    const CXMotionFrame* f1 = walk->GetMotionFrame(1);
    EXPECT_EQ(f1->GetFrameInfo(), hero.GetXFrameInfo(4));
    const S_MOTION_FRAME_OPTION* o = f1->GetOption();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->flags, 0xC1);
    EXPECT_EQ(o->values[0], 1u);
    EXPECT_EQ(o->values[3], 0xFFFFFFFFu);
    EXPECT_EQ(o->soundByte, 9);
    EXPECT_EQ(o->soundNumber, 17);
    EXPECT_EQ(o->frameIndex2, -3);
    EXPECT_EQ(o->frameInfo2, hero.GetXFrameInfo(3));  // -3 draws frame 3 ...
    EXPECT_EQ(f1->GetFrameInfo2(), hero.GetXFrameInfo(3));
    EXPECT_TRUE(o->IsFrame2InFront());  // ... in front
    EXPECT_EQ(o->offsetX2, 11.0f);
    EXPECT_EQ(o->offsetY2, -12.0f);

    // Only the sound part: the others stay unset.
    const S_MOTION_FRAME_OPTION* sound = walk->GetMotionFrame(2)->GetOption();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->soundNumber, 17);
    EXPECT_EQ(sound->frameInfo2, nullptr);
    EXPECT_EQ(sound->values[3], 0u);

    const CXMotion* stand = action.GetMotion(1);
    EXPECT_EQ(stand->GetAttr(), kMotionAttrContactEvents);
    EXPECT_EQ(stand->GetMotionFrame(0)->GetDelay(), 30);
    EXPECT_EQ(stand->GetMotionFrame(0)->GetDelayFromStart(), 30);  // a new motion starts at 0
    EXPECT_EQ(stand->GetMotionFrame(0)->GetFrameInfo2(), hero.GetXFrameInfo(3));
    EXPECT_FALSE(stand->GetMotionFrame(0)->GetOption()->IsFrame2InFront());
}

TEST(CXMotionFrame, SecondsBecomeStepsTruncatedTowardZero) {
    const struct {
        float seconds;
        int steps;
    } cases[] = {
        {0.033f, 1}, {0.1f, 3}, {0.02f, 0}, {0.0f, 0}, {0.066f, 2}, {1.0f, 30}, {-0.1f, -3},
    };
    for (const auto& c : cases) {
        // A value that no case expects, so a call that returned true without writing the result
        // would show up.
        int steps = -99;
        EXPECT_TRUE(CXMotionFrame::ConvertSecondsToDelay(c.seconds, &steps)) << c.seconds;
        EXPECT_EQ(steps, c.steps) << c.seconds;
    }
    int steps = 0;
    // NaN, infinity and 1e30 have no int value, and converting such a float to int is undefined in
    // C++, so the function must report failure instead.
    EXPECT_FALSE(CXMotionFrame::ConvertSecondsToDelay(std::nanf(""), &steps));
    EXPECT_FALSE(
        CXMotionFrame::ConvertSecondsToDelay(std::numeric_limits<float>::infinity(), &steps));
    EXPECT_FALSE(CXMotionFrame::ConvertSecondsToDelay(1e30f, &steps));
}

TEST_F(CXActionTest, RecordReadersReturnTheBytesTheyTake) {
    const ActionFileDesc d = SampleAction();
    // The flags are tried as none, each optional part alone, and all three together. The second
    // argument of InitData is the delay already used up by earlier frames: 5 plus 3 steps for 0.1
    // s gives the 8 checked below.
    for (const uint8_t flags : {0x00, 0x01, 0x40, 0x80, 0xC1}) {
        CXMotionFrame f;
        EXPECT_EQ(f.InitData(Frame(0, 0.1f, flags), 5, &hero),
                  static_cast<int>(MotionFrameRecordSize(flags)));
        EXPECT_EQ(f.GetDelayFromStart(), 8);
    }
    CXMotion m;
    // 10 + name 4 + frames 29 + 62 + 34.
    EXPECT_EQ(m.InitData(d.motions[0], &hero), 10 + 4 + 29 + 62 + 34);
}

TEST_F(CXActionTest, RecordReadersRefuseWhatTheSheetDoesNotHave) {
    MotionDesc empty;
    CXMotion m;
    // A motion needs at least one frame; -1 is the readers' failure result, distinct from any byte
    // count.
    EXPECT_EQ(m.InitData(empty, &hero), -1);

    MotionDesc bad = SampleAction().motions[0];
    bad.frames[2].frameIndex = 5;  // the sheet has 5 frames
    EXPECT_EQ(m.InitData(bad, &hero), -1);
    // Frames 0 and 1 were read before frame 2 failed. At this level a failure does not undo them,
    // so the caller has to call ReleaseData.
    EXPECT_EQ(m.GetCountMotionFrame(), 2);  // kept until released
    m.ReleaseData();
    EXPECT_EQ(m.GetCountMotionFrame(), 0);

    CXMotionFrame f;
    MotionFrameDesc second = Frame(0, 0.1f, kFrameOptionSecondary);
    second.frameIndex2 = INT_MIN;  // no absolute value as an int
    EXPECT_EQ(f.InitData(second, 0, &hero), -1);
    // The magnitude is what counts for the secondary index: 5 is one past the last frame, 4, of
    // the five-frame sheet.
    second.frameIndex2 = -5;
    EXPECT_EQ(f.InitData(second, 0, &hero), -1);
    // 0.1 s adds 3 steps to a start already at INT_MAX, so the running delay cannot be
    // represented.
    EXPECT_EQ(f.InitData(Frame(0, 0.1f), INT_MAX, &hero), -1);  // the sum overflows
}

TEST_F(CXActionTest, AnUnloadedSheetFailsBeforeTheActionName) {
    ActionFileDesc d = SampleAction();
    d.sheetName = "Her";  // a prefix of a loaded name is no match
    WriteAction(d);
    LogCapture log;
    CXAction action;
    EXPECT_EQ(Load(&action), 0);
    EXPECT_EQ(action.GetName(), "");
    EXPECT_EQ(action.GetFrame(), nullptr);
    // Offset 12 is where the sheet name's field begins, after the motion count at offset 8. The
    // name is looked up before the action name is read, which is why GetName stays empty.
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{"Hero_Move.act: offset 12: sheet Her (Her.anf) is not loaded"}));

    d.sheetName = "Hero";
    WriteAction(d);
    // The right sheets are in the array, but a count of 1 limits the search to the first entry.
    EXPECT_EQ(action.InitData("Hero_Move", sheets, 1), 0);  // only "Other" is given
}

TEST_F(CXActionTest, AMotionCountBelowOneLoadsWithoutMotions) {
    for (const int32_t count : {0, -7}) {
        ActionFileDesc sample = SampleAction();
        sample.motions.clear();
        ByteWriter w;
        w.WriteBytes(WriteActionFile(sample));
        // The motion count is a 32-bit value at offset 8. It is patched in the finished bytes
        // because a negative count cannot come from the size of a vector.
        w.PatchI32(8, count);
        te.WriteAsset("Hero_Move.act", w.Bytes());
        CXAction action;
        EXPECT_EQ(Load(&action), 1) << count;
        EXPECT_EQ(action.GetCountMotion(), 0);
        EXPECT_EQ(action.GetName(), "Hero_Move");
    }
}

// Each case spoils one index in an otherwise valid file and expects the error at the start of the
// record or field at fault. A bad main index is reported at its frame's start, 138 for frame 2 (47
// + 29 + 62). A bad secondary index is reported at its own field, past the 29 fixed bytes, 16
// bytes of values and 5 of sound.
TEST_F(CXActionTest, FrameIndicesOutsideTheSheetFailAtTheirOffset) {
    // Motion 0 starts at 20 + 4 + 9 = 33; its frames at 33 + 14 = 47, 76 and 138.
    const struct {
        const char* what;
        int motion, frame;
        int32_t index, index2;
        size_t failAt;
    } cases[] = {
        {"index = frame count", 0, 2, 5, 0, 138},
        {"negative index", 0, 0, -1, 0, 47},
        {"secondary index -5", 0, 1, 4, -5, 76 + 29 + 16 + 5},
        {"secondary index INT_MIN", 0, 1, 4, INT_MIN, 76 + 29 + 16 + 5},
    };
    for (const auto& c : cases) {
        ActionFileDesc d = SampleAction();
        MotionFrameDesc& f =
            d.motions[static_cast<size_t>(c.motion)].frames[static_cast<size_t>(c.frame)];
        f.frameIndex = c.index;
        // An index2 of 0 in the table means the frame keeps the secondary index it already has.
        if (c.index2) f.frameIndex2 = c.index2;
        WriteAction(d);
        LogCapture log;
        CXAction action;
        EXPECT_EQ(Load(&action), 0) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(
            log.Lines()[0].rfind("Hero_Move.act: offset " + std::to_string(c.failAt) + ": ", 0), 0u)
            << c.what << ": " << log.Lines()[0];
        EXPECT_TRUE(log.Contains("sheet Hero.anf (5 frames)")) << log.Lines()[0];
    }
}

TEST_F(CXActionTest, AMotionWithoutFramesFailsTheAction) {
    ByteWriter w;
    w.WriteBytes(WriteActionFile(SampleAction()));
    // This is offset 43, the motion's frame count: the last four bytes before its first frame at
    // 47.
    w.PatchI32(33 + 1 + 4 + 1 + 4, 0);
    te.WriteAsset("Hero_Move.act", w.Bytes());
    LogCapture log;
    CXAction action;
    EXPECT_EQ(Load(&action), 0);
    // Unlike a motion read on its own, a failed action load leaves no motions behind.
    EXPECT_EQ(action.GetCountMotion(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(CXActionTest, EveryTruncationFailsWithOneLine) {
    testing_support::ExpectEveryTruncationFails("Hero_Move.act", WriteActionFile(SampleAction()),
                                                [&](const std::vector<uint8_t>& cut) {
                                                    te.WriteAsset("Hero_Move.act", cut);
                                                    CXAction action;
                                                    return Load(&action) != 0;
                                                });
}

TEST_F(CXActionTest, MissingFileAndRelease) {
    LogCapture log;
    CXAction action;
    EXPECT_EQ(Load(&action), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hero_Move.act: cannot read"}));

    // The same object is loaded again after its failed attempt, so a failure must leave it usable.
    WriteAction(SampleAction());
    ASSERT_EQ(Load(&action), 1);
    action.ReleaseData();
    // The second call finds nothing left to release and must be harmless.
    action.ReleaseData();
    EXPECT_EQ(action.GetCountMotion(), 0);
    EXPECT_EQ(action.GetName(), "");
    EXPECT_EQ(action.GetFrame(), nullptr);
}

}  // namespace
