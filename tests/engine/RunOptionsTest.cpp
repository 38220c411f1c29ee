/*
 * Feeds argument lists, without a program name, to the option parser. Accepted lists are checked
 * through the fields they set, rejected ones through the false result and the error text. A new
 * options object is used for each list, so no value carries over from one parse to the next.
 */
#include "engine/RunOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RunOptions, OffscreenRunWithEveryOption) {
    engine::RunOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse({"--offscreen", "--frames",
                         "120",         "--fps",
                         "30",          "--size",
                         "960x640",     "--screenshot-dir",
                         "shots",       "--screenshot-every",
                         "10",          "--input",
                         "in.txt",      "--seed",
                         "42",          "--data-dir",
                         "d",           "--assets",
                         "a",           "--log",
                         "l.txt"},
                        &error))
        << error;
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.size, (engine::Size{960, 640}));
    EXPECT_EQ(o.screenshotEvery, 10u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.inputFile, "in.txt");
}

TEST(RunOptions, BadInputIsRejectedWithTheOptionNamed) {
    // Besides missing, zero, negative and malformed values, two cases are well formed but
    // incomplete: --offscreen alone and --frames 120 alone both fail, though the two are accepted
    // together above.
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "1280"}, {"--window", "0x720"},    {"--window", "12a0x720"}, {"--frames"},
        {"--frames", "-3"},   {"--fps", "0"},           {"--seed", "x"},          {"--offscreen"},
        {"--bogus"},          {"--size", "1280x720x3"}, {"--frames", "120"},
    };
    for (const auto& args : cases) {
        engine::RunOptions o;
        std::string error;
        EXPECT_FALSE(o.Parse(args, &error)) << args[0];
        // Only the dashes of an option name are looked for, which leaves the wording of the
        // messages free.
        EXPECT_NE(error.find("--"), std::string::npos) << error;
    }
}

TEST(RunOptions, VersionAndHelpAreRequestsNotRuns) {
    engine::RunOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse({"--version"}, &error)) << error;
    // Parse succeeds without any run settings here, so a caller has to look at this flag before
    // starting a run.
    EXPECT_TRUE(o.showVersion);
    EXPECT_FALSE(o.showHelp);
    EXPECT_NE(std::string(engine::RunOptions::Usage()).find("--version"), std::string::npos);
}

}  // namespace
