#include "combat/HitTests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/RectRules.h"
#include "character/BlowFlag.h"
#include "resource/S_CRASH_INFO.h"

namespace {

// A body 40 wide and 60 high cut into 8 columns of 5 and rows of 10: facing right the columns
// start at 100, 105, ... 135; facing left at 136, 131, ... 101 (column 0 on the right).
constexpr POS_RECT kBody{100, 200, 140, 260};

S_CRASH_INFO Bitmap(std::vector<uint8_t> rows, float cellWidth = 5, float cellHeight = 10) {
    S_CRASH_INFO crash;
    crash.cellWidth = cellWidth;
    crash.cellHeight = cellHeight;
    crash.rowCount = static_cast<int>(rows.size());
    crash.rows = std::move(rows);
    return crash;
}

struct BitmapCase {
    const char* what;
    float facing;
    POS_RECT attack;
    std::vector<uint8_t> rows;
    bool hit;
};

TEST(CheckCrashBitMap, ColumnsFollowTheFacing) {
    const float kRight = 1, kLeft = -1;
    const BitmapCase cases[] = {
        // Facing right column 7 (bit 0x01) is the right-hand column, [135, 140].
        {"right: only column 7, a row has it",
         kRight,
         {138, 200, 150, 259},
         {0xfe, 0xfe, 0x01},
         true},
        {"right: only column 7, no row has it",
         kRight,
         {138, 200, 150, 259},
         {0xfe, 0xfe, 0xfe},
         false},
        {"right: the left column is column 0", kRight, {90, 200, 101, 259}, {0x80}, true},
        {"right: column 0 is not bit 0x01", kRight, {90, 200, 101, 259}, {0x01}, false},
        // Facing left column 0 lies at the right edge and column 7 at the left, [101, 106].
        {"left: only column 7 on the left", kLeft, {90, 200, 101.5f, 259}, {0x01}, true},
        {"left: bit 0x80 is on the right", kLeft, {90, 200, 101.5f, 259}, {0x80}, false},
        {"left: the right edge is column 0", kLeft, {139, 200, 150, 259}, {0x80}, true},
        {"left: 135.5 lies in column 1", kLeft, {135.5f, 200, 135.9f, 259}, {0x40}, true},
        {"left: column 0 starts at x2 - w + 1", kLeft, {135.5f, 200, 135.9f, 259}, {0x80}, false},
        // Rects sharing only an edge coordinate overlap and go on to the bitmap.
        {"x edge only", kRight, {140, 200, 160, 259}, {0x01}, true},
        {"y edge only", kRight, {100, 180, 140, 200}, {0xff, 0x00}, true},
        {"corner only", kRight, {140, 180, 160, 200}, {0x01}, true},
        // Neighbouring columns share their common edge.
        {"on a column edge", kRight, {105, 200, 105, 259}, {0x40}, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(IsRectOverlap(kBody, c.attack)) << c.what;
        EXPECT_EQ(CheckCrashBitMap(kBody, Bitmap(c.rows), c.facing, c.attack), c.hit) << c.what;
    }
}

TEST(CheckCrashBitMap, RowsEndOneUnitShortOfTheNext) {
    const BitmapCase cases[] = {
        // Row 0 covers [200, 209], row 1 [210, 219].
        {"row 1 only", 1, {100, 210, 140, 212}, {0xff, 0x00}, false},
        {"row 0's last unit", 1, {100, 205, 140, 209}, {0xff, 0x00}, true},
        {"between two rows", 1, {100, 209.5f, 140, 209.9f}, {0xff, 0xff}, false},
        // Testing goes on down the rows the attack covers and stops below them.
        {"solid in the second row crossed", 1, {100, 205, 140, 215}, {0x00, 0xff}, true},
        {"solid just below the attack", 1, {100, 205, 140, 209}, {0x00, 0xff}, false},
        {"first row below the attack's top",
         1,
         {100, 225, 140, 260},
         {0xff, 0xff, 0x00, 0x10},
         true},
        // Three rows cover only [200, 229] of a body 60 high: below them nothing hits.
        {"below the last row", 1, {100, 235, 140, 260}, {0xff, 0xff, 0xff}, false},
        {"reaching into the last row", 1, {100, 225, 140, 260}, {0x00, 0x00, 0x20}, true},
        {"no rows at all", 1, {100, 200, 140, 260}, {}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(IsRectOverlap(kBody, c.attack)) << c.what;
        EXPECT_EQ(CheckCrashBitMap(kBody, Bitmap(c.rows), c.facing, c.attack), c.hit) << c.what;
    }
}

TEST(CheckCrashBitMap, RowsStartAtTheIntegerPartOfEachCut) {
    // Rows 7.5 high from y1 = 200.5: row 1 starts at int(208) = 208 and covers [208, 214.5].
    const POS_RECT body{100, 200.5f, 140, 260};
    const S_CRASH_INFO crash = Bitmap({0x00, 0xff}, 5, 7.5f);
    EXPECT_TRUE(CheckCrashBitMap(body, crash, 1, {100, 208, 140, 208}));
    EXPECT_FALSE(CheckCrashBitMap(body, crash, 1, {100, 207.9f, 140, 207.9f}));
    EXPECT_TRUE(CheckCrashBitMap(body, crash, 1, {100, 214.5f, 140, 220}));
    EXPECT_FALSE(CheckCrashBitMap(body, crash, 1, {100, 214.6f, 140, 220}));
}

TEST(CheckCrashBitMap, ARowCountBeyondTheStoredRowsIsNotRead) {
    S_CRASH_INFO crash = Bitmap({0x00});
    crash.rowCount = 6;
    EXPECT_FALSE(CheckCrashBitMap(kBody, crash, 1, {100, 200, 140, 260}));
}

TEST(GetCrashColumnStart, EachStartIsTruncatedBeforeTheNextWidth) {
    struct StartCase {
        POS_RECT body;
        float width;
        float facing;
        float starts[8];
    };
    const StartCase cases[] = {
        {{100, 0, 140, 0}, 5, 1, {100, 105, 110, 115, 120, 125, 130, 135}},
        {{100, 0, 140, 0}, 5, -1, {136, 131, 126, 121, 116, 111, 106, 101}},
        // A width of 4.5 loses its half at every step: +4 going right, -5 going left.
        {{100.7f, 0, 140.3f, 0}, 4.5f, 1, {100, 104, 108, 112, 116, 120, 124, 128}},
        {{100.7f, 0, 140.3f, 0}, 4.5f, -1, {136, 131, 126, 121, 116, 111, 106, 101}},
        // The integer part goes toward zero left of the map's origin too.
        {{-10.5f, 0, 29.5f, 0}, 5, 1, {-10, -5, 0, 5, 10, 15, 20, 25}},
        // Facing 0 counts as right.
        {{100, 0, 140, 0}, 5, 0, {100, 105, 110, 115, 120, 125, 130, 135}},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_FLOAT_EQ(GetCrashColumnStart(c.body, c.width, c.facing, k), c.starts[k])
                << "x1 " << c.body.x1 << " facing " << c.facing << " column " << k;
        }
    }
    // A non-integer width drifts: the blow at 131 touches column 7 only when facing right.
    const POS_RECT body{100.7f, 200, 140.3f, 260};
    const S_CRASH_INFO crash = Bitmap({0x01}, 4.5f, 10);
    EXPECT_FALSE(CheckCrashBitMap(body, crash, 1, {133, 200, 134, 209}));
    EXPECT_TRUE(CheckCrashBitMap(body, crash, 1, {132, 200, 132.5f, 209}));
}

// The part bits are named after the damage reactions they choose (BlowFlag.h); the grading
// itself counts the bands from the body's top edge.
TEST(GetDamageDirAndPart, BandsAreCutFromTheTopOfTheBody) {
    // A body 80 high from y = 100: band n covers [90 + 10n, 99 + 10n].
    constexpr POS_RECT kTall{0, 100, 20, 179};
    struct PartCase {
        const char* what;
        float y1, y2;
        uint32_t part;
    };
    const PartCase cases[] = {
        {"the whole body (top = 1)", 100, 179, kBlowPartLow},
        {"begins in band 1", 109.9f, 150, kBlowPartLow},
        {"ends in band 3", 110, 129, kBlowPartLow},
        {"ends in band 4", 110, 130, kBlowPartMiddle},
        {"begins in band 6", 159, 169, kBlowPartMiddle},
        {"begins in band 7", 160, 169, kBlowPartHigh},
        {"ends exactly in band 8", 130, 179, kBlowPartHigh},
        {"ends below the body (band 9)", 130, 180, kBlowPartMiddle},
        // Truncation toward zero: less than a band above the top still begins in band 1.
        {"begins 5 above the body", 95, 150, kBlowPartLow},
        // More than a band above gives band 0 or less: the blow is graded by where it ends.
        {"begins 20 above, ends in band 6", 80, 150, kBlowPartMiddle},
        {"begins 20 above, ends in band 8", 80, 179, kBlowPartHigh},
        {"begins 20 above, ends in band 2", 80, 110, kBlowPartLow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDamageDirAndPart({0, c.y1, 20, c.y2}, kTall), c.part) << c.what;
    }
}

TEST(GetDamageDirAndPart, ABodyWithoutBandsDoesNotDivideByZero) {
    // int(y2) - int(y1) + 1 = 0 only for a body turned upside down.
    EXPECT_EQ(GetDamageDirAndPart({0, 100, 20, 120}, {0, 100, 20, 99}), kBlowPartLow);
}

}  // namespace
