/*
 * Fixes the byte layout of frame sheet files: a written sample is parsed back, single bytes are
 * checked at worked-out offsets, and forbidden values must fail. SampleSheet supplies the bytes
 * for every test, and the offset constants hold only for its four-letter name and the two crash
 * rows of frame 0. Failure cases patch one int32 in a good file and expect one log line that names
 * the offset at fault.
 */
#include "format/FrameSheetFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteWriter.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

// Two textures; frame 0 on texture 1 with two crash rows, frame 1 on texture 0 with none.
FrameSheetDesc SampleSheet() {
    FrameSheetDesc d;
    d.name = "Hero";
    d.textureCount = 2;
    FrameSheetFrameDesc a;
    a.textureIndex = 1;
    a.rectX = 12;
    a.rectY = 34;
    a.width = 40;
    a.height = 60;
    // Gives 0.5, 1.5, 2.5 and so on, all different and exact in a float, so a swapped slot shows
    // up.
    for (size_t i = 0; i < a.frameInfo.size(); ++i)
        a.frameInfo[i] = 0.5f + static_cast<float>(i);
    a.crashCellWidth = 5;
    a.crashCellHeight = 7.5f;
    a.crashRows = {0x81, 0x3C};
    FrameSheetFrameDesc b;
    b.textureIndex = 0;
    b.width = 8;
    b.height = 9;
    b.frameInfo[0] = -1;
    d.frames = {a, b};
    return d;
}

// Offsets of the sample's fields, from the layout: 4 + 4 name bytes, frame count, texture count.
constexpr size_t kFrameCountAt = 8;
constexpr size_t kTextureCountAt = 12;
constexpr size_t kFrame0At = 16;
// An entry is an int32 texture index, an 84-byte record and one byte per crash row: 16 + 4 + 84 +
// 2 = 106.
constexpr size_t kFrame1At = kFrame0At + 4 + 84 + 2;

TEST(FrameSheetFile, RoundTripRecordsEachEntrysOffset) {
    const FrameSheetDesc in = SampleSheet();
    const std::vector<uint8_t> bytes = WriteFrameSheetFile(in);
    // Frame 1 has no rows, so the file ends 88 bytes after its start, at 194.
    ASSERT_EQ(bytes.size(), kFrame1At + 4 + 84);

    FrameSheetDesc out;
    ByteReader r(bytes, "Hero.anf");
    ASSERT_TRUE(ParseFrameSheetFile(r, &out));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(out.frames[0].offset, kFrame0At);
    EXPECT_EQ(out.frames[1].offset, kFrame1At);
    // The expected offsets come from the constants and not from the parse, so a wrongly recorded
    // one fails this comparison too.
    FrameSheetDesc expected = in;
    expected.frames[0].offset = kFrame0At;
    expected.frames[1].offset = kFrame1At;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(WriteFrameSheetFile(out), bytes);
}

TEST(FrameSheetFile, LayoutOfNameAndCrashRows) {
    const std::vector<uint8_t> bytes = WriteFrameSheetFile(SampleSheet());
    // The name has no terminator: the frame count follows its last byte.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "Hero");
    EXPECT_EQ(bytes[kFrameCountAt], 2);
    EXPECT_EQ(bytes[kTextureCountAt], 2);
    // Crash row count at record offset 80, the rows right after it.
    const size_t record = kFrame0At + 4;
    // The count is the last int32 of the record, at 20 + 80 = 100, so the rows stand at 104 and
    // 105 and the next entry at 106.
    EXPECT_EQ(bytes[record + 80], 2);
    EXPECT_EQ(bytes[record + 84], 0x81);
    EXPECT_EQ(bytes[record + 85], 0x3C);
    EXPECT_EQ(bytes[kFrame1At], 0);  // the next entry's texture index
}

// A field of the sample overwritten with a bad int32 value, and where the failure must be.
struct BadCase {
    const char* what;
    size_t at;
    int32_t value;
    size_t failAt;
};

TEST(FrameSheetFile, RejectsValuesTheLayoutForbids) {
    // Three entries need at least 3 * 88 = 264 bytes and only 178 follow the two counts, so a
    // frame count of 3 is blamed on the count itself and not on a later read. With two textures
    // the valid indices are 0 and 1, which makes 2 the first bad one.
    const BadCase cases[] = {
        {"name length 64", 0, 64, 0},
        {"negative name length", 0, -1, 0},
        {"texture count 0", kTextureCountAt, 0, kTextureCountAt},
        {"negative texture count", kTextureCountAt, -2, kTextureCountAt},
        {"negative frame count", kFrameCountAt, -1, kFrameCountAt},
        {"huge frame count", kFrameCountAt, 0x7FFFFFFF, kFrameCountAt},
        {"frame count one too many", kFrameCountAt, 3, kFrameCountAt},
        {"texture index = texture count", kFrame0At, 2, kFrame0At},
        {"negative texture index", kFrame1At, -1, kFrame1At},
        {"negative crash row count", kFrame0At + 4 + 80, -1, kFrame0At + 4 + 80},
        {"huge crash row count", kFrame0At + 4 + 80, 0x7FFFFFFF, kFrame0At + 4 + 80},
    };
    const std::vector<uint8_t> good = WriteFrameSheetFile(SampleSheet());
    for (const BadCase& c : cases) {
        ByteWriter w;
        w.WriteBytes(good);
        w.PatchI32(c.at, c.value);
        LogCapture log;
        FrameSheetDesc out;
        ByteReader r(w.Bytes(), "Hero.anf");
        EXPECT_FALSE(ParseFrameSheetFile(r, &out)) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].rfind("Hero.anf: offset " + std::to_string(c.failAt) + ": ", 0),
                  0u)
            << c.what << ": " << log.Lines()[0];
    }
}

TEST(FrameSheetFile, EveryTruncationFailsWithOneLine) {
    // The last four bytes are frame 1's crash row count of zero; a cut there must fail even though
    // no rows would follow.
    testing_support::ExpectEveryTruncationFails("Hero.anf", WriteFrameSheetFile(SampleSheet()),
                                                ParseFrameSheetFile);
}

}  // namespace
