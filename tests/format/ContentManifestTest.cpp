/*
 * Tests the manifest that lists content files with size and CRC-32: the checksum, the text form,
 * the errors for bad lines and finally the built pack on disk. A full line reads checksum, size,
 * name. The last test reads real files, so the assets directory named by the macro has to be built
 * first.
 */
#include "format/ContentManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps line ends untouched, which size and checksum depend on. A file that cannot
    // be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ContentManifest, Crc32IsTheZipAndPngOne) {
    const std::string check = "123456789";
    EXPECT_EQ(ContentCrc32(Bytes(check.begin(), check.end())), 0xCBF43926u);
    EXPECT_EQ(ContentCrc32({}), 0u);
}

TEST(ContentManifest, WritesAndReadsBack) {
    // The last name holds spaces, so a name has to run to the end of its line.
    const ContentManifest manifest = {{"A.anf", {4793, 0x26ce3a72}},
                                      {"Default~iphone.png", {0, 0}},
                                      {"name with spaces.act", {12, 0xffffffff}}};
    const std::string text = WriteContentManifest(manifest);
    EXPECT_EQ(text.substr(0, text.find('\n')), "26ce3a72 4793 A.anf");
    ContentManifest read;
    std::string error;
    bool checked = false;
    ASSERT_TRUE(ParseContentManifest(text, &read, &error, &checked)) << error;
    EXPECT_TRUE(checked);
    EXPECT_EQ(read, manifest);
}

TEST(ContentManifest, ABadLineIsNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"26ce3a72 12 A.anf\nzz 12 B.anf\n", "line 2: not \"checksum size name\": zz 12 B.anf"},
        {"26ce3a72 -1 A.anf\n", "line 1: not \"checksum size name\": 26ce3a72 -1 A.anf"},
        {"26CE3A72 1 A.anf\n", "line 1: not \"checksum size name\": 26CE3A72 1 A.anf"},
        {"26ce3a72 1 \n", "line 1: not \"checksum size name\": 26ce3a72 1 "},
    };
    for (const auto& c : cases) {
        ContentManifest read = {{"x", {}}};
        std::string error;
        EXPECT_FALSE(ParseContentManifest(c.text, &read, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(read.empty());
    }
    // A bare name is the list of an older build: kept, but not a checked manifest.
    ContentManifest read;
    // Starts as the opposite of the expected value, so the parser has to set it.
    bool checked = true;
    ASSERT_TRUE(ParseContentManifest("A.anf\n", &read, nullptr, &checked));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(read.contains("A.anf"));
}

// The built pack's manifest agrees with every file it lists, and lists every packaged file
// the compiler makes.
TEST(ContentManifest, TheBuiltPackMatchesItsManifest) {
    const std::filesystem::path assets = SIDESTRIKE_ASSETS_DIR;
    const Bytes text = ReadAll(assets / kContentManifestName);
    ContentManifest manifest;
    std::string error;
    ASSERT_TRUE(ParseContentManifest(std::string(text.begin(), text.end()), &manifest, &error))
        << error;
    // A listed file that is missing reads as zero bytes and fails here unless its entry is that of
    // an empty file.
    for (const auto& [name, entry] : manifest) {
        const Bytes bytes = ReadAll(assets / name);
        EXPECT_EQ(MakeContentManifestEntry(bytes), entry) << name;
    }
    // An empty manifest would pass the loop above without a single check; these names catch that.
    for (const char* name : {"X.anf", "X00.png", "X_Move.act", "MI_Beam.pts", "MainMenu.xmm",
                             "MainMenu.xom", "MainMenu.xtg", "Stage01.xor", "Menu.xoi"}) {
        EXPECT_TRUE(manifest.contains(name)) << name;
    }
}

}  // namespace
