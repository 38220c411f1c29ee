#include "content/art/FigurePainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "FigureTestSupport.h"

namespace {

using content::Canvas;
using content::FigurePainter;
using content::FigureStyle;
using content::FrameRect;
using content::PaintedFigure;
using content::PixelBox;
using content::Pose;
using nlohmann::json;

Pose MakePose(const json& j) {
    return Pose::FromJson(j, "test", j.value("name", std::string("pose")));
}

FrameRect Relative(const PixelBox& b, const content::FrameGeometry& g) {
    return {static_cast<float>(b.x1) - g.originX, static_cast<float>(b.y1) - g.originY,
            static_cast<float>(b.x2) - g.originX, static_cast<float>(b.y2) - g.originY};
}

// The real kinds with their loose details and props taken out: what their body alone draws.
FigureStyle BodyOnly(const std::string& kind) {
    std::ifstream in(figure_test::FiguresDir() / (kind + ".json"));
    json source = json::parse(in);
    json parts = json::array();
    for (const json& p : source["parts"]) {
        if (!p.value("prop", false) && p.value("body", true)) parts.push_back(p);
    }
    source["parts"] = parts;
    return FigureStyle::FromJson(source, kind + ".json");
}

TEST(FigurePainter, GeometryMatchesThePixelsForEveryKindAndPose) {
    for (const std::string& kind : figure_test::Kinds()) {
        const FigureStyle style = figure_test::LoadKind(kind);
        const FigureStyle bodyStyle = BodyOnly(kind);
        for (Pose pose : figure_test::SamplePoses(kind)) {
            SCOPED_TRACE(kind + " " + pose.name);
            const PaintedFigure f = FigurePainter(style).Paint(pose);
            const content::FrameGeometry& g = f.geometry;
            const int w = f.image.Width();
            const int h = f.image.Height();
            ASSERT_EQ(f.bodyAlpha.size(), static_cast<size_t>(w) * h);

            // The body alpha is what the body's parts alone draw (to rounding), and the picture
            // covers at least that.
            pose.props = std::vector<std::string>{};
            pose.role = Pose::Role::None;
            const PaintedFigure body = FigurePainter(bodyStyle).Paint(pose);
            const int dx = static_cast<int>(body.geometry.originX - g.originX);
            const int dy = static_cast<int>(body.geometry.originY - g.originY);
            int mismatches = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    const int alone =
                        bx >= 0 && by >= 0 && bx < body.image.Width() && by < body.image.Height()
                            ? body.image.AlphaAt(bx, by)
                            : 0;
                    const int a = f.bodyAlpha[static_cast<size_t>(y) * w + x];
                    if (std::abs(a - alone) > 1) ++mismatches;
                    if (f.image.AlphaAt(x, y) < a) ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0);

            // The crash rect is exactly the covered body pixels' bounds.
            const auto covered = [&](int x, int y) {
                return f.bodyAlpha[static_cast<size_t>(y) * w + x] >= FigurePainter::kCoveredAlpha;
            };
            PixelBox bounds;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (covered(x, y)) bounds.Add(x, y);
                }
            }
            ASSERT_FALSE(bounds.Empty());
            EXPECT_EQ(g.crash, Relative(bounds, g));

            // The bitmap as the game reads it: whole-pixel columns from the crash rect's left
            // (the eight of them reaching its right edge) and rows of the cell height from its
            // top; a cell is set exactly when it holds a covered body pixel.
            const int cw = static_cast<int>(g.crashCellWidth);
            const int ch = static_cast<int>(g.crashCellHeight);
            ASSERT_EQ(static_cast<float>(cw), g.crashCellWidth);
            ASSERT_EQ(ch, FigurePainter::kCrashCellHeight);
            EXPECT_GE(8 * cw, bounds.x2 - bounds.x1 + 1);
            EXPECT_LT(8 * (cw - 1), bounds.x2 - bounds.x1 + 1);
            ASSERT_EQ(g.crashRows.size(), static_cast<size_t>((bounds.y2 - bounds.y1) / ch + 1));
            for (size_t r = 0; r < g.crashRows.size(); ++r) {
                for (int k = 0; k < 8; ++k) {
                    bool any = false;
                    for (int y = bounds.y1 + static_cast<int>(r) * ch;
                         y < bounds.y1 + static_cast<int>(r + 1) * ch && y <= bounds.y2; ++y) {
                        for (int x = bounds.x1 + k * cw;
                             x < bounds.x1 + (k + 1) * cw && x <= bounds.x2; ++x)
                            any = any || covered(x, y);
                    }
                    EXPECT_EQ(any, (g.crashRows[r] & (0x80 >> k)) != 0)
                        << "row " << r << " col " << k;
                }
            }
        }
    }
}

// Pixels drawn mostly in one pure colour channel (premultiplied value at least half), where
// that colour is drawn on top of black or of nothing.
PixelBox ColourBounds(const Canvas& c, int channel) {
    PixelBox box;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const content::Rgba p = c.At(x, y);
            const int v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
            const int others =
                (channel == 0 ? 0 : p.r) + (channel == 1 ? 0 : p.g) + (channel == 2 ? 0 : p.b);
            if (others == 0 && v * p.a >= 128 * 255) box.Add(x, y);
        }
    }
    return box;
}

struct FeetCase {
    const char* name;
    const char* angles;
    bool backFootInFront;  // the back leg's foot reaches further forward
};

const FeetCase kFeetCases[] = {
    {"apart", R"({"hip_f": 22, "foot_f": -22, "hip_b": -22, "foot_b": 22})", false},
    // Only the feet's reach decides which is the front foot.
    {"crossed", R"({"hip_b": 60, "knee_b": -30, "foot_b": -30, "hip_f": -15, "foot_f": 15})", true},
    // Airborne, one foot tucked up: the origin is on the lower foot's sole.
    {"tucked", R"({"hip_f": 70, "knee_f": -100, "foot_f": 30, "hip_b": -10, "foot_b": 10})", false},
};

TEST(FigurePainter, OriginAndFeetComeFromTheDrawnFeet) {
    const FigureStyle style = figure_test::MarkerStyle();
    for (const FeetCase& c : kFeetCases) {
        SCOPED_TRACE(c.name);
        const PaintedFigure f = FigurePainter(style).Paint(
            MakePose({{"name", c.name}, {"angles", json::parse(c.angles)}}));
        const PixelBox red = ColourBounds(f.image, 0);
        const PixelBox green = ColourBounds(f.image, 1);
        ASSERT_FALSE(red.Empty());
        ASSERT_FALSE(green.Empty());
        const PixelBox& front = c.backFootInFront ? red : green;
        const PixelBox& back = c.backFootInFront ? green : red;
        EXPECT_GT(front.x2, back.x2);
        const int left = std::min(red.x1, green.x1);
        const content::FrameGeometry& g = f.geometry;
        EXPECT_EQ(g.originY, std::max(red.y2, green.y2));
        EXPECT_EQ(g.originX, (left + front.x2) / 2);
        EXPECT_EQ(g.feet, (FrameRect{left - g.originX, back.y2 - g.originY, front.x2 - g.originX,
                                     front.y2 - g.originY}));
        EXPECT_EQ(g.attack, FrameRect{});
    }
}

TEST(FigurePainter, FixedOriginOverridesTheFeet) {
    const FigureStyle style = figure_test::MarkerStyle();
    const Pose free = MakePose({{"angles", {{"hip_f", 20}}}});
    const Pose fixed = MakePose({{"angles", {{"hip_f", 20}}}, {"origin", {0, 60}}});
    const PaintedFigure a = FigurePainter(style).Paint(free);
    const PaintedFigure b = FigurePainter(style).Paint(fixed);
    // The pelvis sits at (0, 0) of figure space, so the origin is 60 pixels below it, on its
    // column, and every rect moves with it.
    const content::Vec2 pelvis = b.points.at("pelvis");
    EXPECT_EQ(b.geometry.originX, std::floor(pelvis.x));
    EXPECT_EQ(b.geometry.originY, std::floor(pelvis.y + 60));
    EXPECT_EQ(b.image.Pixels(), a.image.Pixels());
    const float shiftY = b.geometry.originY - a.geometry.originY;
    const float shiftX = b.geometry.originX - a.geometry.originX;
    EXPECT_EQ(b.geometry.crash,
              (FrameRect{a.geometry.crash.x1 - shiftX, a.geometry.crash.y1 - shiftY,
                         a.geometry.crash.x2 - shiftX, a.geometry.crash.y2 - shiftY}));
}

TEST(FigurePainter, AttackLedgeAndBarFramesPlaceTheirRect) {
    const FigureStyle style = figure_test::MarkerStyle();
    const FigurePainter painter(style);
    const json armUp = {{"shoulder_f", 175}, {"shoulder_b", 150}};

    // An attack: the bounds of the striking piece.
    const PaintedFigure punch =
        painter.Paint(MakePose({{"angles", {{"shoulder_f", 90}}}, {"attack", {"hand_f"}}}));
    EXPECT_EQ(punch.geometry.attack, Relative(ColourBounds(punch.image, 2), punch.geometry));

    // A ledge: the hand's bounds, so (x1, y2) is the lower back corner of the hand.
    const PaintedFigure ledge = painter.Paint(MakePose({{"angles", armUp}, {"ledge", "hand_f"}}));
    const PixelBox hand = ColourBounds(ledge.image, 2);
    EXPECT_EQ(ledge.geometry.attack, Relative(hand, ledge.geometry));

    // A bar: (x2, y2) is the grip point, a pixel inside the drawn hand.
    const PaintedFigure bar = painter.Paint(MakePose({{"angles", armUp}, {"bar", true}}));
    const PixelBox barHand = ColourBounds(bar.image, 2);
    const content::FrameGeometry& g = bar.geometry;
    const int gx = static_cast<int>(g.attack.x2 + g.originX);
    const int gy = static_cast<int>(g.attack.y2 + g.originY);
    EXPECT_EQ(gx, static_cast<int>(std::floor(bar.points.at("grip_f").x)));
    EXPECT_EQ(gy, static_cast<int>(std::floor(bar.points.at("grip_f").y)));
    EXPECT_GT(gx, barHand.x1);
    EXPECT_LT(gx, barHand.x2);
    EXPECT_GT(gy, barHand.y1);
    EXPECT_LT(gy, barHand.y2);
    EXPECT_EQ(g.attack.x1, barHand.x1 - g.originX);
    EXPECT_EQ(g.attack.y1, barHand.y1 - g.originY);

    // A prop strikes only where the pose shows it; the prop is not body.
    const PaintedFigure stick = painter.Paint(
        MakePose({{"angles", {{"shoulder_f", 90}}}, {"props", {"stick"}}, {"attack", {"stick"}}}));
    // The arm points forward, so the stick in the hand's frame points up.
    EXPECT_LT(stick.geometry.attack.y1, punch.geometry.attack.y1 - 10);
    EXPECT_EQ(stick.geometry.crash, punch.geometry.crash);
}

TEST(FigurePainter, FaultsInAPoseNameWhatIsWrong) {
    const FigureStyle style = figure_test::MarkerStyle();
    struct Fault {
        json source;
        int variant;
        std::string message;
    };
    const std::vector<Fault> cases = {
        {{{"name", "p"}, {"angles", {{"elbw_f", 10}}}}, 0, "unknown joint \"elbw_f\""},
        {{{"name", "p"}, {"props", {"torso"}}}, 0, "no prop \"torso\""},
        {{{"name", "p"}, {"attack", {"stick"}}}, 0, "the striking \"stick\" is not drawn"},
        {{{"name", "p"}, {"ledge", "foot_f"}}, 0, "the hand is"},
        {{{"name", "p"}}, 1, "no colour variant 1"},
    };
    for (const Fault& c : cases) {
        try {
            FigurePainter(style).Paint(MakePose(c.source), c.variant);
            ADD_FAILURE() << c.source.dump();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("figure T, pose p: " + c.message),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(FigurePainter, SamePoseGivesTheSamePixels) {
    const FigureStyle style = figure_test::LoadKind("X");
    const Pose pose = figure_test::SamplePoses("X")[2];
    const PaintedFigure a = FigurePainter(style).Paint(pose);
    const PaintedFigure b = FigurePainter(style).Paint(pose);
    EXPECT_EQ(a.image.Pixels(), b.image.Pixels());
    EXPECT_EQ(a.geometry.FrameInfo(), b.geometry.FrameInfo());
    EXPECT_EQ(a.geometry.crashRows, b.geometry.crashRows);
}

// The kinds as designed: a hero about 110 tall, a lean enemy of his size, a heavier one taller
// and much broader, small menu figures.
TEST(FigureKinds, BuildsDifferAsDesigned) {
    struct Build {
        float height;
        int torsoWidth;
    };
    std::map<std::string, Build> builds;
    for (const std::string& kind : figure_test::Kinds()) {
        const PaintedFigure f =
            FigurePainter(figure_test::LoadKind(kind)).Paint(figure_test::SamplePoses(kind)[0]);
        const PixelBox torso = f.bounds.at("torso");
        builds[kind] = {f.geometry.crash.y2 - f.geometry.crash.y1 + 1, torso.x2 - torso.x1 + 1};
    }
    EXPECT_NEAR(builds["X"].height, 110, 5);
    EXPECT_NEAR(builds["B"].height, builds["X"].height, 6);
    EXPECT_GE(builds["D"].height, builds["X"].height + 6);
    EXPECT_GE(builds["D"].torsoWidth, builds["X"].torsoWidth * 3 / 2);
    EXPECT_LE(builds["B"].torsoWidth, builds["X"].torsoWidth);
    EXPECT_LT(builds["A"].height, 64);
}

}  // namespace
