/*
 * Turns each JSON sheet source into a frame sheet file, its PNG pages and the frame symbols later
 * stages look up. CompileSheet reads what the frames share into a SheetSource, then builds the
 * frames in file order, from figure poses or from vector shapes; both ways end in a BuiltFrame of
 * pixels and geometry. Only then are the images packed together, and placements, geometry and
 * symbols are joined by frame index. Palette, defaults and figure must be loaded before the
 * frames, and a figure frame can build only on poses that earlier ones stored. Bad input ends in
 * Fail at the JSON value concerned.
 */
#include "content/compiler/SheetStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Diagnostics.h"
#include "content/art/AtlasPacker.h"
#include "content/art/FigurePainter.h"
#include "content/art/FigureStyle.h"
#include "content/art/FrameGeometry.h"
#include "content/art/PngWriter.h"
#include "content/art/Pose.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/Drawing.h"
#include "format/FrameSheetFile.h"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 2048;
// Transparent pixels round every frame on a page, so filtering never mixes neighbours.
constexpr int kPagePadding = 2;
// The padding is taken off on both sides, so a frame of this size (2048 - 2 * 2 = 2044) still fits
// alone on a page.
constexpr int kLargestFrame = kPageSize - 2 * kPagePadding;
// A crash bitmap taller than this is a typing slip, not a picture.
constexpr float kLargestCrashSide = 65536;

// The pose keys the figure painter reads, and those the sheet adds to a figure frame.
constexpr std::initializer_list<const char*> kPoseKeys = {"name",  "angles", "root",  "origin",
                                                          "props", "attack", "ledge", "bar"};
// The pose keys plus "note", "base" and "variant". A new pose key must go into both lists: missing
// here it is rejected, missing in kPoseKeys it is accepted but never reaches the pose.
constexpr std::initializer_list<const char*> kFigureFrameKeys = {
    "name",   "note",  "base",   "variant", "angles", "root",
    "origin", "props", "attack", "ledge",   "bar"};
constexpr std::initializer_list<const char*> kDrawingFrameKeys = {
    "name", "note", "shapes", "size", "origin", "attack", "feet", "crash", "crashBitmap"};
// The drawing frame keys that make sense for many frames at once; "name" and "shapes" stay with
// the frame. Only Setting reads these, so they have no effect on figure frames.
constexpr std::initializer_list<const char*> kDefaultKeys = {
    "size", "origin", "attack", "feet", "crash", "crashBitmap", "note"};

// Compares the text, not the pointers, because key is a std::string.
bool Contains(std::initializer_list<const char*> keys, const std::string& key) {
    return std::find_if(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }) !=
           keys.end();
}

// A misspelt key must not fall back to a default without a word.
struct BuiltFrame {
    // CompileSheet hands the packer pointers to these images, so a BuiltFrame must stay where it
    // is until packing is done.
    Canvas image;
    // For a drawing frame the crash rect in here is relative to the origin, not to the image's
    // corner.
    FrameGeometry geometry;
};

// What every frame of one sheet shares.
struct SheetSource {
    std::string name;
    Drawing::Palette palette;
    // Unset when the sheet has no "defaults"; Setting then finds only the frame's own members.
    std::optional<JsonCursor> defaults;
    // Null in a drawing sheet. CompileSheet tells by this whether a frame without "shapes" can be
    // a figure frame.
    std::unique_ptr<FigureStyle> style;
    std::string figure;
    // Used by figure frames that name no variant themselves.
    int variant = 0;
    // Each figure frame's pose source with its base merged in, for frames built on it.
    std::map<std::string, nlohmann::json> poses;
};

// A member of a drawing frame, or the sheet's default for it.
std::optional<JsonCursor> Setting(const SheetSource& sheet, const JsonCursor& frame,
                                  const std::string& key) {
    // The frame's own value replaces the default as a whole; arrays and objects are not merged.
    // The cursor returned points at wherever the value was found, so a later Fail names the
    // defaults when the fault lies there.
    if (auto own = frame.Optional(key)) return own;
    if (sheet.defaults) return sheet.defaults->Optional(key);
    return std::nullopt;
}

// Both corners belong to the rect, so equal corners are allowed: the crash rect [3, 3, 3, 3] is
// one pixel wide and high.
FrameRect ReadRect(const JsonCursor& at) {
    if (!at.IsArray() || at.Size() != 4) at.Fail("expected [x1, y1, x2, y2]");
    const FrameRect r{at[0].Float(), at[1].Float(), at[2].Float(), at[3].Float()};
    if (r.x1 > r.x2 || r.y1 > r.y2) at.Fail("x1 must not exceed x2, nor y1 y2");
    return r;
}

// The cells of a crash bitmap over a crash rect, the way the figure painter lays them: eight
// columns of whole pixels, as many as cover the width, and rows of a fixed height.
void LayCrashCells(const JsonCursor& at, FrameGeometry* g) {
    // Adds 1 because both edges are inclusive: x1 = -10 and x2 = 9 span 20 pixels.
    const float width = g->crash.x2 - g->crash.x1 + 1;
    const float height = g->crash.y2 - g->crash.y1 + 1;
    // Checked before the rows are allocated, since their number grows with the height.
    if (width > kLargestCrashSide || height > kLargestCrashSide) {
        at.Fail("the crash rect is too large for a crash bitmap");
    }
    // Rounding up keeps cells whole and the width covered: 20 pixels over 8 columns give 2.5, so
    // cells are 3 wide and the columns reach 24, past the rect's right edge.
    g->crashCellWidth = std::ceil(width / FigurePainter::kCrashColumns);
    g->crashCellHeight = static_cast<float>(FigurePainter::kCrashCellHeight);
    // Every row starts empty; the caller sets the bits.
    g->crashRows.assign(static_cast<size_t>(std::ceil(height / g->crashCellHeight)), 0);
}

// Fills the cell size and rows in one of three ways: taken from an explicit object, solid over the
// crash rect ("full", also when nothing is given), or from the pixels the image covers ("drawn").
// The last two read g->crash, and "drawn" the origin too, so both must be set before the call.
void ReadCrashBitmap(const std::optional<JsonCursor>& source, const Canvas& image,
                     const JsonCursor& frame, FrameGeometry* g) {
    // For an object the mode is a mere placeholder, as that branch returns before the mode is
    // looked at.
    const std::string mode = source && !source->IsObject() ? source->String() : "full";
    if (source && source->IsObject()) {
        source->AllowOnly({"cell", "rows", "note"});
        const JsonCursor cell = (*source)["cell"];
        if (!cell.IsArray() || cell.Size() != 2) cell.Fail("expected [width, height]");
        g->crashCellWidth = cell[0].Float();
        g->crashCellHeight = cell[1].Float();
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes.
        if (!(g->crashCellWidth > 0) || !(g->crashCellHeight > 0)) {
            cell.Fail("cells must be wider and taller than 0");
        }
        g->crashRows.clear();
        for (const JsonCursor& row : (*source)["rows"].Elements()) {
            const std::string text = row.String();
            uint8_t bits = 0;
            for (size_t c = 0; c < text.size(); ++c) {
                // The limit of 8 comes from the row being one byte; a longer row would shift its
                // bits out.
                if (c >= 8 || (text[c] != '#' && text[c] != '.')) {
                    row.Fail("a row is up to 8 cells, '#' solid and '.' empty, left to right");
                }
                // The leftmost cell is the highest bit: "#.#" becomes 0x80 | 0x20 = 0xA0. Cells
                // left off at the end stay empty.
                if (text[c] == '#') bits |= static_cast<uint8_t>(0x80 >> c);
            }
            g->crashRows.push_back(bits);
        }
        return;
    }
    // The mode can differ from "full" only if it was read from source, so source is set whenever
    // Fail is reached.
    if (mode != "full" && mode != "drawn") {
        source->Fail("expected \"full\", \"drawn\" or {\"cell\": [w, h], \"rows\": [...]}");
    }
    // With no setting to point at, errors are reported at the frame itself.
    LayCrashCells(source ? *source : frame, g);
    const float width = g->crash.x2 - g->crash.x1 + 1;
    if (mode == "full") {
        uint8_t bits = 0;
        for (int c = 0; c < FigurePainter::kCrashColumns; ++c) {
            // Leaves out columns that start beyond the rect. With a width of 20 and cells of 3,
            // column 6 starts at 18 and is solid, column 7 starts at 21 and is not, so each row is
            // 0xFE.
            if (static_cast<float>(c) * g->crashCellWidth < width) {
                bits |= static_cast<uint8_t>(0x80 >> c);
            }
        }
        std::fill(g->crashRows.begin(), g->crashRows.end(), bits);
        return;
    }
    // The crash rect's top-left in image pixels.
    const float left = g->originX + g->crash.x1;
    const float top = g->originY + g->crash.y1;
    const float height = g->crash.y2 - g->crash.y1 + 1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // One pixel of at least this alpha makes its whole cell solid; fainter ones do not
            // count.
            if (image.AlphaAt(x, y) < FigurePainter::kCoveredAlpha) continue;
            const float rx = static_cast<float>(x) - left;
            const float ry = static_cast<float>(y) - top;
            // Must come before the casts below: they cut toward zero, so a pixel at -0.5 would
            // land in column 0 instead of being left out.
            if (rx < 0 || ry < 0 || rx >= width || ry >= height) continue;
            const int column = static_cast<int>(rx / g->crashCellWidth);
            const size_t row = static_cast<size_t>(ry / g->crashCellHeight);
            // Keeps the shift and the row index in range even if the float division rounds up at
            // the far edge.
            if (column < FigurePainter::kCrashColumns && row < g->crashRows.size()) {
                g->crashRows[row] |= static_cast<uint8_t>(0x80 >> column);
            }
        }
    }
}

// Paints the shapes at the given size, then settles origin, rects and crash bitmap, in that order:
// the "bounds" and "drawn" crash rects are measured from the origin, "drawn" needs the painted
// pixels, and the crash bitmap needs all of these.
BuiltFrame BuildDrawingFrame(const SheetSource& sheet, const JsonCursor& frame) {
    frame.AllowOnly(kDrawingFrameKeys);
    const std::optional<JsonCursor> size = Setting(sheet, frame, "size");
    if (!size) frame.Fail("a drawing frame needs \"size\": [width, height] (here or in defaults)");
    if (!size->IsArray() || size->Size() != 2) size->Fail("expected [width, height]");
    // The upper limit keeps the frame small enough to be packed onto a single page.
    const int width = (*size)[0].Int(1, kLargestFrame);
    const int height = (*size)[1].Int(1, kLargestFrame);

    BuiltFrame out;
    out.image = Drawing::FromJson(frame["shapes"], sheet.palette).Paint(width, height);
    FrameGeometry& g = out.geometry;

    const std::optional<JsonCursor> origin = Setting(sheet, frame, "origin");
    if (!origin) frame.Fail("a drawing frame needs \"origin\" (here or in defaults)");
    if (origin->IsArray()) {
        if (origin->Size() != 2) origin->Fail("expected [x, y]");
        g.originX = (*origin)[0].Float();
        g.originY = (*origin)[1].Float();
    } else {
        const std::string anchor = origin->String();
        if (anchor == "center") {
            // The true middle, which may fall between pixels: a width of 33 gives 16.5.
            g.originX = static_cast<float>(width) / 2;
            g.originY = static_cast<float>(height) / 2;
        } else if (anchor == "bottom") {
            // Integer division picks a whole pixel of the bottom row: widths 31 and 32 both give
            // 15.
            g.originX = static_cast<float>((width - 1) / 2);
            g.originY = static_cast<float>(height - 1);
        } else if (anchor == "topLeft") {
            g.originX = 0;
            g.originY = 0;
        } else {
            origin->Fail("expected [x, y], \"center\", \"bottom\" or \"topLeft\"");
        }
    }
    if (auto a = Setting(sheet, frame, "attack")) g.attack = ReadRect(*a);
    if (auto f = Setting(sheet, frame, "feet")) g.feet = ReadRect(*f);

    const std::optional<JsonCursor> crash = Setting(sheet, frame, "crash");
    // A missing setting means "bounds"; any other value that is not an array has to be a string.
    const std::string crashMode = crash && !crash->IsArray() ? crash->String() : "bounds";
    if (crash && crash->IsArray()) {
        g.crash = ReadRect(*crash);
    } else if (crashMode == "bounds") {
        // The last pixel is width - 1 because the rect is inclusive. A 32 x 48 frame with a
        // "topLeft" origin gets 0, 0, 31, 47.
        g.crash = FrameRect{-g.originX, -g.originY, static_cast<float>(width - 1) - g.originX,
                            static_cast<float>(height - 1) - g.originY};
    } else if (crashMode == "drawn") {
        PixelBox covered;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (out.image.AlphaAt(x, y) >= FigurePainter::kCoveredAlpha) covered.Add(x, y);
            }
        }
        // An empty box has no corners to make a rect from, so a drawing that is blank or too faint
        // is refused.
        if (covered.Empty()) crash->Fail("the drawing covers no pixel to take the crash rect from");
        g.crash = FrameRect{
            static_cast<float>(covered.x1) - g.originX, static_cast<float>(covered.y1) - g.originY,
            static_cast<float>(covered.x2) - g.originX, static_cast<float>(covered.y2) - g.originY};
    } else {
        crash->Fail("expected [x1, y1, x2, y2], \"bounds\" or \"drawn\"");
    }
    ReadCrashBitmap(Setting(sheet, frame, "crashBitmap"), out.image, frame, &g);
    return out;
}

// Collects the names it passes, so that by the time the search fails the message can list them
// all. Nothing is returned after Fail, so this counts on Fail not coming back.
int FindVariant(const FigureStyle& style, const JsonCursor& at) {
    const std::string name = at.String();
    std::string known;
    for (int v = 0; v < style.VariantCount(); ++v) {
        if (style.VariantName(v) == name) return v;
        known += (known.empty() ? "" : ", ") + style.VariantName(v);
    }
    at.Fail("figure " + style.Name() + " has no variant \"" + name + "\" (it has: " + known + ")");
}

BuiltFrame BuildFigureFrame(SheetSource& sheet, const JsonCursor& frame, const std::string& name) {
    frame.AllowOnly(kFigureFrameKeys);
    // The pose: the base frame's, with this frame's settings over it. Angles add up joint by
    // joint; what the frame is (attack, ledge, bar) is never inherited.
    nlohmann::json pose = nlohmann::json::object();
    if (auto base = frame.Optional("base")) {
        // Poses are stored as frames are built, so a base has to stand earlier in the file.
        // Drawing frames store none and cannot serve as a base.
        auto it = sheet.poses.find(base->String());
        if (it == sheet.poses.end()) {
            base->Fail("no earlier figure frame named \"" + base->String() + "\" in this sheet");
        }
        pose = it->second;
        for (const char* role : {"attack", "ledge", "bar"})
            pose.erase(role);
    }
    // Lays the frame's own keys over the base. If the base has angles of 10 and 20 for two joints
    // and the frame gives 35 for the second, the result is 10 and 35: values replace, they are not
    // summed. Every other pose key is replaced whole.
    for (const auto& [key, value] : frame.Value().items()) {
        // Skips "note", "base" and "variant", which are not part of the pose. A base's variant is
        // therefore not inherited.
        if (!Contains(kPoseKeys, key)) continue;
        if (key == "angles" && value.is_object() && pose.contains("angles")) {
            for (const auto& [joint, degrees] : value.items())
                pose["angles"][joint] = degrees;
        } else {
            pose[key] = value;
        }
    }
    // Overwrites the name that came with the base. The merged pose is stored, not just this
    // frame's keys, so a chain of bases needs one lookup per frame.
    pose["name"] = name;
    sheet.poses[name] = pose;

    const int variant =
        frame.Has("variant") ? FindVariant(*sheet.style, frame["variant"]) : sheet.variant;
    const Pose parsed = Pose::FromJson(pose, frame.File(), frame.Path());
    PaintedFigure painted;
    try {
        painted = FigurePainter(*sheet.style).Paint(parsed, variant);
    } catch (const std::invalid_argument& e) {
        // Turns the painter's exception into an error that points at the frame.
        frame.Fail(e.what());
    }
    // The painter decides the size of a figure, so unlike a drawing's it can be checked only after
    // painting.
    if (painted.image.Width() > kLargestFrame || painted.image.Height() > kLargestFrame) {
        frame.Fail("the figure is drawn " + std::to_string(painted.image.Width()) + " x " +
                   std::to_string(painted.image.Height()) + " pixels; a frame is at most " +
                   std::to_string(kLargestFrame) + " x " + std::to_string(kLargestFrame));
    }
    return BuiltFrame{std::move(painted.image), std::move(painted.geometry)};
}

// Loads the style before the variant, because a variant name can be looked up only in its own
// figure.
void LoadFigure(CompileContext& context, const JsonCursor& root, SheetSource* sheet) {
    const JsonCursor figure = root["figure"];
    sheet->figure = figure.Name();
    const fs::path file = context.SourceDir() / "figures" / (sheet->figure + ".json");
    std::error_code ec;
    // The error_code overload does not throw, so a file system error is reported as a missing
    // figure, at the "figure" value.
    if (!fs::is_regular_file(file, ec)) {
        figure.Fail("no figure named \"" + sheet->figure + "\" (" + context.DisplayName(file) +
                    " does not exist)");
    }
    sheet->style = std::make_unique<FigureStyle>(
        FigureStyle::FromJson(context.LoadJson(file), context.DisplayName(file)));
    if (auto variant = root.Optional("variant"))
        sheet->variant = FindVariant(*sheet->style, *variant);
}

void CompileSheet(CompileContext& context, const fs::path& file) {
    const JsonCursor root = context.Root(file);
    if (!root.IsObject()) root.Fail("expected a sheet object");
    SheetSource sheet;
    sheet.name = file.stem().string();
    if (sheet.name.empty() || sheet.name.size() > 63) {
        root.Fail("the sheet name (the file name) must have 1 to 63 bytes");
    }
    const JsonCursor kind = root["kind"];
    const std::string kindName = kind.String();
    if (kindName == "figure") {
        root.AllowOnly({"kind", "note", "figure", "variant", "palette", "defaults", "frames"});
        LoadFigure(context, root, &sheet);
    } else if (kindName == "drawing") {
        root.AllowOnly({"kind", "note", "palette", "defaults", "frames"});
    } else {
        kind.Fail("expected \"figure\" or \"drawing\"");
    }
    if (auto palette = root.Optional("palette")) {
        for (const auto& [key, value] : palette->Members()) {
            const auto colour = ParseHexColor(value.String());
            if (!colour) value.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
            sheet.palette[key] = *colour;
        }
    }
    // Held back until a drawing frame asks for a value; only the key names are checked here.
    if (auto defaults = root.Optional("defaults")) {
        defaults->AllowOnly(kDefaultKeys);
        sheet.defaults = defaults;
    }

    const JsonCursor frames = root["frames"];
    if (!frames.IsArray() || frames.Size() == 0) frames.Fail("expected an array of frames");
    SheetSymbols symbols;
    symbols.name = sheet.name;
    std::vector<BuiltFrame> built;
    for (const JsonCursor& frame : frames.Elements()) {
        if (!frame.IsObject()) frame.Fail("expected a frame object");
        const JsonCursor nameAt = frame["name"];
        const std::string name = nameAt.Name();
        // The index is the number of frames built so far, so the first frame is 0. It matches the
        // frame's place in the sheet file as long as each pass of this loop adds exactly one
        // frame.
        if (!symbols.frames.emplace(name, static_cast<int>(built.size())).second) {
            nameAt.Fail("a frame named \"" + name + "\" is defined twice in sheet " + sheet.name);
        }
        // A figure sheet may hold drawn frames too (effects, props on their own).
        const bool drawn = !sheet.style || frame.Has("shapes");
        built.push_back(drawn ? BuildDrawingFrame(sheet, frame)
                              : BuildFigureFrame(sheet, frame, name));
    }
    symbols.frameCount = static_cast<int>(built.size());

    // Pointers are taken only after the last push_back, since a growing vector would move the
    // frames and leave them dangling.
    std::vector<const Canvas*> images;
    for (const BuiltFrame& f : built)
        images.push_back(&f.image);
    std::vector<Canvas> pages;
    const AtlasLayout layout = AtlasPacker(kPageSize, kPagePadding).Pack(images, &pages);

    FrameSheetDesc desc;
    desc.name = sheet.name;
    desc.textureCount = static_cast<int32_t>(pages.size());
    // Relies on placements being in the order of the images passed to Pack, which is frame order.
    for (size_t i = 0; i < built.size(); ++i) {
        const AtlasPlacement& at = layout.placements[i];
        const FrameGeometry& g = built[i].geometry;
        FrameSheetFrameDesc f;
        f.textureIndex = at.page;
        f.rectX = static_cast<float>(at.x);
        f.rectY = static_cast<float>(at.y);
        f.width = static_cast<float>(at.width);
        f.height = static_cast<float>(at.height);
        f.frameInfo = g.FrameInfo();
        f.crashCellWidth = g.crashCellWidth;
        f.crashCellHeight = g.crashCellHeight;
        f.crashRows = g.crashRows;
        desc.frames.push_back(std::move(f));
        symbols.frameTextures.push_back(at.page);
    }

    // Moves symbols away, so the lines below take the name from sheet.
    context.GetSymbols().AddSheet(std::move(symbols), root);
    context.AddOutput(sheet.name + ".anf", WriteFrameSheetFile(desc), root);
    for (size_t p = 0; p < pages.size(); ++p) {
        char suffix[32];
        // The page number is the textureIndex stored in the frames: page 0 of sheet NAME is
        // NAME00.png, page 12 is NAME12.png.
        std::snprintf(suffix, sizeof suffix, "%02zu.png", p);
        context.AddOutput(sheet.name + suffix, EncodePng(pages[p]), root);
    }
}

}  // namespace

void CompileSheets(CompileContext& context) {
    // Each file gets its own SheetSource, so bases, palette and defaults do not carry over between
    // sheets.
    for (const fs::path& file : context.SourcesIn("sheets"))
        CompileSheet(context, file);
}

}  // namespace content
