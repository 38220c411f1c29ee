#include "content/compiler/ImageStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentErrorOf.h"
#include "content/Diagnostics.h"
#include "content/art/Canvas.h"
#include "content/art/PngReader.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/SheetStage.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using content::Canvas;
using content::Rgba;

// A sheet with one 20 × 10 red frame whose origin is its centre.
const char* const kSheet = R"({"kind": "drawing", "frames": [
  {"name": "Bar", "size": [20, 10], "origin": "center",
   "shapes": [{"rect": [0, 0, 20, 10], "color": "#ff0000"}]}]})";

class ImageStageTest : public ::testing::Test {
protected:
    void Write(const std::string& folder, const std::string& name, const std::string& text) {
        fs::create_directories(m_src / folder);
        std::ofstream(m_src / folder / (name + ".json")) << text;
    }

    // Compiles the sheets and the images; the error's message, or "" on success.
    std::string Compile() {
        m_diagnostics = std::make_unique<content::Diagnostics>();
        m_context = std::make_unique<content::CompileContext>(m_src, *m_diagnostics);
        return ContentErrorOf([&] {
            content::CompileSheets(*m_context);
            content::CompileImages(*m_context);
        });
    }

    Canvas Image(const std::string& name) const {
        return content::DecodePng(m_context->Outputs().at(name + ".png"));
    }

    testing_support::TempDir m_dir;
    fs::path m_src = fs::path(m_dir.Path()) / "content";
    std::unique_ptr<content::Diagnostics> m_diagnostics;
    std::unique_ptr<content::CompileContext> m_context;
};

TEST_F(ImageStageTest, LayersPaintInOrderOverTheBackgroundAndTheImageIsTurned) {
    Write("sheets", "S", kSheet);
    Write("images", "Card", R"({
      "size": [40, 30], "turn": "anticlockwise",
      "palette": {"blue": "#0000ff"},
      "background": {"top": "#000000", "bottom": "#ffffff"},
      "layers": [
        {"shapes": [{"rect": [0, 0, 10, 10], "color": "blue"},
                    {"rect": [30, 20, 10, 10], "color": "#00ff0080"}]},
        {"frame": "Bar", "sheet": "S", "at": [20, 15]}
      ]})");
    ASSERT_EQ(Compile(), "");
    const Canvas card = Image("Card");
    // Turned anticlockwise: the landscape card's top-left corner is the bottom-left one now,
    // and its point (x, y) lands on (y, 39 - x).
    ASSERT_EQ(card.Width(), 30);
    ASSERT_EQ(card.Height(), 40);
    const auto at = [&card](int x, int y) { return card.At(y, 39 - x); };
    EXPECT_EQ(at(5, 5), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(20, 15), (Rgba{255, 0, 0, 255}));  // the frame, centred on its point
    EXPECT_EQ(at(10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_NE(at(9, 15), (Rgba{255, 0, 0, 255}));
    // The gradient runs from black at the top row to white at the bottom, and a half-clear
    // colour is blended over it: the picture is opaque everywhere.
    EXPECT_EQ(at(20, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(20, 29), (Rgba{255, 255, 255, 255}));
    const Rgba blended = at(35, 29);
    EXPECT_EQ(blended.a, 255);
    EXPECT_GT(blended.g, blended.r);
    EXPECT_GT(blended.r, 100);

    // The same sources give the same bytes.
    const std::vector<uint8_t> first = m_context->Outputs().at("Card.png");
    ASSERT_EQ(Compile(), "");
    EXPECT_EQ(m_context->Outputs().at("Card.png"), first);
}

// A figure is painted at the size asked, not enlarged from its frame: twice the scale, about
// twice the height, with the middle of its feet on the point.
TEST_F(ImageStageTest, FiguresArePaintedAtTheirScaleStandingOnTheirPoint) {
    fs::create_directories(m_src / "figures");
    fs::copy_file(fs::path(SIDESTRIKE_SOURCE_DIR) / "content" / "figures" / "X.json",
                  m_src / "figures" / "X.json");
    const auto height = [this](float scale) {
        Write("images", "Hero",
              R"({"size": [400, 400], "background": "#ffffff", "layers": [
                 {"figure": "X", "scale": )" +
                  std::to_string(scale) + R"(, "at": [200, 380]}]})");
        EXPECT_EQ(Compile(), "");
        const Canvas image = Image("Hero");
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                // Covered: mostly the figure's dark outline or colours, not its soft fringe.
                const Rgba c = image.At(x, y);
                if (c.r + c.g + c.b > 300) continue;
                if (top < 0) top = y;
                bottom = y;
            }
        }
        EXPECT_EQ(bottom, 380);  // the feet stand on the point's row
        return bottom - top + 1;
    };
    const int small = height(1);
    const int large = height(2);
    EXPECT_GT(small, 80);
    EXPECT_NEAR(large, 2 * small, 4);
}

TEST_F(ImageStageTest, BadSourcesNameTheFileThePathAndTheReason) {
    Write("sheets", "S", kSheet);
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {R"({"size": [4, 4], "background": "#000000", "turn": "left"})",
         "turn: expected \"anticlockwise\" or \"clockwise\""},
        {R"({"size": [4, 4], "background": "#000000", "layers": [{"text": "A"}]})",
         "layers[0]: expected a layer of \"shapes\", a \"frame\" or a \"figure\""},
        {R"({"size": [4, 4], "background": "#000000",
             "layers": [{"frame": "Bra", "sheet": "S", "at": [0, 0]}]})",
         "layers[0].frame: no frame named \"Bra\" in sheet S"},
        {R"({"size": [4, 4], "background": "#000000",
             "layers": [{"figure": "Q", "at": [0, 0]}]})",
         "layers[0].figure: no figure named \"Q\" (content/figures/Q.json does not exist)"},
        {R"({"size": [4, 4]})", "background: missing"},
    };
    for (const auto& c : cases) {
        Write("images", "Bad", c.source);
        EXPECT_EQ(Compile(), std::string("content/images/Bad.json: ") + c.message) << c.source;
    }
}

}  // namespace
