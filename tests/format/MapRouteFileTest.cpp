/*
 * Checks the route format, whose records vary in length: a 32-bit route count, then for each route
 * 8 bytes and 8 more per spot. Since a route's start depends on the spot counts before it, the
 * tests look at the second route's offset and contents to show that the first was read at its
 * right length. Damaged inputs are built word by word with ByteWriter and must fail with a single
 * log line.
 */
#include "format/MapRouteFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

MapRouteFileDesc TwoRoutes() {
    MapRouteFileDesc d;
    d.routes = {{9, {{100, 600}, {400, 610}, {-20, 5}}, 0}, {8, {}, 0}};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, MapRouteFileDesc* out) {
    ByteReader r(bytes, "M.xor");
    return ParseMapRouteFile(r, out);
}

TEST(MapRouteFile, RoundTripAndRouteLengths) {
    const std::vector<uint8_t> bytes = WriteMapRouteFile(TwoRoutes());
    EXPECT_EQ(bytes.size(), 4u + (8 + 3 * 8) + 8);
    MapRouteFileDesc p;
    ASSERT_TRUE(Parse(bytes, &p));
    EXPECT_EQ(WriteMapRouteFile(p), bytes);
    ASSERT_EQ(p.routes.size(), 2u);
    EXPECT_EQ(p.routes[0].spots[2].x, -20);
    EXPECT_EQ(p.routes[1].offset, 4u + 32);
}

// Here -5 must take up no spot bytes: route 1 then starts at 4 + 8 = 12 and its only spot reads as
// (7, 8). A negative route count, by contrast, is an error.
TEST(MapRouteFile, ANegativeSpotCountIsAnEmptyRouteOf8Bytes) {
    ByteWriter w;
    w.WriteI32(2);
    w.WriteI32(0);
    w.WriteI32(-5);  // no spots follow
    w.WriteI32(0);
    w.WriteI32(1);
    w.WriteI32(7);
    w.WriteI32(8);
    MapRouteFileDesc p;
    ASSERT_TRUE(Parse(w.Bytes(), &p));
    EXPECT_TRUE(p.routes[0].spots.empty());
    ASSERT_EQ(p.routes[1].spots.size(), 1u);
    EXPECT_EQ(p.routes[1].spots[0].y, 8);
}

TEST(MapRouteFile, CorruptFilesFailOnceAtTheirOffset) {
    struct Case {
        std::vector<int32_t> words;
        size_t at;
    };
    // 0x10000000 spots of 8 bytes make 2^31 bytes, which does not fit a signed 32-bit size, so the
    // size check must not wrap.
    const Case cases[] = {
        {{0x7FFFFFFF}, 0},        // route count
        {{-1}, 0},                //
        {{1, 0, 0x10000000}, 8},  // spot count
        {{1, 0, 0, 5}, 12},       // a word after the last route
    };
    for (const Case& c : cases) {
        ByteWriter w;
        for (const int32_t v : c.words)
            w.WriteI32(v);
        LogCapture log;
        MapRouteFileDesc p;
        EXPECT_FALSE(Parse(w.Bytes(), &p));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("M.xor: offset " + std::to_string(c.at) + ": ")) << log.Lines()[0];
    }
}

TEST(MapRouteFile, EveryTruncationFailsWithOneLine) {
    testing_support::ExpectEveryTruncationFails("M.xor", WriteMapRouteFile(TwoRoutes()),
                                                ParseMapRouteFile);
}

}  // namespace
