/*
 * Runs CXFileManager against real files in a temporary directory and checks that memory, disk and
 * log agree after each load and save. Most tests put bytes in place, load them through a manager,
 * change progress, save, and then read the file back directly or through a second manager that
 * stands for the next start of the game. Loads and saves return 1 for success and 0 for failure. A
 * missing or shortened file still loads, while one that exists but cannot be read does not. The
 * last two tests build an engine and let the manager take its directory from there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/CXFileManager.h"
#include "engine/PngHeaderTextureFactory.h"
#include "engine/RecordingAudioPlayer.h"
#include "format/SavedFiles.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

// Googletest builds a new fixture for each test, so each starts with its own directory and an
// empty log. Managers made within one test share both, which is how one manager's saves reach the
// next.
class SavedProgressTest : public ::testing::Test {
protected:
    // Each call gives a manager with fresh memory over the same directory, so a second one knows
    // only what the first has saved.
    CXFileManager MakeManager() const { return CXFileManager(SIZE_WH{1280, 720}, m_dir.Path()); }
    std::string PathOf(const char* name) const { return m_dir.File(name); }

    void WriteFile(const char* name, const Bytes& bytes) const {
        // Truncation matters because some tests write a shorter file over a longer one. The stream
        // closes when the function returns, so the bytes are on disk before a manager loads them.
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    Bytes ReadFile(const char* name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Lines that name the file.
    size_t LinesNaming(const char* name) const {
        // Matching on the full path keeps lines about the other save file out of the count; a line
        // that names the file twice still counts once.
        size_t count = 0;
        for (const std::string& line : m_log.Lines())
            count += line.find(PathOf(name)) != std::string::npos ? 1 : 0;
        return count;
    }

    TempDir m_dir;
    LogCapture m_log;
};

// Does the work of the fixture's ReadFile for tests that have no fixture, and takes a full path.
Bytes ReadBytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

StageClearFileDesc StagesOf(const Bytes& bytes) {
    ByteReader r(bytes, "stgClr.fss");
    StageClearFileDesc d;
    // A failed parse marks the test as failed but does not stop it; the caller still gets whatever
    // was read.
    EXPECT_TRUE(ParseStageClearFile(r, &d));
    return d;
}

// The manager's stage clear information as the file would hold it.
std::vector<int> Slots(CXFileManager& m) {
    // Slot 0 is the number of stages reached and slots 1 to 18 are the best times, so a stage
    // number is its own index. The copy keeps a result from changing with later saves.
    const int* info = m.GetStageClearInfo();
    return std::vector<int>(info, info + 1 + kStageCount);
}

// Builds the expected slots from the count and the stages that have a time. SlotsWith(2, {{1,
// 100}, {2, 110}}) gives 2, 100, 110 and then sixteen zeros. Stages must lie in 1 to 18, as they
// index the vector directly.
std::vector<int> SlotsWith(int reached, std::vector<std::pair<int, int>> times) {
    std::vector<int> slots(1 + kStageCount, 0);
    slots[0] = reached;
    for (const auto& [stage, time] : times)
        slots[static_cast<size_t>(stage)] = time;
    return slots;
}

void ExpectDefaultRecords(CXFileManager& m) {
    for (int i = 0; i < kMapRecordCount; ++i) {
        const S_MAP_RECORD_INFO* r = m.GetMapRecordInfo(i);
        // ASSERT leaves only this helper, before the null pointer is used; the calling test
        // carries on.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mapIndex, i);
        EXPECT_EQ(r->playType, -1);
        EXPECT_EQ(r->recordValue, -1);
    }
}

TEST_F(SavedProgressTest, MissingFilesAreCreatedWithDefaults) {
    CXFileManager m = MakeManager();
    EXPECT_EQ(Slots(m), SlotsWith(0, {}));
    ExpectDefaultRecords(m);

    EXPECT_EQ(m.LoadStageClearInfo(), 1);
    // With no stage reached the file is just its 4 byte count. The map record file below has its
    // full 16 + 5 * 12 = 76 bytes from the start.
    EXPECT_EQ(ReadFile(kStageClearFileName), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Slots(m), SlotsWith(0, {}));

    EXPECT_EQ(m.LoadMapRecordInfo(), 1);
    ExpectDefaultRecords(m);
    const Bytes records = ReadFile(kMapRecordFileName);
    ASSERT_EQ(records.size(), 76u);
    ByteReader r(records, "mRcd.fms");
    MapRecordFileDesc d;
    ASSERT_TRUE(ParseMapRecordFile(r, &d));
    EXPECT_EQ(d.recordCount, 5);
    EXPECT_EQ(d.formatMark, 1.02);
    EXPECT_EQ(d.recordSize, 12);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.records[static_cast<size_t>(i)].mapIndex, i);
        EXPECT_EQ(d.records[static_cast<size_t>(i)].playType, -1);
        EXPECT_EQ(d.records[static_cast<size_t>(i)].recordValue, -1);
    }
    // A missing file is the normal state at the first start, so creating it logs nothing.
    EXPECT_TRUE(m_log.Lines().empty());
}

// Each step starts from the state the previous one left; the file must always say what memory
// says.
TEST_F(SavedProgressTest, StageClearsKeepTheBestTime) {
    WriteFile(kStageClearFileName, WriteStageClearFile({2, {100, 110}}));
    CXFileManager m = MakeManager();
    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    EXPECT_EQ(Slots(m), SlotsWith(2, {{1, 100}, {2, 110}}));

    struct Step {
        int stage;
        int time;
        std::vector<int> after;
    };
    // The first step stores 95 although the slot held 0, so a time counts as a best time only once
    // its stage has been reached. Going from 3 straight to 6 raises the count and leaves 4 and 5
    // at zero.
    const Step kSteps[] = {
        {3, 95, SlotsWith(3, {{1, 100}, {2, 110}, {3, 95}})},             // newly reached
        {3, 120, SlotsWith(3, {{1, 100}, {2, 110}, {3, 95}})},            // slower: kept
        {3, 80, SlotsWith(3, {{1, 100}, {2, 110}, {3, 80}})},             // faster: stored
        {1, 100, SlotsWith(3, {{1, 100}, {2, 110}, {3, 80}})},            // equal: kept
        {6, 200, SlotsWith(6, {{1, 100}, {2, 110}, {3, 80}, {6, 200}})},  // 4, 5 as in memory
        {6, 250, SlotsWith(6, {{1, 100}, {2, 110}, {3, 80}, {6, 200}})},
        {0, -1, SlotsWith(6, {{1, 100}, {2, 110}, {3, 80}, {6, 200}})},  // no stage
        {-4, 1, SlotsWith(6, {{1, 100}, {2, 110}, {3, 80}, {6, 200}})},
        {18, 170, SlotsWith(18, {{1, 100}, {2, 110}, {3, 80}, {6, 200}, {18, 170}})},
        {19, 5, SlotsWith(18, {{1, 100}, {2, 110}, {3, 80}, {6, 200}, {18, 170}})},  // past the end
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE("stage " + std::to_string(s.stage) + " time " + std::to_string(s.time));
        // The save succeeds even for a stage number that changes nothing; the file is then still
        // expected to match memory.
        EXPECT_EQ(m.SaveStageClearInfo(s.stage, s.time), 1);
        EXPECT_EQ(Slots(m), s.after);
        const StageClearFileDesc file = StagesOf(ReadFile(kStageClearFileName));
        EXPECT_EQ(file.reachedCount, s.after[0]);
        // The file holds only as many times as stages reached. After the step to stage 6 these are
        // 100, 110, 80, 0, 0, 200, taken from slot 1 on because slot 0 is the count.
        EXPECT_EQ(file.clearTimes,
                  std::vector<int32_t>(s.after.begin() + 1, s.after.begin() + 1 + s.after[0]));
    }
    EXPECT_EQ(m_log.Lines().size(), 1u);  // the stage past the end

    CXFileManager again = MakeManager();
    ASSERT_EQ(again.LoadStageClearInfo(), 1);
    EXPECT_EQ(Slots(again), Slots(m));
}

TEST_F(SavedProgressTest, SaveAllStageClearTakesEffectAtTheNextLoad) {
    CXFileManager m = MakeManager();
    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    ASSERT_EQ(m.SaveStageClearInfo(1, 50), 1);
    EXPECT_EQ(m.SaveAllStageClear(), 1);
    const Bytes bytes = ReadFile(kStageClearFileName);
    // 4 + 17 * 4 = 72 bytes: all stages but the last are marked as cleared.
    EXPECT_EQ(bytes.size(), 72u);
    EXPECT_EQ(StagesOf(bytes).reachedCount, 17);
    EXPECT_EQ(StagesOf(bytes).clearTimes, std::vector<int32_t>(17, 179));
    // Memory still has the single stage, so the file and the manager disagree until the next load.
    EXPECT_EQ(Slots(m), SlotsWith(1, {{1, 50}}));

    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    // Filled with 179 throughout, then corrected in the two slots that differ: the count, and
    // stage 18, which the file does not hold.
    std::vector<int> expected(1 + kStageCount, 179);
    expected[0] = 17;
    expected[18] = 0;
    EXPECT_EQ(Slots(m), expected);
}

TEST_F(SavedProgressTest, MapRecordsRoundTrip) {
    CXFileManager m = MakeManager();
    ASSERT_EQ(m.LoadMapRecordInfo(), 1);
    // Setting a record changes memory only; nothing reaches the disk until SaveMapRecordInfo
    // writes all five.
    m.SetMapRecordInfo(0, 3, 4200);
    m.SetMapRecordInfo(4, 5, 123456);
    // The pointer leads to the manager's own record, so a change made through it is saved with the
    // rest.
    m.GetMapRecordInfo(2)->playType = 4;  // chosen in the map select, no record yet
    m.SetMapRecordInfo(5, 3, 1);          // no such record: ignored
    m.SetMapRecordInfo(-1, 3, 1);
    // An index outside 0 to 4 gives null, so callers have to check before they use the result.
    EXPECT_EQ(m.GetMapRecordInfo(5), nullptr);
    EXPECT_EQ(m.GetMapRecordInfo(-1), nullptr);
    ASSERT_EQ(m.SaveMapRecordInfo(), 1);
    EXPECT_EQ(ReadFile(kMapRecordFileName).size(), 76u);

    CXFileManager again = MakeManager();
    ASSERT_EQ(again.LoadMapRecordInfo(), 1);
    const int expected[5][3] = {{0, 3, 4200}, {1, -1, -1}, {2, 4, -1}, {3, -1, -1}, {4, 5, 123456}};
    for (int i = 0; i < 5; ++i) {
        const S_MAP_RECORD_INFO* r = again.GetMapRecordInfo(i);
        EXPECT_EQ(r->mapIndex, expected[i][0]);
        EXPECT_EQ(r->playType, expected[i][1]);
        EXPECT_EQ(r->recordValue, expected[i][2]);
    }
}

// A load replaces what memory held: records the file does not hold go back to their defaults.
TEST_F(SavedProgressTest, ALoadStartsFromTheDefaults) {
    MapRecordFileDesc two;
    two.recordCount = 2;
    two.records = {{0, 3, 10}, {1, 4, 20}};
    WriteFile(kMapRecordFileName, WriteMapRecordFile(two));
    CXFileManager m = MakeManager();
    // Puts values into a record that the two-record file lacks, so anything left over after the
    // load would show.
    m.SetMapRecordInfo(3, 5, 99);
    ASSERT_EQ(m.LoadMapRecordInfo(), 1);
    EXPECT_EQ(m.GetMapRecordInfo(1)->recordValue, 20);
    EXPECT_EQ(m.GetMapRecordInfo(3)->playType, -1);
    EXPECT_EQ(m.GetMapRecordInfo(3)->recordValue, -1);
    EXPECT_TRUE(m_log.Lines().empty());  // a count below 5 is a whole file
}

TEST_F(SavedProgressTest, CountsAboveTheLayoutAreClampedWithALogLine) {
    std::vector<int32_t> times;
    for (int32_t i = 1; i <= 25; ++i)
        times.push_back(i * 10);
    WriteFile(kStageClearFileName, WriteStageClearFile({25, times}));
    MapRecordFileDesc records;
    records.recordCount = 9;
    for (int32_t i = 0; i < 9; ++i)
        records.records.push_back({i, 3, 100 + i});
    WriteFile(kMapRecordFileName, WriteMapRecordFile(records));

    CXFileManager m = MakeManager();
    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    EXPECT_EQ(LinesNaming(kStageClearFileName), 1u);
    EXPECT_TRUE(m_log.Contains("stage count 25"));
    // Of the times 10 to 250 the first eighteen, 10 to 180, remain. The clamped count then goes in
    // front to match the slot order.
    std::vector<int> expected(times.begin(), times.begin() + kStageCount);
    expected.insert(expected.begin(), kStageCount);
    EXPECT_EQ(Slots(m), expected);

    ASSERT_EQ(m.LoadMapRecordInfo(), 1);
    EXPECT_EQ(LinesNaming(kMapRecordFileName), 1u);
    EXPECT_TRUE(m_log.Contains("record count 9"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.GetMapRecordInfo(i)->recordValue, 100 + i);
    // Saving writes the clamped information back as a well-formed file.
    ASSERT_EQ(m.SaveStageClearInfo(0, 0), 1);
    EXPECT_EQ(ReadFile(kStageClearFileName).size(), 76u);
}

// Truncation at every offset: what the prefix holds whole is loaded, the rest keeps its
// defaults, one line names the file, and the file is left for the next save to replace.
TEST_F(SavedProgressTest, AShortStageClearFileLoadsWhatItHolds) {
    const std::vector<int32_t> times = {61, 72, 83, 94, 105};
    const Bytes full = WriteStageClearFile({5, times});
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        m_log.Clear();
        const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        WriteFile(kStageClearFileName, prefix);
        CXFileManager m = MakeManager();
        ASSERT_EQ(m.SaveStageClearInfo(2, 7), 1);  // memory that the load must not keep
        // The save just above replaced the file with a whole one, so the prefix has to be written
        // again before the load.
        WriteFile(kStageClearFileName, prefix);
        ASSERT_EQ(m.LoadStageClearInfo(), 1);
        // The count becomes 5 as soon as its own four bytes are there, even if times are missing.
        // At length 14, stages 1 and 2 end at 8 and 12 and are loaded, while stage 3 would end at
        // 16 and stays 0.
        std::vector<int> expected = SlotsWith(length >= 4 ? 5 : 0, {});
        for (size_t s = 1; s <= 5; ++s)
            if (4 + 4 * s <= length) expected[s] = times[s - 1];
        EXPECT_EQ(Slots(m), expected);
        EXPECT_EQ(LinesNaming(kStageClearFileName), 1u);
        EXPECT_TRUE(m_log.Contains(std::to_string(length) + " of "));
        EXPECT_EQ(ReadFile(kStageClearFileName), prefix);
    }
}

TEST_F(SavedProgressTest, AShortMapRecordFileLoadsWhatItHolds) {
    MapRecordFileDesc desc;
    desc.recordCount = 5;
    for (int32_t i = 0; i < 5; ++i)
        desc.records.push_back({20 + i, 3 + i % 3, 40 + i});
    const Bytes full = WriteMapRecordFile(desc);
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        m_log.Clear();
        const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        WriteFile(kMapRecordFileName, prefix);
        CXFileManager m = MakeManager();
        // This touches memory only, so unlike in the stage clear test the prefix on disk need not
        // be written again.
        m.SetMapRecordInfo(4, 3, 77);  // memory that the load must not keep
        ASSERT_EQ(m.LoadMapRecordInfo(), 1);
        for (size_t k = 0; k < 5; ++k) {
            const size_t at = 16 + 12 * k;
            const S_MAP_RECORD_INFO* r = m.GetMapRecordInfo(static_cast<int>(k));
            const MapRecordFileRecord& f = desc.records[k];
            // At length 45, record 2 starts at 40: its map index 22 is whole, but its play type
            // would end at 48, so that and the value stay -1. Map indices start at 20 here so that
            // they differ from the defaults.
            EXPECT_EQ(r->mapIndex, at + 4 <= length ? f.mapIndex : static_cast<int>(k));
            EXPECT_EQ(r->playType, at + 8 <= length ? f.playType : -1);
            EXPECT_EQ(r->recordValue, at + 12 <= length ? f.recordValue : -1);
        }
        EXPECT_EQ(LinesNaming(kMapRecordFileName), 1u);
        EXPECT_TRUE(m_log.Contains(std::to_string(length) + " of "));
        EXPECT_EQ(ReadFile(kMapRecordFileName), prefix);
    }
}

TEST_F(SavedProgressTest, AFailedWriteKeepsThePreviousFile) {
    CXFileManager m = MakeManager();
    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    ASSERT_EQ(m.SaveStageClearInfo(1, 90), 1);
    ASSERT_EQ(m.LoadMapRecordInfo(), 1);
    m.SetMapRecordInfo(1, 4, 3000);
    ASSERT_EQ(m.SaveMapRecordInfo(), 1);
    const Bytes stagesBefore = ReadFile(kStageClearFileName);
    const Bytes recordsBefore = ReadFile(kMapRecordFileName);
    {
        // A full disk: not even the first byte fits.
        const testing_support::FileSizeLimit full(0);
        // Each of the three saves must report failure. The limit ends with this block, so the
        // later save can succeed.
        EXPECT_EQ(m.SaveStageClearInfo(2, 100), 0);
        EXPECT_EQ(m.SaveAllStageClear(), 0);
        m.SetMapRecordInfo(1, 4, 2000);
        EXPECT_EQ(m.SaveMapRecordInfo(), 0);
    }
    EXPECT_EQ(ReadFile(kStageClearFileName), stagesBefore);
    EXPECT_EQ(ReadFile(kMapRecordFileName), recordsBefore);
    // SaveStageClearInfo and SaveAllStageClear fail separately, and each logs its own line.
    EXPECT_EQ(LinesNaming(kStageClearFileName), 2u);
    EXPECT_EQ(LinesNaming(kMapRecordFileName), 1u);
    // The reason is taken from strerror, so the expected text follows the wording of the C library
    // in use.
    EXPECT_TRUE(m_log.Contains(PathOf(kMapRecordFileName) +
                               " cannot be written (writing: " + std::strerror(EFBIG) + ")"));
    // Memory went on; the next good write catches the file up.
    EXPECT_EQ(m.GetStageClearInfo()[0], 2);

    // Repeating the same stage and time improves nothing, but the save writes the whole of memory,
    // and so stage 2 reaches the file at last.
    ASSERT_EQ(m.SaveStageClearInfo(2, 100), 1);
    EXPECT_EQ(StagesOf(ReadFile(kStageClearFileName)).clearTimes, (std::vector<int32_t>{90, 100}));
}

// Something that exists under the name but cannot be read is neither loaded nor replaced, and
// the load reports it so the menu stays where it is.
TEST_F(SavedProgressTest, AnUnreadableFileFailsTheLoadAndIsKept) {
    for (const bool stages : {true, false}) {
        const char* name = stages ? kStageClearFileName : kMapRecordFileName;
        SCOPED_TRACE(name);
        m_log.Clear();
        CXFileManager m = MakeManager();
        // Fills memory and creates both files, so that the failed load has something it could
        // wrongly overwrite.
        ASSERT_EQ(m.SaveStageClearInfo(3, 30), 1);
        m.SetMapRecordInfo(0, 3, 5);
        ASSERT_EQ(m.SaveMapRecordInfo(), 1);
        fs::remove(PathOf(name));
        // A directory under the file's name exists but cannot be read as a file. Unlike permission
        // bits, this also holds when the tests run as root.
        fs::create_directory(PathOf(name));

        EXPECT_EQ(stages ? m.LoadStageClearInfo() : m.LoadMapRecordInfo(), 0);
        // Memory keeps its values here, whereas loading a short file first resets them to the
        // defaults.
        EXPECT_EQ(Slots(m), SlotsWith(3, {{3, 30}}));
        EXPECT_EQ(m.GetMapRecordInfo(0)->recordValue, 5);
        EXPECT_TRUE(fs::is_directory(PathOf(name)));
        EXPECT_TRUE(m_log.Contains(PathOf(name) + " cannot be read"));
        // Frees the name again, because the second pass saves both files in the same directory.
        fs::remove(PathOf(name));
    }
}

// A game that cannot save (a second game holds the folder, a read-only folder, a data path
// that is a file) plays on with what it can read, says so once, and touches nothing.
TEST(SavedProgressSavingOff, PlaysOnWithoutSavingAndSaysSoOnce) {
    TempDir dir;
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before the engine is given its path.
    std::ofstream(dir.File("plain")) << "x";
    // Capturing begins before the engine is built and the lines are counted after it is gone, so
    // messages from construction and shutdown would be counted too.
    LogCapture log;
    {
        engine::Engine game({1280, 720}, engine::FileUtils("", dir.File("plain")),
                            std::make_unique<engine::PngHeaderTextureFactory>(),
                            std::make_unique<engine::RecordingAudioPlayer>());
        CXFileManager m;
        EXPECT_FALSE(m.IsSavingOn());
        EXPECT_EQ(m.LoadOption(), 1);
        // Opening the stage or map select goes on (it used to fail every frame).
        EXPECT_EQ(m.LoadStageClearInfo(), 1);
        EXPECT_EQ(m.LoadMapRecordInfo(), 1);
        // The save reports 0, yet the time is in memory, so progress lasts for as long as the
        // manager does.
        EXPECT_EQ(m.SaveStageClearInfo(1, 50), 0);
        EXPECT_EQ(m.GetStageClearInfo()[1], 50);
        EXPECT_EQ(m.SaveMapRecordInfo(), 0);
        EXPECT_EQ(m.SaveOption(), 0);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "saving is off: " + dir.File("plain") +
                                  " is not a folder; the game plays on without saving");
    EXPECT_TRUE(fs::is_regular_file(dir.File("plain")));

    // A folder that holds files but may not be written gives them to the game.
    CXFileManager writer(SIZE_WH{1280, 720}, dir.Path());
    ASSERT_EQ(writer.SaveStageClearInfo(2, 70), 1);
    const Bytes before = ReadBytesOf(dir.File(kStageClearFileName));
    // The third argument gives a reason for not saving. This manager still loads the folder's
    // files, but its saves return 0 and leave the bytes as they were.
    CXFileManager reader(SIZE_WH{1280, 720}, dir.Path(), "another game holds the folder");
    ASSERT_EQ(reader.LoadStageClearInfo(), 1);
    EXPECT_EQ(reader.GetStageClearInfo()[0], 2);
    EXPECT_EQ(reader.SaveStageClearInfo(3, 10), 0);
    EXPECT_EQ(ReadBytesOf(dir.File(kStageClearFileName)), before);
}

// The engine-built manager keeps its progress in the engine's writable directory.
TEST(SavedProgressEngine, FilesGoToTheWritableDirectory) {
    // Must come before the manager, whose default constructor takes the directory from the engine.
    testing_support::TestEngine engine;
    CXFileManager m;
    ASSERT_EQ(m.LoadStageClearInfo(), 1);
    ASSERT_EQ(m.LoadMapRecordInfo(), 1);
    // The names are spelled out instead of using the constants, so a changed constant, with which
    // existing saves would no longer be found, fails here. Loading is enough to create both files.
    EXPECT_TRUE(fs::is_regular_file(fs::path(engine.DataDir()) / "stgClr.fss"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(engine.DataDir()) / "mRcd.fms"));
}

}  // namespace
