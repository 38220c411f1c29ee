/*
 * Checks how CXFileManager loads, repairs and saves the 124-byte options record. Most tests lay a
 * record out byte by byte, put it under the name the manager reads, load it with a new manager and
 * compare the resulting S_OPTION_USED_FS with the stored or default values. The fixture gives each
 * test its own directory and collects the log, because the wording and number of log lines are
 * part of what is checked. The closing tests leave the fixture and cover the manager built from
 * the running engine and the map choice it carries.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/CXFileManager.h"
#include "engine/Log.h"
#include "support/FileFaults.h"
#include "support/TestEngine.h"

namespace {
namespace fs = std::filesystem;

// The window size given to the managers in the fixture. The default button places follow from it:
// left at 104, 654 and right at 1176, 654, since 720 - 66 = 654 and 1280 - 104 = 1176.
constexpr float kW = 1280;
constexpr float kH = 720;

using Bytes = std::vector<uint8_t>;

// Stores the least significant byte first by shifting, so the layout doesn't depend on the
// machine's own byte order. The caller must leave four bytes from offset on; nothing checks this.
void PutU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
// Goes through the bit pattern, so NaN and infinities reach the file exactly as given.
void PutF32(Bytes& bytes, size_t offset, float value) {
    PutU32(bytes, offset, std::bit_cast<uint32_t>(value));
}
uint32_t GetU32(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    // The cast comes before the shift: a uint8_t would otherwise be promoted to int, and a high
    // byte moved up by 24 could run into the sign bit.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}
float GetF32(const Bytes& bytes, size_t offset) {
    return std::bit_cast<float>(GetU32(bytes, offset));
}

// A complete, valid file in which every field differs from its default.
Bytes MakeNonDefaultFile() {
    // Starting from zeros leaves the ranges that hold no field (0-3, 8-11, 28-39 and 64-123) at
    // zero.
    Bytes bytes(124, 0);
    PutU32(bytes, 4, 0);       // sound off
    // The volume and its copy get different values, so a load that mixed up the two fields would
    // be noticed.
    PutF32(bytes, 12, 0.25f);  // volume
    PutF32(bytes, 16, 0.75f);  // volume copy
    PutU32(bytes, 20, 0);      // background hidden
    PutF32(bytes, 24, 2.0f);   // view scale
    PutF32(bytes, 40, 1.5f);   // button scale
    // Offsets 44 to 56 hold left x, left y, right x and right y. All four values lie inside 1280 x
    // 720, so the window check keeps them unless a test overwrites one.
    PutF32(bytes, 44, 200);
    PutF32(bytes, 48, 300);
    PutF32(bytes, 52, 900);
    PutF32(bytes, 56, 310);
    PutU32(bytes, 60, 1);  // buttons follow touch
    return bytes;
}

// Gives each test an empty directory of its own and records log lines, so a test can tell a
// missing file from a present one and count the warnings.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "optsound-options-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the directory, so it needs the
        // string's own writable buffer. The path is usable only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "FS.fop").string();
        engine::Log::SetStderrEnabled(false);
        // The callback holds a pointer to this fixture, so TearDown has to remove it before the
        // object goes away.
        engine::Log::SetCapture([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        engine::Log::SetCapture({});
        engine::Log::SetStderrEnabled(true);
        // With an error code, remove_all reports a failure without throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Tests that check a load build a new manager for it, so the values come from the file or the
    // defaults and not from an earlier load.
    CXFileManager MakeManager() const { return CXFileManager(SIZE_WH{kW, kH}, m_dir.string()); }

    void WriteFile(const Bytes& bytes) const {
        // Truncation matters when a loop writes several files under the same name: no tail of an
        // earlier one may survive. The stream closes on return, so the bytes are in place before a
        // manager reads them.
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty result, which the size checks of the callers
    // then report.
    Bytes ReadFile() const {
        std::ifstream in(m_path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Path and text must occur in the same line, so a message about another file doesn't count.
    bool LogMentions(const std::string& text) const {
        for (const std::string& line : m_log) {
            if (line.find(m_path) != std::string::npos && line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path m_dir;
    std::string m_path;
    // Grows for the whole test; loops that count lines per case clear it themselves.
    std::vector<std::string> m_log;
};

// Holds only for a manager made for a kW x kH window, because the button defaults are measured
// from its right and bottom edges. Exact comparison works since these values have exact float
// forms.
void ExpectDefaults(const S_OPTION_USED_FS& o) {
    EXPECT_TRUE(o.soundOn);
    EXPECT_EQ(o.volume, 0.5f);
    EXPECT_EQ(o.volumeCopy, 0.5f);
    EXPECT_TRUE(o.backgroundShown);
    EXPECT_EQ(o.viewScale, 1.0f);
    EXPECT_EQ(o.attackButtonScale, 1.0f);
    EXPECT_EQ(o.leftButton.x, 104);
    EXPECT_EQ(o.leftButton.y, kH - 66);
    EXPECT_EQ(o.rightButton.x, kW - 104);
    EXPECT_EQ(o.rightButton.y, kH - 66);
    EXPECT_EQ(o.buttonsFollowTouch, 0);
}

// The first load must return success and also create the file, so the record is checked once in
// memory and once as bytes on disk.
TEST_F(OptionsFileTest, MissingFileIsCreatedWithDefaults) {
    CXFileManager manager = MakeManager();
    ASSERT_EQ(manager.LoadOption(), 1);
    ExpectDefaults(*manager.GetOption());

    const Bytes bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 124u);
    // Byte order spelled out once, independent of the helpers below.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{1, 0, 0, 0}));
    // 0.5f has the bit pattern 0x3F000000, which is 00 00 00 3F with the low byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 16), (Bytes{0x00, 0x00, 0x00, 0x3F}));

    EXPECT_EQ(GetU32(bytes, 4), 1u);
    EXPECT_EQ(GetF32(bytes, 12), 0.5f);
    EXPECT_EQ(GetF32(bytes, 16), 0.5f);
    EXPECT_EQ(GetU32(bytes, 20), 1u);
    EXPECT_EQ(GetF32(bytes, 24), 1.0f);
    EXPECT_EQ(GetF32(bytes, 40), 1.0f);
    EXPECT_EQ(GetF32(bytes, 44), 104.0f);
    EXPECT_EQ(GetF32(bytes, 48), kH - 66);
    EXPECT_EQ(GetF32(bytes, 52), kW - 104);
    EXPECT_EQ(GetF32(bytes, 56), kH - 66);
    EXPECT_EQ(GetU32(bytes, 60), 0u);
    // The unused ranges stay zero.
    for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11})
        EXPECT_EQ(bytes[i], 0) << "offset " << i;
    for (size_t i = 28; i < 40; ++i)
        EXPECT_EQ(bytes[i], 0) << "offset " << i;
    for (size_t i = 64; i < 124; ++i)
        EXPECT_EQ(bytes[i], 0) << "offset " << i;
}

// A game that cannot save still plays: the defaults serve the run and the failed write says why.
TEST_F(OptionsFileTest, MissingFileThatCannotBeWrittenStillLoadsTheDefaults) {
    // A limit of zero bytes makes the write fail with EFBIG, the error named in the expected log
    // text. It has to be in force before LoadOption, because that call tries to create the missing
    // file.
    const testing_support::FileSizeLimit full(0);
    CXFileManager manager = MakeManager();
    EXPECT_EQ(manager.LoadOption(), 1);
    ExpectDefaults(*manager.GetOption());
    EXPECT_FALSE(fs::exists(m_path));
    EXPECT_TRUE(LogMentions(m_path + " cannot be written (writing: " + std::strerror(EFBIG) + ")"));
}

// A coordinate is kept when 0 <= value < window extent, and each one is judged alone: a bad left x
// must not reset left y.
TEST_F(OptionsFileTest, ButtonsOutsideTheWindowTakeTheirDefaults) {
    struct Case {
        size_t offset;
        float stored;
        float loaded;
    };
    const Case kCases[] = {
        {44, kW, 104},   // left x at the right edge is outside
        {44, -1, 104},   //
        {44, NAN, 104},  // not a number is never inside
        {44, 0, 0},      // the left edge is inside
        {44, kW - 0.5f, kW - 0.5f},
        {52, kW, kW - 104},
        {52, -0.5f, kW - 104},
        {48, kH, kH - 66},
        {48, 0, 0},
        {56, -1, kH - 66},
        {56, kH + 100, kH - 66},
        {56, kH - 1, kH - 1},
    };
    for (const Case& c : kCases) {
        // Each case starts from a valid record and spoils one coordinate, so a change in the other
        // three is an error of the load.
        Bytes bytes = MakeNonDefaultFile();
        PutF32(bytes, c.offset, c.stored);
        WriteFile(bytes);
        CXFileManager manager = MakeManager();
        ASSERT_EQ(manager.LoadOption(), 1);
        const S_OPTION_USED_FS& o = *manager.GetOption();
        const float loaded[] = {o.leftButton.x, o.leftButton.y, o.rightButton.x, o.rightButton.y};
        for (size_t k = 0; k < 4; ++k) {
            // Turns the array index into the file offset: k = 2 gives 52, the right button's x.
            const size_t offset = 44 + 4 * k;
            const float expected = offset == c.offset ? c.loaded : GetF32(bytes, offset);
            EXPECT_EQ(loaded[k], expected)
                << "stored " << c.stored << " at " << c.offset << ", field at " << offset;
        }
    }
}

// A damaged or foreign file: every value the game cannot use takes its default, the others stay,
// and one log line names what was replaced.
TEST_F(OptionsFileTest, UnusableValuesTakeTheirDefaultsWithOneLogLine) {
    struct Case {
        size_t offset;
        float stored;
        float loaded;
        const char* named;  // in the log line; null: kept without a word
    };
    // The cases sit on both sides of the accepted ranges: 0 to 1 for the volumes, up to 2 for the
    // view scale, 0.1 to 2 for the button scale, ends included. A view scale of exactly 0 is
    // missing here because it resets nearly the whole record, which has its own test.
    const float inf = INFINITY;
    const Case kCases[] = {
        {12, 1.2e28f, 0.5f, "volume 1.2e+28"},
        {12, NAN, 0.5f, "volume nan"},
        {12, -0.01f, 0.5f, "volume -0.01"},
        {12, 1.0f, 1.0f, nullptr},
        {12, 0.0f, 0.0f, nullptr},
        {16, 1.5f, 0.5f, "volume copy 1.5"},
        {24, inf, 1.0f, "view scale inf"},
        {24, -1.0f, 1.0f, "view scale -1"},
        {24, 2.5f, 1.0f, "view scale 2.5"},
        {24, 1.5f, 1.5f, nullptr},
        {40, 0.05f, 1.0f, "attack button scale 0.05"},
        {40, -inf, 1.0f, "attack button scale -inf"},
        {40, 2.0f, 2.0f, nullptr},
        {40, 0.1f, 0.1f, nullptr},
        {44, 1e23f, 104, "left button x 1e+23"},
        {56, -1e23f, kH - 66, "right button y -1e+23"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " stored " << c.stored);
        Bytes bytes = MakeNonDefaultFile();
        PutF32(bytes, c.offset, c.stored);
        WriteFile(bytes);
        // Lines of earlier cases would otherwise spoil the count of exactly one.
        m_log.clear();
        CXFileManager manager = MakeManager();
        ASSERT_EQ(manager.LoadOption(), 1);
        Bytes loaded(124, 0);
        const S_OPTION_USED_FS& o = *manager.GetOption();
        const std::pair<size_t, float> fields[] = {
            {12, o.volume},        {16, o.volumeCopy},
            {24, o.viewScale},     {40, o.attackButtonScale},
            {44, o.leftButton.x},  {48, o.leftButton.y},
            {52, o.rightButton.x}, {56, o.rightButton.y},
        };
        for (const auto& [offset, value] : fields) {
            // Fields other than the spoiled one must equal what was written, which shows that the
            // repair touches a single value.
            const float expected = offset == c.offset ? c.loaded : GetF32(bytes, offset);
            EXPECT_EQ(value, expected) << "field at " << offset;
        }
        if (c.named) {
            // Has to be a fatal check, because the next line reads m_log[0].
            ASSERT_EQ(m_log.size(), 1u);
            EXPECT_TRUE(LogMentions(c.named)) << m_log[0];
        } else {
            // The message is built only when the check fails, and then the log has at least one
            // line, so m_log[0] exists.
            EXPECT_TRUE(m_log.empty()) << m_log[0];
        }
    }
}

TEST_F(OptionsFileTest, RandomBytesLoadAsValuesTheGameCanUse) {
    Bytes bytes(124);
    // A fixed start value makes the bytes the same on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, since the lowest bits of such a generator repeat after
        // very few steps.
        b = static_cast<uint8_t>(state >> 16);
    }
    WriteFile(bytes);
    CXFileManager manager = MakeManager();
    ASSERT_EQ(manager.LoadOption(), 1);
    const S_OPTION_USED_FS& o = *manager.GetOption();
    // NaN makes both comparisons false, so these range checks catch it as well.
    EXPECT_TRUE(o.volume >= 0 && o.volume <= 1);
    EXPECT_TRUE(o.volumeCopy >= 0 && o.volumeCopy <= 1);
    EXPECT_TRUE(o.viewScale >= 0 && o.viewScale <= 2);
    EXPECT_TRUE(o.attackButtonScale >= 0.1f && o.attackButtonScale <= 2);
    EXPECT_TRUE(o.leftButton.x >= 0 && o.leftButton.x < kW);
    EXPECT_TRUE(o.rightButton.y >= 0 && o.rightButton.y < kH);
    EXPECT_LE(m_log.size(), 1u);
}

// A stored view scale of 0 discards good values too: the valid volume 0.25 comes back as 0.5. Both
// switch settings are tried, to show that they are read from the file and not defaulted.
TEST_F(OptionsFileTest, ZeroViewScaleResetsAllButTheTwoSwitches) {
    for (const bool switchesOn : {false, true}) {
        Bytes bytes = MakeNonDefaultFile();
        PutU32(bytes, 4, switchesOn ? 1 : 0);
        PutU32(bytes, 20, switchesOn ? 1 : 0);
        PutF32(bytes, 24, 0);
        WriteFile(bytes);
        CXFileManager manager = MakeManager();
        ASSERT_EQ(manager.LoadOption(), 1);
        // A copy, so the switches can be set to their defaults below and the rest handed to
        // ExpectDefaults without touching the manager's record.
        S_OPTION_USED_FS o = *manager.GetOption();
        EXPECT_EQ(o.soundOn, switchesOn);
        EXPECT_EQ(o.backgroundShown, switchesOn);
        o.soundOn = true;
        o.backgroundShown = true;
        ExpectDefaults(o);
    }
}

TEST_F(OptionsFileTest, SaveThenLoadGivesTheSameRecord) {
    CXFileManager first = MakeManager();
    ASSERT_EQ(first.LoadOption(), 1);
    // A reference into the manager: the edits below change the very record that SaveOption writes.
    S_OPTION_USED_FS& o = *first.GetOption();
    o.volume = 0.125f;
    o.volumeCopy = 0.125f;
    o.backgroundShown = false;
    o.viewScale = 1.75f;
    // 0.3 has no exact float form, yet the comparison after loading can be exact because the bits
    // are stored unchanged.
    o.attackButtonScale = 0.3f;
    o.leftButton = {10.5f, 20.25f};
    o.rightButton = {1000, 650};
    o.buttonsFollowTouch = 1;
    first.SetSoundOption(false);
    ASSERT_EQ(first.SaveOption(), 1);

    const Bytes bytes = ReadFile();
    ASSERT_EQ(bytes.size(), 124u);
    // The file is also checked directly, as a save and a load that shared the same mistake would
    // agree with each other.
    EXPECT_EQ(GetU32(bytes, 4), 0u);
    EXPECT_EQ(GetU32(bytes, 20), 0u);

    CXFileManager second = MakeManager();
    ASSERT_EQ(second.LoadOption(), 1);
    const S_OPTION_USED_FS& r = *second.GetOption();
    EXPECT_FALSE(r.soundOn);
    EXPECT_EQ(r.volume, 0.125f);
    EXPECT_EQ(r.volumeCopy, 0.125f);
    EXPECT_FALSE(r.backgroundShown);
    EXPECT_EQ(r.viewScale, 1.75f);
    EXPECT_EQ(r.attackButtonScale, 0.3f);
    EXPECT_EQ(r.leftButton.x, 10.5f);
    EXPECT_EQ(r.leftButton.y, 20.25f);
    EXPECT_EQ(r.rightButton.x, 1000.0f);
    EXPECT_EQ(r.rightButton.y, 650.0f);
    EXPECT_EQ(r.buttonsFollowTouch, 1);
}

TEST_F(OptionsFileTest, AnyNonZeroSwitchLoadsAsOnAndSavesAsOne) {
    Bytes bytes = MakeNonDefaultFile();
    PutU32(bytes, 4, 7);
    // Only the top bit is set, so a load that looked at the low byte, or tested for a positive
    // signed number, would wrongly read it as off.
    PutU32(bytes, 20, 0x80000000u);
    WriteFile(bytes);
    CXFileManager manager = MakeManager();
    ASSERT_EQ(manager.LoadOption(), 1);
    EXPECT_TRUE(manager.GetOption()->soundOn);
    EXPECT_TRUE(manager.GetOption()->backgroundShown);
    ASSERT_EQ(manager.SaveOption(), 1);
    const Bytes saved = ReadFile();
    EXPECT_EQ(GetU32(saved, 4), 1u);
    EXPECT_EQ(GetU32(saved, 20), 1u);
}

// A short file gives the fields that lie wholly inside it; the others take their defaults. The
// file itself is left as it is.
TEST_F(OptionsFileTest, ShortFileTakesOnlyTheFieldsItHolds) {
    const Bytes full = MakeNonDefaultFile();
    // The lengths fall around field ends: 7 cuts the sound switch and 8 holds it, 27 cuts the view
    // scale and 28 holds it, 61 and 63 cut the last field. At 123 all fields are present, but the
    // file still counts as short.
    for (const size_t length : {0, 3, 7, 8, 20, 27, 28, 61, 63, 123}) {
        m_log.clear();
        const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        WriteFile(bytes);
        CXFileManager manager = MakeManager();
        ASSERT_EQ(manager.LoadOption(), 1) << length;
        const S_OPTION_USED_FS& o = *manager.GetOption();
        // A field is held when its four bytes end within the file: for offset 24 that takes a
        // length of at least 28.
        const auto has = [length](size_t offset) { return offset + 4 <= length; };
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_EQ(o.soundOn, has(4) ? false : true);
        EXPECT_EQ(o.volume, has(12) ? 0.25f : 0.5f);
        EXPECT_EQ(o.volumeCopy, has(16) ? 0.75f : 0.5f);
        EXPECT_EQ(o.backgroundShown, has(20) ? false : true);
        EXPECT_EQ(o.viewScale, has(24) ? 2.0f : 1.0f);
        EXPECT_EQ(o.attackButtonScale, has(40) ? 1.5f : 1.0f);
        EXPECT_EQ(o.leftButton.x, has(44) ? 200 : 104);
        EXPECT_EQ(o.leftButton.y, has(48) ? 300 : kH - 66);
        EXPECT_EQ(o.rightButton.x, has(52) ? 900 : kW - 104);
        EXPECT_EQ(o.rightButton.y, has(56) ? 310 : kH - 66);
        EXPECT_EQ(o.buttonsFollowTouch, has(60) ? 1 : 0);
        // Loading must not fill the file up to 124 bytes.
        EXPECT_EQ(ReadFile(), bytes);
        EXPECT_TRUE(LogMentions(std::to_string(length) + " of 124"));
    }
}

TEST_F(OptionsFileTest, ShortFileStillGetsTheChecks) {
    Bytes bytes = MakeNonDefaultFile();
    PutF32(bytes, 24, 0);  // view scale 0
    PutF32(bytes, 44, -5);
    // Cuts after left x, so the view scale of 0 is still inside the file and triggers the reset,
    // while the fields from left y on are missing. The switches, stored as 0, must survive.
    bytes.resize(48);
    WriteFile(bytes);
    CXFileManager manager = MakeManager();
    ASSERT_EQ(manager.LoadOption(), 1);
    S_OPTION_USED_FS o = *manager.GetOption();
    EXPECT_FALSE(o.soundOn);
    EXPECT_FALSE(o.backgroundShown);
    o.soundOn = true;
    o.backgroundShown = true;
    ExpectDefaults(o);
}

// Something that exists under the name but cannot be read gives the defaults and is kept, so a
// passing fault never costs the player the saved options.
TEST_F(OptionsFileTest, UnreadableFileGivesDefaultsAndIsKept) {
    {
        // A directory under the file's name exists but holds no bytes to read; the log text tells
        // this case from the failed open below.
        fs::create_directory(m_path);
        CXFileManager manager = MakeManager();
        EXPECT_EQ(manager.LoadOption(), 1);
        ExpectDefaults(*manager.GetOption());
        EXPECT_TRUE(fs::is_directory(m_path));
        EXPECT_TRUE(LogMentions("cannot be read"));
        // Frees the name for the link made next.
        fs::remove(m_path);
    }
    {
        // A link to itself cannot be opened; saving over it would replace the link.
        fs::create_symlink("FS.fop", m_path);
        CXFileManager manager = MakeManager();
        EXPECT_EQ(manager.LoadOption(), 1);
        ExpectDefaults(*manager.GetOption());
        // is_symlink looks at the link itself; a check that followed it would fail on the loop.
        EXPECT_TRUE(fs::is_symlink(m_path));
        EXPECT_TRUE(LogMentions("cannot be opened"));
    }
}

TEST_F(OptionsFileTest, FailedWriteKeepsThePreviousFile) {
    WriteFile(MakeNonDefaultFile());
    CXFileManager manager = MakeManager();
    ASSERT_EQ(manager.LoadOption(), 1);
    const Bytes before = ReadFile();

    manager.GetOption()->volume = 0.9f;
    manager.SetSoundOption(true);
    {
        // A disk that fills part-way through the file.
        const testing_support::FileSizeLimit full(50);
        // 50 bytes are fewer than the 124 of the record, so the write starts and then breaks off.
        // SaveOption must report 0.
        EXPECT_EQ(manager.SaveOption(), 0);
    }
    // The old bytes are intact, so the new record cannot have been written straight over them.
    EXPECT_EQ(ReadFile(), before);
    EXPECT_TRUE(LogMentions(m_path + " cannot be written (writing: " + std::strerror(EFBIG) +
                            "); any previous file is kept"));
    // The options file must be the only entry left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator{}), 1)
        << "the temporary file stays behind";

    // Once the limit is gone the same manager can save again, and the change made before the
    // failure is still in its record.
    EXPECT_EQ(manager.SaveOption(), 1);
    EXPECT_EQ(GetF32(ReadFile(), 12), 0.9f);
}

// The window size is the game's fitted space, not the window's frame.
TEST(CXFileManagerEngine, TakesTheFittedWindowAndTheWritableDirectory) {
    testing_support::TestEngine engine({1000, 600});
    // ShowAll takes the smaller of 1000 / 1280 and 600 / 960, so the whole 1280 x 960 design space
    // stays visible. The defaults are therefore measured from 1280 x 960 and not from 1000 x 600.
    engine.Get().GetView().SetDesignResolution({1280, 960}, engine::ResolutionPolicy::ShowAll);
    // Built without arguments, the manager takes its size and directory from the engine, so the
    // engine and its design resolution must be set up first.
    CXFileManager manager;
    ASSERT_EQ(manager.LoadOption(), 1);
    EXPECT_TRUE(fs::is_regular_file(fs::path(engine.DataDir()) / "FS.fop"));
    EXPECT_EQ(manager.GetOption()->rightButton.x, 1280 - 104);
    EXPECT_EQ(manager.GetOption()->rightButton.y, 960 - 66);
}

TEST(CXFileManagerPlayChoice, StartsUnsetAndStepsToTheNextMap) {
    CXFileManager manager(SIZE_WH{kW, kH}, "unused");
    EXPECT_EQ(manager.GetPlayMode(), 0);
    EXPECT_EQ(manager.GetMapIndexToLoad(), -1);
    manager.SetPlayMode(1);
    EXPECT_EQ(manager.GetPlayMode(), 1);
    manager.SetMapIndexToLoad(3);
    EXPECT_EQ(manager.GetMapIndexToLoad(), 3);
    // kMapIndexNext is a request and not an index: it moves the current index from 3 to 4 and is
    // not stored itself.
    manager.SetMapIndexToLoad(CXFileManager::kMapIndexNext);
    EXPECT_EQ(manager.GetMapIndexToLoad(), 4);
    manager.SetMapIndexToLoad(0);
    EXPECT_EQ(manager.GetMapIndexToLoad(), 0);
}

}  // namespace
