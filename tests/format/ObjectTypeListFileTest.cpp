/*
 * Checks the object type list: a 32-bit count, then 61-byte records. A block of 41 unused bytes
 * sits inside each record, so the fields behind it are not aligned to four bytes and are checked
 * at their exact positions. The tests write TwoTypes out, then read it back or damage it, and
 * Parse supplies the name Stage.xoi that the log lines must carry.
 */
#include "format/ObjectTypeListFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

ObjectTypeListDesc TwoTypes() {
    ObjectTypeListDesc d;
    ObjectTypeDesc hero;
    hero.type = 0;
    hero.attr = 0x11;
    hero.patternCode = 3;
    hero.hitPoint = 1000;
    hero.npcImageIndex = -1;
    ObjectTypeDesc enemy;
    enemy.type = 1;
    enemy.attr = 0x00200000;
    // The block starts after two 4-byte fields, so its byte 40 is record byte 48. A value other
    // than zero shows that the round trip keeps bytes which have no named field.
    enemy.unused[40] = 0xAB;
    enemy.patternCode = 1;
    enemy.hitPoint = 2600;
    enemy.npcImageIndex = 2;
    d.types = {hero, enemy};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, ObjectTypeListDesc* out) {
    ByteReader r(bytes, "Stage.xoi");
    return ParseObjectTypeListFile(r, out);
}

TEST(ObjectTypeListFile, RecordsAre61BytesAndRoundTrip) {
    const std::vector<uint8_t> bytes = WriteObjectTypeListFile(TwoTypes());
    ASSERT_EQ(bytes.size(), 4u + 2 * 61);
    const size_t second = 4 + 61;
    EXPECT_EQ(bytes[second + 48], 0xAB);  // last byte of the unused block
    EXPECT_EQ(bytes[second + 49], 1);     // pattern code at 49
    EXPECT_EQ(bytes[second + 57], 2);     // NPC image index at 57
    ObjectTypeListDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    EXPECT_EQ(WriteObjectTypeListFile(p), bytes);
    EXPECT_EQ(p.types[1].hitPoint, 2600);
    EXPECT_EQ(p.types[0].npcImageIndex, -1);
    EXPECT_EQ(p.types[1].offset, second);
}

TEST(ObjectTypeListFile, CorruptFilesFailOnce) {
    // The two stored records take 122 bytes and a count of 3 asks for 183, so even a small wrong
    // count must fail at the count itself.
    for (const int32_t count : {0x7FFFFFFF, -1, 3}) {
        std::vector<uint8_t> bytes = WriteObjectTypeListFile(TwoTypes());
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
        LogCapture log;
        ObjectTypeListDesc p;
        EXPECT_FALSE(Parse(bytes, &p)) << count;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("Stage.xoi: offset 0: object type count")) << log.Lines()[0];
    }
    std::vector<uint8_t> bytes = WriteObjectTypeListFile(TwoTypes());
    bytes.push_back(0);
    LogCapture log;
    ObjectTypeListDesc p;
    EXPECT_FALSE(Parse(bytes, &p));
    EXPECT_TRUE(log.Contains("Stage.xoi: offset 126: 1 bytes after the last object type"));
}

TEST(ObjectTypeListFile, EveryTruncationFailsWithOneLine) {
    testing_support::ExpectEveryTruncationFails("Stage.xoi", WriteObjectTypeListFile(TwoTypes()),
                                                ParseObjectTypeListFile);
}

}  // namespace
