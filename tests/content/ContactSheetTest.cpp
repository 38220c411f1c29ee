/*
 * Renders a contact sheet from a hand-built one-frame description and checks it by searching the
 * finished pixels for the overlay colours, then drives the sheet command through real files and
 * checks its exit codes. Both tests share the same frame, differing only in the crash bits passed
 * in. Positions are measured from the drawn crash rectangle, so the expectations hold wherever the
 * sheet places the frame.
 */
#include "content/ContactSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/art/FrameGeometry.h"
#include "content/art/PngWriter.h"
#include "format/FrameSheetFile.h"

namespace {

using content::Canvas;
using content::ContactSheet;
using content::PixelBox;
using content::Rgba;

// One 30 × 32 frame with its origin at (12, 29) and rects that do not touch each other.
FrameSheetDesc OneFrame(std::vector<uint8_t> rows) {
    FrameSheetFrameDesc f;
    f.rectX = 3;
    f.rectY = 4;
    f.width = 30;
    f.height = 32;
    // Rects are relative to the origin with both ends inclusive: attack starts at frame pixel (12
    // + 10, 29 - 20) = (22, 9) and is 14 - 10 + 1 = 5 wide.
    f.frameInfo = {12, 29,            // origin
                   10, -20, 14, -16,  // attack
                   -6, -2,  6,  0,    // feet
                   -8, -28, 7,  -5};  // crash: 16 × 24
    // Cells of 2 × 8 split the 16 × 24 crash rect into 8 columns and 3 rows, so callers pass three
    // bytes, one per row, with the top bit as column 0.
    f.crashCellWidth = 2;
    f.crashCellHeight = 8;
    f.crashRows = std::move(rows);
    FrameSheetDesc d;
    d.name = "T";
    d.textureCount = 1;
    d.frames = {f};
    return d;
}

// Below the legend, which shows every colour once.
PixelBox ColourBounds(const Canvas& c, Rgba colour) {
    PixelBox box;
    for (int y = ContactSheet::kHeaderHeight; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.At(x, y) == colour) box.Add(x, y);
        }
    }
    return box;
}

TEST(ContactSheet, OverlaysSitOnTheFramesGeometry) {
    const std::vector<Canvas> textures = {Canvas(40, 40, Rgba{90, 60, 30, 255})};
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        const ContactSheet::Options options{scale, 1600};
        const Canvas sheet = ContactSheet::Draw(OneFrame({0x80, 0, 0}), textures, options);
        const PixelBox crash = ColourBounds(sheet, ContactSheet::kCrashColour);
        // Fatal, because every later position is anchored on these bounds.
        ASSERT_FALSE(crash.Empty());
        EXPECT_EQ(crash.x2 - crash.x1 + 1, 16 * scale);
        EXPECT_EQ(crash.y2 - crash.y1 + 1, 24 * scale);
        // Everything else relative to the crash rect's top-left pixel, frame pixel (4, 1).
        const auto at = [&](int fx, int fy) {
            return std::pair{crash.x1 + (fx - 4) * scale, crash.y1 + (fy - 1) * scale};
        };
        const PixelBox attack = ColourBounds(sheet, ContactSheet::kAttackColour);
        EXPECT_EQ(std::pair(attack.x1, attack.y1), at(22, 9));
        EXPECT_EQ(attack.x2 - attack.x1 + 1, 5 * scale);
        const PixelBox origin = ColourBounds(sheet, ContactSheet::kOriginColour);
        const auto [ox, oy] = at(12, 29);
        // A frame pixel covers scale × scale sheet pixels, so its middle is scale / 2 further on:
        // 0 at scale 1, 1 at scale 3.
        EXPECT_EQ((origin.x1 + origin.x2) / 2, ox + scale / 2);
        EXPECT_EQ((origin.y1 + origin.y2) / 2, oy + scale / 2);

        // The set cell (row 0, column 0) and no other is tinted.
        const Canvas empty = ContactSheet::Draw(OneFrame({0, 0, 0}), textures, options);
        // Only the crash bits differ between the two drawings, so comparing them isolates the tint
        // without knowing its blended colour.
        PixelBox tinted;
        for (int y = ContactSheet::kHeaderHeight; y < sheet.Height(); ++y) {
            for (int x = 0; x < sheet.Width(); ++x) {
                if (!(sheet.At(x, y) == empty.At(x, y))) tinted.Add(x, y);
            }
        }
        // (Its top and left pixel rows lie under the crash rect's outline.)
        const auto [cx, cy] = at(4, 1);
        // The outline is one sheet pixel thick at either scale, hence + 1 and not + scale. At
        // scale 3 the tint spans cx + 1 to cx + 5.
        EXPECT_EQ(tinted.x1, cx + 1);
        EXPECT_EQ(tinted.y1, cy + 1);
        EXPECT_EQ(tinted.x2, cx + 2 * scale - 1);
        EXPECT_EQ(tinted.y2, cy + 8 * scale - 1);
    }
}

TEST(ContactSheet, CommandReadsTheSheetAndItsTexturesOrSaysWhy) {
    const std::filesystem::path dir =
        std::filesystem::path(SIDESTRIKE_TEST_OUTPUT_DIR) / "contact_sheet_test";
    std::filesystem::create_directories(dir);
    const std::string anf = (dir / "Solo.anf").string();
    const std::string out = (dir / "solo_contact.png").string();
    const std::vector<uint8_t> bytes = WriteFrameSheetFile(OneFrame({0xFF, 0x81, 0x18}));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the command reads them.
    std::ofstream(anf, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Leftovers from an earlier run would let the first command succeed or make the exists check
    // fail; removing an absent file is no error.
    std::filesystem::remove(dir / "Solo00.png");
    std::filesystem::remove(out);

    EXPECT_EQ(content::RunSheetCommand({anf, "-o", out}), 1);  // no texture yet
    EXPECT_FALSE(std::filesystem::exists(out));
    content::WritePngFile(Canvas(40, 40, Rgba{90, 60, 30, 255}), (dir / "Solo00.png").string());
    EXPECT_EQ(content::RunSheetCommand({anf, "-o", out}), 0);
    EXPECT_TRUE(std::filesystem::exists(out));

    // A missing input gives 1, while the unusable arguments below give 2: no output path, a zero
    // scale, an unknown option.
    EXPECT_EQ(content::RunSheetCommand({(dir / "none.anf").string(), "-o", out}), 1);
    EXPECT_EQ(content::RunSheetCommand({anf}), 2);
    EXPECT_EQ(content::RunSheetCommand({anf, "-o", out, "--scale", "0"}), 2);
    EXPECT_EQ(content::RunSheetCommand({anf, "-o", out, "--frobnicate"}), 2);
}

}  // namespace
