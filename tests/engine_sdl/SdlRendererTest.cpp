/*
 * Draws through the renderer into off-screen SDL surfaces and reads pixels back, so placement,
 * blending and clearing are checked without a window. Draw calls take game coordinates with y up,
 * while the checks use target pixels with y down; the view's scale and bars link the two. The
 * fixture owns the surface, SDL renderer, view, factory and textures, and some tests build their
 * own renderer for another design or target size. A check begins a frame, draws, then reads; the
 * last test saves the target to a file and loads it back.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/View.h"
#include "engine/sdl/SdlTextureFactory.h"
#include "engine_sdl/PngFixture.h"

namespace engine {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Image quadrants as they appear on screen: top-left, top-right, bottom-left, bottom-right.
struct Quadrants {
    Color4B tl, tr, bl, br;
};
// Four different colours, so a turn, a mirroring or a wrong source rectangle changes at least one
// quadrant.
constexpr Quadrants kImage{kRed, kGreen, kBlue, kWhite};

// The tolerance applies to each channel separately, alpha included: with 2, all four may be off by
// 2 and still match.
bool Near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string Show(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// A 400×300 software target; the view fits a 200×100 game area into it with scale 2 and
// 50-pixel bars above and below unless a test fits another one.
class SdlRendererTest : public testing::Test {
protected:
    static constexpr int kTargetW = 400;
    static constexpr int kTargetH = 300;

    void SetUp() override {
        m_surface =
            SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_surface, nullptr);
        // The software renderer draws straight into m_surface, so the surface is created before it
        // and freed after it.
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_sdl, nullptr) << SDL_GetError();
        // ShowAll takes the smaller ratio, min(400 / 200, 300 / 100) = 2. The area becomes
        // 400×200, which leaves (300 − 200) / 2 = 50 rows above and below.
        m_view.SetDesignResolution({200, 100}, ResolutionPolicy::ShowAll);
        m_renderer = std::make_unique<SdlRenderer>(m_sdl, m_view);
        m_factory = std::make_unique<SdlTextureFactory>(m_sdl);
    }
    void TearDown() override {
        // Textures belong to the SDL renderer and have to be released before it is destroyed. The
        // null checks below cover a SetUp that stopped at a failed assertion.
        m_textures.clear();
        m_factory.reset();
        m_renderer.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    // The target's pixel at window position (x, y).
    Color4B At(int x, int y) {
        uint8_t p[4] = {};
        const SDL_Rect rect{x, y, 1, 1};
        // RGBA32 means the bytes r, g, b, a in memory on any host, and a row of one pixel is 4
        // bytes long.
        EXPECT_EQ(SDL_RenderReadPixels(m_sdl, &rect, SDL_PIXELFORMAT_RGBA32, p, 4), 0);
        return {p[0], p[1], p[2], p[3]};
    }

    void ExpectAt(int x, int y, Color4B expected, int tolerance = 0) {
        const Color4B actual = At(x, y);
        EXPECT_TRUE(Near(actual, expected, tolerance))
            << "at (" << x << "," << y << "): " << Show(actual) << ", expected " << Show(expected);
    }

    const Texture& MakeTexture(const std::vector<uint8_t>& png) {
        std::string error;
        std::unique_ptr<Texture> texture = m_factory->CreateFromPng(png.data(), png.size(), &error);
        EXPECT_NE(texture, nullptr) << error;
        // The fixture keeps the texture until TearDown. The returned reference survives growth of
        // the vector, which moves the owning pointers and not the textures.
        m_textures.push_back(std::move(texture));
        return *m_textures.back();
    }

    // 8×8 image, one colour per 4×4 quadrant.
    const Texture& QuadrantTexture() {
        return MakeTexture(test::EncodePng(8, 8, [](int x, int y) {
            if (y < 4) return x < 4 ? kImage.tl : kImage.tr;
            return x < 4 ? kImage.bl : kImage.br;
        }));
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    View m_view{Size{kTargetW, kTargetH}};
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlTextureFactory> m_factory;
    std::vector<std::unique_ptr<Texture>> m_textures;
};

TEST_F(SdlRendererTest, BeginFrameClearsTheWholeTargetToOpaqueBlack) {
    // A colour that is neither black nor opaque shows whether the clear writes all four channels.
    SDL_FillRect(m_surface, nullptr, SDL_MapRGBA(m_surface->format, 90, 80, 70, 60));
    m_renderer->BeginFrame();
    // Rows 0 and 299 lie in the bars, so a clear limited to the game area would fail here.
    for (const auto& [x, y] : {std::pair{0, 0}, {399, 0}, {200, 150}, {0, 299}, {399, 299}}) {
        ExpectAt(x, y, kBlack);
    }
}

struct FitCase {
    Size design;
    SDL_Rect area;  // where the game area lands in the 400×300 target
};
const FitCase kFitCases[] = {
    {{200, 100}, {0, 50, 400, 200}},  // scale 2, bars above and below
    {{100, 100}, {50, 0, 300, 300}},  // scale 3, bars left and right
};

TEST_F(SdlRendererTest, GameAreaFillsTheLetterBoxedViewport) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << "design " << c.design.width << "x" << c.design.height);
        View view{Size{kTargetW, kTargetH}};
        view.SetDesignResolution(c.design, ResolutionPolicy::ShowAll);
        // Each case has its own view and renderer over the shared SDL renderer, so BeginFrame must
        // wipe what the previous case drew.
        SdlRenderer renderer(m_sdl, view);
        renderer.BeginFrame();
        const Size s = view.GetWinSize();
        // Corners run bottom-left, bottom-right, top-right, top-left in game units, the order the
        // quad calls take.
        const Vec2 whole[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
        renderer.FillQuad(whole, kWhite);
        const SDL_Rect a = c.area;
        // The last covered pixel is one less than start plus size: rows 50 with height 200 end at
        // 249.
        const int x1 = a.x + a.w - 1;
        const int y1 = a.y + a.h - 1;
        for (const auto& [x, y] : {std::pair{a.x, a.y}, {x1, a.y}, {a.x, y1}, {x1, y1}}) {
            ExpectAt(x, y, kWhite);
        }
        // Bars lie on one axis at a time. Where the area touches the target's edge there is no
        // pixel beyond it to read.
        if (a.x > 0) {
            ExpectAt(a.x - 1, a.y + a.h / 2, kBlack);
            ExpectAt(x1 + 1, a.y + a.h / 2, kBlack);
        }
        if (a.y > 0) {
            ExpectAt(a.x + a.w / 2, a.y - 1, kBlack);
            ExpectAt(a.x + a.w / 2, y1 + 1, kBlack);
        }
    }
}

// A 40×40 game-pixel square whose bottom-left is at (20, 20): on the target it covers x 40…120
// and, y flipped, rows 130…210.
struct QuadCase {
    const char* what;
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left of the image
    Rect src;
    Quadrants expected;
};
// Game (20, 60) lands at x = 20 × 2 = 40 and y = 50 + (100 − 60) × 2 = 130. In the turned case
// that point is the image's bottom-left corner, so blue is expected at the top left.
const QuadCase kQuadCases[] = {
    {"upright", {{20, 20}, {60, 20}, {60, 60}, {20, 60}}, {0, 0, 8, 8}, kImage},
    // Clockwise a quarter turn: the image's top edge becomes its right edge.
    {"rotated 90",
     {{20, 60}, {20, 20}, {60, 20}, {60, 60}},
     {0, 0, 8, 8},
     {kBlue, kRed, kWhite, kGreen}},
    {"mirrored",
     {{60, 20}, {20, 20}, {20, 60}, {60, 60}},
     {0, 0, 8, 8},
     {kGreen, kRed, kWhite, kBlue}},
    {"top-right part",
     {{20, 20}, {60, 20}, {60, 60}, {20, 60}},
     {4, 0, 4, 4},
     {kGreen, kGreen, kGreen, kGreen}},
    {"bottom-left part",
     {{20, 20}, {60, 20}, {60, 60}, {20, 60}},
     {0, 4, 4, 4},
     {kBlue, kBlue, kBlue, kBlue}},
};

TEST_F(SdlRendererTest, TexturedQuadPlacesTheImageYUpWithItsCorners) {
    const Texture& texture = QuadrantTexture();
    for (const QuadCase& c : kQuadCases) {
        SCOPED_TRACE(c.what);
        m_renderer->BeginFrame();
        m_renderer->DrawTexturedQuad(texture, c.src, c.corners, kWhite);
        // The probes sit at the quadrant centres, 40 + 20 = 60 and 130 + 20 = 150, which keeps
        // them 20 pixels from any colour border and its filtering.
        ExpectAt(60, 150, c.expected.tl);
        ExpectAt(100, 150, c.expected.tr);
        ExpectAt(60, 190, c.expected.bl);
        ExpectAt(100, 190, c.expected.br);
        // Four pixels outside each edge, to catch a quad drawn too large or shifted.
        ExpectAt(36, 170, kBlack);
        ExpectAt(124, 170, kBlack);
        ExpectAt(80, 126, kBlack);
        ExpectAt(80, 214, kBlack);
    }
}

TEST_F(SdlRendererTest, QuadsAreFilledAsTrianglesNotAsBoundingBoxes) {
    // A diamond centred on game (100, 50) with radius 40: target centre (200, 150), radius 80.
    const Vec2 diamond[4] = {{100, 10}, {140, 50}, {100, 90}, {60, 50}};
    m_renderer->BeginFrame();
    m_renderer->FillQuad(diamond, kWhite);
    ExpectAt(200, 150, kWhite);
    // A point is inside while |dx| + |dy| is below 80: 70 + 0 passes, and the 50 + 50 = 100 used
    // below does not.
    ExpectAt(200 + 70, 150, kWhite);
    ExpectAt(200, 150 - 70, kWhite);
    ExpectAt(200 + 50, 150 + 50, kBlack);  // inside the bounding box, outside the diamond
    ExpectAt(200 - 50, 150 - 50, kBlack);

    const Texture& texture = MakeTexture(test::SolidPng(4, 4, kGreen));
    m_renderer->BeginFrame();
    m_renderer->DrawTexturedQuad(texture, {0, 0, 4, 4}, diamond, kWhite);
    ExpectAt(200, 150, kGreen);
    ExpectAt(200 + 50, 150 + 50, kBlack);
}

struct BlendCase {
    const char* what;
    Color4B background;  // filled first over the game area
    Color4B image;       // the texture's colour; alpha 0 means FillQuad instead of a texture
    Color4B tint;
    Color4B expected;
};
// A tint scales by value / 255: 200 × 128 / 255 ≈ 100. Blending keeps 1 − alpha of what lies
// below: red at alpha 128 over white leaves 255 × 127 / 255 = 127 in green and blue, and the
// target stays opaque.
const BlendCase kBlendCases[] = {
    {"tint multiplies", kBlack, kWhite, {255, 128, 0, 255}, {255, 128, 0, 255}},
    {"tint over a colour", kBlack, {200, 100, 50, 255}, {128, 255, 255, 255}, {100, 100, 50, 255}},
    {"opacity fades", kWhite, kRed, {255, 255, 255, 128}, {255, 127, 127, 255}},
    {"texture alpha", kWhite, {0, 0, 255, 128}, kWhite, {127, 127, 255, 255}},
    {"transparent", kWhite, kRed, {255, 255, 255, 0}, kWhite},
    {"fill blends", kWhite, {0, 0, 0, 0}, {0, 0, 255, 128}, {127, 127, 255, 255}},
    {"opaque fill", kWhite, {0, 0, 0, 0}, {0, 255, 0, 255}, kGreen},
};

TEST_F(SdlRendererTest, TintAndOpacityBlendOverWhatIsDrawn) {
    const Vec2 whole[4] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    const Vec2 quad[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.what);
        m_renderer->BeginFrame();
        m_renderer->FillQuad(whole, c.background);
        if (c.image.a == 0) {
            m_renderer->FillQuad(quad, c.tint);
        } else {
            const Texture& texture = MakeTexture(test::SolidPng(4, 4, c.image));
            m_renderer->DrawTexturedQuad(texture, {0, 0, 4, 4}, quad, c.tint);
        }
        // The centre of the 80-pixel square; a tolerance of 2 absorbs rounding in the multiply and
        // the blend.
        ExpectAt(80, 170, c.expected, 2);
        // Inside the game area but outside the square, where the background must remain exactly as
        // filled.
        ExpectAt(10, 60, c.background);
    }
}

// Positions a corrupt map or a bug can produce: none may crash the renderer or draw outside
// what can be seen, and a sprite reaching in from far away still shows its visible part.
TEST_F(SdlRendererTest, ExtremeAndNanPositionsNeverReachSdl) {
    const Texture& texture = MakeTexture(test::SolidPng(8, 8, kGreen));
    // One more than the largest 32-bit signed integer, so converting it to int without a range
    // check is undefined.
    constexpr float kHuge = 2147483648.0f;  // 2^31
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Far {
        const char* what;
        Vec2 at;
        // Far from the origin the size can vanish: near 2^31 neighbouring floats are 128 or more
        // apart, so adding or subtracting 20 rounds away and the square collapses to zero width.
        float half;  // half the side of the square drawn around it
        float angle;
    };
    const Far kFar[] = {
        {"far left", {-kHuge, 50}, 20, 0},
        {"far right", {kHuge, 50}, 20, 0},
        {"far below", {100, -kHuge}, 20, 0},
        {"far above", {100, kHuge}, 20, 0},
        {"nan x", {nan, 50}, 20, 0},
        {"nan y", {100, nan}, 20, 0},
        {"infinite", {inf, -inf}, 20, 0},
        {"huge and on screen", {100, 50}, kHuge, 0},
        {"rotated far away", {-kHuge, kHuge}, 20, 30},
        {"rotated huge", {100, 50}, kHuge, 30},
        {"rotated nan", {nan, nan}, 20, 30},
        {"nan size", {100, 50}, nan, 0},
    };
    for (const Far& f : kFar) {
        SCOPED_TRACE(f.what);
        // Angle 0 gives exactly c = 1 and s = 0, so those squares stay axis-aligned; 30 degrees
        // gives a true rotation.
        const float c = std::cos(f.angle * 3.14159265f / 180);
        const float s = std::sin(f.angle * 3.14159265f / 180);
        auto corner = [&](float dx, float dy) {
            // Turns a corner of the unit square, scales it by half, then moves it: (-1, -1) with
            // half 20 at (100, 50) and no angle gives (80, 30).
            return Vec2{f.at.x + (dx * c - dy * s) * f.half, f.at.y + (dx * s + dy * c) * f.half};
        };
        const Vec2 quad[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
        // A skewed copy of the same quad takes the triangle path.
        Vec2 skewed[4] = {quad[0], quad[1], quad[2], quad[3]};
        // Shifting just the top two corners, by 10 units for half 20, makes a parallelogram that
        // no turned rectangle can match.
        skewed[2].x += f.half / 2;
        skewed[3].x += f.half / 2;
        m_renderer->BeginFrame();
        m_renderer->DrawTexturedQuad(texture, {0, 0, 8, 8}, quad, kWhite);
        m_renderer->DrawTexturedQuad(texture, {0, 0, 8, 8}, skewed, kWhite);
        m_renderer->FillQuad(quad, {0, 0, 255, 128});
        m_renderer->FillQuad(skewed, {0, 0, 255, 128});
        // Here the source rectangle is the bad input, so it has to be checked separately from the
        // corners.
        m_renderer->DrawTexturedQuad(texture, {nan, 0, inf, 8}, quad, kWhite);
        // The loop passes if the calls return; pixels are read for the enormous sprite below.
        m_renderer->EndFrame();
    }
    // A sprite enormously scaled about the middle of the game area still covers the target.
    m_renderer->BeginFrame();
    const Vec2 huge[4] = {{-kHuge, -kHuge}, {kHuge, -kHuge}, {kHuge, kHuge}, {-kHuge, kHuge}};
    m_renderer->DrawTexturedQuad(texture, {0, 0, 8, 8}, huge, kWhite);
    // The centre, where a split into two triangles would meet, and a point near the area's
    // top-left corner.
    ExpectAt(200, 150, kGreen);
    ExpectAt(10, 60, kGreen);
}

// Large quads were once drawn as two triangles, which SDL's software rasteriser seams and
// overflows on. At each target size a full-target image and a quarter-turned one filling the
// height must show the image's quadrants everywhere away from their borders.
TEST(SdlRendererLargeTargets, FullTargetImagesHaveNoSeams) {
    const std::pair<int, int> kSizes[] = {{1920, 1080}, {2000, 1200}, {2560, 1080}, {3840, 2160}};
    for (const auto& [w, h] : kSizes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr);
        {
            // With no design resolution the game space equals the target, so one game unit is one
            // pixel and there are no bars. The enclosing block destroys texture, factory and
            // renderer before the SDL renderer they use.
            const View view{Size{static_cast<float>(w), static_cast<float>(h)}};
            SdlRenderer renderer(sdl, view);
            SdlTextureFactory factory(sdl);
            const std::vector<uint8_t> png = test::EncodePng(16, 16, [](int x, int y) {
                if (y < 8) return x < 8 ? kImage.tl : kImage.tr;
                return x < 8 ? kImage.bl : kImage.br;
            });
            std::string error;
            std::unique_ptr<Texture> texture =
                factory.CreateFromPng(png.data(), png.size(), &error);
            ASSERT_NE(texture, nullptr) << error;
            const float fw = static_cast<float>(w);
            const float fh = static_cast<float>(h);
            // Where on the target each image corner lands: top-left, top-right, bottom-left.
            struct Placement {
                const char* what;
                Vec2 corners[4];
                // The axes span the image's full width and height on the target, y down, so image
                // fraction (s, t) lies at tl + right × s + down × t. They restate the corners
                // independently of the renderer's own mapping.
                Vec2 tl, right, down;  // target pixels: the image's top-left and its axes
            };
            const float side = fh;  // the turned image is a square as high as the target
            // Centres the square: a 1920×1080 target gives x0 = 420 and columns 420 to 1499.
            const float x0 = (fw - side) / 2;
            const Placement kPlacements[] = {
                {"upright", {{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}, {0, 0}, {fw, 0}, {0, fh}},
                {"quarter-turned",
                 {{x0, fh}, {x0, 0}, {x0 + side, 0}, {x0 + side, fh}},
                 {x0 + side, 0},
                 {0, side},
                 {-side, 0}},
            };
            for (const Placement& p : kPlacements) {
                SCOPED_TRACE(p.what);
                renderer.BeginFrame();
                // The intro's black layer first, then the image over it.
                const Vec2 whole[4] = {{0, 0}, {fw, 0}, {fw, fh}, {0, fh}};
                // Over this layer a gap in the image reads as black, which is none of the four
                // quadrant colours.
                renderer.FillQuad(whole, kBlack);
                renderer.DrawTexturedQuad(*texture, {0, 0, 16, 16}, p.corners, kWhite);
                int wrong = 0;
                for (int j = 0; j < 16; ++j) {
                    for (int i = 0; i < 16; ++i) {
                        // Texel centres away from the quadrant borders (linear filtering).
                        if (i == 7 || i == 8 || j == 7 || j == 8) continue;
                        // The texel's centre as a fraction of the image: i = 0 gives 0.03125,
                        // which is pixel 60 on an upright image 1920 wide.
                        const float s = (i + 0.5f) / 16;
                        const float t = (j + 0.5f) / 16;
                        const int x = static_cast<int>(p.tl.x + p.right.x * s + p.down.x * t);
                        const int y = static_cast<int>(p.tl.y + p.right.y * s + p.down.y * t);
                        const Color4B expected = j < 8 ? (i < 8 ? kImage.tl : kImage.tr)
                                                       : (i < 8 ? kImage.bl : kImage.br);
                        uint8_t px[4] = {};
                        const SDL_Rect rect{std::min(x, w - 1), std::min(y, h - 1), 1, 1};
                        SDL_RenderReadPixels(sdl, &rect, SDL_PIXELFORMAT_RGBA32, px, 4);
                        // Mismatches are counted, so a bad placement gives one failure instead of
                        // up to 14 × 14 = 196 of them.
                        if (!Near({px[0], px[1], px[2], px[3]}, expected, 2)) ++wrong;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
}

TEST_F(SdlRendererTest, IgnoresTexturesOfAnotherFactory) {
    // Has a plausible size but is not a texture the SDL factory made, so the renderer has no SDL
    // texture to take from it and must skip the draw rather than cast blindly.
    struct ForeignTexture : Texture {
        int GetPixelsWide() const override { return 4; }
        int GetPixelsHigh() const override { return 4; }
    } foreign;
    const Vec2 quad[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    m_renderer->BeginFrame();
    m_renderer->DrawTexturedQuad(foreign, {0, 0, 4, 4}, quad, kWhite);
    // The middle of where the square would be, still black from BeginFrame.
    ExpectAt(80, 170, kBlack);
}

// Owns a directory for its own lifetime, named by process id so that parallel runs do not share
// it.
class TempDir {
public:
    TempDir()
        : m_path(std::filesystem::temp_directory_path() /
                 ("sidestrike_sdl_render_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST_F(SdlRendererTest, ScreenshotSavesTheWholeTargetAsPng) {
    TempDir dir;
    const Vec2 quad[4] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    m_renderer->BeginFrame();
    // Three unequal channel values, so swapped red and blue in the saved file would show.
    m_renderer->FillQuad(quad, {10, 200, 30, 255});
    m_renderer->EndFrame();
    const std::string path = (dir.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(m_renderer->SaveScreenshot(path, &error)) << error;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a pixel format to suit the file, so the image is converted before its bytes
    // are read as r, g, b, a.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kTargetW);
    EXPECT_EQ(rgba->h, kTargetH);
    auto pixel = [rgba](int x, int y) {
        // Rows are pitch bytes apart, which may be more than width × 4.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(80, 170), (Color4B{10, 200, 30, 255}));
    // Row 5 lies in the upper bar, so the picture must include the bars and not just the game
    // area.
    EXPECT_EQ(pixel(5, 5), kBlack);
    SDL_FreeSurface(rgba);

    // Emptied first, so the text checked below can come only from the failing save.
    error.clear();
    // The directory named missing is not created, so the file cannot be opened and the call must
    // return false with a message.
    EXPECT_FALSE(
        m_renderer->SaveScreenshot((dir.Path() / "missing" / "shot.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
