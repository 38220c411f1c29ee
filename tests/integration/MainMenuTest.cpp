// Runs the game offscreen from launch into the main menu, presses its buttons with an input
// script and reads what it drew and logged.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace {

// The intro holds 0.5 s and fades for 0.8 s: from frame 78 on the main menu is fully shown.
constexpr int kMenuShownFrame = 90;
constexpr int kPressFrame = 100;
constexpr int kReleaseFrame = 106;
// The 0.4 s fade to the select screen has ended by then.
constexpr int kFrames = 160;
// The stage button of the 1280 × 720 menu map drawn at scale 1; the map-select button below it.
constexpr int kStageButtonX = 640;
constexpr int kStageButtonY = 420;

// Mean brightness (r + g + b) of a screenshot, or -1 when it cannot be read.
double MeanBrightness(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    double total = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            total += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
    }
    const double mean = total / (static_cast<double>(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return mean;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MainMenuRun : public ::testing::Test {
protected:
    // Runs the game with this input script; yields its exit status.
    int Run(const std::string& script, int frames = kFrames) {
        std::ofstream(m_dir.File("input.txt")) << script;
        const std::string command =
            std::string(SIDESTRIKE_GAME_EXE) + " --offscreen --frames " + std::to_string(frames) +
            " --size 1280x720 --screenshot-every 10 --screenshot-dir " + m_dir.File("shots") +
            " --input " + m_dir.File("input.txt") + " --data-dir " + m_dir.File("data") +
            " --log " + m_dir.File("game.log") + " --seed 3 2>/dev/null";
        return std::system(command.c_str());
    }
    std::string Shot(int frame) const {
        char name[64];
        std::snprintf(name, sizeof name, "shots/frame_%06d.png", frame);
        return m_dir.File(name);
    }
    std::string Log() const { return ReadFile(m_dir.File("game.log")); }
    std::string Data(const char* name) const { return m_dir.File(std::string("data/") + name); }

    testing_support::TempDir m_dir;
};

std::string TouchLine(int frame, const char* phase, int x, int y) {
    return std::to_string(frame) + " " + phase + " 0 " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}

TEST_F(MainMenuRun, TheStageButtonLeadsToTheStageSelect) {
    const std::string script = "# press and release the stage button\n" +
                               TouchLine(kPressFrame, "began", kStageButtonX, kStageButtonY) +
                               TouchLine(kReleaseFrame, "ended", kStageButtonX, kStageButtonY);
    ASSERT_EQ(Run(script), 0) << Log();

    // The menu draws its map and parade; the select screen draws its title and grid.
    EXPECT_GT(MeanBrightness(Shot(kMenuShownFrame)), 60);
    EXPECT_GT(MeanBrightness(Shot(kFrames - 1)), 30);
    EXPECT_NE(Log().find("running scene CSelectStageScene"), std::string::npos) << Log();
    // Leaving for the stage select read (here: created) the stage clear information only.
    EXPECT_TRUE(std::filesystem::exists(Data("stgClr.fss")));
    EXPECT_FALSE(std::filesystem::exists(Data("mRcd.fms")));
}

TEST_F(MainMenuRun, AReleaseOffTheButtonStaysInTheMenu) {
    const std::string script = TouchLine(kPressFrame, "began", kStageButtonX, kStageButtonY) +
                               TouchLine(kPressFrame + 2, "moved", 200, 200) +
                               TouchLine(kReleaseFrame, "ended", 200, 200);
    ASSERT_EQ(Run(script), 0) << Log();
    EXPECT_NE(Log().find("running scene CMainMenuScene"), std::string::npos) << Log();
    EXPECT_GT(MeanBrightness(Shot(kFrames - 1)), 60);
    EXPECT_FALSE(std::filesystem::exists(Data("stgClr.fss")));
}

// The back button of the select screens, pinned near the top-left corner.
constexpr int kBackButtonX = 80;
constexpr int kBackButtonY = 100;

TEST_F(MainMenuRun, TheStageSelectLeadsBackToTheMainMenu) {
    constexpr int kBackFrame = 170;
    constexpr int kEnd = 240;
    const std::string script = TouchLine(kPressFrame, "began", kStageButtonX, kStageButtonY) +
                               TouchLine(kReleaseFrame, "ended", kStageButtonX, kStageButtonY) +
                               TouchLine(kBackFrame, "began", kBackButtonX, kBackButtonY) +
                               TouchLine(kBackFrame + 4, "ended", kBackButtonX, kBackButtonY);
    ASSERT_EQ(Run(script, kEnd), 0) << Log();
    // The stage select shows its title and grid, then the main menu its parade again.
    const double select = MeanBrightness(Shot(160));
    EXPECT_GT(select, 30);
    EXPECT_GT(MeanBrightness(Shot(kEnd - 1)), 60);
    EXPECT_NE(MeanBrightness(Shot(kEnd - 1)), select);
    EXPECT_NE(Log().find("running scene CMainMenuScene"), std::string::npos) << Log();
}

}  // namespace
