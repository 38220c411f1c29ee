#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "format/SavedFiles.h"
#include "support/LogCapture.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes ReadPacked(const std::string& name) {
    std::ifstream in(std::string(SIDESTRIKE_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename Desc, bool (*Parse)(ByteReader&, Desc*)>
bool ParseAs(const Bytes& bytes, const std::string& name) {
    Desc desc{};
    ByteReader r(bytes, name);
    return Parse(r, &desc);
}

struct PackedCase {
    const char* file;
    bool (*parse)(const Bytes&, const std::string&);
    const char* after;
};

// Every packaged format ends with its last record, so a byte more is a damaged or foreign file
// and is refused the same way in all of them, at the offset where the extra bytes start.
TEST(TrailingBytes, EveryPackagedFormatRefusesThem) {
    const PackedCase cases[] = {
        {"X.anf", ParseAs<FrameSheetDesc, ParseFrameSheetFile>, "the last frame"},
        {"X_Move.act", ParseAs<ActionFileDesc, ParseActionFile>, "the last motion"},
        {"MI_Beam.pts", ParseAs<PatternSetDesc, ParsePatternSetFile>, "the average crash width"},
        {"MainMenu.xmm", ParseAs<MapFileDesc, ParseMapFile>, "the point lists"},
        {"Stage01.xor", ParseAs<MapRouteFileDesc, ParseMapRouteFile>, "the last route"},
        {"MainMenu.xom", ParseAs<MapPlacementFileDesc, ParseMapPlacementFile>,
         "the last placement"},
        {"MainMenu.xtg", ParseAs<MapTriggerFileDesc, ParseMapTriggerFile>, "the last trigger"},
        {"Menu.xoi", ParseAs<ObjectTypeListDesc, ParseObjectTypeListFile>, "the last object type"},
    };
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(c.file);
        Bytes bytes = ReadPacked(c.file);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(c.parse(bytes, c.file));
        const size_t size = bytes.size();
        bytes.insert(bytes.end(), {0, 0, 0});
        testing_support::LogCapture log;
        EXPECT_FALSE(c.parse(bytes, c.file));
        EXPECT_TRUE(log.Contains(std::string(c.file) + ": offset " + std::to_string(size) +
                                 ": 3 bytes after " + c.after))
            << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

// A saved file is the player's: bytes past its layout (from a later version, say) are ignored
// so the values before them are never lost.
TEST(TrailingBytes, SavedFilesIgnoreThem) {
    OptionFileDesc options{};
    options.volume = 0.25f;
    Bytes bytes = WriteOptionFile(options);
    bytes.push_back(9);
    ByteReader r(bytes, "FS.fop");
    OptionFileDesc read{};
    EXPECT_TRUE(ParseOptionFile(r, &read));
    EXPECT_EQ(read.volume, 0.25f);

    StageClearFileDesc stages{};
    stages.reachedCount = 1;
    stages.clearTimes = {42};
    bytes = WriteStageClearFile(stages);
    bytes.push_back(9);
    ByteReader rs(bytes, "stgClr.fss");
    StageClearFileDesc readStages{};
    EXPECT_TRUE(ParseStageClearFile(rs, &readStages));
    EXPECT_EQ(readStages.clearTimes, std::vector<int32_t>{42});
}

}  // namespace
