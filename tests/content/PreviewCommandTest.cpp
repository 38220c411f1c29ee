/*
 * Runs the preview and overview commands on a small compiled map and checks the exit codes, the
 * error text and the pixels of the PNG they write. The fixture compiles the JSON map into a
 * temporary assets folder and adds a texture, a frame sheet and one action file, so each test
 * starts from the same set of files. Tests then call Run with command-line arguments and either
 * read the picture back or compare the message. Positions in the map, the sheet and the pixel
 * checks depend on each other, so a change to one usually means changing the others.
 */
#include "content/compiler/PreviewCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "content/Json.h"
#include "content/art/PngReader.h"
#include "content/art/PngWriter.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/MapStage.h"
#include "content/compiler/PreviewCanvas.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "map/ObjTypeKind.h"
#include "resource/MotionFrameAttr.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using content::Rgba;
using json = content::Json;

// Everything inside the map's 600 x 400 rectangle, so a map point (x, y) is drawn at pixel
// (margin + x, band + margin + y) at scale 1.
const char* const kPreviewMap = R"({
  "width": 600, "height": 400,
  "geometry": [
    {"name": "Floor", "kind": "Land", "from": [0, 300], "to": [250, 300], "right": "Gap"},
    {"name": "Gap", "kind": "Hole", "from": [250, 300], "to": [350, 300],
     "left": "Floor", "right": "Far"},
    {"name": "Far", "kind": "Land", "from": [350, 300], "to": [600, 300], "left": "Gap"},
    {"kind": "Wall", "from": [0, 200], "to": [0, 300]},
    {"kind": "Wall", "from": [600, 200], "to": [600, 300]},
    {"kind": "Land", "from": [400, 180], "to": [520, 180]},
    {"kind": "Cliff", "at": [400, 180]}
  ],
  "areas": [
    {"name": "Ground", "rect": [0, 100, 250, 300], "links": ["FarSide"]},
    {"name": "FarSide", "rect": [350, 100, 600, 300], "level": 1, "links": ["Ground", "Shelf"]},
    {"name": "Shelf", "rect": [400, 40, 520, 180], "level": 2, "attributes": ["Special"],
     "links": ["FarSide"]}
  ],
  "objects": [
    {"name": "Crate", "action": "M1_Stay", "motion": "Crate", "at": [100, 300]},
    {"name": "Bar", "action": "M1_Stay", "motion": "Bar", "at": [450, 100]},
    {"name": "Ghost", "action": "M1_Move2", "motion": "Slide", "at": [200, 50]}
  ],
  "routes": [{"name": "Walk", "spots": [[380, 290], [560, 290]]}],
  "placements": [
    {"name": "Hero", "type": "Hero", "at": [50, 290]},
    {"name": "Guard", "type": "Guard", "at": [500, 290], "facing": "Left", "route": "Walk"}
  ],
  "triggers": [{"zone": [260, 200, 340, 260], "subject": "Hero"}]
})";

constexpr Rgba kCrateRed{220, 30, 30, 255};

// Builds the input files afresh for each test. The order in the constructor matters: folders come
// first, then the map source, then the symbols the map refers to by name, and only then the
// compile.
class PreviewCommandTest : public ::testing::Test {
protected:
    PreviewCommandTest() {
        fs::create_directories(m_content / "maps");
        fs::create_directories(m_assets);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the compile stage looks for it.
        std::ofstream(m_content / "maps" / "Preview.json") << kPreviewMap;
        content::Diagnostics diagnostics;
        content::CompileContext context(m_content, diagnostics);
        RegisterSymbols(context.GetSymbols());
        content::CompileMaps(context);
        // Each output goes to the assets folder under its own name; Preview.xmm among them is the
        // file that Map() points to.
        for (const auto& [name, bytes] : context.Outputs())
            Write(name, bytes);
        WriteSheetAndAction();
    }

    static void RegisterSymbols(content::Symbols& s) {
        // The symbols come from no real source file, so an empty JSON object stands as the
        // location passed with each of them.
        static const json kAt = json::object();
        const content::JsonCursor at(kAt, "symbols");
        content::SheetSymbols sheet;
        sheet.name = "M1";
        // Matches the two frames, crate and bar, that WriteSheetAndAction puts in the sheet.
        sheet.frameCount = 2;
        s.AddSheet(sheet, at);
        // Builds an action on sheet M1 with one-frame motions in the order given. For M1_Stay that
        // order, Crate then Bar, has to agree with motions 0 and 1 in the action file written
        // later.
        const auto action = [](const char* name, std::vector<const char*> motions) {
            content::ActionSymbols a;
            a.name = name;
            a.sheet = "M1";
            for (const char* m : motions) {
                content::MotionSymbols motion;
                motion.name = m;
                motion.frameCount = 1;
                a.motions.push_back(motion);
            }
            return a;
        };
        s.AddAction(action("M1_Stay", {"Crate", "Bar"}), at);
        s.AddAction(action("M1_Move2", {"Slide"}), at);
        content::PatternSetSymbols set;
        set.name = "M1001";
        set.code = 1001;
        set.patterns.resize(1);
        s.AddPatternSet(set, at);
        content::ObjectTypeListSymbols types;
        types.name = "Stage";
        // Each number is a position in entries, so Hero uses entry 0 and Guard uses entry 1, the
        // one marked as an enemy. Entries must therefore be resized to cover both.
        types.types = {{"Hero", 0}, {"Guard", 1}};
        types.entries.resize(2);
        types.entries[0].patternSet = "M1001";
        types.entries[1].patternSet = "M1001";
        types.entries[1].kind = kObjTypeEnemy;
        s.AddObjectTypeList(types, at);
    }

    // The crate is a red 40 x 40 picture standing on its origin; the bar a 60 x 10 blue one
    // hanging from its centre. M1_Move2 has no .act, so its object is only a marker.
    void WriteSheetAndAction() {
        // The two pictures share one texture without overlapping: the crate takes rows 0 to 39 and
        // the bar rows 40 to 49, which is why the bar's frame has rectY 40.
        content::Canvas texture(64, 64);
        texture.FillRect(0, 0, 40, 40, kCrateRed);
        texture.FillRect(0, 40, 60, 10, Rgba{40, 40, 230, 255});
        Write("M100.png", content::EncodePng(texture));
        FrameSheetDesc sheet;
        sheet.name = "M1";
        sheet.textureCount = 1;
        FrameSheetFrameDesc crate;
        crate.width = 40;
        crate.height = 40;
        // The origin is the middle of the bottom edge. With the object at (100, 300) the picture
        // covers x from 80 to 120 and y from 260 to 300.
        crate.frameInfo[0] = 20;
        crate.frameInfo[1] = 40;
        FrameSheetFrameDesc bar;
        bar.rectY = 40;
        bar.width = 60;
        bar.height = 10;
        // The origin is the centre, so the bar at (450, 100) covers x from 420 to 480 and y from
        // 95 to 105.
        bar.frameInfo[0] = 30;
        bar.frameInfo[1] = 5;
        sheet.frames = {crate, bar};
        Write("M1.anf", WriteFrameSheetFile(sheet));

        ActionFileDesc stay;
        stay.sheetName = "M1";
        stay.actionName = "M1_Stay";
        stay.motions.resize(2);
        stay.motions[0].frames.resize(1);
        stay.motions[1].frames.resize(1);
        // Picks the second frame of the sheet, the bar. The grab attribute beside it goes with the
        // bar colour that the drawing test expects at this object.
        stay.motions[1].frames[0].frameIndex = 1;
        stay.motions[1].frames[0].attr = kFrameAttrBarGrab;
        Write("M1_Stay.act", WriteActionFile(stay));
    }

    // Replaces a file of the same name, which lets a test swap in damaged bytes. Binary mode keeps
    // the bytes from being changed by newline translation.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_assets / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    using Command = int (*)(const std::vector<std::string>&, std::FILE*, std::FILE*);

    // Runs a command with temporary files in place of its output streams and returns its exit
    // code. Normal output is dropped; error text is copied to errors when the caller asks for it,
    // up to 4095 bytes.
    int Run(const std::vector<std::string>& args, std::string* errors = nullptr,
            Command command = content::RunPreviewCommand) {
        testing_support::LogCapture quiet;  // the parsers also log what they reject
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int rc = command(args, out, err);
        if (errors) {
            // The command left the position at the end of what it wrote, so reading must start
            // over from the beginning.
            std::rewind(err);
            char buffer[4096] = {};
            errors->assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, err));
        }
        std::fclose(out);
        std::fclose(err);
        return rc;
    }

    std::string Map() const { return (m_assets / "Preview.xmm").string(); }

    // Must stay ahead of the two paths below: members are initialised in declaration order, and
    // both paths are built from this folder.
    testing_support::TempDir m_dir;
    fs::path m_content = fs::path(m_dir.Path()) / "content";
    fs::path m_assets = fs::path(m_dir.Path()) / "assets";
};

// Draws at scale 1, so that one map unit is one pixel and each layer can be sampled at its
// coordinates from the map source.
TEST_F(PreviewCommandTest, DrawsEachLayerWhereItLiesInItsColour) {
    // Kept in the build folder for a look.
    const fs::path png = fs::path(SIDESTRIKE_TEST_OUTPUT_DIR) / "preview" / "Preview.png";
    fs::create_directories(png.parent_path());
    std::string errors;
    ASSERT_EQ(Run({Map(), "-o", png.string(), "--scale", "1"}, &errors), 0) << errors;
    EXPECT_EQ(errors, "");  // the missing M1_Move2.act only costs the object its rectangle
    const content::Canvas image = content::ReadPngFile(png.string());
    const int left = content::PreviewCanvas::kMargin;
    const int top = content::PreviewCanvas::kBandHeight + content::PreviewCanvas::kMargin;
    EXPECT_EQ(image.Height(), top + 400 + content::PreviewCanvas::kMargin +
                                  content::PreviewCanvas::kBandHeight + 1);
    EXPECT_GE(image.Width(), left + 600 + content::PreviewCanvas::kMargin);
    // Turns a map point into a pixel of the image, so the table below can use map coordinates.
    const auto at = [&](int x, int y) { return image.At(left + x, top + y); };

    // Each point is picked to show one layer. For example, (180, 300) is on the floor but right of
    // the crate, which ends at x = 120, and (590, 20) is above the areas and clear of every
    // object. At (400, 180) a land line starts too, and the cliff colour has to win.
    const struct {
        int x, y;
        Rgba colour;
        const char* what;
    } pixels[] = {
        {180, 300, content::kPreviewLand, "land line"},
        {180, 301, content::kPreviewLand, "land line, three pixels thick"},
        {252, 300, content::kPreviewHole, "hole, first dash"},
        {0, 250, content::kPreviewWall, "wall"},
        {400, 180, content::kPreviewCliff, "cliff point"},
        {150, 100, content::kPreviewArea, "area edge"},
        {300, 200, content::kPreviewTrigger, "trigger zone edge"},
        {50, 290, content::kPreviewPlacement, "placement"},
        {560, 290, content::kPreviewRoute, "route spot"},
        {450, 95, content::kPreviewBar, "bar rectangle"},
        {200, 50, content::kPreviewObject, "object without a known look"},
        {590, 20, content::kPreviewMapFill, "empty map"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.what;
    EXPECT_EQ(image.At(2, image.Height() / 2), content::kPreviewBackground);
    // The crate's picture stands on its origin (drawn a little translucent).
    const Rgba crate = at(115, 265);
    // Limits rather than exact values, because blending shifts the crate's red of 220 and green of
    // 30 towards what lies behind.
    EXPECT_GT(crate.r, 150);
    EXPECT_LT(crate.g, 80);
    EXPECT_NE(at(115, 255), crate);  // above its 40 units
}

// Wrong arguments give exit code 2, and a file that cannot be read or parsed gives 1.
TEST_F(PreviewCommandTest, FailuresNameTheFileOrTheUsage) {
    const std::string png = (m_assets / "out.png").string();
    // Writes a copy of the compiled map without its last three bytes and returns its path. It runs
    // while the table is being built, so the copy exists before the first command starts.
    const auto truncated = [&] {
        std::ifstream in(Map(), std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        bytes.resize(bytes.size() - 3);
        Write("Cut.xmm", bytes);
        return (m_assets / "Cut.xmm").string();
    };
    const struct {
        std::vector<std::string> args;
        int rc;
        std::string message;
    } cases[] = {
        {{}, 2, "usage: sidestrike-content preview MAP.xmm -o FILE.png [--scale S]\n"},
        {{Map()}, 2, "usage: sidestrike-content preview MAP.xmm -o FILE.png [--scale S]\n"},
        {{Map(), "-o", png, "--scale", "0"},
         2,
         "preview: --scale needs a number above 0 and at most 16\n"},
        {{(m_assets / "None.xmm").string(), "-o", png},
         1,
         "preview: " + (m_assets / "None.xmm").string() + ": cannot read\n"},
        {{truncated(), "-o", png}, 1, "preview: Cut.xmm: offset "},
    };
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(Run(c.args, &errors), c.rc);
        // Only the start is compared, since the message for the cut file goes on after "offset ".
        EXPECT_EQ(errors.substr(0, c.message.size()), c.message);
    }
    EXPECT_FALSE(fs::exists(png));
}

// The map itself is intact here; the error has to name the .xtg file that shares its base name.
TEST_F(PreviewCommandTest, ADamagedCompanionFileStopsThePreview) {
    Write("Preview.xtg", {1, 0, 0, 0});
    std::string errors;
    EXPECT_EQ(Run({Map(), "-o", (m_assets / "out.png").string()}, &errors), 1);
    // A result of 0 from rfind with start position 0 means the text begins with this prefix.
    EXPECT_EQ(errors.rfind("preview: Preview.xtg: offset 0: ", 0), 0u) << errors;
}

// Three maps in two columns: each cell holds the same picture of its map, in the order given, and
// the cell left over stays empty.
TEST_F(PreviewCommandTest, AnOverviewLaysTheMapsOutInRowsAndColumns) {
    const std::string png = (m_assets / "overview.png").string();
    std::string errors;
    ASSERT_EQ(Run({Map(), Map(), Map(), "-o", png, "--width", "700", "--columns", "2"}, &errors,
                  content::RunOverviewCommand),
              0)
        << errors;
    const content::Canvas sheet = content::ReadPngFile(png);
    constexpr int kGap = 8;
    // Two columns have three gaps, one on each side and one between them; three maps also need two
    // rows, so the height divides the same way.
    const int cellWidth = (sheet.Width() - 3 * kGap) / 2;
    const int cellHeight = (sheet.Height() - 3 * kGap) / 2;
    // Catches a remainder lost in the division: a width of 1425 would give cells of 700, and 2 *
    // 700 + 24 is 1424.
    EXPECT_EQ(sheet.Width(), 2 * cellWidth + 3 * kGap);
    EXPECT_EQ(sheet.Height(), 2 * cellHeight + 3 * kGap);
    EXPECT_GE(cellWidth, 700);
    const content::Canvas first = sheet.Crop(kGap, kGap, cellWidth, cellHeight);
    // Counts the pixels that match a colour exactly, alpha included.
    const auto count = [](const content::Canvas& c, Rgba colour) {
        int n = 0;
        for (int y = 0; y < c.Height(); ++y) {
            for (int x = 0; x < c.Width(); ++x)
                n += c.At(x, y) == colour;
        }
        return n;
    };
    // The land lines add up to 250 + 250 + 120 = 620 units, so at about one pixel per unit and
    // three rows thick the limit is passed with plenty to spare.
    EXPECT_GT(count(first, content::kPreviewLand), 600);  // three pixels high along the floor
    EXPECT_EQ(sheet.Crop(2 * kGap + cellWidth, kGap, cellWidth, cellHeight).Pixels(),
              first.Pixels());
    EXPECT_EQ(sheet.Crop(kGap, 2 * kGap + cellHeight, cellWidth, cellHeight).Pixels(),
              first.Pixels());
    const content::Canvas empty =
        sheet.Crop(2 * kGap + cellWidth, 2 * kGap + cellHeight, cellWidth, cellHeight);
    // Every pixel of the fourth cell must be background, so neither a map nor a frame may be drawn
    // there.
    EXPECT_EQ(count(empty, content::kPreviewBackground), cellWidth * cellHeight);
}

// Covers both missing arguments and values out of range or not numeric. In the last case a good
// map comes first, so one unreadable map is enough to fail the whole command.
TEST_F(PreviewCommandTest, AnOverviewNeedsMapsAnOutputAndSensibleSizes) {
    const std::string png = (m_assets / "overview.png").string();
    const std::string usage =
        "usage: sidestrike-content overview MAP.xmm... -o FILE.png [--width W] [--columns N]\n";
    const struct {
        std::vector<std::string> args;
        int rc;
        std::string message;
    } cases[] = {
        {{"-o", png}, 2, usage},
        {{Map()}, 2, usage},
        {{Map(), "-o", png, "--columns", "0"},
         2,
         "overview: --columns needs a whole number from 1 to 8\n"},
        {{Map(), "-o", png, "--width", "wide"},
         2,
         "overview: --width needs a whole number from 200 to 4000\n"},
        {{Map(), (m_assets / "None.xmm").string(), "-o", png},
         1,
         "overview: " + (m_assets / "None.xmm").string() + ": cannot read\n"},
    };
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(Run(c.args, &errors, content::RunOverviewCommand), c.rc);
        // The complete text is compared here, so any extra line of error output also fails the
        // test.
        EXPECT_EQ(errors, c.message);
    }
    // The cases share this output path, so one check at the end shows that none of them wrote a
    // picture.
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
