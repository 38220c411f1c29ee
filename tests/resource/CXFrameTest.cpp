/*
 * Tests how CXFrame loads a frame sheet and how its CXFrameInfo entries make and switch sprites. A
 * FrameSheetDesc built in memory becomes bytes, is written as Hero.anf beside small PNG headers in
 * a temporary directory, and is read back with InitData("Hero"), which returns 1 on success and 0
 * on failure. The asset files have to be written before that call. For failing loads the captured
 * log shows what was reported. CXFrameSpriteTest builds on the same fixture and loads its sheet
 * before the test body runs.
 */
#include "resource/CXFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/ByteWriter.h"
#include "format/FrameSheetFile.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;

// A PNG signature and IHDR chunk: all the test engine's texture factory reads.
std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    return testing_support::PngHeaderBytes(width, height);
}

// The origin counts from the rect's own corner, not the texture's: in an 8 by 8 frame the origin
// 4, 4 is the centre. Fields not set here keep their defaults.
FrameSheetFrameDesc FrameRecord(int32_t texture, engine::Rect rect, float originX, float originY) {
    FrameSheetFrameDesc f;
    f.textureIndex = texture;
    f.rectX = rect.x;
    f.rectY = rect.y;
    f.width = rect.width;
    f.height = rect.height;
    f.frameInfo[0] = originX;
    f.frameInfo[1] = originY;
    return f;
}

// The stored name differs from the file name: actions match the stored one, textures are named
// after the file.
FrameSheetDesc SampleSheet() {
    FrameSheetDesc d;
    d.name = "HeroSheet";
    d.textureCount = 2;
    FrameSheetFrameDesc a = FrameRecord(1, {12, 34, 40, 60}, 30, 55);
    // Each float after the origin gets its own value, so swapped fields show up. Index 2 gives 3.0
    // and begins attackRect, index 6 gives 9.0 and begins feetRect, index 10 gives 15.0 and begins
    // crashRect.
    for (size_t i = 2; i < a.frameInfo.size(); ++i)
        a.frameInfo[i] = static_cast<float>(i) * 1.5f;
    a.crashCellWidth = 5;
    a.crashCellHeight = 7.5f;
    // One byte is one row of eight cells: 0x81 is 10000001, solid in columns 0 and 7, and 0x3C is
    // 00111100, solid in columns 2 to 5.
    a.crashRows = {0x81, 0x3C, 0xFF};
    d.frames = {a, FrameRecord(0, {0, 0, 8, 8}, 4, 4)};
    return d;
}

class CXFrameTest : public testing::Test {
protected:
    // Members are initialised in the order of declaration, so dir must stay declared before te,
    // which takes its path. Destruction runs the other way, engine first.
    CXFrameTest() : te({1280, 720}, dir.Path()) {}
    void WriteSheet(const FrameSheetDesc& d) { te.WriteAsset("Hero.anf", WriteFrameSheetFile(d)); }
    void WriteTextures() {
        te.WriteAsset("Hero00.png", Png(64, 32));
        te.WriteAsset("Hero01.png", Png(128, 256));
    }
    TempDir dir;
    TestEngine te;
};

TEST_F(CXFrameTest, LoadsTexturesAndFramesWithDerivedValues) {
    WriteSheet(SampleSheet());
    WriteTextures();
    CXFrame sheet;
    ASSERT_EQ(sheet.InitData("Hero"), 1);
    EXPECT_EQ(sheet.GetName(), "HeroSheet");
    ASSERT_EQ(sheet.GetCountTexture(), 2);
    EXPECT_EQ(sheet.GetTexture(0)->GetPixelsWide(), 64);
    EXPECT_EQ(sheet.GetTexture(1)->GetPixelsWide(), 128);
    ASSERT_EQ(sheet.GetCountFrame(), 2);

    const CXFrameInfo* f = sheet.GetXFrameInfo(0);
    EXPECT_EQ(f->GetTexture(), sheet.GetTexture(1));
    EXPECT_EQ(f->GetTextureRect(), (engine::Rect{12, 34, 40, 60}));
    const S_FRAME_INFO* info = f->GetFrameInfo();
    EXPECT_EQ(info->originX, 30);
    EXPECT_EQ(info->originY, 55);
    EXPECT_EQ(info->attackRect.x1, 3.0f);
    EXPECT_EQ(info->attackRect.y2, 7.5f);
    EXPECT_EQ(info->feetRect.x1, 9.0f);
    EXPECT_EQ(info->crashRect.x1, 15.0f);
    EXPECT_EQ(info->crashRect.y2, 19.5f);
    EXPECT_EQ(f->GetSize()->width, 40);
    EXPECT_EQ(f->GetSize()->height, 60);
    // The distance is half the size minus the origin, so it turns negative once the origin lies
    // past the centre: here -10 and -25.
    EXPECT_EQ(f->GetDistOriginToCenterX(), 20 - 30);
    EXPECT_EQ(f->GetDistOriginToCenterY(), 30 - 55);
    const S_CRASH_INFO* crash = f->GetCrashInfo();
    EXPECT_EQ(crash->cellWidth, 5);
    EXPECT_EQ(crash->cellHeight, 7.5f);
    ASSERT_EQ(crash->rowCount, 3);
    EXPECT_EQ(crash->rows, (std::vector<uint8_t>{0x81, 0x3C, 0xFF}));
    // Bit 7 is column 0.
    EXPECT_TRUE(crash->IsCellSolid(0, 0));
    EXPECT_FALSE(crash->IsCellSolid(0, 1));
    EXPECT_TRUE(crash->IsCellSolid(0, 7));
    EXPECT_TRUE(crash->IsCellSolid(1, 2));
    // There are only rows 0 to 2; a row past the end reads as not solid.
    EXPECT_FALSE(crash->IsCellSolid(3, 0));

    EXPECT_EQ(sheet.GetXFrameInfo(1)->GetTexture(), sheet.GetTexture(0));
    EXPECT_EQ(sheet.GetXFrameInfo(1)->GetDistOriginToCenterX(), 0);  // origin at the centre
    EXPECT_EQ(sheet.GetXFrameInfo(1)->GetDistOriginToCenterY(), 0);
}

// For a single frame InitData returns a byte count, not the 1 or 0 of a sheet: 5 rows give 84 + 5
// = 89. A record without rows is valid and leaves the vector empty.
TEST(CXFrameInfo, ARecordTakes84BytesPlusItsCrashRows) {
    for (const size_t rows : {0u, 1u, 5u}) {
        FrameSheetFrameDesc record = FrameRecord(0, {0, 0, 10, 10}, 0, 0);
        record.crashRows.assign(rows, 0xAA);
        CXFrameInfo f;
        EXPECT_EQ(f.InitData(record, nullptr), 84 + static_cast<int>(rows));
        EXPECT_EQ(f.GetCrashInfo()->rowCount, static_cast<int>(rows));
        EXPECT_EQ(f.GetCrashInfo()->rows.size(), rows);
    }
}

// Both PNG files exist, so the empty texture cache shows that no texture was even tried, rather
// than that one failed to load.
TEST_F(CXFrameTest, TextureCountBelowOneFailsBeforeAnyTexture) {
    FrameSheetDesc d = SampleSheet();
    d.textureCount = 0;
    d.frames.clear();
    WriteSheet(d);
    WriteTextures();
    LogCapture log;
    CXFrame sheet;
    EXPECT_EQ(sheet.InitData("Hero"), 0);
    EXPECT_EQ(sheet.GetCountTexture(), 0);
    EXPECT_EQ(sheet.GetCountFrame(), 0);
    EXPECT_EQ(te.Get().GetTextureCache().GetCachedCount(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching with rfind from position 0 matches only at the start of the line. Before the
    // texture count lie 4 bytes, the 9 of "HeroSheet" and 4 more, which makes 17.
    EXPECT_EQ(log.Lines()[0].rfind("Hero.anf: offset 17: texture count 0", 0), 0u)
        << log.Lines()[0];
}

TEST_F(CXFrameTest, AnUndecodableTextureFailsAtOnceAndKeepsWhatWasLoaded) {
    FrameSheetDesc d = SampleSheet();
    d.textureCount = 3;
    WriteSheet(d);
    WriteTextures();
    // This replaces the good Hero01.png with a GIF signature. Textures load in number order, so 00
    // is already held when 01 fails, and the valid 02 would reveal a loader that carried on.
    te.WriteAsset("Hero01.png", {'G', 'I', 'F', '8', '9', 'a', 0, 0});
    te.WriteAsset("Hero02.png", Png(4, 4));
    LogCapture log;
    CXFrame sheet;
    EXPECT_EQ(sheet.InitData("Hero"), 0);
    EXPECT_EQ(sheet.GetCountTexture(), 1);  // texture 00 stays until released
    EXPECT_EQ(sheet.GetCountFrame(), 0);
    EXPECT_EQ(te.Get().GetTextureCache().GetCachedCount(), 1u);  // 02 was never asked for
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Hero01.png")) << log.Lines()[0];
    sheet.ReleaseData();
    sheet.ReleaseData();
    EXPECT_EQ(sheet.GetCountTexture(), 0);
    EXPECT_EQ(sheet.GetName(), "");
}

TEST_F(CXFrameTest, MissingFilesFail) {
    LogCapture log;
    CXFrame sheet;
    EXPECT_EQ(sheet.InitData("Hero"), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Hero.anf: cannot read"}));

    WriteSheet(SampleSheet());
    te.WriteAsset("Hero00.png", Png(4, 4));
    log.Clear();
    EXPECT_EQ(sheet.InitData("Hero"), 0);  // Hero01.png is missing
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Hero01.png"));
}

TEST_F(CXFrameTest, ATextureIndexOutsideTheSheetFailsAtItsEntry) {
    // 2 is the first index past the two textures and -1 lies below the range. Entry 0 stays valid,
    // so the error has to name entry 1.
    for (const int32_t index : {2, -1}) {
        FrameSheetDesc d = SampleSheet();
        d.frames[1].textureIndex = index;
        WriteSheet(d);
        WriteTextures();
        LogCapture log;
        CXFrame sheet;
        EXPECT_EQ(sheet.InitData("Hero"), 0) << index;
        // Entry 1 starts after the header (4 + 9 + 8) and entry 0 (4 + 84 + 3 rows).
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("Hero.anf: offset 112: texture index", 0), 0u)
            << log.Lines()[0];
    }
}

TEST_F(CXFrameTest, EveryTruncationFailsWithOneLine) {
    WriteTextures();
    testing_support::ExpectEveryTruncationFails("Hero.anf", WriteFrameSheetFile(SampleSheet()),
                                                [&](const std::vector<uint8_t>& cut) {
                                                    // Each cut replaces the file and goes into a new
                                                    // CXFrame, so nothing carries over. The callback
                                                    // returns true when the load succeeded.
                                                    te.WriteAsset("Hero.anf", cut);
                                                    CXFrame sheet;
                                                    return sheet.InitData("Hero") != 0;
                                                });
}

TEST_F(CXFrameTest, ReloadingReplacesTheOldSheet) {
    WriteSheet(SampleSheet());
    WriteTextures();
    CXFrame sheet;
    ASSERT_EQ(sheet.InitData("Hero"), 1);
    FrameSheetDesc d = SampleSheet();
    d.frames.resize(1);
    WriteSheet(d);
    ASSERT_EQ(sheet.InitData("Hero"), 1);
    // If the second load added to the first, there would be 3 frames and 4 textures.
    EXPECT_EQ(sheet.GetCountFrame(), 1);
    EXPECT_EQ(sheet.GetCountTexture(), 2);
}

// Sprites: a sheet of one texture with frames laid out to show what is compared.
class CXFrameSpriteTest : public CXFrameTest {
protected:
    // When the ASSERT here fails, gtest skips the test body, so F is not used on a sheet that
    // failed to load.
    void SetUp() override {
        FrameSheetDesc d;
        d.name = "Hero";
        d.textureCount = 1;
        d.frames = {
            FrameRecord(0, {10, 20, 30, 40}, 0, 0),
            FrameRecord(0, {10, 20, 50, 60}, 0, 0),  // same origin as frame 0, other size
            FrameRecord(0, {10, 90, 30, 40}, 0, 0),  // same x only
            FrameRecord(0, {70, 20, 30, 40}, 0, 0),  // same y only
        };
        WriteSheet(d);
        te.WriteAsset("Hero00.png", Png(256, 256));
        ASSERT_EQ(sheet.InitData("Hero"), 1);
    }
    const CXFrameInfo* F(int i) const { return sheet.GetXFrameInfo(i); }
    CXFrame sheet;
};

TEST_F(CXFrameSpriteTest, CreateSpriteShowsTheFrame) {
    const std::unique_ptr<engine::Sprite> s = F(2)->CreateSprite();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetTexture(), sheet.GetTexture(0));
    EXPECT_EQ(s->GetTextureRect(), F(2)->GetTextureRect());
    EXPECT_EQ(s->GetContentSize(), (engine::Size{30, 40}));
}

TEST_F(CXFrameSpriteTest, SwitchingComparesOnlyTheRectOrigin) {
    const std::unique_ptr<engine::Sprite> s = F(0)->CreateSprite();
    // Frame 1 starts at the same 10, 20 as the sprite's rect, so the call changes nothing and the
    // size does not become 50 by 60.
    F(1)->SetSpriteTextureRect(s.get(), false);
    EXPECT_EQ(s->GetTextureRect(), F(0)->GetTextureRect());
    EXPECT_EQ(s->GetContentSize(), (engine::Size{30, 40}));

    // The order matters, as each switch starts from the frame before. From 0 to 2 only y changes,
    // from 2 to 3 both do, and from 3 to 1 only x does, so either coordinate is enough. Ending on
    // frame 1 leaves frame 0's origin in place for the step below.
    for (const int next : {2, 3, 1}) {
        SCOPED_TRACE(next);
        F(next)->SetSpriteTextureRect(s.get(), false);
        EXPECT_EQ(s->GetTextureRect(), F(next)->GetTextureRect());
        EXPECT_EQ(s->GetContentSize(),
                  (engine::Size{F(next)->GetSize()->width, F(next)->GetSize()->height}));
    }
    // Always switched, even with the origin already right, and the texture too.
    s->SetTexture(nullptr);
    F(0)->SetSpriteTextureAndRect(s.get());
    EXPECT_EQ(s->GetTexture(), F(0)->GetTexture());
    EXPECT_EQ(s->GetTextureRect(), F(0)->GetTextureRect());
    EXPECT_EQ(s->GetContentSize(), (engine::Size{30, 40}));
}

// The right edge stays at x 40 while the left edge moves in: at 0.5 the width is 30 * 0.5 = 15 and
// x is 40 - 15 = 25. The shift is half of the width cut away, (30 - 15) / 2 = 7.5. At 0 a sprite
// is still made, with a rect of no width.
TEST_F(CXFrameSpriteTest, GaugeKeepsTheRightHandPart) {
    // Frame 0: x 10, width 30.
    const struct {
        float fraction;
        engine::Rect rect;
        float shift;
    } cases[] = {
        {1.0f, {10, 20, 30, 40}, 0},
        {0.5f, {25, 20, 15, 40}, 7.5f},  // the right half, a quarter of the width
        {0.0f, {40, 20, 0, 40}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        float shift = -1;
        const std::unique_ptr<engine::Sprite> made = F(0)->GetSpriteForGauge(c.fraction, &shift);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetTexture(), sheet.GetTexture(0));
        EXPECT_EQ(made->GetTextureRect(), c.rect);
        EXPECT_EQ(shift, c.shift);

        // The sprite starts as frame 1, whose origin equals frame 0's. At fraction 1 its rect must
        // still shrink from 50 by 60 to 30 by 40, so an equal origin does not stop the gauge call.
        const std::unique_ptr<engine::Sprite> s = F(1)->CreateSprite();
        shift = -1;
        F(0)->SetSpriteTextureRectForGauge(s.get(), c.fraction, &shift);
        EXPECT_EQ(s->GetTextureRect(), c.rect);
        EXPECT_EQ(s->GetContentSize(), (engine::Size{c.rect.width, 40}));
        EXPECT_EQ(shift, c.shift);
    }
}

}  // namespace
