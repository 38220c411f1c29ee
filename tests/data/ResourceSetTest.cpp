/*
 * Checks how CXFileManager loads, replaces and releases its common, menu, game and preview sets,
 * using a small generated content pack. Pack writes the files and a manifest describing them, and
 * keeps the original bytes, map widths and pattern codes so that tests can identify what was
 * loaded and repair what they broke. The tests load the common set first, since actions and maps
 * of later sets may refer to its items. Load results, item counts, pointer identity and the exact
 * log lines together show whether a set was built, kept or dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "format/ActionFile.h"
#include "format/ContentManifest.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;
using Set = CXFileManager::Set;
using Names = std::span<const char* const>;

constexpr SIZE_WH kWinSize = {1280, 720};
// Object-type counts that tell the two lists apart.
constexpr int kMenuObjTypes = 2;
constexpr int kStageObjTypes = 3;

std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    return testing_support::PngHeaderBytes(width, height);
}

// The sheet an action of the built-in content draws from: its name up to the first '_'; the
// clock and gauge actions use the digits sheet.
std::string SheetOf(const std::string& action) {
    // "X_Move" gives "X". Without a '_' the search gives npos and substr returns the whole name.
    const std::string prefix = action.substr(0, action.find('_'));
    return prefix == "Time" || prefix == "Hp" ? "Number" : prefix;
}

// A small but complete content pack: one frame per sheet, one motion per action, empty pattern
// sets with distinct codes (unless overridden) and empty maps of distinct widths. Stage01 holds
// two objects, one drawn with a common action and one with a game action.
class Pack {
public:
    // Keeps a reference, so the engine must outlive the pack.
    explicit Pack(TestEngine& engine) : m_engine(engine) {}

    // Pattern codes by set name. Read only by WriteAll, so a test that fills this in has to call
    // WriteAll again.
    std::map<std::string, uint32_t> codeOverrides;

    // Can be called repeatedly: files are overwritten and pattern codes dealt out afresh, while
    // map widths stay as first chosen. The manifest comes last because the writes before it
    // collect its entries.
    void WriteAll() {
        for (Names sheets : {Names(kCommonFrameNames), Names(kMenuFrameNames),
                             Names(kGameFrameNames), Names(kPreviewFrameNames)}) {
            for (const char* name : sheets)
                WriteSheet(name);
        }
        for (Names actions : {Names(kCommonActionNames), Names(kMenuActionNames),
                              Names(kGameActionNames), Names(kPreviewActionNames)}) {
            for (const char* name : actions)
                WriteAction(name);
        }
        // Codes count up from 1000, so small override values such as 7 or 9 cannot meet a
        // generated one.
        uint32_t code = 1000;
        for (Names sets :
             {Names(kCommonPatternNames), Names(kMenuPatternNames), Names(kGamePatternNames)}) {
            for (const char* name : sets) {
                const auto found = codeOverrides.find(name);
                // The counter moves on only when a set has no override, because the conditional
                // evaluates just one of its branches.
                WritePatternSet(name, found != codeOverrides.end() ? found->second : code++);
            }
        }
        int32_t width = 100;
        for (Names maps : {Names(kMenuMapNames), Names(kStageModeMapNames), Names(kMapModeMapNames),
                           Names(kPreviewMapNames)}) {
            for (const char* name : maps) {
                // A name may stand in more than one list. It keeps the width it got first, so a
                // width still identifies one map.
                if (!m_widths.count(name)) m_widths[name] = width++;
                WriteMap(name);
            }
        }
        WriteObjTypes(kMenuObjTypeFileName, kMenuObjTypes);
        WriteObjTypes(kStageObjTypeFileName, kStageObjTypes);
        WriteManifest();
    }

    // Tests recognise a loaded map by its width. An unknown name makes at() throw, so a misspelt
    // map cannot pass unnoticed.
    float WidthOf(const std::string& map) const { return static_cast<float>(m_widths.at(map)); }
    uint32_t CodeOf(const std::string& set) const { return m_codes.at(set); }
    // A file packaged damaged, or not at all: the manifest agrees, so the loaders meet it.
    void Corrupt(const std::string& file) {
        // Only the file and its manifest entry change; m_files keeps the original bytes, from
        // which Restore works.
        Damage(file, {0xFF});
        m_manifest[file] = MakeContentManifestEntry(std::vector<uint8_t>{0xFF});
        WriteManifest();
    }
    void Remove(const std::string& file) {
        // The bytes stay in m_files here too, so a removed file can be restored.
        Delete(file);
        m_manifest.erase(file);
        WriteManifest();
    }
    // Puts back the file, and its manifest entry, as WriteAll wrote them.
    void Restore(const std::string& file) {
        m_engine.WriteAsset(file, m_files.at(file));
        m_manifest[file] = MakeContentManifestEntry(m_files.at(file));
        WriteManifest();
    }
    // Changes behind the manifest's back, as a damaged copy or disk would.
    void Damage(const std::string& file, const std::vector<uint8_t>& bytes) {
        m_engine.WriteAsset(file, bytes);
    }
    void Delete(const std::string& file) {
        std::filesystem::remove(m_engine.Get().GetFileUtils().GetAssetPath(file));
    }
    // The bytes as last written by WriteAll, whatever Corrupt, Damage or Delete have done to the
    // file since.
    const std::vector<uint8_t>& Packaged(const std::string& file) const { return m_files.at(file); }
    // Writes out the whole of m_manifest, so a change to the map has no effect on disk until this
    // is called.
    void WriteManifest() {
        const std::string text = WriteContentManifest(m_manifest);
        m_engine.WriteAsset(kContentManifestName, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Takes away only the entry; the file itself stays and can still be loaded.
    void ForgetInManifest(const std::string& file) {
        m_manifest.erase(file);
        WriteManifest();
    }

private:
    // Keeps file, manifest entry and stored original in step. The move comes last because the two
    // lines before it still need the bytes.
    void Write(const std::string& file, std::vector<uint8_t> bytes) {
        m_engine.WriteAsset(file, bytes);
        m_manifest[file] = MakeContentManifestEntry(bytes);
        m_files[file] = std::move(bytes);
    }
    void WriteSheet(const std::string& name) {
        FrameSheetDesc d;
        d.name = name;
        d.textureCount = 1;
        FrameSheetFrameDesc f;
        f.width = 8;
        f.height = 8;
        d.frames.push_back(f);
        // The sheet declares one texture, so it needs exactly one image beside it, named with the
        // number 00. Its single 8 x 8 frame fits inside the 16 x 16 size given there.
        Write(name + ".anf", WriteFrameSheetFile(d));
        Write(name + "00.png", Png(16, 16));
    }
    // One motion with one frame is enough for the tests that compare GetMotion(0) of an action
    // with the motion of a map object.
    void WriteAction(const std::string& name) {
        ActionFileDesc d;
        d.sheetName = SheetOf(name);
        d.actionName = name;
        MotionDesc motion;
        MotionFrameDesc frame;
        frame.seconds = 0.1f;
        motion.frames.push_back(frame);
        d.motions.push_back(motion);
        Write(name + ".act", WriteActionFile(d));
    }
    void WritePatternSet(const std::string& name, uint32_t code) {
        PatternSetDesc d;
        d.patternCode = code;
        d.sheetName = SheetOf(name);
        // Remembers the code for CodeOf, including one that came from an override.
        m_codes[name] = code;
        Write(name + ".pts", WritePatternSetFile(d));
    }
    void WriteMap(const std::string& name) {
        MapFileDesc d;
        d.width = m_widths.at(name);
        d.height = 480;
        if (name == "Stage01") {
            d.sheetNames = {"X", "M1"};
            // The first number after a name picks the sheet in the list above: X_Move uses entry
            // 0, X, and M1_Stay entry 1, M1. The objects below pick their action from this list in
            // the same way, so one refers to the common set and the other to the game set.
            d.actionNames = {{"X_Move", 0, 0}, {"M1_Stay", 1, 0}};
            MapObjDesc common;
            common.actionIndex = 0;
            MapObjDesc own;
            own.actionIndex = 1;
            d.objects = {common, own};
        }
        Write(name + ".xmm", WriteMapFile(d));
    }
    // Only the length of the list matters to the tests. The pattern code 1000 is the first one
    // WriteAll hands out.
    void WriteObjTypes(const std::string& file, int count) {
        ObjectTypeListDesc d;
        for (int i = 0; i < count; ++i) {
            ObjectTypeDesc t;
            t.type = i;
            t.patternCode = 1000;
            d.types.push_back(t);
        }
        Write(file, WriteObjectTypeListFile(d));
    }

    TestEngine& m_engine;
    std::map<std::string, int32_t> m_widths;
    std::map<std::string, uint32_t> m_codes;
    // The undamaged bytes of each file, the source for Restore and Packaged.
    std::map<std::string, std::vector<uint8_t>> m_files;
    // The entries as they should stand on disk after the next WriteManifest; Damage and Delete
    // leave them alone on purpose.
    ContentManifest m_manifest;
};

// Writes a complete pack before each test, so a test starts with whole files whatever an earlier
// one broke.
class ResourceSetTest : public ::testing::Test {
protected:
    ResourceSetTest() : m_engine({1280, 720}, m_assets.Path()), m_pack(m_engine) {}

    void SetUp() override { m_pack.WriteAll(); }

    CXFileManager MakeManager() const { return CXFileManager(kWinSize, m_engine.DataDir()); }

    // The order of these members matters: the engine is given the path of m_assets, and the pack
    // holds a reference to the engine. They are destroyed in reverse order.
    TempDir m_assets;
    TestEngine m_engine;
    Pack m_pack;
    LogCapture m_log;
};

// Keeps the order of the array, so comparing the result with a name table checks positions as well
// as contents.
template <typename T>
std::vector<std::string> NamesOf(const ResourceArray<T>& items) {
    std::vector<std::string> names;
    for (const T* item : items.Items())
        names.push_back(item->GetName());
    return names;
}

std::vector<std::string> Strings(Names names) {
    return std::vector<std::string>(names.begin(), names.end());
}

// The arrays follow the name tables, which pattern sets and maps index.
TEST_F(ResourceSetTest, SetsLoadInTheOrderOfTheirNameTables) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    // One index serves both the menu and the game load below; the preview gets its index as an
    // argument.
    fm.SetMapIndexToLoad(0);
    ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 0), 1);
    ASSERT_EQ(fm.LoadObjOnlyPreviewMap(0), 1);

    // An empty pattern list, as for the preview, means that the set must hold no pattern sets.
    struct Expected {
        Set set;
        Names frames;
        Names actions;
        Names patterns;
    };
    const Expected kSets[] = {
        {Set::Common, kCommonFrameNames, kCommonActionNames, kCommonPatternNames},
        {Set::Menu, kMenuFrameNames, kMenuActionNames, kMenuPatternNames},
        {Set::Game, kGameFrameNames, kGameActionNames, kGamePatternNames},
        {Set::Preview, kPreviewFrameNames, kPreviewActionNames, {}},
    };
    for (const Expected& e : kSets) {
        SCOPED_TRACE(static_cast<int>(e.set));
        EXPECT_EQ(NamesOf(fm.GetFrames(e.set)), Strings(e.frames));
        EXPECT_EQ(NamesOf(fm.GetActions(e.set)), Strings(e.actions));
        const ResourceArray<CXPatternMgr>& sets = fm.GetPatternMgrs(e.set);
        // Fatal on a mismatch, because the loop uses the same index for the name table.
        ASSERT_EQ(sets.Count(), static_cast<int>(e.patterns.size()));
        for (int i = 0; i < sets.Count(); ++i)
            EXPECT_EQ(sets.Get(i)->GetPatternCode(), m_pack.CodeOf(e.patterns[i])) << i;
    }
    // The accessors for a single set must expose the same array as GetPatternMgrs, so the pointers
    // are compared and not the contents.
    EXPECT_EQ(fm.GetPatternMgrPP(), fm.GetPatternMgrs(Set::Common).Data());
    EXPECT_EQ(fm.GetCountPatternMgr(), 8);
    EXPECT_EQ(fm.GetPatternMgrPPMenu(), fm.GetPatternMgrs(Set::Menu).Data());
    EXPECT_EQ(fm.GetCountPatternMgrMenu(), 10);
    EXPECT_EQ(fm.GetPatternMgrPPGame(), fm.GetPatternMgrs(Set::Game).Data());
    EXPECT_EQ(fm.GetCountPatternMgrGame(), 10);
    // Actions found their sheets in the combined list: a game action draws from the game sheet.
    EXPECT_EQ(fm.GetActions(Set::Game).Get(4)->GetFrame(), fm.GetFrames(Set::Game).Get(1));
    // A clean load writes no log line, not even a warning.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(ResourceSetTest, TheCommonSetLoadsOnce) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    // The address alone would not prove much, since a reload might reuse it. Taking a needed file
    // away makes an attempted reload fail as well.
    const CXPatternMgr* first = fm.GetPatternMgrPP()[0];
    m_pack.Remove("Debug.anf");  // a second load would fail on it
    EXPECT_EQ(fm.LoadObject(), 1);
    EXPECT_EQ(fm.GetPatternMgrPP()[0], first);
    EXPECT_TRUE(m_log.Lines().empty());
}

// Map index 0 plays the first map of its list; the map index moves on by one with 1000.
TEST_F(ResourceSetTest, GameMapsComeFromTheListOfThePlayMode) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(0);
    // The second argument picks the list of maps: 0 gives Stage01 with StageResult, 1 gives SCP1
    // with RecordResult. BGMap serves both.
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 0), 1);
    EXPECT_EQ(fm.GetCurMap()->GetWidth(), m_pack.WidthOf("Stage01"));
    EXPECT_EQ(fm.GetBGMap()->GetWidth(), m_pack.WidthOf("BGMap"));
    EXPECT_EQ(fm.GetResultMap()->GetWidth(), m_pack.WidthOf("StageResult"));
    EXPECT_EQ(fm.GetCurMap()->GetScreenSize().width, kWinSize.width);
    EXPECT_EQ(fm.GetCountObjTypeInMap(), kStageObjTypes);
    // The played map saw the common items ahead of the game's.
    ASSERT_EQ(fm.GetCurMap()->GetCountMapObj(), 2);
    // Comparing motion pointers shows which action the map object was tied to: it must be the very
    // item of the common set, not one that merely looks alike.
    EXPECT_EQ(fm.GetCurMap()->GetMapObj(0)->GetMotion(),
              fm.GetActions(Set::Common).Get(14)->GetMotion(0));  // X_Move
    EXPECT_EQ(fm.GetCurMap()->GetMapObj(1)->GetMotion(),
              fm.GetActions(Set::Game).Get(4)->GetMotion(0));  // M1_Stay

    // Noted so that the later load can be seen to change the played map but not the game set.
    const CXPatternMgr* gameSet = fm.GetPatternMgrPPGame()[0];
    fm.SetMapIndexToLoad(3);
    fm.SetMapIndexToLoad(CXFileManager::kMapIndexNext);
    fm.SetMapIndexToLoad(CXFileManager::kMapIndexNext);
    // The index went 3, 4, 5. It counts from 0, so the map expected below is Stage06.
    EXPECT_EQ(fm.GetMapIndexToLoad(), 5);
    ASSERT_EQ(fm.LoadObjOnlyGame(true, 0), 1);
    EXPECT_EQ(fm.GetCurMap()->GetWidth(), m_pack.WidthOf("Stage06"));
    EXPECT_EQ(fm.GetPatternMgrPPGame()[0], gameSet);  // kept

    fm.SetMapIndexToLoad(17);
    ASSERT_EQ(fm.LoadObjOnlyGame(true, 0), 1);
    EXPECT_EQ(fm.GetCurMap()->GetWidth(), m_pack.WidthOf("Stage18"));
    fm.SetMapIndexToLoad(CXFileManager::kMapIndexNext);  // past the last stage
    // Index 18 lies past the last stage at 17. The load fails and the previous map is gone too, so
    // after a 0 there is no played map to use.
    EXPECT_EQ(fm.LoadObjOnlyGame(true, 0), 0);
    EXPECT_EQ(fm.GetCurMap(), nullptr);

    // Lets go of the stage maps and the game set before the other play mode is loaded from
    // scratch.
    fm.ReleaseObjectGame();
    fm.SetMapIndexToLoad(0);
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 1), 1);
    EXPECT_EQ(fm.GetCurMap()->GetWidth(), m_pack.WidthOf("SCP1"));
    EXPECT_EQ(fm.GetBGMap()->GetWidth(), m_pack.WidthOf("BGMap"));
    EXPECT_EQ(fm.GetResultMap()->GetWidth(), m_pack.WidthOf("RecordResult"));
    fm.SetMapIndexToLoad(4);
    ASSERT_EQ(fm.LoadObjOnlyGame(true, 1), 1);
    EXPECT_EQ(fm.GetCurMap()->GetWidth(), m_pack.WidthOf("SCP5"));
}

// The menu set stays while the menu map is replaced; a menu load lets go of the game maps.
TEST_F(ResourceSetTest, MenuMapsFollowTheMapIndex) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(0);
    // Loads the game first, so that there are game maps for the menu load to drop.
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 0), 1);
    ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
    EXPECT_EQ(fm.GetCurMap(), nullptr);
    EXPECT_EQ(fm.GetBGMap(), nullptr);
    EXPECT_EQ(fm.GetResultMap(), nullptr);
    EXPECT_EQ(fm.GetCurMapMenu()->GetWidth(), m_pack.WidthOf("MainMenu"));
    // There is one list of object types at a time, and the latest menu or game load decides it:
    // here the menu's two types replace the three of the stage.
    EXPECT_EQ(fm.GetCountObjTypeInMap(), kMenuObjTypes);

    const CXPatternMgr* menuSet = fm.GetPatternMgrPPMenu()[0];
    for (int index : {1, 2}) {
        fm.SetMapIndexToLoad(index);
        ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
        EXPECT_EQ(fm.GetCurMapMenu()->GetWidth(), m_pack.WidthOf(kMenuMapNames[index]));
        // The same object as before, so changing the menu map doesn't rebuild the menu's pattern
        // sets.
        EXPECT_EQ(fm.GetPatternMgrPPMenu()[0], menuSet);
    }
    fm.SetMapIndexToLoad(3);
    // The menu indexes that load are 0 to 2; 3 must fail with a single log line.
    EXPECT_EQ(fm.LoadObjOnlyMenu(), 0);
    EXPECT_EQ(m_log.Lines().size(), 1u);
}

TEST_F(ResourceSetTest, PatternSetsAreFoundCommonThenGameThenMenu) {
    // Code 7 goes to three pattern sets and 9 to one of the menu and one of the game, so a lookup
    // has to choose between equals.
    m_pack.codeOverrides = {{"B", 7}, {"MA", 7}, {"M1001", 7}, {"MI_TV", 9}, {"In_Attack", 9}};
    // SetUp has already written the pack with distinct codes, so it is written again with the
    // overrides.
    m_pack.WriteAll();
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(0);
    // The menu is loaded before the game, yet the game set must win for code 9. The result
    // therefore comes from the fixed search order and not from the order of loading.
    ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 0), 1);

    const ResourceArray<CXPatternMgr>& common = fm.GetPatternMgrs(Set::Common);
    const ResourceArray<CXPatternMgr>& menu = fm.GetPatternMgrs(Set::Menu);
    const ResourceArray<CXPatternMgr>& game = fm.GetPatternMgrs(Set::Game);
    EXPECT_EQ(fm.GetPatternMgrWithCode(7), common.Get(0));                          // B
    EXPECT_EQ(fm.GetPatternMgrWithCode(9), game.Get(1));                            // In_Attack
    EXPECT_EQ(fm.GetPatternMgrWithCode(m_pack.CodeOf("MapIcon")), menu.Get(9));     // menu only
    EXPECT_EQ(fm.GetPatternMgrWithCode(m_pack.CodeOf("MenuOnPlay")), game.Get(9));  // game only
    EXPECT_EQ(fm.GetPatternMgrWithCode(12345), nullptr);

    // Without the game set the lookup for 9 falls through to the menu, and a code that only the
    // game had is no longer found.
    fm.ReleaseObjectGame();
    EXPECT_EQ(fm.GetPatternMgrWithCode(9), menu.Get(2));  // MI_TV
    EXPECT_EQ(fm.GetPatternMgrWithCode(m_pack.CodeOf("MenuOnPlay")), nullptr);
}

// Each release lets go of its own set and maps and nothing else.
TEST_F(ResourceSetTest, EachReleaseLetsGoOfItsOwnSet) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(2);
    ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
    ASSERT_EQ(fm.LoadObjOnlyPreviewMap(1), 1);
    // Comes after the menu load, which would otherwise drop the game maps again.
    ASSERT_EQ(fm.LoadObjOnlyGame(false, 1), 1);  // map index 2: SCP3
    // Counts sheets, actions and pattern sets, in this order, as they are at the moment of the
    // call.
    const auto counts = [&fm](Set set) {
        return std::vector<int>{fm.GetFrames(set).Count(), fm.GetActions(set).Count(),
                                fm.GetPatternMgrs(set).Count()};
    };
    // The size of the complete common set, which must hold until ReleaseObject.
    const std::vector<int> common = {6, 20, 8};
    const std::vector<int> none = {0, 0, 0};

    fm.ReleaseObjectMenu();
    EXPECT_EQ(counts(Set::Menu), none);
    EXPECT_EQ(fm.GetCurMapMenu(), nullptr);
    EXPECT_EQ(counts(Set::Game), (std::vector<int>{3, 11, 10}));
    EXPECT_NE(fm.GetCurMap(), nullptr);
    EXPECT_EQ(fm.GetCurMapPreview()->GetWidth(), m_pack.WidthOf("SCP2"));

    fm.ReleaseObjectPreviewMap();
    EXPECT_EQ(counts(Set::Preview), none);
    EXPECT_EQ(fm.GetCurMapPreview(), nullptr);
    // A load of the preview index already held returns -1, so the 1 here shows that the release
    // cleared the remembered index.
    EXPECT_EQ(fm.LoadObjOnlyPreviewMap(1), 1);  // the index was forgotten
    fm.ReleaseObjectPreviewMap();

    fm.ReleaseObjectGame();
    EXPECT_EQ(counts(Set::Game), none);
    EXPECT_EQ(fm.GetCurMap(), nullptr);
    EXPECT_EQ(fm.GetBGMap(), nullptr);
    EXPECT_EQ(fm.GetResultMap(), nullptr);
    EXPECT_EQ(counts(Set::Common), common);
    // The object types belong to none of the set releases. The three from the game load stay until
    // ReleaseObjTypeInMap.
    EXPECT_EQ(fm.GetCountObjTypeInMap(), kStageObjTypes);

    fm.ReleaseObjTypeInMap();
    EXPECT_EQ(fm.GetCountObjTypeInMap(), 0);
    fm.ReleaseObject();
    EXPECT_EQ(counts(Set::Common), none);
    // Releasing again is harmless, and so is the destructor afterwards.
    fm.ReleaseObject();
    fm.ReleaseObjectGame();
    fm.ReleaseObjectMenu();
    fm.ReleaseObjectPreviewMap();
}

// LoadObjOnlyPreviewMap has three answers: 1 when it loaded a map, -1 when that index is already
// held and nothing was done, and 0 on failure.
TEST_F(ResourceSetTest, ThePreviewLoadsOncePerIndexAndKeepsTheObjectTypes) {
    CXFileManager fm = MakeManager();
    ASSERT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(2);
    ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
    EXPECT_EQ(fm.LoadObjOnlyPreviewMap(2), 1);
    const CXMap* preview = fm.GetCurMapPreview();
    EXPECT_EQ(preview->GetWidth(), m_pack.WidthOf("SCP3"));
    EXPECT_EQ(fm.LoadObjOnlyPreviewMap(2), -1);
    EXPECT_EQ(fm.GetCurMapPreview(), preview);
    EXPECT_EQ(fm.LoadObjOnlyPreviewMap(4), 1);
    EXPECT_EQ(fm.GetCurMapPreview()->GetWidth(), m_pack.WidthOf("SCP5"));
    // The preview brings no object types of its own, so the two of the menu must still be in
    // place.
    EXPECT_EQ(fm.GetCountObjTypeInMap(), kMenuObjTypes);
    EXPECT_EQ(fm.GetCurMapMenu()->GetWidth(), m_pack.WidthOf("SelectMap"));
    fm.ReleaseObjectPreviewMap();
    EXPECT_EQ(fm.LoadObjOnlyPreviewMap(2), 1);
    EXPECT_TRUE(m_log.Lines().empty());
    for (int index : {-1, 5}) {
        EXPECT_EQ(fm.LoadObjOnlyPreviewMap(index), 0);
        // An index outside 0 to 4 is refused and leaves the current preview map standing, unlike
        // the game load past its last stage.
        EXPECT_NE(fm.GetCurMapPreview(), nullptr);
    }
}

// The stage at which a file breaks the load, and what the manager holds afterwards.
enum class Step { Common, Menu, Game, Preview };

// One broken file and the state expected after the load that meets it. A set loads in the order
// sheets, actions, pattern sets, object types, maps, so the counts show how far it got.
struct FailCase {
    const char* file;
    bool missing;  // removed rather than damaged
    Step step;
    std::vector<int> held;  // the step's sheets, actions and pattern sets (preview: two)
    bool map;               // the step's (first) map exists, part-loaded
    bool bgMap = false;
    bool resultMap = false;
};

// The counts include the item whose file failed: MapIcon.pts breaks the tenth of ten menu pattern
// sets and the count is still 10. Likewise a map that failed to load exists as an object. In the
// game step the played map comes first, then the background map, then the result map.
const FailCase kFailCases[] = {
    {"B.anf", true, Step::Common, {4, 0, 0}, false},
    {"D_Attack.act", false, Step::Common, {6, 9, 0}, false},
    {"Hp.pts", false, Step::Common, {6, 20, 6}, false},
    {"MI.anf", false, Step::Menu, {2, 0, 0}, false},
    {"MI_TV.act", true, Step::Menu, {4, 5, 0}, false},
    {"MapIcon.pts", false, Step::Menu, {4, 13, 10}, false},
    {"Menu.xoi", true, Step::Menu, {4, 13, 10}, false},
    {"MainMenu.xmm", false, Step::Menu, {4, 13, 10}, true},
    {"M3.anf", false, Step::Game, {3, 0, 0}, false},
    {"M1_Move3.act", false, Step::Game, {3, 7, 0}, false},
    {"M1011.pts", true, Step::Game, {3, 11, 9}, false},
    {"Stage.xoi", false, Step::Game, {3, 11, 10}, false},
    {"Stage01.xmm", false, Step::Game, {3, 11, 10}, true},
    {"BGMap.xmm", true, Step::Game, {3, 11, 10}, true, true},
    {"StageResult.xmm", false, Step::Game, {3, 11, 10}, true, true, true},
    {"M1.anf", false, Step::Preview, {1, 0}, false},
    {"M1_Scff.act", true, Step::Preview, {1, 6}, false},
    {"SCP3.xmm", false, Step::Preview, {1, 6}, true},
};

// Sets the map index itself, so a repeated call tries the same files. The indexes match the table:
// 0 leads to MainMenu and Stage01, 2 to the preview map SCP3.
int RunStep(CXFileManager& fm, Step step) {
    switch (step) {
        case Step::Common:
            return fm.LoadObject();
        case Step::Menu:
            fm.SetMapIndexToLoad(0);
            return fm.LoadObjOnlyMenu();
        case Step::Game:
            fm.SetMapIndexToLoad(0);
            return fm.LoadObjOnlyGame(false, 0);
        case Step::Preview:
            return fm.LoadObjOnlyPreviewMap(2);
    }
    return 0;
}

// The first file that fails stops its set; what was built stays, is released cleanly, and the
// next load starts the broken kind over.
TEST_F(ResourceSetTest, AFailingFileStopsItsSet) {
    for (const FailCase& c : kFailCases) {
        SCOPED_TRACE(c.file);
        m_log.Clear();
        CXFileManager fm = MakeManager();
        // Whatever the step depends on is loaded while the files are whole, so the file broken
        // afterwards can only hit the step under test.
        if (c.step != Step::Common) {
            ASSERT_EQ(fm.LoadObject(), 1);
        }
        if (c.step == Step::Preview) {
            fm.SetMapIndexToLoad(2);
            ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
        }
        if (c.missing) {
            m_pack.Remove(c.file);
        } else {
            m_pack.Corrupt(c.file);
        }

        // Each step signals failure with 0, whichever kind of file was broken.
        EXPECT_EQ(RunStep(fm, c.step), 0);
        // Exactly one line: the load must stop at the first failure, without follow-up messages
        // from later files.
        ASSERT_EQ(m_log.Lines().size(), 1u);
        // rfind with position 0 can match only at the very start, so this asks whether the line
        // begins with the file name.
        EXPECT_EQ(m_log.Lines()[0].rfind(c.file, 0), 0u) << m_log.Lines()[0];

        const Set set = c.step == Step::Common ? Set::Common
                        : c.step == Step::Menu ? Set::Menu
                        : c.step == Step::Game ? Set::Game
                                               : Set::Preview;
        // Reads the manager anew on each call, as it is used once after the failure and once after
        // the repair. The preview has no pattern sets and gives two counts.
        const auto held = [&fm, set] {
            std::vector<int> counts = {fm.GetFrames(set).Count(), fm.GetActions(set).Count()};
            if (set != Set::Preview) counts.push_back(fm.GetPatternMgrs(set).Count());
            return counts;
        };
        EXPECT_EQ(held(), c.held);
        const CXMap* map = c.step == Step::Menu      ? fm.GetCurMapMenu()
                           : c.step == Step::Preview ? fm.GetCurMapPreview()
                                                     : fm.GetCurMap();
        EXPECT_EQ(map != nullptr, c.map);
        EXPECT_EQ(fm.GetBGMap() != nullptr, c.bgMap);
        EXPECT_EQ(fm.GetResultMap() != nullptr, c.resultMap);

        // The set comes back whole once the file is right again. A preview map that failed
        // keeps its index, so it is not tried again every frame; a failed preview sheet or
        // action leaves the index alone.
        m_pack.Restore(c.file);
        m_log.Clear();
        // Index 2 counts as already held although its map failed, hence -1. Another index clears
        // the way and loads normally.
        if (c.step == Step::Preview && c.map) {
            EXPECT_EQ(fm.LoadObjOnlyPreviewMap(2), -1);
            EXPECT_EQ(fm.LoadObjOnlyPreviewMap(3), 1);
        } else {
            // The same manager tries again, without a release in between.
            EXPECT_EQ(RunStep(fm, c.step), 1);
        }
        EXPECT_TRUE(m_log.Lines().empty());
        // The sizes of the complete sets. A retry that added to the part-loaded kind would
        // overshoot them: after B.anf there are 4 sheets, and the repaired load must end at 6 and
        // not at 10.
        const std::map<Set, std::vector<int>> kWhole = {{Set::Common, {6, 20, 8}},
                                                        {Set::Menu, {4, 13, 10}},
                                                        {Set::Game, {3, 11, 10}},
                                                        {Set::Preview, {1, 6}}};
        EXPECT_EQ(held(), kWhole.at(set));
    }
}

// A part-loaded set is released by its release operation and by the destructor alike.
TEST_F(ResourceSetTest, APartLoadIsReleasedCleanly) {
    for (const FailCase& c : kFailCases) {
        SCOPED_TRACE(c.file);
        CXFileManager fm = MakeManager();
        ASSERT_EQ(fm.LoadObject(), 1);
        fm.SetMapIndexToLoad(2);
        ASSERT_EQ(fm.LoadObjOnlyMenu(), 1);
        // Here the file is damaged in every case, also where the table says missing; only the
        // release is of interest.
        m_pack.Corrupt(c.file);
        switch (c.step) {
            case Step::Common:
                // The common set loads only once, so it has to be released before LoadObject will
                // read the damaged file.
                fm.ReleaseObject();
                EXPECT_EQ(fm.LoadObject(), 0);
                fm.ReleaseObject();
                EXPECT_EQ(fm.GetFrames(Set::Common).Count(), 0);
                break;
            case Step::Menu:
                // The menu set is kept from one load to the next as well, so without this release
                // a damaged sheet or action would not be read again.
                fm.ReleaseObjectMenu();
                EXPECT_EQ(RunStep(fm, c.step), 0);
                fm.ReleaseObjectMenu();
                EXPECT_EQ(fm.GetCurMapMenu(), nullptr);
                break;
            case Step::Game:
                // No release is needed first, because this manager has not loaded the game set
                // yet.
                EXPECT_EQ(RunStep(fm, c.step), 0);
                fm.ReleaseObjectGame();
                EXPECT_EQ(fm.GetCurMap(), nullptr);
                break;
            case Step::Preview:
                EXPECT_EQ(RunStep(fm, c.step), 0);
                fm.ReleaseObjectPreviewMap();
                EXPECT_EQ(fm.GetCurMapPreview(), nullptr);
                break;
        }
        // Load the broken step once more and leave it to the destructor.
        RunStep(fm, c.step);
        // Makes the pack whole again for the next case. The manager, still holding the part-loaded
        // set, is destroyed right after this.
        m_pack.Restore(c.file);
    }
}

}  // namespace

namespace {

// Changes one bit and keeps the length, so the file is reported as changed and not as short. The
// argument is a copy, so the pack's original stays intact.
std::vector<uint8_t> Flipped(std::vector<uint8_t> bytes, size_t at) {
    bytes[at] ^= 0x01;
    return bytes;
}

// Files damaged after packaging are checked before the set loads: every one is named with
// what is wrong, and nothing of the set is built. A changed pattern code is the pattern set's
// fault, not that of the map that refers to it.
TEST_F(ResourceSetTest, DamagedFilesAreEachNamedBeforeTheSetLoads) {
    CXFileManager fm = MakeManager();
    const std::vector<uint8_t> sheet = m_pack.Packaged("X.anf");
    // Keeps just the first 10 bytes, the number the log line below must name.
    m_pack.Damage("X.anf", std::vector<uint8_t>(sheet.begin(), sheet.begin() + 10));
    m_pack.Damage("B_Move.act", Flipped(m_pack.Packaged("B_Move.act"), 20));
    m_pack.Delete("Number00.png");
    EXPECT_EQ(fm.LoadObject(), 0);
    // Three faults give three lines: the check against the manifest goes through the whole set,
    // where a loader stops at its first bad file. The sheet and the image are reported ahead of
    // the action.
    ASSERT_EQ(m_log.Lines().size(), 3u);
    EXPECT_EQ(m_log.Lines()[0], "X.anf: short (10 of " + std::to_string(sheet.size()) + " bytes)");
    EXPECT_EQ(m_log.Lines()[1], "Number00.png: missing (packaged: " +
                                    std::to_string(m_pack.Packaged("Number00.png").size()) +
                                    " bytes)");
    EXPECT_EQ(m_log.Lines()[2].rfind("B_Move.act: changed (", 0), 0u) << m_log.Lines()[2];
    // No sheet was built, although other sheets of the set were undamaged.
    EXPECT_EQ(fm.GetFrames(Set::Common).Count(), 0);

    for (const char* file : {"X.anf", "B_Move.act", "Number00.png"})
        m_pack.Restore(file);
    m_log.Clear();
    // The failed check leaves nothing behind that would hinder the same manager from loading the
    // repaired files.
    ASSERT_EQ(fm.LoadObject(), 1);
    m_pack.Damage("MI_Beam.pts", Flipped(m_pack.Packaged("MI_Beam.pts"), 0));
    // Damaged as well, but it must not show up in the log: the menu load ends at the pattern set
    // before the map is looked at.
    m_pack.Damage("MainMenu.xmm", Flipped(m_pack.Packaged("MainMenu.xmm"), 5));
    fm.SetMapIndexToLoad(0);
    EXPECT_EQ(fm.LoadObjOnlyMenu(), 0);
    ASSERT_EQ(m_log.Lines().size(), 1u) << "the map is checked when the pattern sets have loaded";
    EXPECT_EQ(m_log.Lines()[0].rfind("MI_Beam.pts: changed (", 0), 0u) << m_log.Lines()[0];
}

// An author may drop in a file by hand, or run without a manifest: one warning, and the set
// loads unchecked (a damaged file is then the loaders' to find).
TEST_F(ResourceSetTest, AFileOutsideTheManifestOrNoManifestIsAWarning) {
    {
        CXFileManager fm = MakeManager();
        // The file stays in place, so the load works and only the missing entry is worth a line.
        m_pack.ForgetInManifest("X.anf");
        EXPECT_EQ(fm.LoadObject(), 1);
        ASSERT_EQ(m_log.Lines().size(), 1u);
        EXPECT_EQ(m_log.Lines()[0], "X.anf: not in the content manifest; loaded unchecked");
    }
    m_log.Clear();
    // Removes the manifest from disk while the content files all remain.
    m_pack.Delete(kContentManifestName);
    CXFileManager fm = MakeManager();
    EXPECT_EQ(fm.LoadObject(), 1);
    fm.SetMapIndexToLoad(0);
    // This second load must not repeat the warning about the manifest: the expected log holds it
    // once, followed by the three lines about side files of the menu map.
    EXPECT_EQ(fm.LoadObjOnlyMenu(), 1);
    // Without a manifest nothing tells a lost side file of a map from one never built.
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{
                                 m_engine.Get().GetFileUtils().GetAssetPath(kContentManifestName) +
                                     ": missing; the packaged files are loaded unchecked",
                                 "MainMenu.xor: not present; the map has no patrol routes",
                                 "MainMenu.xom: not present; the map has no placed characters",
                                 "MainMenu.xtg: not present; the map has no triggers"}));
}

}  // namespace
