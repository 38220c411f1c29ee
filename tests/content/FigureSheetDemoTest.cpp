// Paints the sample poses of every figure kind, packs them into sheets the way the content
// compiler does, and leaves pictures to look at in the test output folder: the packed sheet of
// each kind (KIND.anf with its textures), its contact sheet, and a line-up of every pose at
// 1× facing right and mirrored, as the game shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "content/ContactSheet.h"
#include "content/art/AtlasPacker.h"
#include "content/art/FigurePainter.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"

namespace {

using content::Canvas;
using content::PaintedFigure;
using content::Rgba;

// A folder that already exists is left as it is, so a new run writes over the pictures of the last
// one.
std::filesystem::path OutputDir() {
    const std::filesystem::path dir = std::filesystem::path(SIDESTRIKE_TEST_OUTPUT_DIR) / "figures";
    std::filesystem::create_directories(dir);
    return dir;
}

// frames[i] and desc.frames[i] are the same picture before and after packing, and a frame's
// textureIndex is an index into pages.
struct KindSheet {
    std::vector<PaintedFigure> frames;
    FrameSheetDesc desc;
    std::vector<Canvas> pages;
};

// Paints variant by variant and, within a variant, pose by pose. With the eleven poses of kind X,
// pose 2 of variant 1 is therefore frame 1 * 11 + 2 = 13.
KindSheet BuildSheet(const std::string& kind) {
    const content::FigureStyle style = figure_test::LoadKind(kind);
    const content::FigurePainter painter(style);
    KindSheet sheet;
    for (int v = 0; v < style.VariantCount(); ++v) {
        for (const content::Pose& pose : figure_test::SamplePoses(kind))
            sheet.frames.push_back(painter.Paint(pose, v));
    }
    // The packer gets pointers into sheet.frames, so they are collected only once that vector has
    // stopped growing; a later push_back could move the figures and leave the pointers dangling.
    std::vector<const Canvas*> images;
    for (const PaintedFigure& f : sheet.frames)
        images.push_back(&f.image);
    const content::AtlasLayout layout = content::AtlasPacker().Pack(images, &sheet.pages);
    sheet.desc.name = kind;
    sheet.desc.textureCount = static_cast<int32_t>(sheet.pages.size());
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const content::AtlasPlacement& a = layout.placements[i];
        const content::FrameGeometry& g = sheet.frames[i].geometry;
        FrameSheetFrameDesc f;
        f.textureIndex = a.page;
        // Whole pixel numbers of this size are exact as floats, so the test can cast them back to
        // int and cut out the same pixels.
        f.rectX = static_cast<float>(a.x);
        f.rectY = static_cast<float>(a.y);
        f.width = static_cast<float>(a.width);
        f.height = static_cast<float>(a.height);
        f.frameInfo = g.FrameInfo();
        f.crashCellWidth = g.crashCellWidth;
        f.crashCellHeight = g.crashCellHeight;
        f.crashRows = g.crashRows;
        sheet.desc.frames.push_back(f);
    }
    return sheet;
}

// Every pose standing on one ground line, facing right above and mirrored below.
Canvas LineUp(const std::vector<PaintedFigure>& frames) {
    constexpr int kGap = 14;
    // One gap at the left and one after each figure: images 30 and 40 wide give 14 + 44 + 54 =
    // 112.
    int width = kGap;
    int above = 0;
    int below = 0;
    for (const PaintedFigure& f : frames) {
        width += f.image.Width() + kGap;
        // Each image is split at its origin row, and the largest part above and the largest below
        // may come from different figures. An image 80 high with its origin at row 60 needs 60
        // above and 20 below.
        above = std::max(above, static_cast<int>(f.geometry.originY));
        below = std::max(below, f.image.Height() - static_cast<int>(f.geometry.originY));
    }
    // With 60 above and 20 below, a band is 94 and the canvas 202 high. The origins stand on rows
    // 74 and 168, which leaves 14 clear rows at the top and at the bottom.
    const int band = above + below + kGap;
    Canvas out(width, 2 * band + kGap, Rgba{132, 170, 196, 255});
    for (int row = 0; row < 2; ++row) {
        const int ground = kGap + row * band + above;
        // The ground is painted first, so that feet reaching below their origin row cover it.
        out.FillRect(0, ground + 1, width, 2, Rgba{70, 86, 70, 255});
        int x = kGap;
        for (const PaintedFigure& f : frames) {
            out.Draw(f.image, x, ground - static_cast<int>(f.geometry.originY), 1, row == 1);
            x += f.image.Width() + kGap;
        }
    }
    return out;
}

Canvas Enlarged(const Canvas& c, int scale) {
    Canvas out(c.Width() * scale, c.Height() * scale);
    out.Draw(c, 0, 0, scale);
    return out;
}

// Each sheet is written to disk, read back and compared with the paintings still in memory. A
// failed ASSERT ends the whole test, so the kinds after it are not checked in that run.
TEST(FigureSheetDemo, PackedSheetsKeepEveryPaintedPixelAndDrawTheirContactSheets) {
    const std::filesystem::path dir = OutputDir();
    // The kinds side by side, for comparing builds: the first two poses of each (every colour
    // variant of the menu figures).
    std::vector<PaintedFigure> kinds;
    for (const std::string& kind : figure_test::Kinds()) {
        const content::FigureStyle style = figure_test::LoadKind(kind);
        const std::vector<content::Pose> poses = figure_test::SamplePoses(kind);
        for (int v = 0; v < style.VariantCount(); ++v) {
            for (size_t p = 0; p < 2; ++p)
                kinds.push_back(content::FigurePainter(style).Paint(poses[p], v));
        }
    }
    content::WritePngFile(LineUp(kinds), (dir / "kinds_1x.png").string());
    content::WritePngFile(Enlarged(LineUp(kinds), 3), (dir / "kinds_3x.png").string());

    for (const std::string& kind : figure_test::Kinds()) {
        SCOPED_TRACE(kind);
        const KindSheet sheet = BuildSheet(kind);
        const std::filesystem::path anf = dir / (kind + ".anf");
        {
            const std::vector<uint8_t> bytes = WriteFrameSheetFile(sheet.desc);
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before it is read back below.
            std::ofstream(anf, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        for (size_t p = 0; p < sheet.pages.size(); ++p) {
            const std::string name = content::AtlasPageFileName(kind, static_cast<int>(p));
            content::WritePngFile(sheet.pages[p], (dir / name).string());
        }

        // What the game would load: the sheet as written and its textures as decoded.
        std::ifstream in(anf, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        ByteReader reader(bytes, anf.string());
        FrameSheetDesc loaded;
        ASSERT_TRUE(ParseFrameSheetFile(reader, &loaded));
        ASSERT_EQ(loaded.frames.size(), sheet.frames.size());
        std::vector<Canvas> pages;
        for (int32_t t = 0; t < loaded.textureCount; ++t)
            pages.push_back(
                content::ReadPngFile((dir / content::AtlasPageFileName(kind, t)).string()));
        for (size_t i = 0; i < loaded.frames.size(); ++i) {
            const FrameSheetFrameDesc& f = loaded.frames[i];
            const Canvas& page = pages[static_cast<size_t>(f.textureIndex)];
            const Canvas cut = page.Crop(static_cast<int>(f.rectX), static_cast<int>(f.rectY),
                                         static_cast<int>(f.width), static_cast<int>(f.height));
            // Equal pixels mean that the packer placed the image whole, unscaled and unturned, at
            // the rect the sheet records.
            EXPECT_EQ(cut.Pixels(), sheet.frames[i].image.Pixels()) << "frame " << i;
            EXPECT_EQ(f.frameInfo, sheet.frames[i].geometry.FrameInfo()) << "frame " << i;
        }

        const std::string contact = (dir / (kind + "_contact.png")).string();
        EXPECT_EQ(content::RunSheetCommand({anf.string(), "-o", contact, "--scale", "2"}), 0);
        EXPECT_FALSE(content::ReadPngFile(contact).Empty());

        const Canvas lineUp = LineUp(sheet.frames);
        content::WritePngFile(lineUp, (dir / (kind + "_1x.png")).string());
        content::WritePngFile(Enlarged(lineUp, 3), (dir / (kind + "_3x.png")).string());
        // The minimum keeps the end iterator inside the vector when a kind has fewer than four
        // frames.
        const std::vector<PaintedFigure> first(
            sheet.frames.begin(), sheet.frames.begin() + std::min<size_t>(4, sheet.frames.size()));
        content::WritePngFile(Enlarged(LineUp(first), 6), (dir / (kind + "_6x.png")).string());
    }
}

}  // namespace
