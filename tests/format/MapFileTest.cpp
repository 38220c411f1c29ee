/*
 * Exercises the map format from both sides: FullMap fills the sections, WriteMapFile turns them
 * into bytes and Parse reads them back. Parsing notes where each record began, and later tests use
 * the offsets of a valid parse to measure record sizes, to find the counts to overwrite and to
 * predict the place a log line must name. Damage is done either to the description before writing
 * or to the finished bytes, and a damaged file must fail with a single log line.
 */
#include "format/MapFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "map/MapAttrId.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

// Every section present, every value distinct, so a swapped or skipped field shows up.
MapFileDesc FullMap() {
    MapFileDesc d;
    d.sheetNames = {"M1", "M3"};
    d.actionNames = {{"M1_Stay", 0, 0}, {"M3_Stay", 1, 0}};
    d.width = 2048;
    d.height = 768;
    d.playType = 4;
    d.skippedTable = {11, 12, 13};
    // Two points are followed by two links, which are indices into this table or -1, and by the
    // record's offset, which parsing fills in. A cliff stores only one point, so its second stays
    // 0.
    d.attrs = {
        {kMapAttrLand, 0, 600, 400, 620, -1, 2, 0},
        {kMapAttrCliff, 400, 620, 0, 0, -1, -1, 0},
        {kMapAttrHole, 400, 620, 500, 620, 0, 3, 0},
        {kMapAttrWall, 500, 500, 500, 620, -1, -1, 0},
    };
    d.reservedCount1 = -1;
    d.reservedCount2 = 0;
    d.areas = {
        {0x08, 1, 0, 400, 400, 620, {1, -1, -1, -1}, 0},
        {0x80, -2, 400, 300, 900, 640, {0, -1, 0, -1}, 0},
    };
    MapObjDesc a;
    a.unused = 77;
    a.actionIndex = 1;
    a.motionIndex = 2;
    a.x = 300;
    a.y = -40;
    a.level = -100;
    a.scrollPercent = 50;
    a.scaleX = 1.5f;
    a.scaleY = 20.0f;
    a.flipX = -1.0f;
    a.unused2 = {1, 2, 3, 4, 5, 6, 7, 8};
    a.patternMotions = {{0, 1, 2, 3, 4, 5, 0}, {6, 7, 8, 9, 10, 11, 0}};
    a.eventPatterns = {{1001, 3, -5, 6, 0}};
    MapObjDesc b;
    b.level = 100;
    b.eventPatterns = {{1002, 0, 0, 0, 0}, {1003, 1, 7, -7, 0}};
    d.objects = {a, b};
    d.groups = {{0x00020000, 0, 1, 9, 54, 0}, {0x08000000, 1, 1, 3, 120, 0}};
    d.pointLists = {{5, {{1, 2}, {3, 4}}, 0}, {6, {}, 0}};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, MapFileDesc* out) {
    // The name begins the log line, so the prefixes expected by the tests below must use the same
    // one.
    ByteReader r(bytes, "M.xmm");
    return ParseMapFile(r, out);
}

TEST(MapFile, RoundTripKeepsEveryField) {
    const MapFileDesc d = FullMap();
    const std::vector<uint8_t> bytes = WriteMapFile(d);
    MapFileDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    // Equal bytes say nothing about a field that writer and parser both leave out, so the checks
    // after this one compare values with the description.
    EXPECT_EQ(WriteMapFile(p), bytes);
    EXPECT_EQ(p.sheetNames, d.sheetNames);
    ASSERT_EQ(p.actionNames.size(), 2u);
    EXPECT_EQ(p.actionNames[1].name, "M3_Stay");
    EXPECT_EQ(p.actionNames[1].sheetIndex, 1);
    EXPECT_EQ(p.skippedTable, d.skippedTable);
    ASSERT_EQ(p.objects.size(), 2u);
    EXPECT_EQ(p.objects[0].level, -100);
    EXPECT_EQ(p.objects[0].scaleY, 20.0f);
    EXPECT_EQ(p.objects[0].unused2, d.objects[0].unused2);
    EXPECT_EQ(p.objects[0].patternMotions[1].extraY, 11);
    EXPECT_EQ(p.objects[1].eventPatterns[1].offsetY, -7);
    EXPECT_EQ(p.groups[1].cycle, 120);
    ASSERT_EQ(p.pointLists.size(), 2u);
    EXPECT_EQ(p.pointLists[0].points[1].y, 4);
    EXPECT_TRUE(p.pointLists[1].points.empty());
}

TEST(MapFile, WithoutObjectsTheWidthFollowsTheObjectCount) {
    MapFileDesc d;
    d.sheetNames = {"ignored"};  // no objects: the name lists are not stored
    d.width = 1234;
    const std::vector<uint8_t> bytes = WriteMapFile(d);
    ASSERT_GE(bytes.size(), 8u);
    // 1234 is 0x04D2, so byte 4 is 0xD2 and byte 5 is 0x04. The width stands directly behind the
    // int32 object count.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 1234);
    MapFileDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    EXPECT_TRUE(p.sheetNames.empty());
    EXPECT_EQ(p.width, 1234);
}

TEST(MapFile, CliffPointRecordsAre17BytesAndOthers25) {
    MapFileDesc d;
    d.attrs = {{kMapAttrCliff, 10, 20, 0, 0, -1, -1, 0},
               {kMapAttrLand, 1, 2, 3, 4, -1, -1, 0},
               {kMapAttrKind2, 1, 2, 3, 4, -1, -1, 0},
               {kMapAttrKind4, 1, 2, 3, 4, -1, -1, 0}};
    MapFileDesc p;
    ASSERT_TRUE(Parse(WriteMapFile(d), &p));
    ASSERT_EQ(p.attrs.size(), 4u);
    // One id byte and four int32 values make 17. The other kinds store a second point as well, 8
    // bytes more, which makes 25.
    EXPECT_EQ(p.attrs[1].offset - p.attrs[0].offset, 17u);
    EXPECT_EQ(p.attrs[2].offset - p.attrs[1].offset, 25u);
    EXPECT_EQ(p.attrs[3].offset - p.attrs[2].offset, 25u);
    EXPECT_EQ(p.attrs[0].x1, 10);
    EXPECT_EQ(p.attrs[0].link1, -1);

    // The cliff's bytes as they stand: id, x1, y1, link 0, link 1.
    const std::vector<uint8_t> bytes = WriteMapFile(d);
    const size_t at = p.attrs[0].offset;
    const std::vector<uint8_t> cliff(bytes.begin() + static_cast<long>(at),
                                     bytes.begin() + static_cast<long>(at + 17));
    // The id is the single byte 3. The coordinates 10 and 20 follow as little-endian int32 values,
    // then both links as -1, eight bytes of 0xFF.
    const std::vector<uint8_t> expected = {3,    10,   0,    0,    0,    20,   0,    0,   0,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(cliff, expected);
}

TEST(MapFile, ObjectRecordsAreVariableLength) {
    const MapFileDesc d = FullMap();
    MapFileDesc p;
    ASSERT_TRUE(Parse(WriteMapFile(d), &p));
    // 53 fixed bytes, 24 per pattern motion, 16 per event pattern.
    EXPECT_EQ(p.objects[1].offset - p.objects[0].offset, 53u + 2 * 24 + 16);
    // No pattern motions and two event patterns: 53 + 32 = 85, and the group count brings the
    // distance to 89.
    EXPECT_EQ(p.groups[0].offset - p.objects[1].offset, 53u + 2 * 16 + 4);  // + group count
    // The object count stands at the start of the file, so the objects follow the last 37-byte
    // area directly.
    EXPECT_EQ(p.objects[0].offset - p.areas[1].offset, 37u);
}

struct FaultCase {
    const char* name;
    std::function<void(MapFileDesc&)> corrupt;
    // The offset the log line must name, from a parse of the valid file.
    std::function<size_t(const MapFileDesc&)> at;
    const char* message;
};

// Links and groups are reported at the start of their record, a level at its own field, 20 bytes
// into the object behind five int32 values. Reserved count 1 follows the last attribute, a wall of
// 25 bytes, and count 2 comes 4 bytes later. The second sheet name is at 18: 12 bytes before the
// names, then 4 for a length and 2 for "M1". A new case must not change the length of anything
// ahead of its fault, or the offset taken from the valid file no longer matches.
const FaultCase kFaults[] = {
    {"reserved count 1 positive", [](MapFileDesc& d) { d.reservedCount1 = 1; },
     [](const MapFileDesc& v) { return v.attrs.back().offset + 25; }, "reserved count 1"},
    {"reserved count 2 positive", [](MapFileDesc& d) { d.reservedCount2 = 3; },
     [](const MapFileDesc& v) { return v.attrs.back().offset + 29; }, "reserved count 2"},
    {"unknown attribute id", [](MapFileDesc& d) { d.attrs[2].id = 6; },
     [](const MapFileDesc& v) { return v.attrs[2].offset; }, "map attribute id 6"},
    {"attribute link past the table", [](MapFileDesc& d) { d.attrs[3].link1 = 4; },
     [](const MapFileDesc& v) { return v.attrs[3].offset; }, "map attribute 3: link 1 4"},
    {"area link past the table", [](MapFileDesc& d) { d.areas[1].links[2] = 2; },
     [](const MapFileDesc& v) { return v.areas[1].offset; }, "area 1: link 2 2"},
    {"object level above 100", [](MapFileDesc& d) { d.objects[1].level = 101; },
     [](const MapFileDesc& v) { return v.objects[1].offset + 20; }, "level 101"},
    {"object level below -100", [](MapFileDesc& d) { d.objects[0].level = -101; },
     [](const MapFileDesc& v) { return v.objects[0].offset + 20; }, "level -101"},
    {"group past the objects", [](MapFileDesc& d) { d.groups[1].lastObject = 2; },
     [](const MapFileDesc& v) { return v.groups[1].offset; }, "group 1: objects 1 to 2"},
    {"group with a negative first", [](MapFileDesc& d) { d.groups[0].firstObject = -1; },
     [](const MapFileDesc& v) { return v.groups[0].offset; }, "group 0: objects -1 to 1"},
    {"group ending before it starts",
     [](MapFileDesc& d) {
         // Both indices are valid for two objects, so only their order is at fault.
         d.groups[0].firstObject = 1;
         d.groups[0].lastObject = 0;
     },
     [](const MapFileDesc& v) { return v.groups[0].offset; }, "group 0: objects 1 to 0"},
    {"sheet name of 64 bytes", [](MapFileDesc& d) { d.sheetNames[1] = std::string(64, 'a'); },
     [](const MapFileDesc&) { return size_t{12 + 4 + 2}; }, "sheet name: name length 64"},
};

TEST(MapFile, FaultsFailOnceAtTheirRecord) {
    // Only a parsed description carries offsets; those in FullMap are zero.
    MapFileDesc valid;
    ASSERT_TRUE(Parse(WriteMapFile(FullMap()), &valid));
    for (const FaultCase& c : kFaults) {
        MapFileDesc d = FullMap();
        // The cases depend on the writer storing forbidden values as they are; otherwise the
        // parser would never see them.
        c.corrupt(d);
        LogCapture log;
        MapFileDesc p;
        EXPECT_FALSE(Parse(WriteMapFile(d), &p)) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        const std::string prefix = "M.xmm: offset " + std::to_string(c.at(valid)) + ": ";
        EXPECT_EQ(log.Lines()[0].rfind(prefix, 0), 0u) << c.name << ": " << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << log.Lines()[0];
    }
}

TEST(MapFile, NegativeReservedCountsAreAccepted) {
    MapFileDesc d = FullMap();
    // Only a positive reserved count is refused. A negative one passes and keeps its value, unlike
    // the counts in the test below, where -1 is an error.
    d.reservedCount1 = -7;
    d.reservedCount2 = -1;
    MapFileDesc p;
    ASSERT_TRUE(Parse(WriteMapFile(d), &p));
    EXPECT_EQ(p.reservedCount1, -7);
}

// Overwrites the int32 at offset.
void Poke(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    // Lowest byte first. The cast keeps 8 bits at a time, so -1 becomes four bytes of 0xFF and
    // 0x7FFFFFFF becomes FF FF FF 7F.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(MapFile, CountsThatCannotFitFailBeforeAllocating) {
    MapFileDesc valid;
    const std::vector<uint8_t> good = WriteMapFile(FullMap());
    ASSERT_TRUE(Parse(good, &valid));
    // The attribute count stands ahead of the skipped table, 4 * (2 + 3) = 20 bytes before the
    // first attribute. Areas and groups have their count right before the first record.
    const size_t attrCountAt = valid.attrs[0].offset - 4 * (2 + valid.skippedTable.size());
    const size_t areaCountAt = valid.areas[0].offset - 4;
    const size_t groupCountAt = valid.groups[0].offset - 4;
    // The pattern motion count lies inside the object's 53 fixed bytes, so it is found from the
    // start of the record.
    const size_t motionCountAt = valid.objects[0].offset + 45;
    const size_t pointCountAt = valid.pointLists[0].offset + 4;
    // Offset 0 is the object count. Offset 4, which is the width in a map without objects, holds a
    // count here.
    for (const size_t at : {size_t{0}, size_t{4}, attrCountAt, areaCountAt, groupCountAt,
                            motionCountAt, pointCountAt}) {
        // The largest int32, -1 and the smallest int32. The log line has to name the count itself,
        // not a later read that runs off the end.
        for (const int32_t count : {0x7FFFFFFF, -1, static_cast<int32_t>(0x80000000)}) {
            std::vector<uint8_t> bytes = good;
            Poke(bytes, at, count);
            LogCapture log;
            MapFileDesc p;
            EXPECT_FALSE(Parse(bytes, &p)) << at << " " << count;
            ASSERT_EQ(log.Lines().size(), 1u) << at << " " << count;
            EXPECT_TRUE(log.Contains("M.xmm: offset " + std::to_string(at) + ": "))
                << log.Lines()[0];
        }
    }
}

TEST(MapFile, EveryTruncationFailsWithOneLine) {
    // The last record is a list without points, so the file ends in a count of zero, and those
    // bytes still have to be there.
    testing_support::ExpectEveryTruncationFails("M.xmm", WriteMapFile(FullMap()), ParseMapFile);
}

TEST(MapFile, BytesAfterThePointListsFail) {
    std::vector<uint8_t> bytes = WriteMapFile(FullMap());
    const size_t end = bytes.size();
    // The point lists are the last section, so a single extra byte must be reported at the old end
    // of the file.
    bytes.push_back(0);
    LogCapture log;
    MapFileDesc p;
    EXPECT_FALSE(Parse(bytes, &p));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("offset " + std::to_string(end) + ": 1 bytes after"));
}

}  // namespace
