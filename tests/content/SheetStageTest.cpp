/*
 * Feeds JSON sheet sources to the sheet stage and checks what the game's own loader then reads:
 * geometry, crash bitmaps and pixels, along with paging, repeatable output and error messages. The
 * fixture writes sources into a temporary content directory, compiles them in a new context, saves
 * the outputs in an assets directory and loads the sheet from there. The order is therefore Source
 * (with UseStickFigure where a sheet names Stick), Compile, Load, then reads of the loaded frames.
 * Figure frames are compared with a painter run directly on the same poses, so those checks follow
 * the stage rather than the painter's looks.
 */
#include "content/compiler/SheetStage.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentErrorOf.h"
#include "content/Diagnostics.h"
#include "content/art/FigurePainter.h"
#include "content/art/FigureStyle.h"
#include "content/art/PngReader.h"
#include "content/art/Pose.h"
#include "content/compiler/CompileContext.h"
#include "resource/CXFrame.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using content::Canvas;
using content::Rgba;

// Flattens the origin and the attack, feet and crash rects into one array, so a single EXPECT_EQ
// compares all 14 values. The expected tables, and the painter's FrameInfo() compared with this,
// must keep the same order.
std::array<float, 14> InfoArray(const S_FRAME_INFO& f) {
    return {f.originX,       f.originY,      f.attackRect.x1, f.attackRect.y1, f.attackRect.x2,
            f.attackRect.y2, f.feetRect.x1,  f.feetRect.y1,   f.feetRect.x2,   f.feetRect.y2,
            f.crashRect.x1,  f.crashRect.y1, f.crashRect.x2,  f.crashRect.y2};
}

// A small figure kind of the test's own, so the test does not follow the built-in ones' looks.
constexpr const char* kStickFigure = R"({
  "name": "Stick",
  "palette": {"body": "#4060a0", "stick": "#a07040"},
  "variants": [{"name": "blue"}, {"name": "red", "palette": {"body": "#c03030"}}],
  "grip": [0, 2],
  "joints": [
    {"name": "pelvis"},
    {"name": "spine", "parent": "pelvis", "at": [0, -10]},
    {"name": "chest", "parent": "spine", "at": [0, -10]},
    {"name": "neck", "parent": "chest", "at": [0, -3]},
    {"name": "head", "parent": "neck", "at": [0, -6]},
    {"name": "shoulder_*", "parent": "chest", "at": [0, 2]},
    {"name": "elbow_*", "parent": "shoulder_*", "at": [0, 10]},
    {"name": "hand_*", "parent": "elbow_*", "at": [0, 9]},
    {"name": "hip_*", "parent": "pelvis", "at": [0, 2]},
    {"name": "knee_*", "parent": "hip_*", "at": [0, 14]},
    {"name": "foot_*", "parent": "knee_*", "at": [0, 14]}
  ],
  "parts": [
    {"name": "arm", "sides": true, "layer": [10, 50], "shapes": [
      {"capsule": ["shoulder_*", "elbow_*"], "radius": [2, 2], "color": "body"},
      {"capsule": ["elbow_*", "hand_*"], "radius": [2, 2], "color": "body"},
      {"circle": [0, 2], "radius": 2.5, "joint": "hand_*", "color": "body", "tag": "hand"}]},
    {"name": "leg", "sides": true, "layer": [12, 40], "shapes": [
      {"capsule": ["hip_*", "knee_*"], "radius": [3, 2.5], "color": "body"},
      {"capsule": ["knee_*", "foot_*"], "radius": [2.5, 2], "color": "body"},
      {"polygon": [[-2, -2], [5, -2], [5, 2], [-2, 2]], "joint": "foot_*", "color": "body",
       "tag": "foot"}]},
    {"name": "torso", "layer": 20, "shapes": [
      {"capsule": ["pelvis", "chest"], "radius": [4, 5], "color": "body"}]},
    {"name": "head", "layer": 30, "shapes": [
      {"circle": [0, -2], "radius": 5, "joint": "head", "color": "body"}]},
    {"name": "stick", "prop": true, "shown": false, "layer": 60, "shapes": [
      {"capsule": [[0, 2], [0, 20]], "radius": [1.2, 1.2], "joint": "hand_f", "color": "stick"}]}
  ]
})";

// Holds one temporary tree for a test, with sources under content and compiled files under assets.
// The order of the members matters, both for initialisation and for destruction.
class SheetStageTest : public ::testing::Test {
protected:
    // Writing a name a second time replaces the earlier source, which lets a test run many cases
    // through one file. The name given here is also the sheet's name in the symbols and in the
    // output files.
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(src / "sheets");
        std::ofstream(src / "sheets" / (name + ".json")) << text;
    }
    // The file name has to match the "figure" value in the sheets, since the stage looks a figure
    // up as figures/<name>.json.
    void UseStickFigure() {
        fs::create_directories(src / "figures");
        std::ofstream(src / "figures" / "Stick.json") << kStickFigure;
    }
    // Compiles the sheets and writes what they produce into the assets directory.
    content::CompileContext& Compile() {
        // A new context for each call keeps symbols and outputs of an earlier compile out of this
        // one. If CompileSheets throws, nothing below runs, so a failed compile writes no assets.
        context = std::make_unique<content::CompileContext>(src, diagnostics);
        content::CompileSheets(*context);
        fs::create_directories(assets);
        // Outputs maps a file name to its bytes. Binary mode keeps them exact where text mode
        // would translate line ends, as on Windows.
        for (const auto& [name, bytes] : context->Outputs()) {
            std::ofstream(assets / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        // The reference is good only until the next Compile, which replaces the context.
        return *context;
    }
    // Runs the whole of Compile, so the message is the one a build of the sources now on disk
    // would give.
    std::string CompileError() {
        return ContentErrorOf([&] { Compile(); });
    }
    // Loads a compiled sheet with the game's loader.
    int Load(const std::string& sheet) {
        // The engine must exist before InitData, because it is given the assets directory that the
        // sheet's files were written to. Compile has to come first for those files to be there.
        engine =
            std::make_unique<testing_support::TestEngine>(engine::Size{1280, 720}, assets.string());
        // Passes on the loader's own result; the tests expect 1 for a loaded sheet.
        return loaded.InitData(sheet);
    }
    // The frame's pixels as the game's texture holds them.
    Canvas FramePixels(const std::string& sheet, const CXFrameInfo& frame) {
        // Finds the page by texture identity, as the frame holds a texture and not a page number.
        // With no match page stays -1, and the name built below is then one such as Glyphs-1.png,
        // not a numbered page.
        int page = -1;
        for (int i = 0; i < loaded.GetCountTexture() && page < 0; ++i) {
            if (loaded.GetTexture(i) == frame.GetTexture()) page = i;
        }
        char name[80];
        // Two digits, as the stage numbers its pages: page 0 of Glyphs is Glyphs00.png.
        std::snprintf(name, sizeof name, "%s%02d.png", sheet.c_str(), page);
        const engine::Rect r = frame.GetTextureRect();
        // The pixels come from the PNG on disk and the rect from the loaded frame, so a wrong
        // texture rect shows up as wrong pixels.
        return content::ReadPngFile((assets / name).string())
            .Crop(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                  static_cast<int>(r.height));
    }

    // Must stay ahead of src and assets: members are initialised in declaration order, and both
    // paths are built from dir.Path().
    testing_support::TempDir dir;
    fs::path src = fs::path(dir.Path()) / "content";
    fs::path assets = fs::path(dir.Path()) / "assets";
    // Shared by the contexts a test builds in turn. Being declared before context, it is destroyed
    // after it.
    content::Diagnostics diagnostics;
    std::unique_ptr<content::CompileContext> context;
    std::unique_ptr<testing_support::TestEngine> engine;  // outlives the sheet's textures
    // Declared after engine and so destroyed before it, since members go in reverse order.
    // Swapping the two would release the textures after their engine.
    CXFrame loaded;
};

// Each frame covers a different way to give geometry. Box takes size and origin from the defaults,
// Post overrides them and adds feet and attack rects, Ell derives its crash data from the drawn
// pixels, and Label writes both crash rect and bitmap by hand.
constexpr const char* kDrawingSheet = R"({
  "kind": "drawing",
  "palette": {"gold": "#e7b449"},
  "defaults": {"size": [12, 10], "origin": "center"},
  "frames": [
    {"name": "Box", "shapes": [{"rect": [2, 2, 8, 6], "color": "gold"}]},
    {"name": "Post", "size": [9, 20], "origin": "bottom", "feet": [-4, 0, 4, 0],
     "attack": [1, -5, 3, -2], "shapes": [{"rect": [3, 0, 3, 20], "color": "#203040"}]},
    {"name": "Ell", "size": [20, 20], "origin": [0, 0], "crash": "drawn", "crashBitmap": "drawn",
     "shapes": [{"rect": [0, 0, 4, 16], "color": "#ff0000"},
                {"rect": [0, 12, 16, 4], "color": "#ff0000"}]},
    {"name": "Label", "size": [30, 7], "origin": "topLeft", "crash": [0, 0, 15, 6],
     "crashBitmap": {"cell": [2, 7], "rows": ["##..#"]},
     "shapes": [{"text": "A1", "at": [1, 1], "color": "#ffffff"}]}
  ]
})";

// Checks the sheet twice, first in the compiler's symbols and then through the loader, so a fault
// can be placed before or after the files were written.
TEST_F(SheetStageTest, DrawingFramesLoadWithTheirGeometryAndPixels) {
    Source("Glyphs", kDrawingSheet);
    Compile();
    const content::SheetSymbols& symbols = context->GetSymbols().Sheets().at("Glyphs");
    EXPECT_EQ(symbols.frameCount, 4);
    // A frame's index is its place in the source list, counted from 0, so the fourth frame is 3.
    EXPECT_EQ(symbols.frames.at("Label"), 3);

    // These are ASSERTs because the checks below index the frames and would go on with ones that
    // were never loaded.
    ASSERT_EQ(Load("Glyphs"), 1);
    EXPECT_EQ(loaded.GetName(), "Glyphs");
    EXPECT_EQ(loaded.GetCountTexture(), 1);
    ASSERT_EQ(loaded.GetCountFrame(), 4);

    struct Expect {
        float width, height;
        // In the order of InfoArray: origin x and y, then the attack, feet and crash rects as x1,
        // y1, x2, y2.
        std::array<float, 14> info;
        float cellWidth, cellHeight;
        // One byte for each row of cells, the leftmost cell in the highest bit: "##..#" is
        // 11001000, or 0xC8.
        std::vector<uint8_t> rows;
    };
    // Rect ends are inclusive: Box is 12 wide with its origin at 6, so it runs from -6 to 5. Its
    // 12 pixels fill six cells of width 2, giving 0xFC, and its 10 rows need two cells of height
    // 8. Post's 9 pixels need five cells (0xF8) and its 20 rows need three. In Ell the upright
    // covers x 0 to 3, two cells (0xC0), while the foot at y 12 to 15 spans 16 pixels in the
    // second row of cells (0xFF).
    const Expect expected[] = {
        // Centre origin: the sprite sits on the position; crash = bounds, every covering cell.
        {12, 10, {6, 5, 0, 0, 0, 0, 0, 0, 0, 0, -6, -5, 5, 4}, 2, 8, {0xFC, 0xFC}},
        // Bottom origin: the last row stands on the position, as figure frames do.
        {9, 20, {4, 19, 1, -5, 3, -2, -4, 0, 4, 0, -4, -19, 4, 0}, 2, 8, {0xF8, 0xF8, 0xF8}},
        // Drawn: the crash rect holds the covered pixels only, and the bitmap their cells.
        {20, 20, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 15}, 2, 8, {0xC0, 0xFF}},
        {30, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 6}, 2, 7, {0xC8}},
    };
    // Frames are matched to the table by index, so its rows must keep the order of the frames in
    // kDrawingSheet.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CXFrameInfo& f = *loaded.GetXFrameInfo(i);
        EXPECT_EQ(f.GetSize()->width, expected[i].width);
        EXPECT_EQ(f.GetSize()->height, expected[i].height);
        EXPECT_EQ(InfoArray(*f.GetFrameInfo()), expected[i].info);
        EXPECT_EQ(f.GetCrashInfo()->cellWidth, expected[i].cellWidth);
        EXPECT_EQ(f.GetCrashInfo()->cellHeight, expected[i].cellHeight);
        EXPECT_EQ(f.GetCrashInfo()->rows, expected[i].rows);
    }
    // Half of Box's width less its origin is 6 - 6 = 0. Post has an odd width, so the middle at
    // 4.5 lies half a pixel from its whole-number origin of 4.
    EXPECT_EQ(loaded.GetXFrameInfo(0)->GetDistOriginToCenterX(), 0);
    EXPECT_EQ(loaded.GetXFrameInfo(1)->GetDistOriginToCenterX(), 0.5f);

    // Whole-number rects fill whole pixels: no soft edge.
    const Canvas box = FramePixels("Glyphs", *loaded.GetXFrameInfo(0));
    // The rect [2, 2, 8, 6] covers x 2 to 9 and y 2 to 7. The first two checks take its opposite
    // corners, the next two the pixels just outside them.
    EXPECT_EQ(box.At(2, 2), (Rgba{0xe7, 0xb4, 0x49, 255}));
    EXPECT_EQ(box.At(9, 7), (Rgba{0xe7, 0xb4, 0x49, 255}));
    EXPECT_EQ(box.At(1, 2).a, 0);
    EXPECT_EQ(box.At(10, 7).a, 0);
    // "A" has a single pixel in the middle of its top row.
    const Canvas label = FramePixels("Glyphs", *loaded.GetXFrameInfo(3));
    // The text starts at (1, 1), so the middle column of the glyph is x 2 and its empty left
    // column is x 1.
    EXPECT_EQ(label.At(2, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(label.At(1, 1).a, 0);
}

// The first seven frames are poses and must stay in step with kFigurePoses, which is matched by
// index. Spark comes last because it is drawn from shapes and has no pose there.
constexpr const char* kFigureSheet = R"({
  "kind": "figure",
  "figure": "Stick",
  "frames": [
    {"name": "Stand", "angles": {"shoulder_f": 6, "elbow_f": 14, "hip_f": 5, "knee_f": -4}},
    {"name": "Punch", "attack": ["arm_f"], "angles": {"spine": -10, "shoulder_f": 92,
      "elbow_f": 2, "hip_f": 22, "knee_f": -18, "hip_b": -28}},
    {"name": "PunchHigh", "base": "Punch", "angles": {"shoulder_f": 130}},
    {"name": "Ledge", "ledge": "hand_f", "angles": {"shoulder_f": 172, "shoulder_b": 164}},
    {"name": "Bar", "bar": true, "angles": {"shoulder_f": 178, "shoulder_b": 170,
      "hand_f": 90, "hand_b": 90}},
    {"name": "Swing", "props": ["stick"], "attack": ["stick"], "angles": {"shoulder_f": 110}},
    {"name": "StandRed", "base": "Stand", "variant": "red"},
    {"name": "Spark", "size": [6, 6], "origin": "center",
     "shapes": [{"ellipse": [3, 3], "radius": 2, "color": "#ffff00"}]}
  ]
})";

// The poses the figure frames above stand for, bases merged in by hand, with their variants.
constexpr const char* kFigurePoses = R"([
  [{"angles": {"shoulder_f": 6, "elbow_f": 14, "hip_f": 5, "knee_f": -4}}, 0],
  [{"attack": ["arm_f"], "angles": {"spine": -10, "shoulder_f": 92, "elbow_f": 2, "hip_f": 22,
    "knee_f": -18, "hip_b": -28}}, 0],
  [{"angles": {"spine": -10, "shoulder_f": 130, "elbow_f": 2, "hip_f": 22, "knee_f": -18,
    "hip_b": -28}}, 0],
  [{"ledge": "hand_f", "angles": {"shoulder_f": 172, "shoulder_b": 164}}, 0],
  [{"bar": true, "angles": {"shoulder_f": 178, "shoulder_b": 170, "hand_f": 90, "hand_b": 90}},
   0],
  [{"props": ["stick"], "attack": ["stick"], "angles": {"shoulder_f": 110}}, 0],
  [{"angles": {"shoulder_f": 6, "elbow_f": 14, "hip_f": 5, "knee_f": -4}}, 1]
])";

// The expected values are painted here from the merged poses, so the test shows that base merging,
// variants, packing and loading lose nothing. It does not judge whether the painter's picture is
// right.
TEST_F(SheetStageTest, FigureFramesCarryThePaintersPicturesAndGeometry) {
    UseStickFigure();
    Source("Hero", kFigureSheet);
    Compile();
    ASSERT_EQ(Load("Hero"), 1);
    ASSERT_EQ(loaded.GetCountFrame(), 8);

    // Built from the same text that UseStickFigure writes to disk, so both sides paint the same
    // figure.
    const content::FigureStyle style =
        content::FigureStyle::FromJson(nlohmann::json::parse(kStickFigure), "Stick");
    const content::FigurePainter painter(style);
    const nlohmann::json poses = nlohmann::json::parse(kFigurePoses);
    // Runs over the seven poses only; the eighth frame is checked at the end.
    for (size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE(i);
        // The second element is the variant's index in kStickFigure's list: 0 is blue and 1 is
        // red, which only StandRed uses.
        const content::PaintedFigure want = painter.Paint(
            content::Pose::FromJson(poses[i][0], "test", std::to_string(i)), poses[i][1]);
        const CXFrameInfo& f = *loaded.GetXFrameInfo(static_cast<int>(i));
        EXPECT_EQ(InfoArray(*f.GetFrameInfo()), want.geometry.FrameInfo());
        EXPECT_EQ(f.GetCrashInfo()->rows, want.geometry.crashRows);
        EXPECT_EQ(f.GetCrashInfo()->cellWidth, want.geometry.crashCellWidth);
        EXPECT_EQ(f.GetCrashInfo()->cellHeight, want.geometry.crashCellHeight);
        // Compares the pixel data whole, so a shift of one pixel in the packed page fails.
        EXPECT_EQ(FramePixels("Hero", f).Pixels(), want.image.Pixels());
    }
    const auto attack = [&](int i) { return loaded.GetXFrameInfo(i)->GetFrameInfo()->attackRect; };
    EXPECT_EQ(attack(0).x2 - attack(0).x1, 0);  // standing: no attack rect
    EXPECT_GT(attack(1).x2 - attack(1).x1, 0);  // the punching arm
    // A frame built on another does not inherit what the other is.
    EXPECT_EQ(attack(2).x2 - attack(2).x1, 0);
    EXPECT_GT(attack(5).y2 - attack(5).y1, attack(1).y2 - attack(1).y1);  // the stick's reach
    // Both frames have the same angles, so it is the red variant's palette that must make them
    // differ.
    EXPECT_NE(FramePixels("Hero", *loaded.GetXFrameInfo(6)).Pixels(),
              FramePixels("Hero", *loaded.GetXFrameInfo(0)).Pixels());
    // A drawn frame in a figure sheet.
    EXPECT_EQ(loaded.GetXFrameInfo(7)->GetSize()->width, 6);
}

// Three frames of 1500 by 1400 cannot share a page: two side by side need 3000 pixels and two
// stacked need 2800, both over 2048. Each frame therefore gets its own texture.
TEST_F(SheetStageTest, FramesThatFillAPageGoOnNumberedTexturesOfAtMost2048) {
    std::string frames;
    // The comma goes before each frame but the first, as JSON allows none after the last.
    for (int i = 0; i < 3; ++i) {
        frames += std::string(i ? "," : "") + R"({"name": "Big)" + std::to_string(i) +
                  R"(", "shapes": [{"rect": [0, 0, 8, 8], "color": "#336699"}]})";
    }
    Source("Scenery", R"({"kind": "drawing", "defaults": {"size": [1500, 1400],
        "origin": "bottom"}, "frames": [)" +
                          frames + "]}");
    Compile();
    ASSERT_EQ(Load("Scenery"), 1);
    EXPECT_EQ(loaded.GetCountTexture(), 3);
    for (int i = 0; i < 3; ++i) {
        // Frame i is expected on texture i, so pages must be filled in the order of the source.
        EXPECT_EQ(loaded.GetXFrameInfo(i)->GetTexture(), loaded.GetTexture(i));
        char name[32];
        std::snprintf(name, sizeof name, "Scenery%02d.png", i);
        const Canvas page = content::ReadPngFile((assets / name).string());
        EXPECT_LE(page.Width(), 2048);
        EXPECT_LE(page.Height(), 2048);
    }
}

TEST_F(SheetStageTest, TwoBuildsGiveTheSameBytes) {
    UseStickFigure();
    Source("Glyphs", kDrawingSheet);
    Source("Hero", kFigureSheet);
    // The copy is needed: the second Compile destroys the context that owns these outputs.
    const auto first = Compile().Outputs();
    const auto second = Compile().Outputs();
    EXPECT_EQ(first.size(), 4u);  // each sheet: its .anf and one page
    // Compares file names as well as bytes, so output that depended on hash order or time would
    // fail here.
    EXPECT_EQ(first, second);
}

// Messages are compared whole, so changing a message, or the list of known keys inside one, means
// changing it here too.
TEST_F(SheetStageTest, BadSourcesNameTheFileThePathAndTheReason) {
    // The cases that name Stick must get past the figure lookup to reach their own error. Nobody
    // is left without a file on purpose.
    UseStickFigure();
    // A valid shape shared by several cases, so that they fail for the reason under test and not
    // for a missing drawing.
    const std::string shape = R"("shapes": [{"rect": [0, 0, 4, 4], "color": "#ffffff"}])";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"kind": "sprite", "frames": []})",
         "content/sheets/S.json: kind: expected \"figure\" or \"drawing\""},
        {R"({"kind": "drawing", "frames": [
            {"name": "A", "size": [4, 4], "origin": "center", )" +
             shape + R"(},
            {"name": "A", "size": [4, 4], "origin": "center", )" +
             shape + "}]}",
         "content/sheets/S.json: frames[1].name: a frame named \"A\" is defined twice in sheet S"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [4, 4], "origin": "center",
            "shapes": [{"rect": [0, 0, 4, 4], "colr": "#ffffff", "color": "#ffffff"}]}]})",
         "content/sheets/S.json: frames[0].shapes[0].colr: unknown key (known: rect, radius, "
         "color, outline, note)"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [4, 4], )" + shape + "}]}",
         "content/sheets/S.json: frames[0]: a drawing frame needs \"origin\" (here or in "
         "defaults)"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [4, 4], "origin": "center",
            "shapes": [{"rect": [0, 0, 4, 4], "color": "gold"}]}]})",
         "content/sheets/S.json: frames[0].shapes[0].color: \"gold\" is neither a palette colour "
         "nor \"#RRGGBB\" / \"#RRGGBBAA\""},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [4, 4], "origin": "center",
            "shapes": [{"rect": [0, 0, 4, 4], "radius": 3, "color": "#ffffff"}]}]})",
         "content/sheets/S.json: frames[0].shapes[0].radius: must be between 0 and half the "
         "rect's shorter side"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [20, 8], "origin": "center",
            "shapes": [{"text": "a&b", "at": [0, 0], "color": "#ffffff"}]}]})",
         "content/sheets/S.json: frames[0].shapes[0].text: the font has no glyph for '&' (it has "
         "digits, letters, space and - . : / # + ( ) = _ ,)"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [2045, 4], "origin": "center",
            )" +
             shape + "}]}",
         "content/sheets/S.json: frames[0].size[0]: must be between 1 and 2044"},
        {R"({"kind": "drawing", "frames": [{"name": "A", "size": [4, 4], "origin": "center",
            "crashBitmap": {"cell": [1, 1], "rows": ["#.x"]}, )" +
             shape + "}]}",
         "content/sheets/S.json: frames[0].crashBitmap.rows[0]: a row is up to 8 cells, '#' "
         "solid and '.' empty, left to right"},
        {R"({"kind": "figure", "figure": "Nobody", "frames": [{"name": "A"}]})",
         "content/sheets/S.json: figure: no figure named \"Nobody\" "
         "(content/figures/Nobody.json does not exist)"},
        {R"({"kind": "figure", "figure": "Stick", "frames": [{"name": "A", "base": "B"}]})",
         "content/sheets/S.json: frames[0].base: no earlier figure frame named \"B\" in this "
         "sheet"},
        {R"({"kind": "figure", "figure": "Stick", "frames": [{"name": "A", "angles": {"kne_f": 3}}]})",
         "content/sheets/S.json: frames[0]: figure Stick, pose A: unknown joint \"kne_f\""},
        {R"({"kind": "figure", "figure": "Stick", "frames": [{"name": "A", "atack": ["arm_f"]}]})",
         "content/sheets/S.json: frames[0].atack: unknown key (known: name, note, base, variant, "
         "angles, root, origin, props, attack, ledge, bar)"},
        {R"({"kind": "figure", "figure": "Stick", "variant": "gold", "frames": [{"name": "A"}]})",
         "content/sheets/S.json: variant: figure Stick has no variant \"gold\" (it has: blue, "
         "red)"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same S.json, so a compile sees one bad sheet and the expected
        // messages can all name that file.
        Source("S", c.text);
        EXPECT_EQ(CompileError(), c.message) << c.text;
    }
}

}  // namespace
