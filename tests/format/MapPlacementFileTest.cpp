/*
 * Checks that the placement parser and writer agree on one byte layout: a 32-bit count, then
 * 25-byte records up to the end of the data. TwoPlacements supplies the well-formed file that the
 * tests write out and then read back, damage or cut short. Parse names the input M.xom, and the
 * expected log lines start with that name.
 */
#include "format/MapPlacementFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

MapPlacementFileDesc TwoPlacements() {
    MapPlacementFileDesc d;
    // The last value is the record's offset, which the parser fills in and the writer does not
    // store; the second record gets 4 + 25 = 29.
    d.placements = {{2, 0x80, 640, 380, 1, 3, 4, 0}, {0, 0x01, -5, 7, -1, 0, 9, 0}};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, MapPlacementFileDesc* out) {
    ByteReader r(bytes, "M.xom");
    return ParseMapPlacementFile(r, out);
}

TEST(MapPlacementFile, RecordsAre25BytesInFieldOrder) {
    const std::vector<uint8_t> bytes = WriteMapPlacementFile(TwoPlacements());
    ASSERT_EQ(bytes.size(), 4u + 2 * 25);
    // First record: type index 2, attribute 0x80 at offset 4 of the record, x 640 at 5.
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[8], 0x80);
    EXPECT_EQ(bytes[9] | bytes[10] << 8, 640);
    MapPlacementFileDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    EXPECT_EQ(WriteMapPlacementFile(p), bytes);
    EXPECT_EQ(p.placements[0].startPatternIndex, 4);
    EXPECT_EQ(p.placements[1].linkedRoute, -1);
    EXPECT_EQ(p.placements[1].offset, 29u);
}

TEST(MapPlacementFile, CorruptFilesFailOnceAtTheirOffset) {
    // Two records leave 50 bytes after the count, so 3 records (75 bytes) cannot fit. The failure
    // is reported at the count, offset 0, not where the data would run out.
    for (const int32_t count : {0x7FFFFFFF, -1, 3}) {
        std::vector<uint8_t> bytes = WriteMapPlacementFile(TwoPlacements());
        bytes[0] = static_cast<uint8_t>(count);
        bytes[1] = static_cast<uint8_t>(count >> 8);
        bytes[2] = static_cast<uint8_t>(count >> 16);
        bytes[3] = static_cast<uint8_t>(count >> 24);
        LogCapture log;
        MapPlacementFileDesc p;
        EXPECT_FALSE(Parse(bytes, &p)) << count;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("M.xom: offset 0: placement count")) << log.Lines()[0];
    }
    std::vector<uint8_t> bytes = WriteMapPlacementFile(TwoPlacements());
    bytes.push_back(1);
    LogCapture log;
    MapPlacementFileDesc p;
    EXPECT_FALSE(Parse(bytes, &p));
    EXPECT_TRUE(log.Contains("M.xom: offset 54: 1 bytes after the last placement"));
}

TEST(MapPlacementFile, EveryTruncationFailsWithOneLine) {
    testing_support::ExpectEveryTruncationFails("M.xom", WriteMapPlacementFile(TwoPlacements()),
                                                ParseMapPlacementFile);
}

}  // namespace
