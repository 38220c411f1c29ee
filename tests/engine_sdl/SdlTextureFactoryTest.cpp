/*
 * Checks that PNG bytes become a texture of the picture's size, and that undecodable bytes give
 * null plus an error text. The fixture draws into a 16x16 memory surface through SDL's software
 * renderer, so no window is needed. Each test builds its factory on that renderer as a local, so
 * factory and texture are gone before TearDown destroys the renderer.
 */
#include "engine/sdl/SdlTextureFactory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_sdl/PngFixture.h"

namespace engine {
namespace {

class SdlTextureFactoryTest : public testing::Test {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // Runs also after a failed assertion in SetUp, hence the null checks. The software
        // renderer draws into the surface, so it has to go first.
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

TEST_F(SdlTextureFactoryTest, DecodesThePngsSize) {
    SdlTextureFactory factory(m_renderer);
    const std::vector<uint8_t> png = test::SolidPng(5, 3, {10, 20, 30, 255});
    ASSERT_FALSE(png.empty());
    std::string error;
    const std::unique_ptr<Texture> texture = factory.CreateFromPng(png.data(), png.size(), &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetPixelsWide(), 5);
    EXPECT_EQ(texture->GetPixelsHigh(), 3);
}

TEST_F(SdlTextureFactoryTest, UndecodableBytesGiveNoTextureAndAnError) {
    const std::vector<uint8_t> png = test::SolidPng(8, 8, {255, 255, 255, 255});
    // Index 30 must exist for the flip below, and half of the file must reach past the 8-byte
    // signature: 41 bytes or more leave at least 20.
    ASSERT_GT(png.size(), 40u);
    std::vector<uint8_t> badCrc = png;
    badCrc[30] ^= 0xff;  // inside the header chunk: its checksum no longer matches
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    struct BadCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const BadCase cases[] = {
        {"garbage", garbage},
        {"truncated", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"corrupt header", badCrc},
        {"empty", {}},
    };
    SdlTextureFactory factory(m_renderer);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(factory.CreateFromPng(c.bytes.data(), c.bytes.size(), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
