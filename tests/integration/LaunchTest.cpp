// Runs the game executable offscreen from launch and reads what it drew.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace {

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// Owns one surface for its lifetime. Ok must be checked first, because the size and pixel methods
// dereference the surface without a test.
class Screenshot {
public:
    explicit Screenshot(const std::string& path) : m_surface(IMG_Load(path.c_str())) {
        if (m_surface) {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform, which At
            // depends on. The conversion returns a new surface, so the loaded one is freed; a
            // failed conversion leaves null and Ok false.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(m_surface);
            m_surface = rgba;
        }
    }
    ~Screenshot() {
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    bool Ok() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    // x, y from the top-left.
    Rgb At(int x, int y) const {
        // The pitch is the row length in bytes and may exceed width × 4, so rows are stepped by it
        // and not by the width.
        const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
    // Mean brightness (r + g + b) over a rectangle.
    double Mean(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are excluded, and the rectangle must not be empty because its area is the
        // divisor. The result runs from 0 to 765, three channels of 255.
        double total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                total += At(x, y).Sum();
        }
        return total / ((x1 - x0) * (y1 - y0));
    }

private:
    SDL_Surface* m_surface;
};

// A file that cannot be opened yields an empty string, so a later search for text in it fails the
// test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Goes through the shell, which is why args may carry redirections. The result is the raw wait
// status: 0 means a clean exit, and an exit code has to be taken out with WEXITSTATUS.
int RunGame(const std::string& args) {
    const std::string command = std::string(SIDESTRIKE_GAME_EXE) + " " + args;
    return std::system(command.c_str());
}

std::string Shot(const testing_support::TempDir& dir, int frame) {
    char name[64];
    // Six digits with leading zeros: frame 10 gives /shots/frame_000010.png. The folder must match
    // the --screenshot-dir of the run.
    std::snprintf(name, sizeof name, "/shots/frame_%06d.png", frame);
    return dir.Path() + name;
}

TEST(Launch, IntroImageThenFadeToTheMainMenu) {
    testing_support::TempDir dir;
    const std::string log = dir.File("game.log");
    // 100 frames at 60 fps: the intro holds 0.5 s, then the 0.8 s fade.
    const int status = RunGame(
        "--offscreen --frames 100 --size 1280x720 --screenshot-every 10"
        " --screenshot-dir " +
        dir.File("shots") + " --data-dir " + dir.File("data") + " --log " + log +
        " --seed 1 2>/dev/null");
    ASSERT_EQ(status, 0);

    // The portrait intro image turned a quarter: 960 × 640 in the middle of 1280 × 720.
    Screenshot intro(Shot(dir, 10));
    // Stops the test here, since the checks below read from the surface.
    ASSERT_TRUE(intro.Ok());
    EXPECT_EQ(intro.Width(), 1280);
    EXPECT_EQ(intro.Height(), 720);
    // The image covers x 160 to 1120 and y 40 to 680, so this rectangle lies inside it. The two
    // side strips below end 10 pixels short of its edges, which keeps filtered edge pixels out of
    // the exact comparison with 0.
    const double introMean = intro.Mean(200, 60, 1080, 660);
    EXPECT_GT(introMean, 60);                  // the image is there
    EXPECT_EQ(intro.Mean(0, 0, 150, 720), 0);  // black layer beside it
    EXPECT_EQ(intro.Mean(1130, 0, 1280, 720), 0);

    // Mid-way into the fade out the image is darker, not gone.
    Screenshot fading(Shot(dir, 40));
    ASSERT_TRUE(fading.Ok());
    // Frame 40 is at 0.67 s, about 0.17 s into the 0.8 s fade. The same rectangle as for the intro
    // makes the two means comparable.
    const double fadingMean = fading.Mean(200, 60, 1080, 660);
    EXPECT_LT(fadingMean, introMean * 0.9);
    EXPECT_GT(fadingMean, 0);

    // After 0.5 s + 0.8 s the main menu runs and draws its map and parade.
    Screenshot menu(Shot(dir, 99));
    // Frame 99 is no multiple of 10; it is the last of the 100 frames, and the test needs it
    // written as well.
    ASSERT_TRUE(menu.Ok());
    EXPECT_GT(menu.Mean(0, 0, 1280, 720), 60);
    EXPECT_NE(ReadFile(log).find("running scene CMainMenuScene"), std::string::npos);

    // The first launch created the options file.
    std::ifstream options(dir.File("data/FS.fop"), std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size. A missing file gives -1
    // and fails too.
    EXPECT_EQ(static_cast<long>(options.tellg()), 124);
}

TEST(Launch, ABadInputScriptFailsTheRunWithItsLine) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("input.txt")) << "# comment\n3 began 0 10 10\n4 poked 0 1 1\n";
    const std::string log = dir.File("game.log");
    const int status =
        RunGame("--offscreen --frames 5 --input " + dir.File("input.txt") + " --data-dir " +
                dir.File("data") + " --log " + log + " 2>/dev/null");
    EXPECT_NE(status, 0);
    EXPECT_NE(ReadFile(log).find("line 3"), std::string::npos) << ReadFile(log);
}

// The built assets, each linked into dir, except `corrupt`, which is written with its first
// bytes only.
std::string AssetsWithCorruptFile(const testing_support::TempDir& dir, const std::string& corrupt) {
    namespace fs = std::filesystem;
    const fs::path assets = dir.File("assets");
    fs::create_directories(assets);
    for (const fs::directory_entry& entry : fs::directory_iterator(SIDESTRIKE_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == corrupt) {
            std::ifstream in(entry.path(), std::ios::binary);
            // A file shorter than 100 bytes would keep zeros at the end of this buffer.
            std::string head(100, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            // Written as a new regular file in the temporary folder, so the built asset stays
            // untouched.
            std::ofstream(assets / name, std::ios::binary) << head;
        } else {
            // A link stores the path text as given, so SIDESTRIKE_ASSETS_DIR has to be absolute to
            // resolve from the temporary folder.
            fs::create_symlink(entry.path(), assets / name);
        }
    }
    return assets.string();
}

TEST(Launch, AResourceThatCannotBeLoadedEndsTheRunWithItsName) {
    testing_support::TempDir dir;
    const std::string log = dir.File("game.log");
    const std::string assets = AssetsWithCorruptFile(dir, "Menu.xoi");
    const int status = RunGame("--offscreen --frames 600 --assets " + assets + " --data-dir " +
                               dir.File("data") + " --log " + log + " 2>/dev/null");
    EXPECT_NE(status, 0);
    // Exit code 1 stands for a failed run, as against 2 for the usage error tested further down.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Menu.xoi: "), std::string::npos) << text;
    // The reason reaches the message the player is shown.
    EXPECT_NE(text.find("resources cannot be loaded"), std::string::npos) << text;
    // It stopped when the menu failed, long before the 600 frames.
    EXPECT_NE(text.find("offscreen run stopped at frame"), std::string::npos) << text;
}

TEST(Launch, AnEmptyAssetsFolderEndsTheRunNamingWhatIsMissing) {
    testing_support::TempDir dir;
    const std::string log = dir.File("game.log");
    // The folder exists, so the failure comes from its contents and not from a bad path.
    std::filesystem::create_directories(dir.File("empty"));
    const int status =
        RunGame("--offscreen --frames 600 --assets " + dir.File("empty") + " --data-dir " +
                dir.File("data") + " --log " + log + " 2>/dev/null");
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFile(log).find(dir.File("empty")), std::string::npos) << ReadFile(log);
}

TEST(Launch, WithoutADisplayTheGameSaysSoInOneLineAndFails) {
    testing_support::TempDir dir;
    const std::string err = dir.File("stderr.txt");
    // The variables are removed so that a display or dummy driver set for the test run does not
    // reach the game. Its error output goes to a file here because the text is what is checked.
    const std::string command = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " +
                                std::string(SIDESTRIKE_GAME_EXE) + " --data-dir " +
                                dir.File("data") + " 2>" + err;
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = ReadFile(err);
    EXPECT_NE(text.find("no usable display"), std::string::npos) << text;
    EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
    // Counting line ends proves both that the message is one line and that it is terminated.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(Launch, CommandLineRequestsAndMisuse) {
    testing_support::TempDir dir;
    const std::string out = dir.File("out.txt");
    // The output redirection has to come before 2>&1 for both streams to land in the file.
    EXPECT_EQ(WEXITSTATUS(RunGame("--version >" + out + " 2>&1")), 0);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ReadFile(out).rfind("sidestrike ", 0), 0u) << ReadFile(out);
    // A frame count without --offscreen would be ignored by a window: a usage error.
    EXPECT_EQ(WEXITSTATUS(RunGame("--frames 120 >" + out + " 2>&1")), 2);
    EXPECT_NE(ReadFile(out).find("--frames needs --offscreen"), std::string::npos) << ReadFile(out);
}

}  // namespace
