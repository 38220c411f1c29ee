/*
 * Runs the content build in a temporary directory with one small stage, then looks at the exit
 * code, the error text and the files left behind. Source writes the input, Build runs the command
 * over it, and CompileEcho turns each input into one output. Builds within a test share the same
 * directories, so a second one meets the results of the first. The JsonCursor test needs no build:
 * it parses text in memory and checks the paths that errors report.
 */
#include "content/compiler/BuildCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/compiler/CompileContext.h"
#include "content/compiler/CompileStage.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// A stage only this test builds with: each content/echo/NAME.json {"bytes": "..."} becomes an
// output NAME.bin holding those bytes.
void CompileEcho(content::CompileContext& context) {
    for (const fs::path& file : context.SourcesIn("echo")) {
        const content::JsonCursor root = context.Root(file);
        // A missing or non-string value throws here, before any output is added for this file.
        const std::string text = root["bytes"].String();
        context.AddOutput(file.stem().string() + ".bin",
                          std::vector<uint8_t>(text.begin(), text.end()), root);
    }
}
constexpr content::Stage kEchoOnly[] = {{"echo", CompileEcho}};

class BuildCommandTest : public ::testing::Test {
protected:
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(src / "echo");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // build reads it. Writing an existing name replaces its content.
        std::ofstream(src / "echo" / name) << text;
    }
    // Returns the command's exit code. Error text is copied out only when a string is given;
    // normal output is discarded with its temporary file.
    int Build(std::string* errors = nullptr) {
        std::FILE* err = std::tmpfile();
        std::FILE* out = std::tmpfile();
        const int rc =
            content::RunBuildCommand({src.string(), "-o", outDir.string()}, kEchoOnly, out, err);
        if (errors) {
            // The stream was just written, so it must be repositioned before it can be read. At
            // most 4095 bytes are kept.
            std::rewind(err);
            char buffer[4096] = {};
            const size_t n = std::fread(buffer, 1, sizeof buffer - 1, err);
            errors->assign(buffer, n);
        }
        std::fclose(err);
        std::fclose(out);
        return rc;
    }
    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built from it.
    testing_support::TempDir dir;
    fs::path src = fs::path(dir.Path()) / "content";
    fs::path outDir = fs::path(dir.Path()) / "assets";
};

TEST_F(BuildCommandTest, UnchangedOutputsAreNotRewrittenAndStaleOnesGo) {
    Source("a.json", R"({"bytes": "alpha"})");
    Source("b.json", R"({"bytes": "beta"})");
    ASSERT_EQ(Build(), 0);
    ASSERT_TRUE(fs::exists(outDir / "a.bin"));
    const auto before = fs::last_write_time(outDir / "a.bin");
    // Moving the time back an hour makes a rewrite visible even if both builds fall within one
    // tick of the file clock.
    fs::last_write_time(outDir / "a.bin", before - std::chrono::hours(1));
    // Read back rather than computed, because the file system may round the time it stores.
    const auto aged = fs::last_write_time(outDir / "a.bin");

    fs::remove(src / "echo" / "b.json");
    Source("c.json", R"({"bytes": "gamma"})");
    std::ofstream(outDir / "hand-made.txt") << "not ours";
    // This build meets one unchanged source, one removed, one new, and a file in the output
    // directory that no stage produced.
    ASSERT_EQ(Build(), 0);
    EXPECT_EQ(fs::last_write_time(outDir / "a.bin"), aged);  // same bytes: untouched
    EXPECT_FALSE(fs::exists(outDir / "b.bin"));              // no longer produced
    EXPECT_TRUE(fs::exists(outDir / "c.bin"));
    EXPECT_TRUE(fs::exists(outDir / "hand-made.txt"));  // never ours to remove
    EXPECT_TRUE(fs::exists(outDir / ".content-stamp"));
}

TEST_F(BuildCommandTest, ErrorsNameTheFileThePathAndTheReason) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"byte": "x"})", "content/echo/a.json: bytes: missing"},
        {R"({"bytes": 3})", "content/echo/a.json: bytes: expected a string, found a number"},
        {"{\n  \"bytes\": \"x\",\n  oops\n}", "content/echo/a.json: JSON syntax error at line 3"},
    };
    // Each case overwrites the same source, so every build sees exactly one broken file.
    for (const auto& c : cases) {
        Source("a.json", c.text);
        std::string errors;
        EXPECT_EQ(Build(&errors), 1) << c.text;
        // Only a part of the text is matched, so the command may print more around the message.
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(outDir / "a.bin"));
    }
}

TEST(JsonCursor, PathsFollowMembersAndElements) {
    const content::Json j =
        content::Json::parse(R"({"patterns": {"Walk": {"links": [1, 2, "x"]}}})");
    const content::JsonCursor root(j, "content/patterns/X.json");
    const content::JsonCursor links = root["patterns"]["Walk"]["links"];
    EXPECT_EQ(links[1].Int(), 2);
    try {
        links[2].Int();
        // Reached only if reading the string "x" as an integer fails to throw.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "content/patterns/X.json: patterns.Walk.links[2]: expected an integer, "
                     "found a string");
    }
    // The element is 1, outside the allowed 5 … 9.
    EXPECT_THROW(links[0].Int(5, 9), std::exception);
    // Looking up an absent member throws by itself, before any value is read from it.
    EXPECT_THROW(root["patterns"]["Run"], std::exception);
    // The optional form returns its fallback instead, as "patterns" holds only "Walk".
    EXPECT_EQ(root["patterns"].IntOr("count", 7), 7);

    const content::Json keyed =
        content::Json::parse(R"({"name": "A", "note": "why", "nmae": "typo"})");
    // The third argument gives a starting path, so errors below it read "areas[0].nmae" although
    // the parsed text has no such array.
    const content::JsonCursor object(keyed, "content/maps/M.json", "areas[0]");
    try {
        object.AllowOnly({"name", "rect"});
        ADD_FAILURE();
    } catch (const std::exception& e) {
        // The note passes; the misspelt key is named with the keys that would have been right.
        EXPECT_STREQ(e.what(),
                     "content/maps/M.json: areas[0].nmae: unknown key (known: name, rect)");
    }
}

}  // namespace
