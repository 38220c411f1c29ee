/*
 * Feeds JSON map sources to content::CompileMaps and checks what comes out: the bytes are loaded
 * with the game's CXMap or parsed with ParseMapFile, and errors and warnings are compared as whole
 * strings. The same resources are described twice, because the compiler turns names into positions
 * and the game turns those positions back into objects. RegisterSymbols tells the compiler about
 * them, and GameResources writes and loads the files for the game. Motions, patterns and object
 * types must therefore keep the same order in both places. In the fixture, Compile has to run
 * before the outputs or warnings are read, and each run starts from an empty content folder and a
 * new context.
 */
#include "content/compiler/MapStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ContentErrorOf.h"
#include "content/Json.h"
#include "content/compiler/CompileContext.h"
#include "format/ActionFile.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "map/CXMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjAttr.h"
#include "map/MapObjGroupFlag.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "support/LogCapture.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using json = content::Json;
using testing_support::FrameForSteps;

// A stage map using every kind of thing a map source holds. It compiles without warnings.
const char* const kStage01 = R"({
  "width": 2000, "height": 800, "playType": 3,
  "geometry": [
    {"name": "Floor", "kind": "Land", "from": [0, 600], "to": [400, 620], "right": "Gap"},
    {"name": "Edge", "kind": "Cliff", "at": [400, 620]},
    {"name": "Gap", "kind": "Hole", "from": [400, 620], "to": [500, 620],
     "left": "Floor", "right": "Far"},
    {"name": "Post", "kind": "Wall", "from": [0, 500], "to": [0, 600]},
    {"name": "Far", "kind": "Land", "from": [500, 620], "to": [900, 620], "left": "Gap"},
    {"name": "Stop", "kind": "Wall", "from": [900, 500], "to": [900, 620]}
  ],
  "areas": [
    {"name": "Left", "rect": [0, 0, 400, 600], "attributes": ["Marked"], "links": ["Right", "Top"]},
    {"name": "Right", "rect": [400, 0, 900, 620], "level": 1, "links": ["Left"]},
    {"name": "Top", "rect": [0, -200, 400, 0], "level": 2, "attributes": ["Special", "Marked"],
     "links": ["Left"]}
  ],
  "objects": [
    {"name": "Sky", "action": "M1_Stay", "motion": "Stay", "at": [100, 200], "level": 5,
     "scrollPercent": 50, "fitWidth": true, "scaleY": 1.5, "flip": true},
    {"name": "Coin", "action": "M1_Stay", "motion": "Bonus", "at": [10, 20], "level": -3},
    {"name": "Bar", "action": "M1_Stay", "motion": "Bar", "at": [300, 400], "level": 5,
     "patternMotions": [{"action": "M1_Move2", "motion": "Slide", "startFrame": "Mid"}],
     "eventPatterns": [
       {"patternSet": "M1001", "pattern": "Open", "offset": [5, -6]},
       {"name": "Swing", "patternSet": "M1002", "pattern": "Swing"}
     ]},
    {"name": "Joint", "action": "M1_Move2", "motion": "Slide", "at": [700, 100]},
    {"name": "Head", "action": "M1_Stay", "motion": "Small", "at": [700, 140]}
  ],
  "groups": [
    {"name": "Hammer", "flags": ["Hammer"], "members": ["Joint", "Head"]},
    {"flags": ["Train", "TrainToLeft"], "members": ["Bar"], "speed": 3, "cycle": 120}
  ],
  "pointLists": [{"points": [[1, 2], [3, 4]]}],
  "routes": [{"name": "Beat", "spots": [[100, 600], [300, 600], [500, 610]]}],
  "placements": [
    {"name": "Hero", "type": "Hero", "at": [120, 580]},
    {"name": "Guard", "type": "Guard", "at": [600, 590], "facing": "Left", "route": "Beat",
     "startSpot": 2, "startPattern": "Open"}
  ],
  "triggers": [
    {"name": "Door", "attributes": ["OneShot", "PosInZone"], "zone": [450, 280, 550, 320],
     "subject": "Anyone", "object": "Firer", "events": ["AvoidHold", "0x00002000"],
     "mapObject": "Bar", "mapObjectPattern": "Swing", "chain": "Gate"},
    {"name": "Gate", "attributes": ["Gate"], "zone": [0, 0, 10, 10],
     "subjectPlacement": "Guard", "objectPlacement": "Guard"}
  ]
})";

// A PNG signature and IHDR chunk: all the test engine's texture factory reads.
std::vector<uint8_t> PngHeader() {
    return testing_support::PngHeaderBytes(256, 256);
}

// Adds a name to the motion that MotionOf builds from flags and frames. The place of a motion in
// its action file, not this name, is what the checks compare through GetMotion(i).
MotionDesc Motion(std::string name, uint32_t attr, std::vector<MotionFrameDesc> frames) {
    MotionDesc m = testing_support::MotionOf(attr, std::move(frames));
    m.name = std::move(name);
    return m;
}

// Builds a pattern set whose patterns have a name and otherwise default contents, which is enough
// for resolving names. The order of the names gives the pattern index: with {"Idle", "Open"},
// "Open" is pattern 1. The list is taken by value because its strings are moved out.
PatternSetDesc Patterns(uint32_t code, std::vector<std::string> names) {
    PatternSetDesc d;
    d.patternCode = code;
    // The sheet and action named here must be among those GameResources hands to
    // CXPatternMgr::InitData, which are M1 and M1_Stay.
    d.sheetName = "M1";
    d.actionNames = {"M1_Stay"};
    for (std::string& name : names) {
        PatternSetPatternDesc p;
        p.name = std::move(name);
        d.patterns.push_back(std::move(p));
    }
    return d;
}

// Symbols built field by field, so that what other stages add to them keeps its defaults.
content::SheetSymbols Sheet(const std::string& name, int frameCount) {
    content::SheetSymbols sheet;
    sheet.name = name;
    // frameTextures stays empty unless the caller fills it. Frames of such a sheet count as being
    // on its first texture, which is why the batch warnings below speak of M100.png and M300.png.
    sheet.frameCount = frameCount;
    return sheet;
}

// Turns (name, frame count) pairs into motion symbols, keeping their order as the motion index.
// Frame labels and the sheet frames a motion shows are left empty, and callers that need them fill
// them in afterwards.
content::ActionSymbols Action(const std::string& name, const std::string& sheet,
                              const std::vector<std::pair<std::string, int>>& motions) {
    content::ActionSymbols action;
    action.name = name;
    action.sheet = sheet;
    for (const auto& [motionName, frameCount] : motions) {
        content::MotionSymbols motion;
        motion.name = motionName;
        // The count bounds a numeric startFrame: Slide has 3 frames, so 3 is refused with "must be
        // between 0 and 2".
        motion.frameCount = frameCount;
        action.motions.push_back(motion);
    }
    return action;
}

// Here too the position in the list is the index a pattern name resolves to, so the names must be
// in the same order as in the matching Patterns call of GameResources.
content::PatternSetSymbols PatternSet(const std::string& name, uint32_t code,
                                      const std::vector<std::string>& patterns) {
    content::PatternSetSymbols set;
    set.name = name;
    set.code = code;
    for (const std::string& p : patterns) {
        content::PatternSymbols pattern;
        pattern.name = p;
        set.patterns.push_back(pattern);
    }
    return set;
}

// What the earlier stages would have registered: sheet M1 with actions M1_Stay and M1_Move2,
// pattern sets M1001 and M1002, and the Stage object types (both driven by M1001); plus M3_Stay
// of the game set, which a preview does not load, and the menu's MI_TV action and pattern set,
// which no game map may use.
void RegisterSymbols(content::CompileContext& context) {
    // The Add calls want a position in a source, and an empty object serves because no source
    // declares these symbols. It is static so that it outlives whatever refers to it.
    static const json kAt = json::object();
    const content::JsonCursor at(kAt, "symbols");
    content::Symbols& s = context.GetSymbols();
    // Four frames, as many as the M1 sheet that GameResources writes.
    s.AddSheet(Sheet("M1", 4), at);
    s.AddSheet(Sheet("MI", 1), at);
    s.AddSheet(Sheet("M3", 1), at);
    // Stay, Bonus, Bar and Small become motions 0 to 3. GameResources writes the same order and
    // frame counts; swapping two here alone would make the compiled map show the wrong motion
    // without any compile error.
    s.AddAction(Action("M1_Stay", "M1", {{"Stay", 2}, {"Bonus", 1}, {"Bar", 2}, {"Small", 1}}), at);
    content::ActionSymbols move2 = Action("M1_Move2", "M1", {{"Slide", 3}});
    // Labels frame 1 of Slide, so "startFrame": "Mid" compiles to 1. The action file written by
    // GameResources has no such label, so the name has to be resolved at compile time.
    move2.motions[0].frames = {{"Mid", 1}};
    s.AddAction(move2, at);
    s.AddAction(Action("MI_TV", "MI", {{"Tv", 1}}), at);
    s.AddAction(Action("M3_Stay", "M3", {{"Bonus", 1}}), at);
    // A sheet of two textures, and an action showing a frame of each.
    content::SheetSymbols big = Sheet("Big", 2);
    // One entry for each frame: frame 0 lies on texture 0 (Big00.png) and frame 1 on texture 1
    // (Big01.png). The file name is the sheet name followed by the texture number in two digits.
    big.frameTextures = {0, 1};
    s.AddSheet(big, at);
    content::ActionSymbols poster = Action("Big_Stay", "Big", {{"Near", 1}, {"Far", 1}});
    // The texture of a motion is found through its sheet frames: Near shows frame 0 and so needs
    // Big00.png, while Far shows frame 1 and needs Big01.png.
    poster.motions[0].sheetFrames = {0};
    poster.motions[1].sheetFrames = {1};
    s.AddAction(poster, at);
    s.AddSheet(Sheet("Title", 1), at);
    s.AddAction(Action("Title", "Title", {{"Logo", 1}}), at);
    s.AddPatternSet(PatternSet("M1001", 1001, {"Idle", "Open"}), at);
    s.AddPatternSet(PatternSet("M1002", 1002, {"Swing"}), at);
    s.AddPatternSet(PatternSet("MI_TV", 9, {"Tv"}), at);
    content::ObjectTypeListSymbols types;
    types.name = "Stage";
    // The first table leads from a type name to its index and the entries hold the details at that
    // index, so the two must agree: "Guard" gives 1, and entries[1] is Guard.
    types.types = {{"Hero", 0}, {"Guard", 1}};
    types.entries.resize(2);
    types.entries[0].name = "Hero";
    types.entries[0].kind = kObjTypeHero;
    types.entries[0].patternSet = "M1001";
    types.entries[1].name = "Guard";
    types.entries[1].kind = kObjTypeEnemy;
    // A placement's start pattern is looked up in the pattern set of its type. That is why "Open"
    // is accepted for Guard, while "Swing", which belongs to M1002, is refused.
    types.entries[1].patternSet = "M1001";
    s.AddObjectTypeList(types, at);
}

// Holds one content folder and the result of the latest Compile. GoogleTest creates a new fixture
// object for each test, so nothing carries over between tests, but several Compile calls within
// one test share these members.
class MapStageTest : public ::testing::Test {
protected:
    // Compiles content/maps/<name>.json holding source; throws what the stage throws.
    void Compile(const json& source, const std::string& name = "Stage01") {
        // CompileMaps is given no map name, just the context with its folder, so a source left by
        // an earlier Compile would be compiled again. The error table needs this most, as it goes
        // from Stage01 to BGMap and SCP1 within one test.
        fs::remove_all(m_content);
        fs::create_directories(m_content / "maps");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before CompileMaps reads it.
        std::ofstream(m_content / "maps" / (name + ".json")) << source.dump(2);
        // Drops the warnings of the previous run. The tests compare the whole list, and one of
        // them compiles four sources in a row.
        m_diagnostics = content::Diagnostics{};
        m_context = std::make_unique<content::CompileContext>(m_content, m_diagnostics);
        // The context is new, so its symbol tables are empty. Without this step before
        // CompileMaps, every action, pattern set and type name in a source would be unknown.
        RegisterSymbols(*m_context);
        content::CompileMaps(*m_context);
    }

    // The message a source fails with, or "" when it compiles.
    std::string Error(const json& source, const std::string& name = "Stage01") {
        return ContentErrorOf([&] { Compile(source, name); });
    }

    // Maps an output file name such as "Stage01.xmm" to its bytes. It needs an earlier Compile,
    // because m_context is null until then. The reference points into that context, so the next
    // Compile invalidates it.
    const std::map<std::string, std::vector<uint8_t>>& Outputs() const {
        return m_context->Outputs();
    }

    // Must stay above m_content, whose initializer asks it for the path; members are initialized
    // in the order of their declaration.
    testing_support::TempDir m_dir;
    fs::path m_content = fs::path(m_dir.Path()) / "content";
    // Declared before m_context, which is built on it, so that it is destroyed after the context.
    content::Diagnostics m_diagnostics;
    std::unique_ptr<content::CompileContext> m_context;
};

// The game's resources for the compiled map, built with the writers to match the symbols above.
class GameResources {
public:
    // Loads in order of dependency: the sheet, then the actions that draw from it, then the
    // pattern sets that use both, and last the object types. The checks are EXPECT rather than
    // ASSERT because a constructor cannot use the fatal GoogleTest macros, which return from the
    // function.
    GameResources() : m_engine({1280, 720}, m_dir.Path()) {
        FrameSheetDesc sheet;
        sheet.name = "M1";
        sheet.textureCount = 1;
        // The first pair names the element type so that the others can be plain braces. The width
        // of 104 matters: frame 0 is what "Sky" shows, and its fit-width scale is computed from
        // it.
        for (const auto& [w, h] : {std::pair{104.0f, 50.0f}, {30, 30}, {20, 20}, {8, 8}}) {
            FrameSheetFrameDesc f;
            f.width = w;
            f.height = h;
            sheet.frames.push_back(f);
        }
        m_engine.WriteAsset("M1.anf", WriteFrameSheetFile(sheet));
        // Texture 0 of sheet M1. It has to be on disk together with M1.anf before InitData below
        // loads the sheet.
        m_engine.WriteAsset("M100.png", PngHeader());
        EXPECT_EQ(m_m1.InitData("M1"), 1);

        ActionFileDesc stay;
        stay.sheetName = "M1";
        stay.actionName = "M1_Stay";
        // Same order and frame counts as the M1_Stay symbols. The bonus flag on the second motion
        // and the grab flag on the first frame of Bar appear in neither the map source nor the
        // symbols. The loaded map is expected to report a bonus-frame object and one bar because
        // of them.
        stay.motions = {
            Motion("Stay", 0, {FrameForSteps(0, 1), FrameForSteps(1, 1)}),
            Motion("Bonus", kMotionAttrBonusLevelFrame, {FrameForSteps(1, 1)}),
            Motion("Bar", 0, {FrameForSteps(2, 1, 0, 0, kFrameAttrBarGrab), FrameForSteps(1, 1)}),
            Motion("Small", 0, {FrameForSteps(3, 1)})};
        ActionFileDesc move2;
        move2.sheetName = "M1";
        move2.actionName = "M1_Move2";
        // Three frames as in the symbols, so the start frame 1 compiled from "Mid" is in range.
        move2.motions = {
            Motion("Slide", 0, {FrameForSteps(1, 1), FrameForSteps(2, 1), FrameForSteps(0, 1)})};
        m_engine.WriteAsset("M1_Stay.act", WriteActionFile(stay));
        m_engine.WriteAsset("M1_Move2.act", WriteActionFile(move2));
        CXFrame* sheets[] = {&m_m1};
        EXPECT_EQ(m_stay.InitData("M1_Stay", sheets, 1), 1);
        EXPECT_EQ(m_move2.InitData("M1_Move2", sheets, 1), 1);

        m_engine.WriteAsset("M1001.pts", WritePatternSetFile(Patterns(1001, {"Idle", "Open"})));
        m_engine.WriteAsset("M1002.pts", WritePatternSetFile(Patterns(1002, {"Swing"})));
        // One action is enough here, because Patterns names just M1_Stay in both sets.
        CXAction* actions[] = {&m_stay};
        EXPECT_EQ(m_p1001.InitData("M1001", sheets, 1, actions, 1), 1);
        EXPECT_EQ(m_p1002.InitData("M1002", sheets, 1, actions, 1), 1);

        ObjectTypeListDesc types;
        // The entries have no names here, so the index is what ties them to the compiled map: a
        // placement of type "Guard" must compile to index 1, the enemy. Entry 0, used by "Hero",
        // keeps its default type.
        types.types.resize(2);
        types.types[1].type = kObjTypeEnemy;
        m_engine.WriteAsset("Stage.xoi", WriteObjectTypeListFile(types));
        // The tests compare addresses of elements of m_objTypes with what the map returns, so the
        // vector must not grow or shrink once a map has been loaded.
        EXPECT_EQ(CXObjTypeInMap::LoadList("Stage.xoi", &m_objTypes), 1);
    }

    void WriteOutputs(const std::map<std::string, std::vector<uint8_t>>& outputs) {
        // Each output is stored under the name the compiler gave it, so that Load can find the
        // map's files from the map name alone.
        for (const auto& [name, bytes] : outputs)
            m_engine.WriteAsset(name, bytes);
    }

    // Returns 1 when the map loads; WriteOutputs must have run first. The counts passed must match
    // the arrays. The last argument is the screen size that fitWidth stretches to: 400 / (104 - 4)
    // gives the scale of 4 checked for "Sky". The map hands out pointers to these resources, so
    // this object must outlive the map's use.
    int Load(CXMap& map, const std::string& name) {
        CXFrame* sheets[] = {&m_m1};
        CXAction* actions[] = {&m_stay, &m_move2};
        CXPatternMgr* sets[] = {&m_p1001, &m_p1002};
        return map.InitData(name, sheets, 1, actions, 2, sets, 2, &m_objTypes, {400, 300});
    }

    // Public so that tests can check by address that a map object got exactly this motion or
    // pattern set.
    CXAction m_stay;
    CXAction m_move2;
    CXPatternMgr m_p1001;
    CXPatternMgr m_p1002;
    std::vector<CXObjTypeInMap> m_objTypes;

private:
    // Declared before m_engine, which is constructed with its path.
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_m1;
};

// Follows kStage01 section by section. Wherever the source gives a name, the check is on the index
// or the pointer that the name must have become.
TEST_F(MapStageTest, CompiledMapLoadsInTheGameWithEveryNameResolved) {
    Compile(json::parse(kStage01));
    EXPECT_TRUE(m_diagnostics.Warnings().empty());
    // A map without actors gets just its .xmm, as a later test shows; the other three files come
    // with the routes, placements and triggers.
    ASSERT_EQ(Outputs().size(), 4u);

    GameResources game;
    game.WriteOutputs(Outputs());
    CXMap map;
    testing_support::LogCapture log;
    // Shows the first captured log line when loading fails. The log may be empty, so it is tested
    // before it is indexed.
    ASSERT_EQ(game.Load(map, "Stage01"), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(map.GetWidth(), 2000);
    EXPECT_EQ(map.GetHeight(), 800);
    EXPECT_EQ(map.GetPlayType(), 3u);

    // Geometry in file order, neighbours by index.
    ASSERT_EQ(map.GetCountMapAttr(), 6);
    const int ids[] = {kMapAttrLand, kMapAttrCliff, kMapAttrHole,
                       kMapAttrWall, kMapAttrLand,  kMapAttrWall};
    // The cliff point "Edge" ends "Floor", its left neighbour.
    const int links[][2] = {{-1, 2}, {0, -1}, {0, 4}, {-1, -1}, {2, -1}, {-1, -1}};
    // Link 0 is the left neighbour and link 1 the right one, with -1 for none. "Floor" names just
    // "Gap", which is entry 2, so its row is {-1, 2}. "Edge" names no neighbour, and its 0 comes
    // from sitting on the right end of "Floor" at (400, 620). Walls take no neighbours.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(map.GetMapAttr(i)->GetID(), ids[i]) << i;
        EXPECT_EQ(map.GetMapAttr(i)->GetLinkAttrIndex(0), links[i][0]) << i;
        EXPECT_EQ(map.GetMapAttr(i)->GetLinkAttrIndex(1), links[i][1]) << i;
    }
    EXPECT_EQ(map.GetMapAttr(1)->GetRect()->x1, 400);
    EXPECT_EQ(map.GetMapAttr(1)->GetRect()->y1, 620);
    EXPECT_EQ(map.GetMapAttr(3)->GetRect()->y2, 600);

    ASSERT_EQ(map.GetCountArea(), 3);
    EXPECT_EQ(map.GetArea(0)->GetCountLink(), 2);
    EXPECT_EQ(map.GetArea(0)->GetLinkArea(0), 1);
    EXPECT_EQ(map.GetArea(0)->GetLinkArea(1), 2);
    // Asking past the last link gives -1. "Left" has two links, so index 2 is the first one
    // without an area.
    EXPECT_EQ(map.GetArea(0)->GetLinkArea(2), -1);
    EXPECT_EQ(map.GetArea(1)->GetLevel(), 1);
    // The cast brings the flags to the signed 8-bit type of the getter, so the comparison also
    // holds for a flag in the top bit.
    EXPECT_EQ(map.GetArea(2)->GetAttr(), static_cast<int8_t>(kAreaAttrSpecial | kAreaAttrMarked));
    EXPECT_EQ(map.GetArea(2)->GetRect()->y1, -200);
    ASSERT_EQ(map.GetCountMarkedArea(), 2);
    // The list of marked areas holds area indices. "Left" (0) and "Top" (2) are marked, so its
    // second entry is 2.
    EXPECT_EQ(map.GetMarkedAreaIndex(1), 2);

    // Objects: actions, motions and pattern sets by name.
    ASSERT_EQ(map.GetCountMapObj(), 5);
    const CXMapObj* sky = map.GetMapObj(0);
    EXPECT_EQ(sky->GetMotion(), game.m_stay.GetMotion(0));
    EXPECT_EQ(sky->GetPos()->x, 100);
    EXPECT_EQ(sky->GetLevel(), 5);
    EXPECT_FLOAT_EQ(sky->GetScrollValue(), 0.5f);
    EXPECT_FLOAT_EQ(sky->GetScaleX(), 4.0f);  // 400 / (104 - 4)
    EXPECT_FLOAT_EQ(sky->GetScaleY(), 1.5f);
    // The flags hold fitWidth alone: the flip goes into GetFlipX as -1, and the scroll percentage
    // becomes the factor 0.5.
    EXPECT_EQ(sky->GetAttr(), kMapObjAttrFitWidth);
    EXPECT_EQ(sky->GetFlipX(), -1);
    EXPECT_EQ(map.GetMapObj(1)->GetMotion(), game.m_stay.GetMotion(1));
    EXPECT_EQ(map.GetMapObj(1)->GetLevel(), -3);
    EXPECT_EQ(map.GetMapObj(1)->GetAttr(), kMapObjAttrBonusFrame);
    const CXMapObj* bar = map.GetMapObj(2);
    ASSERT_EQ(bar->GetCountPatternMotion(), 1);
    // "Bar" itself plays a motion of M1_Stay while its pattern motion comes from M1_Move2, so this
    // also checks that each motion reference keeps its own action.
    EXPECT_EQ(bar->GetPatternMotion(0)->motion, game.m_move2.GetMotion(0));
    EXPECT_EQ(bar->GetCurFrameIndex(), 1);  // the frame labelled "Mid"
    ASSERT_EQ(bar->GetCountEventPattern(), 2);
    EXPECT_EQ(bar->GetEventPattern(0)->GetPatternMgr(), &game.m_p1001);
    // "Open" is pattern 1 of M1001. The second event pattern is in M1002, so pattern names are
    // resolved within the set that the entry names.
    EXPECT_EQ(bar->GetEventPattern(0)->GetStartPattern(), game.m_p1001.GetPattern(1));
    EXPECT_EQ(bar->GetEventPattern(0)->GetOffsetX(), 5);
    EXPECT_EQ(bar->GetEventPattern(0)->GetOffsetY(), -6);
    EXPECT_EQ(bar->GetEventPattern(1)->GetPatternMgr(), &game.m_p1002);
    EXPECT_EQ(map.GetMapObj(3)->GetMotion(), game.m_move2.GetMotion(0));
    EXPECT_EQ(map.GetMapObj(4)->GetMotion(), game.m_stay.GetMotion(3));
    ASSERT_EQ(map.GetCountBar(), 1);
    EXPECT_EQ(map.GetBar(0), bar);

    ASSERT_EQ(map.GetCountMapObjGroup(), 2);
    EXPECT_EQ(map.GetMapObjGroup(0)->flags, kGroupHammer);
    // A group is stored as a range of object indices, not as a list. "Joint" and "Head" are
    // objects 3 and 4, and the single member "Bar" gives 2 to 2. This is why the compiler insists
    // on consecutive members in file order.
    EXPECT_EQ(map.GetMapObjGroup(0)->firstObject, 3);
    EXPECT_EQ(map.GetMapObjGroup(0)->lastObject, 4);
    EXPECT_EQ(map.GetMapObjGroup(1)->flags, kGroupTrain | kGroupTrainToLeft);
    EXPECT_EQ(map.GetMapObjGroup(1)->firstObject, 2);
    EXPECT_EQ(map.GetMapObjGroup(1)->lastObject, 2);
    EXPECT_EQ(map.GetMapObjGroup(1)->speed, 3);
    EXPECT_EQ(map.GetMapObjGroup(1)->cycle, 120);
    ASSERT_EQ(map.GetCountPointList(), 1);
    EXPECT_EQ(map.GetPointList(0)->points[1].y, 4);

    // Actors: types, routes, patterns, placements and triggers by name.
    ASSERT_EQ(map.GetCountRouteToPatrol(), 1);
    EXPECT_EQ(map.GetRouteToPatrol(0)->GetCountSpot(), 3);
    EXPECT_EQ(map.GetRouteToPatrol(0)->GetPosSpot(2)->y, 610);
    ASSERT_EQ(map.GetCountObjInMap(), 2);
    EXPECT_EQ(map.GetObjInMap(0)->GetObjTypeInMap(), &game.m_objTypes[0]);
    // "Hero" states neither facing nor route, which must give no flags and -1 for the route, not
    // route 0.
    EXPECT_EQ(map.GetObjInMap(0)->GetAttr(), 0);
    EXPECT_EQ(map.GetObjInMap(0)->GetRouteLinked(), -1);
    const CXObjInMap* guard = map.GetObjInMap(1);
    EXPECT_EQ(guard->GetObjTypeInMap(), &game.m_objTypes[1]);
    EXPECT_EQ(guard->GetAttr(), static_cast<int8_t>(kObjInMapAttrFaceLeft));
    EXPECT_EQ(guard->GetPos()->x, 600);
    EXPECT_EQ(guard->GetRouteLinked(), 0);
    EXPECT_EQ(guard->GetStartSpot(), 2);
    EXPECT_EQ(guard->GetStartPatternIndex(), 1);

    ASSERT_EQ(map.GetCountTrigger(), 2);
    const CXMapTrigger* door = map.GetTrigger(0);
    EXPECT_EQ(door->GetAttr(), kTriggerAttrOneShot | kTriggerAttrPosInZone);
    // The source gives corners and the game keeps centre and half size. [450, 280, 550, 320]
    // becomes centre (500, 300), half width (550 - 450) / 2 = 50 and half height (320 - 280) / 2 =
    // 20. Halving is the reason an odd width such as 101 is refused.
    EXPECT_EQ(door->GetZone()->centerX, 500);
    EXPECT_EQ(door->GetZone()->centerY, 300);
    EXPECT_EQ(door->GetZone()->halfWidth, 50);
    EXPECT_EQ(door->GetZone()->halfHeight, 20);
    // Subjects such as "Anyone" compile to reserved constants, whereas subjectPlacement gives the
    // index of a placement, as the second trigger shows.
    EXPECT_EQ(door->GetSubjectIndex(), kTriggerSubjectAnyone);
    EXPECT_EQ(door->GetObjectIndex(), kTriggerObjectFirer);
    // Named events and hexadecimal numbers are combined into one mask: 0x2000 comes from the
    // number and the remaining 0x400 from "AvoidHold".
    EXPECT_EQ(door->GetValue1(), 0x2400);
    EXPECT_EQ(door->GetObjectMapObjIndex(), 2);
    EXPECT_EQ(door->GetValue2(), 1);  // the event pattern named "Swing"
    // "Door" chains to "Gate", which stands after it in the source, so names must resolve forwards
    // as well as backwards.
    EXPECT_EQ(door->GetObjectTriggerIndex(), 1);
    const CXMapTrigger* gate = map.GetTrigger(1);
    // Both sides name the placement "Guard", which is index 1.
    EXPECT_EQ(gate->GetSubjectIndex(), 1);
    EXPECT_EQ(gate->GetObjectIndex(), 1);
    // References left out of the source become -1, since 0 would mean the first map object or
    // trigger. The event mask, in contrast, is 0 when no events are listed.
    EXPECT_EQ(gate->GetObjectMapObjIndex(), -1);
    EXPECT_EQ(gate->GetObjectTriggerIndex(), -1);
    EXPECT_EQ(gate->GetValue1(), 0);
}

// Parses the .xmm bytes directly, since the loaded map shows resolved motions and not the name
// tables behind them.
TEST_F(MapStageTest, NameListsHoldEachActionAndSheetOnceInOrderOfFirstUse) {
    Compile(json::parse(kStage01));
    const std::vector<uint8_t>& bytes = Outputs().at("Stage01.xmm");
    ByteReader r(bytes, "Stage01.xmm");
    MapFileDesc desc;
    ASSERT_TRUE(ParseMapFile(r, &desc));
    // Both actions draw from M1, yet the sheet is listed once and both actions refer to it by
    // index 0.
    EXPECT_EQ(desc.sheetNames, std::vector<std::string>{"M1"});
    ASSERT_EQ(desc.actionNames.size(), 2u);
    EXPECT_EQ(desc.actionNames[0].name, "M1_Stay");
    EXPECT_EQ(desc.actionNames[1].name, "M1_Move2");  // first used by a pattern motion
    EXPECT_EQ(desc.actionNames[1].sheetIndex, 0);
    // "Joint" uses M1_Move2, which was already entered for the pattern motion of "Bar", so it must
    // reuse entry 1.
    EXPECT_EQ(desc.objects[3].actionIndex, 1);
    EXPECT_TRUE(desc.skippedTable.empty());
}

// The source gives just the size and one object with its action, motion and position. What the
// later checks read are therefore the values the compiler fills in for absent keys.
TEST_F(MapStageTest, MapsWithoutActorsGetOnlyTheirXmmAndDefaultsApply) {
    const json source = json::parse(R"({
      "width": 640, "height": 480,
      "objects": [{"action": "M1_Stay", "motion": "Stay", "at": [1, 2]}]
    })");
    Compile(source, "Plain");
    ASSERT_EQ(Outputs().size(), 1u);
    ByteReader r(Outputs().at("Plain.xmm"), "Plain.xmm");
    MapFileDesc desc;
    ASSERT_TRUE(ParseMapFile(r, &desc));
    EXPECT_EQ(desc.playType, 0u);
    ASSERT_EQ(desc.objects.size(), 1u);
    const MapObjDesc& o = desc.objects[0];
    EXPECT_EQ(o.level, 0);
    // The file keeps the percentage itself; 100 means full scrolling, as 50 becomes the factor 0.5
    // after loading. Likewise flipX is 1 when not flipped and -1 when flipped.
    EXPECT_EQ(o.scrollPercent, 100);
    EXPECT_EQ(o.scaleX, 1);
    EXPECT_EQ(o.scaleY, 1);
    EXPECT_EQ(o.flipX, 1);
    EXPECT_TRUE(o.patternMotions.empty());
    EXPECT_TRUE(o.eventPatterns.empty());
}

// Each case makes one change to kStage01, which compiles without warnings as it stands, so the
// expected message can only come from that change or from the map name. Whole messages are
// compared, so rewording an error or adding a known key means updating this table.
TEST_F(MapStageTest, BadSourcesNameTheFileThePathAndTheReason) {
    struct Case {
        const char* pointer;
        json value;  // null removes the member; an empty pointer changes nothing
        std::string message;
        // Some rules depend on the map's name, because the game loads different resources for
        // different maps. Such a case sets its own name, which also changes the path at the start
        // of its message.
        std::string mapName = "Stage01";
    };
    const std::string file = "content/maps/Stage01.json: ";
    // The pointer gives the place of the change, which need not be the place of the error.
    // Emptying the spots of route 0 is reported at the placement that follows the route, and
    // removing a trigger's object is reported at its events. Adding "subject" to trigger 1
    // conflicts with its existing subjectPlacement, and the message names the latter.
    const Case cases[] = {
        {"/objects/0/action", "Nope", file + "objects[0].action: no action named \"Nope\""},
        {"/objects/0/motion", "Run",
         file + "objects[0].motion: no motion named \"Run\" in action M1_Stay"},
        {"/objects/0/action", "MI_TV",
         file + "objects[0].action: the game set does not load action \"MI_TV\" with Stage01"},
        {"/objects/2/eventPatterns/0/patternSet", "MI_TV",
         file + "objects[2].eventPatterns[0].patternSet: the game set does not load pattern set "
                "\"MI_TV\" with Stage01"},
        {"/objects/2/eventPatterns/0/pattern", "Shut",
         file +
             "objects[2].eventPatterns[0].pattern: no pattern named \"Shut\" in pattern set M1001"},
        {"/objects/2/eventPatterns/1/name", "Open",
         file + "objects[2].eventPatterns[1].name: this object already has an event pattern named "
                "\"Open\"; give one of them another \"name\""},
        {"/objects/2/patternMotions/0/startFrame", "End",
         file +
             "objects[2].patternMotions[0].startFrame: no frame labelled \"End\" in motion Slide"},
        {"/objects/2/patternMotions/0/startFrame", 3,
         file + "objects[2].patternMotions[0].startFrame: must be between 0 and 2"},
        {"/objects/1/level", 101, file + "objects[1].level: must be between -100 and 100"},
        {"/objects/1/scale", 12,
         file + "objects[1].scale: must be at most 10; larger values stretch the object to the "
                "screen (fitWidth, fitHeight)"},
        {"/objects/0/scaleX", 2, file + "objects[0].scaleX: the screen width sets it (fitWidth)"},
        {"/objects/1/colour", "red",
         file + "objects[1].colour: unknown key (known: name, action, motion, at, "
                "level, scrollPercent, scale, scaleX, scaleY, fitWidth, fitHeight, flip, "
                "patternMotions, eventPatterns)"},
        {"/objects/1/name", "Sky",
         file + "objects[1].name: a map object named \"Sky\" is defined twice"},
        {"/geometry/0/right", "Post",
         file +
             "geometry[0].right: \"Post\" is a wall; only land lines and holes join a land chain"},
        {"/geometry/0/right", "Floor", file + "geometry[0].right: cannot be its own neighbour"},
        {"/geometry/0/right", "Ledge",
         file + "geometry[0].right: no map attribute named \"Ledge\""},
        {"/geometry/0/to", json::array({-10, 600}),
         file + "geometry[0].to: a land line runs from left to right: \"to\" is left of \"from\""},
        {"/geometry/3/to", json::array({0, 400}),
         file + "geometry[3].to: a wall runs from its top down: \"to\" is above \"from\""},
        {"/geometry/3/left", "Floor",
         file + "geometry[3].left: unknown key (known: name, kind, from, to)"},
        {"/geometry/1/kind", "Ledge",
         file + "geometry[1].kind: unknown kind \"Ledge\" (known: Land, Wall, Kind2, Cliff, "
                "Kind4, Hole)"},
        {"/geometry/1/at", json::array({1}), file + "geometry[1].at: expected a point [x, y]"},
        {"/areas/0/rect", json::array({400, 0, 0, 600}), file + "areas[0].rect: x1 is right of x2"},
        {"/areas/0/links/1", "Left", file + "areas[0].links[1]: an area cannot link to itself"},
        {"/areas/0/links/1", "Right", file + "areas[0].links[1]: links to \"Right\" twice"},
        {"/areas/0/links", json::array({"Right", "Top", "Right", "Top", "Right"}),
         file + "areas[0].links: an area links to at most 4 areas"},
        {"/areas/1/attributes", json::array({"Marked", "Airy"}),
         file + "areas[1].attributes[1]: unknown name \"Airy\" (known: NoGoal, Marked, "
                "NoExitRight, NoExitLeft, LevelGate, Special)"},
        {"/groups/0/members", json::array({"Sky", "Bar"}),
         file + "groups[0].members[1]: the members must be consecutive map objects in file "
                "order; this one must be \"Coin\""},
        {"/groups/0/members", json::array({"Head"}),
         file + "groups[0].members: a hammer needs at least one joint above its head"},
        {"/groups/0/speed", 2,
         file + "groups[0].speed: a hammer takes no speed: the game sets its swing direction"},
        {"/placements/1/type", "Boss",
         file + "placements[1].type: no type named \"Boss\" in object-type list Stage"},
        {"/placements/1/startSpot", 3, file + "placements[1].startSpot: must be between 0 and 2"},
        {"/placements/0/startSpot", 0,
         file + "placements[0].startSpot: a start spot needs a patrol route (\"route\")"},
        {"/placements/1/startPattern", "Swing",
         file + "placements[1].startPattern: no pattern named \"Swing\" in pattern set M1001"},
        {"/placements/1/facing", "Up",
         file + "placements[1].facing: expected \"Left\" or \"Right\""},
        {"/placements/1/route", "Walk",
         file + "placements[1].route: no patrol route named \"Walk\""},
        {"/routes/0/spots", json::array(),
         file + "placements[1].route: patrol route \"Beat\" has no spots"},
        {"/triggers/0/zone", json::array({0, 0, 101, 40}),
         file + "triggers[0].zone: the zone's width must be even"},
        {"/triggers/0/subject", "Guard",
         file + "triggers[0].subject: expected Anyone, Hero, Enemies or Nobody (a placement is "
                "named with \"subjectPlacement\")"},
        {"/triggers/1/subject", "Hero",
         file + "triggers[1].subjectPlacement: give either subject or subjectPlacement"},
        {"/triggers/0/chain", "Door", file + "triggers[0].chain: a trigger cannot chain to itself"},
        {"/triggers/0/mapObjectPattern", "Close",
         file + "triggers[0].mapObjectPattern: map object \"Bar\" has no event pattern named "
                "\"Close\""},
        {"/triggers/0/mapObjectPattern", 2,
         file + "triggers[0].mapObjectPattern: map object \"Bar\" has 2 event patterns; a "
                "negative number ends the running one"},
        {"/triggers/0/mapObject", "Sky",
         file + "triggers[0].mapObject: map object \"Sky\" has no event patterns"},
        {"/triggers/0/object", nullptr,
         file + "triggers[0].events: nobody receives them: give object or objectPlacement"},
        {"/triggers/1/subjectPlacement", nullptr, file + "triggers[1].subject: missing"},
        {"/objectTypes", "Menu", file + "objectTypes: the game loads Stage01 with Stage.xoi"},
        {"/width", 0, file + "width: must be between 1 and 2147483647"},
        {"", nullptr,
         "content/maps/BGMap.json: routes: the game loads BGMap without an object-type list, so "
         "its routes, placements and triggers are never read",
         "BGMap"},
        {"/objects/1/action", "M3_Stay",
         "content/maps/SCP1.json: objects[1].action: the map-select preview does not load action "
         "\"M3_Stay\" with SCP1",
         "SCP1"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, so that one change cannot leak into the next.
        json source = json::parse(kStage01);
        const json::json_pointer pointer(c.pointer);
        // Must be tested before the null check: this case also has a null value, and an empty
        // pointer has no last token for back() to return.
        if (pointer.empty()) {
            // The source as it stands, under another map name.
        } else if (c.value.is_null()) {
            // Removal goes by key, so a null value works for a member of an object, such as
            // "/triggers/0/object", but not for an element of an array.
            source[pointer.parent_pointer()].erase(pointer.back());
        } else {
            // Replaces an existing value or adds a missing key; the unknown-key cases such as
            // "/objects/1/colour" depend on the adding.
            source[pointer] = c.value;
        }
        // The pointer is printed to tell which case failed, and EXPECT lets the remaining cases
        // run.
        EXPECT_EQ(Error(source, c.mapName), c.message) << c.pointer;
    }
}

TEST_F(MapStageTest, WarnsOnceAboutUnreachedAreasAndOpenLandEnds) {
    // "Closed" is fine: its left end is the foot of the wall at (0, 500) and its right end is
    // joined to "Pit". "Open" shares the point (400, 500) with "Pit", but neither names the other,
    // so both of its ends are reported. "Shelf" has a wall at its right end (800, 300) and nothing
    // at its left.
    const json source = json::parse(R"({
      "width": 1000, "height": 600,
      "geometry": [
        {"name": "Closed", "kind": "Land", "from": [0, 500], "to": [300, 500], "right": "Pit"},
        {"name": "Pit", "kind": "Hole", "from": [300, 500], "to": [400, 500], "left": "Closed"},
        {"name": "Open", "kind": "Land", "from": [400, 500], "to": [700, 500]},
        {"name": "Shelf", "kind": "Land", "from": [700, 300], "to": [800, 300]},
        {"kind": "Wall", "from": [0, 400], "to": [0, 500]},
        {"kind": "Wall", "from": [800, 200], "to": [800, 300]}
      ],
      "areas": [
        {"name": "A", "rect": [0, 0, 300, 500], "links": ["B"]},
        {"name": "B", "rect": [300, 0, 700, 500], "links": ["A"]},
        {"name": "Island", "rect": [700, 0, 1000, 300], "links": ["B"]},
        {"name": "Start", "rect": [700, 300, 1000, 500], "attributes": ["NoGoal"], "links": ["B"]}
      ]
    })");
    Compile(source, "Warn");
    const std::string file = "content/maps/Warn.json: ";
    // Area warnings come before geometry warnings, and the two open ends of one line share a
    // single warning. "Island" links out to "B", but only links leading in count. "Start" is not
    // linked to either and stays unreported because of its NoGoal attribute.
    EXPECT_EQ(m_diagnostics.Warnings(),
              (std::vector<std::string>{
                  file + "areas[2]: warning: no other area links to area \"Island\", so no "
                         "route leads into it",
                  file + "geometry[2]: warning: both ends of land line \"Open\" meet no "
                         "neighbour, wall or hole, so the walkable edge there is unknown",
                  file + "geometry[3]: warning: the left end of land line \"Shelf\" meets no "
                         "neighbour, wall or hole, so the walkable edge there is unknown",
              }));
}

TEST_F(MapStageTest, ALoneAreaNeedsNoWayIn) {
    // Nothing links to this area, which would give a warning if the map had other areas, like
    // "Island" in the test above.
    Compile(json::parse(R"({"width": 100, "height": 100, "areas": [{"rect": [0, 0, 100, 100]}]})"),
            "Lone");
    EXPECT_TRUE(m_diagnostics.Warnings().empty());
}

// The movement climbs a cliff point facing right exactly when it has no left link, so a cliff
// point is joined to the land line whose end it sits on, or to the neighbours its author names.
TEST_F(MapStageTest, CliffPointsAreJoinedToTheLandTheyTop) {
    // The walls close both ends of "Low" and "High", by their foot or their top, so the land lines
    // add no warnings of their own and the cliff points can be judged alone.
    const json source = json::parse(R"({
      "width": 1000, "height": 1000,
      "geometry": [
        {"name": "Low", "kind": "Land", "from": [0, 800], "to": [400, 800]},
        {"name": "High", "kind": "Land", "from": [400, 680], "to": [800, 680]},
        {"kind": "Wall", "from": [0, 700], "to": [0, 800]},
        {"kind": "Wall", "from": [400, 680], "to": [400, 800]},
        {"kind": "Wall", "from": [800, 680], "to": [800, 800]},
        {"name": "StepUp", "kind": "Cliff", "at": [400, 680]},
        {"name": "Ledge", "kind": "Cliff", "at": [800, 680]},
        {"name": "Stated", "kind": "Cliff", "at": [100, 500], "left": "High"},
        {"name": "Floating", "kind": "Cliff", "at": [900, 300]}
      ],
      "triggers": [{"attributes": ["Gate"], "zone": [0, 0, 10, 10], "subject": "Nobody"}]
    })");
    Compile(source, "Cliffs");
    // "Floating" is the one cliff point reported. "Stated" also sits on no land end, but it names
    // its neighbour, and that is enough.
    EXPECT_EQ(m_diagnostics.Warnings(),
              std::vector<std::string>{
                  "content/maps/Cliffs.json: geometry[8]: warning: cliff point \"Floating\" sits "
                  "on the end of no land line, so it is climbed facing right; give \"left\" or "
                  "\"right\" to say where its land lies"});
    GameResources game;
    game.WriteOutputs(Outputs());
    CXMap map;
    ASSERT_EQ(game.Load(map, "Cliffs"), 1);
    // The rows are the cliff points in source order. "StepUp" is on the left end of "High" (entry
    // 1), so its land lies to the right: {-1, 1}. "Ledge" is on the right end of "High": {1, -1}.
    // "Stated" takes its named left neighbour, and "Floating" has none.
    const int links[][2] = {{-1, 1}, {1, -1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        // Two land lines and three walls come first, so the cliff points start at entry 5.
        EXPECT_EQ(map.GetMapAttr(5 + i)->GetLinkAttrIndex(0), links[i][0]) << i;
        EXPECT_EQ(map.GetMapAttr(5 + i)->GetLinkAttrIndex(1), links[i][1]) << i;
    }
    ASSERT_EQ(map.GetCountTrigger(), 1);
    EXPECT_EQ(map.GetTrigger(0)->GetSubjectIndex(), kTriggerSubjectNobody);

    // Works on a copy in which "Stated" names a hole. The hole is appended at the end so that the
    // existing entries keep their indices. A land line may join a hole, but a cliff point may not.
    json wall = source;
    wall["geometry"][7]["left"] = "Hole";
    wall["geometry"].push_back(
        json::parse(R"({"name": "Hole", "kind": "Hole", "from": [800, 680], "to": [900, 680]})"));
    EXPECT_EQ(Error(wall, "Cliffs"),
              "content/maps/Cliffs.json: geometry[7].left: \"Hole\" is a hole; a cliff point "
              "joins the land line whose end it sits on");
}

// The play scene draws a map's objects in batches over the texture of its first object, the
// main menu its two layers over one texture each: a frame on another texture is never drawn.
TEST_F(MapStageTest, WarnsWhenObjectsLeaveTheTextureTheirBatchDraws) {
    // "Crate" comes first and sets the texture, M100.png, which "Ground" shares. "Sky" and "Sun"
    // are on M300.png and give one warning, placed at the first of them with the other counted.
    // Their levels make no difference, since this map is drawn as a single batch.
    const json oneBatch = json::parse(R"({
      "width": 1000, "height": 1000,
      "objects": [
        {"name": "Crate", "action": "M1_Stay", "motion": "Stay", "at": [0, 0], "level": 5},
        {"name": "Ground", "action": "M1_Stay", "motion": "Small", "at": [0, 0], "level": -2},
        {"name": "Sky", "action": "M3_Stay", "motion": "Bonus", "at": [0, 0], "level": 100},
        {"name": "Sun", "action": "M3_Stay", "motion": "Bonus", "at": [0, 0], "level": 90}
      ]
    })");
    Compile(oneBatch, "Scenery");
    EXPECT_EQ(m_diagnostics.Warnings(),
              std::vector<std::string>{
                  "content/maps/Scenery.json: objects[2]: warning: the game draws every map "
                  "object of Scenery over one texture, M100.png (that of map object \"Crate\"), "
                  "but map object \"Sky\" (and 1 more objects) shows frames on M300.png, which "
                  "would not be drawn"});

    // One sheet, but a frame on its second texture page; a pattern motion counts too.
    Compile(json::parse(R"({
      "width": 1000, "height": 1000,
      "objects": [
        {"name": "Poster", "action": "Big_Stay", "motion": "Near", "at": [0, 0],
         "patternMotions": [{"action": "Big_Stay", "motion": "Far"}]}
      ]
    })"),
            "Scenery");
    // The object sets the batch texture with its own motion, Near on Big00.png, and breaks it with
    // its pattern motion, Far on Big01.png. It is therefore named on both sides of the message,
    // with no count of further objects.
    EXPECT_EQ(m_diagnostics.Warnings(),
              std::vector<std::string>{
                  "content/maps/Scenery.json: objects[0]: warning: the game draws every map "
                  "object of Scenery over one texture, Big00.png (that of map object "
                  "\"Poster\"), but map object \"Poster\" shows frames on Big01.png, which "
                  "would not be drawn"});

    // The main menu: the logo behind, the television in front, each layer on its own texture.
    json menu = json::parse(R"({
      "width": 1280, "height": 720,
      "objects": [
        {"name": "Logo", "action": "Title", "motion": "Logo", "at": [0, 0], "level": 10},
        {"name": "Tv", "action": "MI_TV", "motion": "Tv", "at": [0, 0], "level": -5}
      ]
    })");
    // Level 10 and level -5 fall into different layers, so the two textures do not conflict. MI_TV
    // is accepted here although Stage01 may not use it.
    Compile(menu, "MainMenu");
    EXPECT_TRUE(m_diagnostics.Warnings().empty());
    // Level 0 is the edge of the back layer, which covers 0 to 100. Moving "Tv" there puts it into
    // the batch of "Logo", whose texture is Title00.png, so the same objects now give a warning.
    menu["objects"][1]["level"] = 0;
    Compile(menu, "MainMenu");
    EXPECT_EQ(m_diagnostics.Warnings(),
              std::vector<std::string>{
                  "content/maps/MainMenu.json: objects[1]: warning: the game draws the objects of "
                  "levels 0 to 100 of MainMenu over one texture, Title00.png (that of map object "
                  "\"Logo\"), but map object \"Tv\" shows frames on MI00.png, which would not be "
                  "drawn"});
}

}  // namespace
