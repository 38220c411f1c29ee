/*
 * Checks the trigger format: a 32-bit count, then 44-byte records of eleven little-endian words.
 * Besides the layout and the size checks, the parser is held to one rule between records: an
 * object trigger index must name a trigger of the same file. The damaged files all start from the
 * bytes that the writer makes of TwoTriggers.
 */
#include "format/MapTriggerFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

MapTriggerFileDesc TwoTriggers() {
    MapTriggerFileDesc d;
    // Trigger 0 names trigger 1, a record still to come, so the index has to be checked against
    // the file's count and not against the triggers read so far. Trigger 1 holds -1, which is
    // accepted although it names no trigger.
    d.triggers = {{0x80000080, 0x400, 2, 500, 300, 100, 40, -1, -4, 3, 1, 0},
                  {0x00010000, 5, -6, 7, 8, 9, 10, 0, 1, -1, -1, 0}};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, MapTriggerFileDesc* out) {
    ByteReader r(bytes, "M.xtg");
    return ParseMapTriggerFile(r, out);
}

TEST(MapTriggerFile, RecordsAre44BytesAndRoundTrip) {
    const std::vector<uint8_t> bytes = WriteMapTriggerFile(TwoTriggers());
    ASSERT_EQ(bytes.size(), 4u + 2 * 44);
    // 0x80000080 is stored low byte first, so its top byte lands at 3.
    EXPECT_EQ(bytes[4 + 3], 0x80);  // attribute word first
    EXPECT_EQ(bytes[4 + 20], 100);  // width at 20
    EXPECT_EQ(bytes[4 + 40], 1);    // object trigger index at 40
    MapTriggerFileDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    EXPECT_EQ(WriteMapTriggerFile(p), bytes);
    EXPECT_EQ(p.triggers[0].objectIndex, -4);
    EXPECT_EQ(p.triggers[1].value2, -6);
    EXPECT_EQ(p.triggers[1].offset, 48u);
}

TEST(MapTriggerFile, AnObjectTriggerIndexPastTheTableFails) {
    MapTriggerFileDesc d = TwoTriggers();
    // 2 is the first index out of range with two triggers. The error gives the record's start, 4 +
    // 44 = 48, not the index field at 88.
    d.triggers[1].objectTriggerIndex = 2;
    LogCapture log;
    MapTriggerFileDesc p;
    EXPECT_FALSE(Parse(WriteMapTriggerFile(d), &p));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "M.xtg: offset 48: trigger 1: object trigger index 2 outside the 2 triggers");
}

TEST(MapTriggerFile, HugeCountsAndTrailingBytesFail) {
    for (const int32_t count : {0x7FFFFFFF, -3}) {
        std::vector<uint8_t> bytes = WriteMapTriggerFile(TwoTriggers());
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
        LogCapture log;
        MapTriggerFileDesc p;
        EXPECT_FALSE(Parse(bytes, &p));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("M.xtg: offset 0: trigger count"));
    }
    std::vector<uint8_t> bytes = WriteMapTriggerFile(TwoTriggers());
    bytes.insert(bytes.end(), {0, 0});
    LogCapture log;
    MapTriggerFileDesc p;
    EXPECT_FALSE(Parse(bytes, &p));
    EXPECT_TRUE(log.Contains("M.xtg: offset 92: 2 bytes after the last trigger"));
}

TEST(MapTriggerFile, EveryTruncationFailsWithOneLine) {
    testing_support::ExpectEveryTruncationFails("M.xtg", WriteMapTriggerFile(TwoTriggers()),
                                                ParseMapTriggerFile);
}

}  // namespace
