// Runs the game offscreen at screen sizes from small to 4K, portrait and very wide, and compares
// what it drew with the source images put through the screen fitting: no crash, no seam, no
// part of the picture missing or drawn from the wrong place.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ScreenFitting.h"
#include "engine/View.h"
#include "support/TestEngine.h"

namespace {

// An RGB image held in memory, read from a PNG.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;  // 3 per pixel, rows from the top

    static Image Load(const std::string& path) {
        Image image;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return image;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return image;
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgb.resize(static_cast<size_t>(rgba->w) * rgba->h * 3);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                // Composited over black, as the game draws it.
                const float a = row[x * 4 + 3] / 255.0f;
                for (int c = 0; c < 3; ++c) {
                    image.rgb[(static_cast<size_t>(y) * rgba->w + x) * 3 + c] = row[x * 4 + c] * a;
                }
            }
        }
        SDL_FreeSurface(rgba);
        return image;
    }
    bool Ok() const { return width > 0; }
    const float* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // Bilinear sample at a position in pixel units (pixel centres at +0.5).
    void Sample(float x, float y, float out[3]) const {
        const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width - 1));
        const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height - 1));
        const int x0 = static_cast<int>(fx);
        const int y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, width - 1);
        const int y1 = std::min(y0 + 1, height - 1);
        const float sx = fx - x0;
        const float sy = fy - y0;
        for (int c = 0; c < 3; ++c) {
            const float top = At(x0, y0)[c] * (1 - sx) + At(x1, y0)[c] * sx;
            const float bottom = At(x0, y1)[c] * (1 - sx) + At(x1, y1)[c] * sx;
            out[c] = top * (1 - sy) + bottom * sy;
        }
    }
};

// How far a screenshot is from what it should show, over every sampled pixel.
struct Difference {
    size_t samples = 0;
    size_t wrong = 0;  // pixels off by more than a filter's worth
    double meanError = 0;
};

constexpr float kWrongPixel = 64;  // per channel, out of 255

// Compares the screenshot, over the target rectangle [x0, x1) × [y0, y1), with the reference
// sampled through toReference (target pixel centre → reference position).
template <class Map>
Difference Compare(const Image& shot, const Image& reference, int x0, int y0, int x1, int y1,
                   Map toReference) {
    Difference d;
    double total = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            float rx = 0;
            float ry = 0;
            toReference(x + 0.5f, y + 0.5f, &rx, &ry);
            if (rx < 0 || ry < 0 || rx >= reference.width || ry >= reference.height) continue;
            const float* actual = shot.At(x, y);
            float expected[3];
            reference.Sample(rx, ry, expected);
            for (int c = 0; c < 3; ++c)
                total += std::abs(actual[c] - expected[c]);
            // Renderers may place an edge up to a pixel apart; a pixel is wrong only when
            // nothing within a pixel of where it should come from matches it.
            float best = 1e9f;
            for (int dy = -1; dy <= 1 && best > kWrongPixel; ++dy) {
                for (int dx = -1; dx <= 1 && best > kWrongPixel; ++dx) {
                    toReference(x + 0.5f + dx, y + 0.5f + dy, &rx, &ry);
                    reference.Sample(rx, ry, expected);
                    float worst = 0;
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, std::abs(actual[c] - expected[c]));
                    best = std::min(best, worst);
                }
            }
            ++d.samples;
            if (best > kWrongPixel) ++d.wrong;
        }
    }
    d.meanError = d.samples ? total / (3.0 * d.samples) : 0;
    return d;
}

struct SizeCase {
    int width, height;
};
const SizeCase kSizes[] = {{640, 360},   {1280, 720},  {1920, 1080},
                           {2560, 1080}, {3840, 2160}, {700, 1000}};

// The intro at frame 20 (before its fade), the main menu at the last frame.
constexpr int kIntroFrame = 20;
constexpr int kFrames = 100;

class ScreenSize : public testing::TestWithParam<SizeCase> {
protected:
    // Runs the game offscreen at w × h and returns the screenshot directory.
    static std::string Run(const testing_support::TempDir& dir, int w, int h) {
        const std::string shots = dir.File("shots_" + std::to_string(w) + "x" + std::to_string(h));
        const std::string command = std::string(SIDESTRIKE_GAME_EXE) + " --offscreen --frames " +
                                    std::to_string(kFrames) + " --size " + std::to_string(w) + "x" +
                                    std::to_string(h) + " --screenshot-every " +
                                    std::to_string(kIntroFrame) + " --screenshot-dir " + shots +
                                    " --data-dir " + dir.File("data") + " --seed 7 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command;
        return shots;
    }
    static std::string Shot(const std::string& shots, int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
        return shots + name;
    }
};

TEST_P(ScreenSize, IntroAndMenuMatchTheirSourcesThroughTheFitting) {
    const SizeCase size = GetParam();
    testing_support::TempDir dir;
    const std::string shots = Run(dir, size.width, size.height);

    // The fitting the game does at launch, and where its pixel space lands in the target.
    engine::View view{{static_cast<float>(size.width), static_cast<float>(size.height)}};
    if (const auto fit =
            ScreenFitting::Compute(view.GetFrameSize().width, view.GetFrameSize().height)) {
        view.SetDesignResolution(fit->design, fit->policy);
    }
    const engine::Viewport vp = view.GetViewport();
    const engine::Size win = view.GetWinSize();

    const Image intro = Image::Load(Shot(shots, kIntroFrame));
    ASSERT_TRUE(intro.Ok());
    EXPECT_EQ(intro.width, size.width);
    EXPECT_EQ(intro.height, size.height);
    const Image source = Image::Load(std::string(SIDESTRIKE_ASSETS_DIR) + "/Default~iphone.png");
    ASSERT_TRUE(source.Ok());

    // The image is centred in the game's space and turned a quarter clockwise: its x axis runs
    // down the screen, its y axis to the left.
    const float cx = vp.offsetX + win.width / 2 * vp.scale;
    const float cy = vp.offsetY + win.height / 2 * vp.scale;
    const float halfW = source.height * vp.scale / 2;  // on screen, turned
    const float halfH = source.width * vp.scale / 2;
    auto toSource = [&](float x, float y, float* sx, float* sy) {
        const float rx = (x - cx) / vp.scale;
        const float ry = (y - cy) / vp.scale;
        *sx = ry + source.width / 2.0f;
        *sy = -rx + source.height / 2.0f;
    };
    // Leave out the outermost two pixels, where the image's edge is filtered into black.
    const int x0 = std::max(0, static_cast<int>(std::ceil(cx - halfW)) + 2);
    const int x1 = std::min(size.width, static_cast<int>(cx + halfW) - 2);
    const int y0 = std::max(0, static_cast<int>(std::ceil(cy - halfH)) + 2);
    const int y1 = std::min(size.height, static_cast<int>(cy + halfH) - 2);
    const Difference introDiff = Compare(intro, source, x0, y0, x1, y1, toSource);
    EXPECT_GT(introDiff.samples, 1000u);
    EXPECT_LT(introDiff.meanError, 6.0);
    EXPECT_LE(introDiff.wrong, introDiff.samples / 500) << "mean " << introDiff.meanError;

    // Outside the image the black layer.
    if (x0 > 8) {
        EXPECT_EQ(intro.At(x0 / 2, size.height / 2)[0], 0);
    }

    const Image menu = Image::Load(Shot(shots, kFrames - 1));
    ASSERT_TRUE(menu.Ok());
    if (win == engine::Size{1280, 720} && size.width != 1280) {
        // The same game space as the 1280 × 720 run: the same picture, only scaled.
        const std::string referenceShots = Run(dir, 1280, 720);
        const Image reference = Image::Load(Shot(referenceShots, kFrames - 1));
        ASSERT_TRUE(reference.Ok());
        auto toReference = [&](float x, float y, float* rx, float* ry) {
            *rx = (x - vp.offsetX) / vp.scale;
            *ry = (y - vp.offsetY) / vp.scale;
        };
        const Difference menuDiff =
            Compare(menu, reference, 0, 0, size.width, size.height, toReference);
        EXPECT_LT(menuDiff.meanError, 6.0);
        EXPECT_LE(menuDiff.wrong, menuDiff.samples / 50) << "mean " << menuDiff.meanError;
    } else {
        // The menu is drawn: its map and parade fill much of the screen.
        double total = 0;
        for (float v : menu.rgb)
            total += v;
        EXPECT_GT(total / static_cast<double>(menu.rgb.size()), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSize, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
