/*
 * Runs the check-floors script on source trees and tests its exit code and output, first on the
 * repository itself and then on small trees planted with Write. A passing tree must give 0 and a
 * forbidden include exactly 1, so a script that cannot run does not count as a rejection.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the command could not be started or did not exit normally.
struct CheckResult {
    int exitCode = -1;
    std::string output;
};

CheckResult RunCheck(const fs::path& root) {
    // The quotes keep a path with spaces in one argument, and 2>&1 brings error text into the
    // pipe, which carries standard output only.
    const std::string command =
        std::string(SIDESTRIKE_SOURCE_DIR) + "/scripts/check-floors '" + root.string() + "' 2>&1";
    CheckResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    // pclose returns a wait status, not the exit code, so it has to be decoded.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the script runs.
    std::ofstream(path) << text;
}

TEST(FloorCheck, TheRepositoryPasses) {
    const CheckResult result = RunCheck(SIDESTRIKE_SOURCE_DIR);
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(FloorCheck, APlantedUpwardIncludeFailsNamingFileAndLine) {
    testing_support::TempDir root;
    Write(fs::path(root.Path()) / "src/map/CXMap.cpp",
          "#include \"map/CXMap.h\"\n#include <vector>\n#include \"world/CXWorld.h\"\n");
    Write(fs::path(root.Path()) / "src/resource/CXAction.cpp",
          "#include \"format/ActionFile.h\"\n");
    const CheckResult result = RunCheck(fs::path(root.Path()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("src/map/CXMap.cpp:3"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("CXAction.cpp"), std::string::npos) << result.output;
}

struct PlantCase {
    const char* file;
    const char* include;
    bool allowed;
};

TEST(FloorCheck, SiblingsThePlatformAndTheToolFollowTheirRules) {
    const PlantCase cases[] = {
        {"src/data/X.cpp", "character/CXCharacter.h", false},  // siblings do not see each other
        {"src/world/X.cpp", "engine/sdl/SdlPlatform.h", false},
        {"src/main.cpp", "engine/sdl/SdlPlatform.h", true},
        {"src/app/CIntroScene.cpp", "scene/CMainMenuScene.h", true},
        {"src/app/GameApplication.cpp", "scene/CMainMenuScene.h", false},
        {"src/scene/X.cpp", "app/CXUtilForHW.h", true},
        {"tools/content/X.cpp", "map/MapAttrId.h", true},  // a header-only table
        {"tools/content/X.cpp", "map/CXMap.h", false},     // a game class
    };
    for (const auto& c : cases) {
        testing_support::TempDir root;
        Write(fs::path(root.Path()) / c.file, std::string("#include \"") + c.include + "\"\n");
        // Gives the tools rows a src directory too. The file is empty, so it adds no include that
        // could change the verdict.
        Write(fs::path(root.Path()) / "src/map/CXMap.cpp", "");
        const CheckResult result = RunCheck(fs::path(root.Path()));
        EXPECT_EQ(result.exitCode, c.allowed ? 0 : 1) << c.file << " -> " << c.include << "\n"
                                                      << result.output;
    }
}

}  // namespace
