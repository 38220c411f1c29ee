/*
 * Pins down the byte layout of action files by writing a sample description, parsing it back and
 * comparing offsets, fields and bytes. SampleAction builds two motions from Frame, and the offset
 * constants are worked out from its names, so a changed name or motion moves them. The failure
 * cases patch one int32 in good bytes and expect the parser to return false and log one line that
 * names the offset at fault. A fresh LogCapture in each round keeps the lines of one case out of
 * the next.
 */
#include "format/ActionFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteWriter.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

// Fills the optional fields only where their flag bit is set: a part without its bit takes no
// space in the file, so its values would be lost and the round trip's comparison would fail.
MotionFrameDesc Frame(int32_t index, float seconds, uint8_t flags = 0) {
    MotionFrameDesc f;
    f.frameIndex = index;
    f.moveX = -3;
    f.moveY = 4;
    f.offsetX = 100;
    f.offsetY = -200;
    f.seconds = seconds;
    f.attr = 0x80000080u;
    f.optionFlags = flags;
    if (flags & 0x80) f.optionValues = {1, 0xFFFFFFFFu, 3, 4};
    if (flags & 0x40) {
        f.soundByte = 9;
        f.soundNumber = 17;
    }
    if (flags & 0x01) {
        f.frameIndex2 = -3;
        f.offsetX2 = 11;
        f.offsetY2 = -12;
    }
    return f;
}

// Sheet "Hero" (4 bytes), action "Hero_Move" (9 bytes): motions start at 20 + 4 + 9 = 33.
ActionFileDesc SampleAction() {
    ActionFileDesc d;
    d.header = {'A', 'C', 'T', '1', 0, 1, 2, 3};
    d.sheetName = "Hero";
    d.actionName = "Hero_Move";
    MotionDesc walk;
    walk.name = "walk";
    walk.attr = 0x7C000000;
    // The frames take 29, 62 and 34 bytes; 0xC1 sets all three option bits at once.
    walk.frames = {Frame(0, 0.1f), Frame(1, 0.033f, 0xC1), Frame(2, 0.02f, 0x40)};
    MotionDesc stand;
    // No name is set, so the first frame starts 10 bytes into this motion, against 14 for walk.
    stand.attr = 1;
    stand.frames = {Frame(3, 1.0f, 0x01)};
    d.motions = {walk, stand};
    return d;
}

constexpr size_t kMotionCountAt = 8;
// The offset of the name's length field; the characters follow at 16.
constexpr size_t kSheetNameAt = 12;
constexpr size_t kActionNameAt = 20;
constexpr size_t kMotion0At = 33;
// 33 + 10 = 43, of which 4 bytes are the letters of "walk". The first frame follows the int32
// count, at 47.
constexpr size_t kMotion0FrameCountAt = kMotion0At + 1 + 4 + 1 + 4;
constexpr size_t kMotion0Frame0At = kMotion0FrameCountAt + 4;
// The first frame of a motion without a name in place of the sample's.
constexpr size_t kUnnamedFrame0At = kMotion0Frame0At - 4;

TEST(ActionFile, RoundTripRecordsOffsets) {
    const ActionFileDesc in = SampleAction();
    const std::vector<uint8_t> bytes = WriteActionFile(in);
    ActionFileDesc out;
    ByteReader r(bytes, "Hero_Move.act");
    ASSERT_TRUE(ParseActionFile(r, &out));
    EXPECT_TRUE(r.AtEnd());

    EXPECT_EQ(out.sheetNameOffset, kSheetNameAt);
    EXPECT_EQ(out.motions[0].offset, kMotion0At);
    EXPECT_EQ(out.motions[0].frames[0].offset, kMotion0Frame0At);
    // Frame 0 has no option flags, so frame 1 starts 29 bytes on, at 76. Its flags 0xC1 put 16
    // bytes of option values and 5 of sound before the secondary index, which lands at 76 + 29 +
    // 16 + 5 = 126.
    const size_t frame1At = kMotion0Frame0At + 29;
    EXPECT_EQ(out.motions[0].frames[1].offset, frame1At);
    EXPECT_EQ(out.motions[0].frames[1].frameIndex2Offset, frame1At + 29 + 16 + 5);
    // MotionRecordSize must give 14 + 29 + 62 + 34 = 139 here, which puts the second motion at
    // 172.
    const size_t motion1At = kMotion0At + MotionRecordSize(in.motions[0]);
    EXPECT_EQ(out.motions[1].offset, motion1At);
    EXPECT_EQ(out.motions[1].frames[0].frameIndex2Offset, motion1At + 10 + 29);

    // With the offsets it recorded, the parse gives back what was written, byte for byte.
    ActionFileDesc expected = in;
    expected.sheetNameOffset = out.sheetNameOffset;
    for (size_t m = 0; m < in.motions.size(); ++m) {
        expected.motions[m].offset = out.motions[m].offset;
        for (size_t f = 0; f < in.motions[m].frames.size(); ++f) {
            expected.motions[m].frames[f].offset = out.motions[m].frames[f].offset;
            expected.motions[m].frames[f].frameIndex2Offset =
                out.motions[m].frames[f].frameIndex2Offset;
        }
    }
    EXPECT_EQ(out, expected);
    // The recorded offsets are not part of the file, so having them filled in must not change the
    // output.
    EXPECT_EQ(WriteActionFile(out), bytes);
}

TEST(ActionFile, RecordSizesFollowTheOptionFlags) {
    // A record is 29 fixed bytes plus 16 for 0x80, 5 for 0x40 and 12 for 0x01, so 0xC1 gives 62.
    // Bit 0x02 has no part of its own and adds nothing.
    const struct {
        uint8_t flags;
        size_t size;
    } cases[] = {{0x00, 29}, {0x80, 45}, {0x40, 34}, {0x01, 41}, {0xC1, 62}, {0x02, 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(MotionFrameRecordSize(c.flags), c.size) << int{c.flags};
        ActionFileDesc d = SampleAction();
        d.motions = {MotionDesc{}};
        d.motions[0].frames = {Frame(0, 0.1f, c.flags)};
        const std::vector<uint8_t> bytes = WriteActionFile(d);
        EXPECT_EQ(bytes.size(), kUnnamedFrame0At + c.size) << int{c.flags};
        ActionFileDesc out;
        ByteReader r(bytes, "a.act");
        EXPECT_TRUE(ParseActionFile(r, &out)) << int{c.flags};
        EXPECT_TRUE(r.AtEnd()) << int{c.flags};
    }
}

// The option parts follow in the order 0x80, 0x40, 0x01, whatever the order of the bits.
TEST(ActionFile, OptionPartsLayout) {
    ActionFileDesc d = SampleAction();
    d.motions = {MotionDesc{}};
    d.motions[0].frames = {Frame(0, 0.1f, 0xC1)};
    const std::vector<uint8_t> bytes = WriteActionFile(d);
    const uint8_t* rec = bytes.data() + kUnnamedFrame0At;
    // The flags byte ends the fixed part, behind 28 bytes of other fields, so the options begin at
    // 29.
    EXPECT_EQ(rec[28], 0xC1);
    EXPECT_EQ(rec[29], 1);     // first 32-bit value
    EXPECT_EQ(rec[33], 0xFF);  // second
    EXPECT_EQ(rec[45], 9);     // sound byte
    EXPECT_EQ(rec[46], 17);    // sound number
    // Values are little endian: -3 is FD FF FF FF, lowest byte first.
    EXPECT_EQ(rec[50], 0xFD);  // secondary index -3
    EXPECT_EQ(rec[54], 11);    // secondary x offset
    EXPECT_EQ(bytes.size(), kUnnamedFrame0At + 62);
}

TEST(ActionFile, AMotionCountBelowOneIsAnActionWithoutMotions) {
    for (const int32_t count : {0, -5}) {
        ActionFileDesc sample = SampleAction();
        sample.motions.clear();
        ByteWriter w;
        w.WriteBytes(WriteActionFile(sample));
        // The count stands before both names, so they still have to be read when it is -5; the
        // action name below proves that.
        w.PatchI32(kMotionCountAt, count);
        LogCapture log;
        ActionFileDesc out;
        ByteReader r(w.Bytes(), "a.act");
        EXPECT_TRUE(ParseActionFile(r, &out)) << count;
        EXPECT_TRUE(out.motions.empty());
        EXPECT_EQ(out.actionName, "Hero_Move");
        EXPECT_TRUE(log.Lines().empty());
    }
}

struct BadCase {
    const char* what;
    size_t at;
    int32_t value;
    size_t failAt;
};

TEST(ActionFile, RejectsValuesTheLayoutForbids) {
    const std::vector<uint8_t> good = WriteActionFile(SampleAction());
    const BadCase cases[] = {
        {"sheet name of 64 bytes", kSheetNameAt, 64, kSheetNameAt},
        {"negative sheet name length", kSheetNameAt, -1, kSheetNameAt},
        {"action name of 64 bytes", kActionNameAt, 64, kActionNameAt},
        {"huge motion count", kMotionCountAt, 0x7FFFFFFF, kMotionCountAt},
        // Fits the minimum record size, so the third motion runs into the end.
        {"motion count one too many", kMotionCountAt, 3, good.size()},
        {"motion without frames", kMotion0FrameCountAt, 0, kMotion0FrameCountAt},
        {"negative frame count", kMotion0FrameCountAt, -1, kMotion0FrameCountAt},
        {"huge frame count", kMotion0FrameCountAt, 0x7FFFFFFF, kMotion0FrameCountAt},
    };
    for (const BadCase& c : cases) {
        ByteWriter w;
        w.WriteBytes(good);
        w.PatchI32(c.at, c.value);
        LogCapture log;
        ActionFileDesc out;
        ByteReader r(w.Bytes(), "a.act");
        EXPECT_FALSE(ParseActionFile(r, &out)) << c.what;
        // Must stop the test when nothing was logged, since the next check reads the first line.
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        // rfind from position 0 matches only at the start, so the line has to begin with the file
        // name and the offset.
        EXPECT_EQ(log.Lines()[0].rfind("a.act: offset " + std::to_string(c.failAt) + ": ", 0), 0u)
            << c.what << ": " << log.Lines()[0];
    }
}

TEST(ActionFile, EveryTruncationFailsWithOneLine) {
    // The sample ends in the 12-byte secondary part of its last frame, so even a cut of one byte
    // falls inside an option part.
    testing_support::ExpectEveryTruncationFails("a.act", WriteActionFile(SampleAction()),
                                                ParseActionFile);
}

}  // namespace
