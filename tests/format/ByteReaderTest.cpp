/*
 * Covers the reader that the file parsers take their input from: little-endian values,
 * length-prefixed names, the sticky failure state and the check of element counts. The first
 * failed read logs a line with file name and offset and later reads return zero, so a caller may
 * test Ok once after several reads.
 */
#include "format/ByteReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "format/ByteWriter.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

TEST(ByteReader, ReadsWhatTheWriterWroteLittleEndian) {
    ByteWriter w;
    w.WriteI32(-2);
    w.WriteU16(0xBEEF);
    w.WriteF32(0.033f);
    w.WriteName("Stage01");
    w.WriteU8(7);
    const std::vector<uint8_t>& b = w.Bytes();
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[4], 0xEF);

    ByteReader r(b, "t.bin");
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_EQ(r.ReadU16(), 0xBEEF);
    EXPECT_EQ(r.ReadF32(), 0.033f);
    EXPECT_EQ(r.ReadName("name"), "Stage01");
    EXPECT_EQ(r.ReadU8(), 7);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, ATruncatedReadFailsOnceWithFileAndOffset) {
    LogCapture log;
    const std::vector<uint8_t> b = {1, 0, 0, 0, 9, 9};
    ByteReader r(b, "X.anf");
    EXPECT_EQ(r.ReadI32(), 1);
    EXPECT_EQ(r.ReadI32(), 0);  // only 2 bytes left
    EXPECT_FALSE(r.Ok());
    // Two bytes are still unread, so without the sticky state this would return 9.
    EXPECT_EQ(r.ReadU8(), 0);  // sticky: later reads yield zeros and log nothing more
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "X.anf: offset 4: truncated: 4 bytes needed, 2 left");
}

TEST(ByteReader, NamesOf64BytesOrMoreAreRejected) {
    LogCapture log;
    for (const int length : {63, 64, -1}) {
        ByteWriter w;
        w.WriteI32(length);
        // 70 bytes are enough for 64 characters, so length 64 must fail by the limit and not by
        // truncation.
        w.WriteZeros(70);
        ByteReader r(w.Bytes(), "n.act");
        r.ReadName("sheet name");
        EXPECT_EQ(r.Ok(), length == 63) << length;
    }
    // One line each for 64 and -1, in that order; 63 logs nothing.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("n.act: offset 0: sheet name: name length 64"),
              std::string::npos);
}

TEST(ByteReader, CanHoldGuardsCountsBeforeAllocation) {
    const std::vector<uint8_t> b(100);
    ByteReader r(b, "c.bin");
    EXPECT_TRUE(r.CanHold(10, 10));
    EXPECT_FALSE(r.CanHold(11, 10));
    EXPECT_FALSE(r.CanHold(-1, 4));
    // In 32 bits this product would wrap round to 1 and seem to fit.
    EXPECT_FALSE(r.CanHold(0x7FFFFFFF, 0x7FFFFFFF));  // no overflow in the product
    EXPECT_TRUE(r.CanHold(1000000, 0));
}

}  // namespace
