/*
 * Draws the frames of a sprite sheet into one labelled picture and runs the command that loads
 * such a sheet and writes the result. RunSheetCommand parses the arguments, reads the sheet and
 * then its textures, and hands both to Draw. Draw measures the frames first, because the grid uses
 * one cell size for the whole sheet, then picks an origin in each cell and lets DrawFrameAt paint
 * there. Measuring and painting share one frame space, pixels from the frame's top-left, so an
 * overlay added to DrawFrameAt needs its reach added to FrameExtent too.
 */
#include "content/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content/art/AtlasPacker.h"
#include "content/art/BitmapFont.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "format/ByteReader.h"

namespace content {

namespace {

constexpr Rgba kBackground{46, 48, 58, 255};
constexpr Rgba kCheckerA{206, 210, 218, 255};
constexpr Rgba kCheckerB{186, 191, 201, 255};
constexpr Rgba kFrameEdge{120, 124, 136, 255};
constexpr Rgba kCellFill = ContactSheet::kCellColour;
constexpr Rgba kCrash = ContactSheet::kCrashColour;
constexpr Rgba kFeet = ContactSheet::kFeetColour;
constexpr Rgba kAttack = ContactSheet::kAttackColour;
constexpr Rgba kOrigin = ContactSheet::kOriginColour;
constexpr Rgba kLabel{235, 236, 240, 255};
constexpr Rgba kMissing{235, 30, 40, 255};

constexpr int kMargin = 6;
constexpr int kLabelScale = 2;
// Draw reserves this height above the picture in each grid cell, so the index does not cover the
// frame.
constexpr int kLabelHeight = BitmapFont::kGlyphHeight * kLabelScale + 4;

// Rounds towards minus infinity, where a plain cast rounds towards zero: -0.5 becomes -1, so
// coordinates left of or above the frame keep the same pixel spacing as those inside it.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

// A frame's drawing extent in frame pixels (the image plus everything the overlays reach).
struct Extent {
    int x1, y1, x2, y2;  // inclusive
};

// Starts from the image's own pixels and widens the box with each overlay point. A frame of zero
// size still gives a 1 x 1 start, so the extent is never empty.
Extent FrameExtent(const FrameSheetFrameDesc& f) {
    const auto& info = f.frameInfo;
    const float ox = info[0];
    const float oy = info[1];
    Extent e{0, 0, std::max(0, Floor(f.width) - 1), std::max(0, Floor(f.height) - 1)};
    const auto add = [&e](float x, float y) {
        e.x1 = std::min(e.x1, Floor(x));
        e.y1 = std::min(e.y1, Floor(y));
        e.x2 = std::max(e.x2, Floor(x));
        e.y2 = std::max(e.y2, Floor(y));
    };
    // The origin cross reaches three frame pixels each way, the same 3 as `arm` in DrawFrameAt.
    add(ox - 3, oy - 3);
    add(ox + 3, oy + 3);
    for (int r = 0; r < 3; ++r) {
        // frameInfo holds the origin in 0 and 1, then three rects of four floats relative to it:
        // attack at 2, feet at 6, crash at 10. Only an all-zero attack rect means there is none,
        // which DrawFrameAt tests in the same way.
        const float* rect = &info[2 + 4 * r];
        if (r == 0 && rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0) continue;
        add(ox + rect[0], oy + rect[1]);
        add(ox + rect[2], oy + rect[3]);
    }
    return e;
}

// Draws the pixels x1..x2, y1..y2 of frame space (inclusive, in any order) as a scaled outline.
void FrameRectOutline(Canvas& c, int baseX, int baseY, int scale, float x1, float y1, float x2,
                      float y2, Rgba colour) {
    // Sorting the corners matters for mirrored frames, where the left edge arrives as the larger
    // x.
    const int ax = Floor(std::min(x1, x2));
    const int bx = Floor(std::max(x1, x2));
    const int ay = Floor(std::min(y1, y2));
    const int by = Floor(std::max(y1, y2));
    // The far edge is the last canvas pixel of the last frame pixel: at scale 2, frame pixels 2 to
    // 4 cover canvas offsets 4 to 9.
    c.StrokeRect(baseX + ax * scale, baseY + ay * scale, baseX + (bx + 1) * scale - 1,
                 baseY + (by + 1) * scale - 1, colour);
}

}  // namespace

// Paints from back to front: checkerboard, texture pixels, frame edge, crash cells, the rect
// outlines, and the origin cross last so that it stays visible. The scale is used as given, so a
// caller passes at least 1, as Draw ensures.
void ContactSheet::DrawFrameAt(Canvas& out, const FrameSheetFrameDesc& f,
                               const std::vector<Canvas>& textures, int originX, int originY,
                               int scale, const FrameStyle& style) {
    const auto& info = f.frameInfo;
    const float ox = info[0];
    const float oy = info[1];
    // Frame space (pixels from the frame's top-left) to the canvas; facing left mirrors x about
    // the origin as the game mirrors a thing's rects.
    const int baseX = originX - Floor(ox) * scale;
    const int baseY = originY - Floor(oy) * scale;
    // With the origin at 10, a point at 14 mirrors to 6.
    const auto mx = [&](float x) { return style.mirrored ? 2 * ox - x : x; };
    const auto rect = [&](float x1, float y1, float x2, float y2, Rgba colour) {
        FrameRectOutline(out, baseX, baseY, scale, mx(x1), y1, mx(x2), y2, colour);
    };
    const int w = std::max(0, Floor(f.width));
    const int h = std::max(0, Floor(f.height));
    // The mirrored image starts where its right edge lands: with the origin at 10 and a width of
    // 16, it moves from pixels 0 to 15 over to pixels 4 to 19.
    const int left = style.mirrored ? Floor(2 * ox) - w : 0;
    if (style.checker) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The squares are measured in canvas pixels, so their size in frame pixels depends
                // on the scale; at scale 2 each is 4 frame pixels wide.
                const bool dark = ((x * scale / 8) + (y * scale / 8)) % 2 != 0;
                out.FillRect(baseX + (left + x) * scale, baseY + y * scale, scale, scale,
                             dark ? kCheckerB : kCheckerA);
            }
        }
    }
    const int tx = Floor(f.rectX);
    const int ty = Floor(f.rectY);
    const bool haveTexture =
        f.textureIndex >= 0 && f.textureIndex < static_cast<int>(textures.size());
    const Canvas* texture = haveTexture ? &textures[static_cast<size_t>(f.textureIndex)] : nullptr;
    // The whole source rect has to lie inside the texture before it is cropped; a bad index or a
    // rect over the edge gets the red cross instead.
    if (texture && tx >= 0 && ty >= 0 && tx + w <= texture->Width() &&
        ty + h <= texture->Height()) {
        out.Draw(texture->Crop(tx, ty, w, h), baseX + left * scale, baseY, scale, style.mirrored);
    } else {
        // Steps along the longer side and scales the other one to match, so both diagonals come
        // out without gaps. A frame of 10 x 20 at scale 2 takes 40 steps, with y rising by 1 and x
        // by 1 every second step. When both sides are zero the loop does not run, so nothing is
        // divided by zero.
        for (int i = 0; i < std::max(w, h) * scale; ++i) {
            const int x = i * std::max(1, w) / std::max(w, h);
            const int y = i * std::max(1, h) / std::max(w, h);
            out.FillRect(baseX + left * scale + x, baseY + y, 2, 2, kMissing);
            out.FillRect(baseX + left * scale + w * scale - 1 - x, baseY + y, 2, 2, kMissing);
        }
    }
    if (style.checker && w > 0 && h > 0) {
        // The edge lies one canvas pixel outside the image and so covers none of it.
        out.StrokeRect(baseX + left * scale - 1, baseY - 1, baseX + (left + w) * scale,
                       baseY + h * scale, kFrameEdge);
    }

    const float* attack = &info[2];
    const float* feet = &info[6];
    const float* crash = &info[10];

    // Crash bitmap cells: column k from crash x1 + k × cell width, row r from y1 + r × height.
    const float cw = f.crashCellWidth;
    const float ch = f.crashCellHeight;
    if (cw > 0 && ch > 0) {
        for (size_t r = 0; r < f.crashRows.size(); ++r) {
            for (int k = 0; k < 8; ++k) {
                // The top bit is column 0, so a row byte of 0xC0 fills the two columns nearest
                // crash x1.
                if (!(f.crashRows[r] & (0x80 >> k))) continue;
                const float ax = ox + crash[0] + static_cast<float>(k) * cw;
                const float bx = ox + crash[0] + static_cast<float>(k + 1) * cw;
                // Both edges are mirrored and floored before the 1 is taken off, so neighbouring
                // cells meet without gap or overlap, even with fractional widths. Edges at 16 and
                // 20 fill pixels 16 to 19; mirrored about an origin at 20 they become 24 and 20
                // and fill 20 to 23.
                const int x1 = Floor(std::min(mx(ax), mx(bx)));
                const int x2 = Floor(std::max(mx(ax), mx(bx))) - 1;
                const int y1 = Floor(oy + crash[1] + static_cast<float>(r) * ch);
                const int y2 = Floor(oy + crash[1] + static_cast<float>(r + 1) * ch) - 1;
                out.FillRect(baseX + x1 * scale, baseY + y1 * scale, (x2 - x1 + 1) * scale,
                             (y2 - y1 + 1) * scale, kCellFill);
            }
        }
    }
    rect(ox + crash[0], oy + crash[1], ox + crash[2], oy + crash[3], kCrash);
    if (style.feet) {
        rect(ox + feet[0], oy + feet[1], ox + feet[2], oy + feet[3], kFeet);
        // The two feet points the physics stands on.
        for (int p = 0; p < 2; ++p) {
            const int x = Floor(mx(ox + feet[p * 2]));
            const int y = Floor(oy + feet[p * 2 + 1]);
            // The marker is one canvas pixel larger than the scaled frame pixel on every side, so
            // it stands out from the feet outline.
            out.FillRect(baseX + x * scale - 1, baseY + y * scale - 1, scale + 2, scale + 2, kFeet);
        }
    }
    if (attack[0] != 0 || attack[1] != 0 || attack[2] != 0 || attack[3] != 0) {
        rect(ox + attack[0], oy + attack[1], ox + attack[2], oy + attack[3], kAttack);
    }
    // Centres the cross on the scaled origin pixel rather than on its top-left corner.
    const int cx = originX + scale / 2;
    const int cy = originY + scale / 2;
    const int arm = 3 * scale;
    out.FillRect(cx - arm, cy, 2 * arm + 1, 1, kOrigin);
    out.FillRect(cx, cy - arm, 1, 2 * arm + 1, kOrigin);
}

namespace {

void DrawLegend(Canvas& out, int x, int y, const std::string& title) {
    BitmapFont::Draw(out, x, y, title, kLabel, kLabelScale);
    x += BitmapFont::TextWidth(title, kLabelScale) + 24;
    // The cells' swatch has the colour of kCellFill but full alpha in place of 60.
    const std::pair<const char*, Rgba> items[] = {{"CRASH", kCrash},
                                                  {"CELLS", Rgba{0, 200, 230, 255}},
                                                  {"FEET", kFeet},
                                                  {"ATTACK", kAttack},
                                                  {"ORIGIN", kOrigin}};
    for (const auto& [name, colour] : items) {
        out.FillRect(x, y, 10, 10, colour);
        x += 14;
        BitmapFont::Draw(out, x, y, name, kLabel, kLabelScale);
        x += BitmapFont::TextWidth(name, kLabelScale) + 16;
    }
}

}  // namespace

// Every cell is as large as the largest extent needs, and at least wide enough for a four-digit
// index. A sheet without frames gives a picture of the header alone.
Canvas ContactSheet::Draw(const FrameSheetDesc& sheet, const std::vector<Canvas>& textures,
                          const Options& options) {
    const int scale = std::max(1, options.scale);
    std::vector<Extent> extents;
    int cellW = BitmapFont::TextWidth("0000", kLabelScale);
    int cellH = 0;
    for (const FrameSheetFrameDesc& f : sheet.frames) {
        extents.push_back(FrameExtent(f));
        const Extent& e = extents.back();
        cellW = std::max(cellW, (e.x2 - e.x1 + 1) * scale);
        cellH = std::max(cellH, (e.y2 - e.y1 + 1) * scale);
    }
    cellW += 2 * kMargin;
    cellH += 2 * kMargin + kLabelHeight;
    const int count = static_cast<int>(sheet.frames.size());
    // With cells 212 wide and a maxWidth of 1600 there are 7 columns, and 20 frames take (20 + 6)
    // / 7 = 3 rows. A cell wider than maxWidth still gets one column, and the picture then exceeds
    // that width.
    const int columns =
        std::max(1, std::min(std::max(1, count), std::max(1, options.maxWidth / cellW)));
    const int rows = (count + columns - 1) / columns;
    const int top = ContactSheet::kHeaderHeight;
    static_assert(ContactSheet::kHeaderHeight >= kLabelHeight + 2 * kMargin);
    const std::string title = sheet.name + " " + std::to_string(count) + " FRAMES " +
                              std::to_string(sheet.textureCount) + " TEX";
    // The 420 is a fixed allowance for what DrawLegend puts after the title; it does not follow
    // the item list, so check it when the items change.
    const int legendWidth = BitmapFont::TextWidth(title, kLabelScale) + 420;
    Canvas out(std::max(columns * cellW, legendWidth + 2 * kMargin), top + rows * cellH,
               kBackground);
    DrawLegend(out, kMargin, kMargin, title);
    for (int i = 0; i < count; ++i) {
        const int cellX = (i % columns) * cellW;
        const int cellY = top + (i / columns) * cellH;
        BitmapFont::Draw(out, cellX + kMargin, cellY + kMargin, std::to_string(i), kLabel,
                         kLabelScale);
        const Extent& e = extents[static_cast<size_t>(i)];
        const FrameSheetFrameDesc& f = sheet.frames[static_cast<size_t>(i)];
        // Shifts the origin so that the extent's left edge falls on the cell's margin: with the
        // origin at 10 and e.x1 at -4, it stands 14 frame pixels in. The line below does the same
        // for y, under the label.
        const int originX = cellX + kMargin + (Floor(f.frameInfo[0]) - e.x1) * scale;
        const int originY = cellY + kMargin + kLabelHeight + (Floor(f.frameInfo[1]) - e.y1) * scale;
        DrawFrameAt(out, f, textures, originX, originY, scale, FrameStyle{});
    }
    return out;
}

int RunSheetCommand(const std::vector<std::string>& args) {
    std::string sheetPath;
    std::string outPath;
    ContactSheet::Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last, without its value, fails this test and ends up as an unexpected
        // argument.
        if (args[i] == "-o" && i + 1 < args.size()) {
            outPath = args[++i];
        } else if (args[i] == "--scale" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // Text that does not start with a number gives 0, which the range check turns away.
            options.scale = std::atoi(v.c_str());
            if (options.scale < 1 || options.scale > 16) {
                std::fprintf(stderr, "sidestrike-content sheet: bad scale %s (1 to 16)\n",
                             v.c_str());
                return 2;
            }
        } else if (sheetPath.empty() && !args[i].empty() && args[i][0] != '-') {
            sheetPath = args[i];
        } else {
            std::fprintf(stderr, "sidestrike-content sheet: unexpected argument %s\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (sheetPath.empty() || outPath.empty()) {
        std::fputs("usage: sidestrike-content sheet SHEET.anf -o FILE.png [--scale N]\n", stderr);
        return 2;
    }
    try {
        std::ifstream in(sheetPath, std::ios::binary);
        if (!in) throw std::runtime_error(sheetPath + ": cannot read");
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        ByteReader reader(bytes, sheetPath);
        FrameSheetDesc sheet;
        // The texture count comes from the parsed sheet, so parsing has to succeed before any
        // texture is looked up.
        if (!ParseFrameSheetFile(reader, &sheet)) throw std::runtime_error(reader.GetError());
        // Textures are named after the file, like the game names them after the sheet it asks
        // for.
        const std::filesystem::path base(sheetPath);
        std::vector<Canvas> textures;
        for (int t = 0; t < sheet.textureCount; ++t) {
            // For art/hero.anf, texture 0 is art/hero00.png. Loading in index order keeps
            // textures[t] in step with the frames' textureIndex.
            const std::filesystem::path png =
                base.parent_path() / AtlasPageFileName(base.stem().string(), t);
            textures.push_back(ReadPngFile(png.string()));
        }
        WritePngFile(ContactSheet::Draw(sheet, textures, options), outPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidestrike-content sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace content
