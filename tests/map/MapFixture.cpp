/*
 * Writes a small set of game assets into a directory of its own and loads a map from it, so that
 * map tests can share the same sheets, actions, pattern sets and object types. The constructor
 * writes and loads those shared resources. Xmm(), Xor(), Xom() and Xtg() return descriptions by
 * value, which a test may alter before WriteMap() puts them on disk, and Load() then hands the
 * stage name and the resources to the map. WriteMap() has to come before Load(). The descriptions
 * refer to their own entries and to the resources by position or name, so reordering one list can
 * change what another means.
 */
#include "MapFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace map_test {

namespace {

using testing_support::FrameForSteps;
using testing_support::MotionOf;

// A PNG signature and IHDR chunk: all the test engine's texture factory reads.
std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(256, 256);
}

// A frame's index is its position in sizes, and actions refer to frames by it: M1 has four sizes
// and so takes 0 to 3, while M3 has one and takes 0 alone.
FrameSheetDesc Sheet(const std::string& name, std::vector<std::pair<float, float>> sizes) {
    FrameSheetDesc d;
    d.name = name;
    d.textureCount = 1;
    for (const auto& [w, h] : sizes) {
        FrameSheetFrameDesc f;
        f.width = w;
        f.height = h;
        d.frames.push_back(f);
    }
    return d;
}

// The action name is stored inside the file, apart from the asset's file name. That is how
// DupA.act and DupB.act can both hold an action called "Dup".
ActionFileDesc ActionDesc(const std::string& sheet, const std::string& name,
                          std::vector<MotionDesc> motions) {
    ActionFileDesc d;
    d.sheetName = sheet;
    d.actionName = name;
    d.motions = std::move(motions);
    return d;
}

PatternSetDesc PatternSetDescOf(uint32_t code, int patterns) {
    PatternSetDesc d;
    d.patternCode = code;
    d.sheetName = "M1";
    d.actionNames = {"M1_Stay"};
    d.patterns.resize(static_cast<size_t>(patterns));
    for (PatternSetPatternDesc& p : d.patterns)
        p.name = "P";
    return d;
}

// Hit points and image index are derived from the type, so type 3 gets 103 and 2. Entries of the
// same type, like the two menu ones, differ in their pattern code alone.
ObjectTypeDesc Type(int32_t type, uint32_t code) {
    ObjectTypeDesc t;
    t.type = type;
    t.patternCode = code;
    t.hitPoint = 100 + type;
    t.npcImageIndex = type - 1;
    return t;
}

}  // namespace

// m_dir must be declared before m_engine in the class, because members are constructed in
// declaration order and m_engine takes the directory's path. The checks are EXPECT because gtest's
// ASSERT macros do not compile in a constructor; a failure is recorded and the set-up carries on.
MapFixture::MapFixture() : m_engine({1280, 720}, m_dir.Path()) {
    m_engine.WriteAsset("M1.anf",
                        WriteFrameSheetFile(Sheet("M1", {{104, 50}, {30, 30}, {20, 20}, {4, 4}})));
    m_engine.WriteAsset("M100.png", Png());
    m_engine.WriteAsset("M3.anf", WriteFrameSheetFile(Sheet("M3", {{10, 10}})));
    m_engine.WriteAsset("M300.png", Png());
    EXPECT_EQ(m_m1.InitData("M1"), 1);
    EXPECT_EQ(m_m3.InitData("M3"), 1);

    m_engine.WriteAsset(
        "M1_Stay.act",
        WriteActionFile(ActionDesc(
            "M1", "M1_Stay",
            {MotionOf(0, {FrameForSteps(0, 2), FrameForSteps(1, 3)}),
             MotionOf(kMotionAttrBonusLevelFrame, {FrameForSteps(1, 1)}),
             MotionOf(0, {FrameForSteps(2, 1, 0, 0, kFrameAttrBarGrab), FrameForSteps(1, 1)}),
             MotionOf(0, {FrameForSteps(3, 1)})})));
    m_engine.WriteAsset(
        "DupA.act", WriteActionFile(ActionDesc(
                        "M3", "Dup", {MotionOf(0, {FrameForSteps(0, 5), FrameForSteps(0, 5)})})));
    m_engine.WriteAsset(
        "DupB.act", WriteActionFile(ActionDesc(
                        "M1", "Dup", {MotionOf(0, {FrameForSteps(1, 1), FrameForSteps(2, 4)})})));
    m_engine.WriteAsset("M3_Stay.act", WriteActionFile(ActionDesc(
                                           "M3", "M3_Stay", {MotionOf(0, {FrameForSteps(0, 1)})})));
    CXFrame* sheets[] = {&m_m1, &m_m3};
    EXPECT_EQ(m_m1Stay.InitData("M1_Stay", sheets, 2), 1);
    EXPECT_EQ(m_dupA.InitData("DupA", sheets, 2), 1);
    EXPECT_EQ(m_dupB.InitData("DupB", sheets, 2), 1);
    EXPECT_EQ(m_m3Stay.InitData("M3_Stay", sheets, 2), 1);
    // This order sets the loaded indexes: M1_Stay 0, "Dup" on M3 1, "Dup" on M1 2, M3_Stay 3. The
    // pointers lead into this object, so a copied fixture would still refer to the original's
    // actions.
    m_actions = {&m_m1Stay, &m_dupA, &m_dupB, &m_m3Stay};

    m_engine.WriteAsset("P1001.pts", WritePatternSetFile(PatternSetDescOf(1001, 2)));
    m_engine.WriteAsset("P1002.pts", WritePatternSetFile(PatternSetDescOf(1002, 1)));
    CXAction* actions[] = {&m_m1Stay};
    EXPECT_EQ(m_p1001.InitData("P1001", sheets, 2, actions, 1), 1);
    EXPECT_EQ(m_p1002.InitData("P1002", sheets, 2, actions, 1), 1);
    m_patternSets = {&m_p1001, &m_p1002};

    ObjectTypeListDesc types;
    types.types = {Type(kObjTypeHero, 1001), Type(kObjTypeEnemy, 1002),
                   Type(kObjTypeInterface, 1001), Type(kObjTypeMenu, 1001),
                   Type(kObjTypeMenu, 1002)};
    m_engine.WriteAsset("Stage.xoi", WriteObjectTypeListFile(types));
    EXPECT_EQ(CXObjTypeInMap::LoadList("Stage.xoi", &m_objTypes), 1);
}

MapFileDesc MapFixture::Xmm() {
    MapFileDesc d;
    // "Nope" matches no sheet, so M1 is local sheet 1; "Missing" matches no action, and "Dup" on
    // local sheet 1 is the second loaded action of that name.
    d.sheetNames = {"M3", "Nope", "M1"};
    // The middle number is the local sheet. With "Missing" dropped, the local actions are M1_Stay
    // 0, Dup 1 and M3_Stay 2, while their loaded indexes are 0, 2 and 3, so the two numberings
    // must not be mixed.
    d.actionNames = {{"M1_Stay", 1, 0}, {"Missing", 0, 0}, {"Dup", 1, 0}, {"M3_Stay", 0, 0}};
    d.width = 2000;
    d.height = 800;
    d.playType = 3;
    d.skippedTable = {7};
    // The sixth and seventh values name neighbours by position in this list, -1 meaning none: land
    // 0 leads to hole 2, which leads to land 4. Inserting or moving an entry means renumbering
    // them.
    d.attrs = {
        {kMapAttrLand, 0, 600, 400, 620, -1, 2, 0},   {kMapAttrCliff, 400, 620, 0, 0, -1, -1, 0},
        {kMapAttrHole, 400, 620, 500, 620, 0, 4, 0},  {kMapAttrWall, 500, 500, 500, 620, -1, -1, 0},
        {kMapAttrLand, 500, 620, 900, 620, 2, -1, 0},
    };
    // Eight strips, 100 wide, lie side by side from x 0 to 800, with levels repeating 0, 1, 2.
    // Links below use indexes into this list, so they have to stay under 8.
    for (int i = 0; i < 8; ++i) {
        MapAreaDesc a;
        a.level = i % 3;
        a.x1 = i * 100;
        a.y1 = 0;
        a.x2 = i * 100 + 100;
        a.y2 = 500;
        d.areas.push_back(a);
    }
    d.areas[0].attr = 0x08;
    d.areas[0].links = {3, -1, 7, -1};
    d.areas[5].attr = 0x88;
    d.areas[5].links = {4, 6, -1, -1};

    MapObjDesc wide;  // stretched to the screen width
    wide.actionIndex = 0;
    wide.motionIndex = 0;
    wide.x = 100;
    wide.y = 200;
    wide.level = 5;
    wide.scrollPercent = 50;
    wide.scaleX = 20;
    wide.scaleY = 1.5f;
    wide.flipX = -1;
    MapObjDesc bonus;  // stretched to the screen height
    bonus.actionIndex = 0;
    bonus.motionIndex = 1;
    bonus.level = -3;
    bonus.scaleY = 20;
    MapObjDesc bar;
    bar.actionIndex = 0;
    bar.motionIndex = 2;
    bar.level = 5;
    bar.patternMotions = {{1, 0, 1, 11, 12, 13, 0}};  // local action 1: "Dup" of M1
    bar.eventPatterns = {{1001, 1, 5, -6, 0}, {1002, 0, 0, 0, 0}};
    d.objects = {wide, bonus, bar};

    // The second and third values are the first and last object, both inclusive: the hammer takes
    // objects 0 and 1, the train object 2 alone. A hammer needs at least two objects or the load
    // fails.
    d.groups = {{kGroupHammer, 0, 1, 9, 54, 0}, {kGroupTrain | kGroupTrainToLeft, 2, 2, 3, 120, 0}};
    d.pointLists = {{4, {{1, 2}, {3, 4}}, 0}};
    return d;
}

MapRouteFileDesc MapFixture::Xor() {
    MapRouteFileDesc d;
    // The second route has no points, which keeps the empty case covered.
    d.routes = {{0, {{100, 600}, {300, 600}, {500, 610}}, 0}, {0, {}, 0}};
    return d;
}

MapPlacementFileDesc MapFixture::Xom() {
    MapPlacementFileDesc d;
    d.placements = {{0, 0, 120, 580, -1, 0, 0, 0},
                    {1, kObjInMapAttrFaceLeft, 600, 590, 0, 2, 1, 0},
                    {2, 0, 80, 40, -1, 0, 0, 0},
                    {3, 0, 10, 20, -1, 0, 0, 0},
                    {4, 0, 30, 40, -1, 0, 0, 0}};
    return d;
}

MapTriggerFileDesc MapFixture::Xtg() {
    MapTriggerFileDesc d;
    d.triggers = {{0x80000080, 0x400, 2, 500, 300, 100, 40, -1, -4, 2, 1, 0},
                  {0x00010000, 5, -6, 7, 8, 9, 10, 1, 4, -1, -1, 0}};
    return d;
}

void MapFixture::WriteMap(const MapFileDesc& xmm) {
    m_engine.WriteAsset("Stage01.xmm", WriteMapFile(xmm));
}

// The parameter is xor_ because xor is an operator keyword in C++.
void MapFixture::WriteMap(const MapFileDesc& xmm, const MapRouteFileDesc& xor_,
                          const MapPlacementFileDesc& xom, const MapTriggerFileDesc& xtg) {
    WriteMap(xmm);
    m_engine.WriteAsset("Stage01.xor", WriteMapRouteFile(xor_));
    m_engine.WriteAsset("Stage01.xom", WriteMapPlacementFile(xom));
    m_engine.WriteAsset("Stage01.xtg", WriteMapTriggerFile(xtg));
}

// A file that does not exist is no error for this overload of remove; other failures throw.
void MapFixture::RemoveAsset(const std::string& name) {
    std::filesystem::remove(m_dir.File(name));
}

// The result is returned unchecked so that a test can also expect a failed load. Without pattern
// sets, the pointer and the count go to null and 0 together.
int MapFixture::Load(CXMap& map, bool withObjTypes, bool withPatternSets) {
    CXFrame* sheets[] = {&m_m1, &m_m3};
    return map.InitData("Stage01", sheets, 2, m_actions.data(), static_cast<int>(m_actions.size()),
                        withPatternSets ? m_patternSets.data() : nullptr,
                        withPatternSets ? static_cast<int>(m_patternSets.size()) : 0,
                        withObjTypes ? &m_objTypes : nullptr, kScreen);
}

}  // namespace map_test
