// The inspector: every packaged and saved format dumped from a file its writer made, with bits by
// name and cross-file references as indices; faulty and unknown files reported without stopping
// the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/dump/DumpCommand.h"
#include "content/dump/JsonValues.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "format/SavedFiles.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeAttr.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

// Holds what one run of the command gave: its return code and both streams as raw text, for tests
// that look at layout or messages, plus the same output parsed again, for tests that look at
// values.
struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
    std::vector<json> docs;  // the documents of out, in order
};

// Rewinds first because the command has left the position at the end of what it wrote. It also
// closes f, which deletes a file made by tmpfile, so the caller must not use f afterwards.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n = 0;
    // A short read is still appended in full through n. The loop ends at the first read of 0
    // bytes, so an empty stream gives an empty string.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Runs the command inside the test process, with two temporary files standing in for the output
// and error streams. Keeping them apart lets a test demand that one is empty while the other has
// text.
RunResult RunDump(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    RunResult result;
    result.code = content::RunDumpCommand(args, out, err);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::istringstream in(result.out);
    // The output is a row of separate JSON documents, not one array. Skipping white space before
    // the peek matters: otherwise the newline after the last document would look like the start of
    // another one, and parsing it would throw. Output that is not valid JSON throws here too and
    // fails the test.
    while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
        json doc;
        in >> doc;
        result.docs.push_back(std::move(doc));
    }
    return result;
}

// Binary mode keeps bytes equal to a newline from being translated on platforms that do so, which
// would shift the offsets the tests check. An existing file of the same name is replaced.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Builds a sheet of two frames. The second reuses f after the first was copied into the list, so
// it differs just in its texture index and its empty crash rows.
std::vector<uint8_t> SheetBytes() {
    FrameSheetDesc d;
    d.name = "X";
    d.textureCount = 2;
    FrameSheetFrameDesc f;
    f.textureIndex = 0;
    f.rectX = 0.1f;  // prints as 0.1, not as the double nearest the float
    f.rectY = 2;
    f.width = 32;
    f.height = 48;
    // Fourteen values in a fixed order. The dump check reads the first two back as the origin (16,
    // 40), the next four as the attack rect and the last four as the crash rect (-8, -40, 8, 0).
    f.frameInfo = {16, 40, 1, -30, 20, -10, -6, -2, 6, 0, -8, -40, 8, 0};
    f.crashCellWidth = 2;
    f.crashCellHeight = 5;
    // One byte is one row of eight cells, with the highest bit on the left: 0x81 is 1000 0001 and
    // dumps as "#......#", 0x3C is 0011 1100 and dumps as "..####..".
    f.crashRows = {0x81, 0x3C};
    d.frames.push_back(f);
    f.textureIndex = 1;
    f.crashRows.clear();
    d.frames.push_back(f);
    return WriteFrameSheetFile(d);
}

// One motion with two frames: the first sets option flags and the fields that go with them, the
// second leaves them at their defaults, so that the check can see which keys the dump leaves out.
std::vector<uint8_t> ActionBytes() {
    ActionFileDesc d;
    d.sheetName = "X";
    d.actionName = "X_Attack";
    MotionDesc m;
    m.name = "Slash";
    m.attr = kMotionAttrBusy | 0x100;  // 0x100 has no name
    MotionFrameDesc f;
    f.frameIndex = 4;
    f.moveX = 8;
    f.seconds = 0.1f;
    f.attr = kFrameAttrAttackActive | kFrameAttrGroundFollow;
    f.optionFlags = kFrameOptionSecondary | kFrameOptionSound;
    f.soundNumber = 7;
    f.frameIndex2 = -3;
    f.offsetX2 = 5;
    f.offsetY2 = -6;
    m.frames.push_back(f);
    // Sets no option flags, so its dump must have neither "options" nor "secondary".
    m.frames.push_back(MotionFrameDesc{.frameIndex = 5, .seconds = 0.033f});
    d.motions.push_back(m);
    return WriteActionFile(d);
}

// Two patterns whose links lead to each other, with one route of every kind.
std::vector<uint8_t> PatternSetBytes() {
    PatternSetDesc d;
    d.patternCode = 88;
    d.sheetName = "X";
    d.actionNames = {"X_Move", "X_Attack"};
    d.averageCrashWidth = 40.5f;

    PatternSetPatternDesc stand;
    stand.name = "Stand";
    stand.attr = kPatternAttrGuard | kPatternAttrJump;
    stand.attackValue = 12;
    stand.pushValue = 3;
    stand.motionIndex = 1;
    stand.eventNumbers = {0, 5, 31};
    PatternSetLinkDesc own;
    own.actionIndex = 1;
    own.motionIndex = 2;
    // Indices follow the order of the pushes into d.patterns: 1 is "Hit", added second, whose own
    // link leads back to 0, "Stand". Reordering the pushes would change what both links mean.
    own.targetPatternIndex = 1;
    own.entries = {{.lastSourceFrame = 3, .switchFrame = 3, .xOffset = 10, .yOffset = -2},
                   {.lastSourceFrame = 7, .switchFrame = 7}};
    own.orEventTerms = 1;
    own.eventTermsAttr = kLinkTermsDamage;
    own.eventTriggerBits = 0x80000001;  // events 0 and 31
    own.addOption = kLinkAddKnockBack;
    stand.links.push_back(own);
    // The other form of link: it names shared information by index and has no entries of its own,
    // and its dump shows "sharedInfo" in place of "entries".
    PatternSetLinkDesc shared;
    shared.sharedInfoIndex = 0;
    stand.links.push_back(shared);
    PatternSetAttackRouteDesc attack;
    attack.attr = kAttackRouteAttrMirrored;
    attack.cycleToAttack = 12;
    attack.attackPatternIndex = 1;
    attack.attackLinkOption = kLinkAddDamageHalf;
    attack.routeLinks = {{.linkIndex = 0, .entryIndex = 1}};
    stand.attackRoutes.push_back(attack);
    stand.exAttackRouteCount = 1;
    stand.secondOrder = {0};
    // Index 0 refers to the route pushed into d.madeAttackRoutes at the end of this function, so
    // that route has to stay the first in its list.
    stand.madeRouteLinks = {{.madeAttackRouteIndex = 0, .linkIndex = 0}};
    stand.madeRouteLinkOrders = {std::vector<int32_t>{0}, std::vector<int32_t>{0}};
    PatternSetAvoidRouteDesc avoid;
    avoid.attr = kAvoidRouteAttrFront;
    stand.avoidRoutes.push_back(avoid);
    d.patterns.push_back(stand);

    PatternSetPatternDesc hit;
    hit.name = "Hit";
    PatternSetLinkDesc back;
    back.targetPatternIndex = 0;
    back.entries = {{.lastSourceFrame = 2, .switchFrame = 2}};
    hit.links.push_back(back);
    d.patterns.push_back(hit);

    PatternSetMadeAttackRouteDesc made;
    made.attr = kAttackRouteAttrBar;
    made.attackPatternIndex = 1;
    made.routeLinks = {{.linkIndex = 0, .entryIndex = 0}};  // step 1, from pattern 1
    d.madeAttackRoutes.push_back(made);
    return WritePatternSetFile(d);
}

std::vector<uint8_t> MapBytes() {
    MapFileDesc d;
    d.sheetNames = {"X", "B"};
    // The sheet index points into the names just above: 1 is "B".
    d.actionNames = {{.name = "MO_Lamp", .sheetIndex = 1}};
    d.width = 2048;
    d.height = 768;
    d.playType = 3;
    for (int32_t i = 0; i < 60; ++i)
        d.skippedTable.push_back(i * 1000);  // long enough to wrap
    // The two attributes are joined both ways: this one has 1 as its second link, and the cliff
    // below has 0 as its first. The -1 is dumped as it is.
    d.attrs.push_back(MapAttrDesc{
        .id = kMapAttrLand, .x1 = 0, .y1 = 600, .x2 = 500, .y2 = 600, .link0 = -1, .link1 = 1});
    // Leaves x2 and y2 unset, as the check expects no "p2" for a cliff, while the land above must
    // have one.
    d.attrs.push_back(MapAttrDesc{.id = kMapAttrCliff, .x1 = 500, .y1 = 600, .link0 = 0});
    d.areas.push_back(MapAreaDesc{.attr = kAreaAttrMarked | kAreaAttrSpecial,
                                  .level = 1,
                                  .x2 = 500,
                                  .y2 = 600,
                                  .links = {0, -1, -1, -1}});
    MapObjDesc o;
    o.actionIndex = 0;
    o.motionIndex = 2;
    o.x = 100;
    o.y = 200;
    o.level = -5;
    o.scaleX = 1.5f;
    o.patternMotions.push_back({.actionIndex = 0, .motionIndex = 3, .startFrame = 1});
    o.eventPatterns.push_back({.patternCode = 88, .startPatternIndex = 1});
    d.objects.push_back(o);
    // The first object is left at its default, so the range is dumped as [0, 0] and covers the
    // single object of this map.
    d.groups.push_back(MapGroupDesc{
        .flags = kGroupTrain | kGroupTrainToLeft, .lastObject = 0, .speed = 4, .cycle = 60});
    d.pointLists.push_back(MapPointListDesc{.points = {{1, 2}, {3, 4}}});
    return WriteMapFile(d);
}

std::vector<uint8_t> RouteBytes() {
    MapRouteFileDesc d;
    d.routes.push_back(MapRouteDesc{.spots = {{10, 20}, {30, 40}}});
    // A route without spots must still be dumped, with an empty list, so that the indices of the
    // routes stay visible.
    d.routes.push_back(MapRouteDesc{});
    return WriteMapRouteFile(d);
}

std::vector<uint8_t> PlacementBytes() {
    MapPlacementFileDesc d;
    d.placements.push_back(MapPlacementDesc{.objTypeIndex = 2,
                                            .attr = kObjInMapAttrFaceLeft,
                                            .x = 300,
                                            .y = 590,
                                            .linkedRoute = 0,
                                            .startSpot = 1,
                                            .startPatternIndex = 4});
    return WriteMapPlacementFile(d);
}

std::vector<uint8_t> TriggerBytes() {
    MapTriggerFileDesc d;
    d.triggers.push_back(MapTriggerDesc{.attr = kTriggerAttrOneShot | kTriggerAttrPosInZone,
                                        .value1 = 0x10000000,  // event 3
                                        .value2 = 2,
                                        .width = 64,
                                        .subjectIndex = kTriggerSubjectHero,
                                        .objectIndex = kTriggerObjectFirer,
                                        .objectTriggerIndex = 1});
    // A placement subject, and an object of -1: nobody, not "Anyone".
    d.triggers.push_back(MapTriggerDesc{.subjectIndex = 3, .objectIndex = -1});
    return WriteMapTriggerFile(d);
}

std::vector<uint8_t> ObjectTypeBytes() {
    ObjectTypeListDesc d;
    d.types.push_back(
        ObjectTypeDesc{.type = 1, .attr = kObjTypeAttrElite, .patternCode = 88, .hitPoint = 100});
    d.types.push_back(ObjectTypeDesc{.type = 7});  // a further fighter: no name
    return WriteObjectTypeListFile(d);
}

std::vector<uint8_t> OptionBytes() {
    return WriteOptionFile(OptionFileDesc{.soundOn = 1,
                                          .volume = 0.5f,
                                          .volumeCopy = 0.5f,
                                          .backgroundShown = 1,
                                          .viewScale = 1,
                                          .attackButtonScale = 1,
                                          .leftButtonX = 104,
                                          .leftButtonY = 654,
                                          .rightButtonX = 1176,
                                          .rightButtonY = 654});
}

std::vector<uint8_t> StageClearBytes() {
    return WriteStageClearFile(StageClearFileDesc{.reachedCount = 3, .clearTimes = {95, 120, 60}});
}

std::vector<uint8_t> MapRecordBytes() {
    MapRecordFileDesc d;
    d.recordCount = kMapRecordCount;
    // Fills all the slots first, with the fields other than the index left at their defaults. The
    // assignment below needs record 2 to exist already, and the check uses record 3 to see a
    // default play type of -1.
    for (int32_t i = 0; i < kMapRecordCount; ++i)
        d.records.push_back({.mapIndex = i});
    d.records[2] = {.mapIndex = 2, .playType = 4, .recordValue = 1234};
    return WriteMapRecordFile(d);
}

// One row of the format table, shared by the full dump test and the truncation test. The bytes
// come from a function, so a caller gets its own copy and may cut it without touching the other
// test.
struct FormatCase {
    const char* fileName;
    const char* kind;
    std::function<std::vector<uint8_t>()> bytes;
    std::function<void(const json& doc)> check;
};

// To cover a further format, add a row here; both tests that loop over the table then take it in.
// The checks get a const document, and operator[] on a const json needs the key to exist, so
// absence is tested with contains.
const FormatCase kFormatCases[] = {
    {"X.anf", "frameSheet", SheetBytes,
     [](const json& d) {
         EXPECT_EQ(d["name"], "X");
         EXPECT_EQ(d["textureCount"], 2);
         const json& f = d["frames"][0];
         EXPECT_EQ(f["rect"], json({0.1, 2.0, 32.0, 48.0}));
         EXPECT_EQ(f["origin"], json({16.0, 40.0}));
         EXPECT_EQ(f["attackRect"], json({1.0, -30.0, 20.0, -10.0}));
         EXPECT_EQ(f["crashRect"], json({-8.0, -40.0, 8.0, 0.0}));
         EXPECT_EQ(f["crashRows"], json({"#......#", "..####.."}));
         EXPECT_EQ(d["frames"][1]["texture"], 1);
         EXPECT_EQ(d["frames"][1]["crashRows"], json::array());
     }},
    {"X_Attack.act", "action", ActionBytes,
     [](const json& d) {
         EXPECT_EQ(d["sheet"], "X");
         EXPECT_EQ(d["name"], "X_Attack");
         EXPECT_FALSE(d.contains("header"));  // all zero
         const json& m = d["motions"][0];
         EXPECT_EQ(m["name"], "Slash");
         // A bit without a name is not dropped but shown as eight hex digits after the named ones,
         // so the whole value can be read back from the list.
         EXPECT_EQ(m["attr"], json({"Busy", "0x00000100"}));
         const json& f = m["frames"][0];
         EXPECT_EQ(f["frame"], 4);
         EXPECT_EQ(f["move"], json({8, 0}));
         // Compares doubles exactly. The float 0.1f widened to double is about 0.1000000015, so
         // this holds because the dump writes the shortest decimal that gives the float back.
         EXPECT_EQ(f["seconds"], 0.1);
         EXPECT_EQ(f["attr"], json({"AttackActive", "GroundFollow"}));
         EXPECT_EQ(f["options"], json({"Secondary", "Sound"}));
         EXPECT_EQ(f["sound"], 7);
         // A braced list in which all elements are pairs starting with a string becomes a JSON
         // object, as here. Pairs that start with a number stay arrays, as in the route links
         // further down.
         EXPECT_EQ(f["secondary"], json({{"frame", -3}, {"offset", {5, -6}}}));
         EXPECT_FALSE(f.contains("optionValues"));
         const json& plain = m["frames"][1];
         EXPECT_EQ(plain["seconds"], 0.033);
         EXPECT_FALSE(plain.contains("options"));
         EXPECT_FALSE(plain.contains("secondary"));
     }},
    {"X.pts", "patternSet", PatternSetBytes,
     [](const json& d) {
         EXPECT_EQ(d["patternCode"], 88);
         EXPECT_EQ(d["actions"], json({"X_Move", "X_Attack"}));
         EXPECT_EQ(d["averageCrashWidth"], 40.5);
         const json& p = d["patterns"][0];
         EXPECT_EQ(p["name"], "Stand");
         EXPECT_EQ(p["attr"], json({"Guard", "Jump"}));
         EXPECT_EQ(p["attackValue"], 12);
         EXPECT_EQ(p["events"], json({0, 5, 31}));
         const json& link = p["links"][0];
         EXPECT_EQ(link["targetPattern"], 1);
         // Compares the whole entry, so an extra key would fail as well. The target frame of 0 was
         // never set by the builder and is written out all the same.
         EXPECT_EQ(link["entries"][0], json({{"lastSourceFrame", 3},
                                             {"switchFrame", 3},
                                             {"targetFrame", 0},
                                             {"offset", {10, -2}}}));
         EXPECT_EQ(link["eventTerms"], json({"Damage"}));
         // The bit mask is shown as event numbers: 0x80000001 has its two end bits set, which
         // gives 0 and 31.
         EXPECT_EQ(link["eventTriggers"], json({0, 31}));
         EXPECT_EQ(link["addOption"], json({"KnockBack"}));
         EXPECT_EQ(p["links"][1]["sharedInfo"], 0);
         EXPECT_FALSE(p["links"][1].contains("entries"));
         const json& route = p["attackRoutes"][0];
         EXPECT_EQ(route["attr"], json({"Mirrored"}));
         EXPECT_EQ(route["attackLinkOption"], json({"DamageHalf"}));
         EXPECT_EQ(route["routeLinks"], json({{0, 1}}));
         EXPECT_EQ(p["secondOrder"], json({0}));
         EXPECT_EQ(p["madeRouteLinks"][0], json({{"madeAttackRoute", 0}, {"link", 0}}));
         EXPECT_EQ(p["avoidRoutes"][0]["attr"], json({"Front"}));
         // The second pattern sets neither an attack value nor a second order, and the dump leaves
         // out both keys instead of printing defaults.
         EXPECT_FALSE(d["patterns"][1].contains("attackValue"));
         EXPECT_FALSE(d["patterns"][1].contains("secondOrder"));
         const json& made = d["madeAttackRoutes"][0];
         EXPECT_EQ(made["attr"], json({"Bar"}));
         EXPECT_EQ(made["routeLinksAfterFirst"], json({{0, 0}}));
     }},
    {"Stage01.xmm", "map", MapBytes,
     [](const json& d) {
         EXPECT_EQ(d["width"], 2048);
         EXPECT_EQ(d["playType"], 3);
         EXPECT_EQ(d["sheets"], json({"X", "B"}));
         EXPECT_EQ(d["actions"][0], json({{"name", "MO_Lamp"}, {"sheet", 1}}));
         ASSERT_EQ(d["skippedTable"].size(), 60u);
         EXPECT_EQ(d["skippedTable"][59], 59000);
         EXPECT_EQ(d["attrs"][0]["id"], "Land");
         EXPECT_EQ(d["attrs"][0]["p2"], json({500, 600}));
         EXPECT_EQ(d["attrs"][0]["links"], json({-1, 1}));
         EXPECT_EQ(d["attrs"][1]["id"], "Cliff");
         EXPECT_FALSE(d["attrs"][1].contains("p2"));
         EXPECT_EQ(d["areas"][0]["attr"], json({"Marked", "Special"}));
         EXPECT_EQ(d["areas"][0]["rect"], json({0, 0, 500, 600}));
         const json& o = d["objects"][0];
         EXPECT_EQ(o["motion"], 2);
         EXPECT_EQ(o["level"], -5);
         EXPECT_EQ(o["scale"], json({1.5, 1.0}));
         EXPECT_EQ(o["patternMotions"][0]["motion"], 3);
         EXPECT_EQ(o["eventPatterns"][0]["startPattern"], 1);
         EXPECT_EQ(d["groups"][0]["flags"], json({"Train", "TrainToLeft"}));
         EXPECT_EQ(d["groups"][0]["objects"], json({0, 0}));
         EXPECT_EQ(d["pointLists"][0]["points"], json({{1, 2}, {3, 4}}));
     }},
    {"Stage01.xor", "mapRoutes", RouteBytes,
     [](const json& d) {
         EXPECT_EQ(d["routes"][0]["spots"], json({{10, 20}, {30, 40}}));
         EXPECT_EQ(d["routes"][1]["spots"], json::array());
     }},
    {"Stage01.xom", "mapPlacements", PlacementBytes,
     [](const json& d) {
         const json& p = d["placements"][0];
         EXPECT_EQ(p["objType"], 2);
         EXPECT_EQ(p["attr"], json({"FaceLeft"}));
         EXPECT_EQ(p["position"], json({300, 590}));
         EXPECT_EQ(p["startPattern"], 4);
     }},
    {"Stage01.xtg", "mapTriggers", TriggerBytes,
     [](const json& d) {
         const json& t = d["triggers"][0];
         EXPECT_EQ(t["attr"], json({"OneShot", "PosInZone"}));
         // For this trigger the value is dumped as a list of event numbers, not as the raw integer
         // 0x10000000.
         EXPECT_EQ(t["value1"], json({3}));
         EXPECT_EQ(t["size"], json({64, 0}));
         EXPECT_EQ(t["subject"], "Hero");
         EXPECT_EQ(t["object"], "Firer");
         EXPECT_EQ(t["objectTrigger"], 1);
         // Special subjects are dumped by name, such as "Hero" above, while a plain placement
         // index stays a number.
         EXPECT_EQ(d["triggers"][1]["subject"], 3);
         EXPECT_EQ(d["triggers"][1]["object"], -1);
     }},
    {"Stage.xoi", "objectTypes", ObjectTypeBytes,
     [](const json& d) {
         EXPECT_EQ(d["types"][0]["type"], "Enemy");
         EXPECT_EQ(d["types"][0]["attr"], json({"Elite"}));
         EXPECT_EQ(d["types"][0]["patternCode"], 88);
         EXPECT_EQ(d["types"][0]["hitPoint"], 100);
         EXPECT_FALSE(d["types"][0].contains("unused"));
         EXPECT_EQ(d["types"][1]["type"], 7);
     }},
    {"FS.fop", "options", OptionBytes,
     [](const json& d) {
         EXPECT_EQ(d["soundOn"], 1);
         EXPECT_EQ(d["volume"], 0.5);
         EXPECT_EQ(d["leftButton"], json({104.0, 654.0}));
         EXPECT_EQ(d["rightButton"], json({1176.0, 654.0}));
         // Not set by the builder; a zero here is printed, unlike the unset fields some other
         // formats leave out.
         EXPECT_EQ(d["buttonsFollowTouch"], 0);
     }},
    {"stgClr.fss", "stageClear", StageClearBytes,
     [](const json& d) {
         EXPECT_EQ(d["reachedCount"], 3);
         EXPECT_EQ(d["clearTimes"], json({95, 120, 60}));
     }},
    {"mRcd.fms", "mapRecords", MapRecordBytes,
     [](const json& d) {
         // The builder sets neither this mark nor the record size, so both checks pin values that
         // come from the description's defaults or the writer.
         EXPECT_EQ(d["formatMark"], 1.02);
         EXPECT_EQ(d["recordSize"], 12);
         EXPECT_EQ(d["records"].size(), 5u);
         EXPECT_EQ(d["records"][2],
                   json({{"mapIndex", 2}, {"playType", 4}, {"recordValue", 1234}}));
         EXPECT_EQ(d["records"][3]["playType"], -1);
     }},
};

// Writes a file, dumps it and hands the parsed document to the row's own check, so writer, reader
// and dump have to agree. A clean run means code 0 and nothing on the error stream.
TEST(DumpCommand, EveryFormatDumpsWithNamesAndIndices) {
    testing_support::TempDir dir;
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.fileName);
        const std::string path = dir.File(c.fileName);
        WriteFile(path, c.bytes());
        const RunResult r = RunDump({path});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        // Stops the test here when the count is wrong, since the lines below index docs[0]. The
        // rest of the formats are then not tried.
        ASSERT_EQ(r.docs.size(), 1u) << r.out;
        EXPECT_EQ(r.docs[0]["file"], path);
        EXPECT_EQ(r.docs[0]["kind"], c.kind);
        c.check(r.docs[0]);
    }
}

// Looks at the raw text, because parsing the documents again would lose the line breaks and
// spacing under test.
TEST(DumpCommand, ShortValuesStayOnOneLineAndLongNumberListsWrap) {
    testing_support::TempDir dir;
    WriteFile(dir.File("X.anf"), SheetBytes());
    WriteFile(dir.File("Stage01.xmm"), MapBytes());
    const RunResult r = RunDump({dir.File("X.anf"), dir.File("Stage01.xmm")});
    ASSERT_EQ(r.code, 0);
    // The key and its full value are searched as one string, so a line break anywhere inside the
    // list makes the search fail.
    EXPECT_NE(r.out.find("\"origin\": [16.0, 40.0]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"crashRows\": [\"#......#\", \"..####..\"]"), std::string::npos);
    // The skipped table wraps several numbers to a line, and no line runs past 100 columns.
    EXPECT_NE(r.out.find("0, 1000, 2000, 3000,"), std::string::npos);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 100u) << line;
}

// Cutting the last byte off any file makes it fail with the parser's line, and the valid file
// after it is still dumped.
TEST(DumpCommand, TruncatedFileFailsWithOffsetAndOthersStillDump) {
    testing_support::TempDir dir;
    const std::string valid = dir.File("Stage.xoi");
    WriteFile(valid, ObjectTypeBytes());
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.fileName);
        std::vector<uint8_t> bytes = c.bytes();
        // One byte is enough: the formats are read to their exact end, so even the last field
        // going short must be reported.
        bytes.pop_back();
        // The cut files go into a directory of their own because the table also has a "Stage.xoi",
        // which would otherwise overwrite the valid file of that name.
        const std::string cut = dir.File(std::string("cut") + "/" + c.fileName);
        std::filesystem::create_directories(dir.File("cut"));
        WriteFile(cut, bytes);
        // The cut file comes first, so a document for the valid one proves that the command went
        // on after the failure. The code is still 1.
        const RunResult r = RunDump({cut, valid});
        EXPECT_EQ(r.code, 1);
        // A result of 0 from rfind with start position 0 means the text begins with this prefix.
        EXPECT_EQ(r.err.rfind(cut + ": offset ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Exactly one document also shows that the cut file left no partial output behind, which
        // would have broken the parsing in RunDump.
        ASSERT_EQ(r.docs.size(), 1u);
        EXPECT_EQ(r.docs[0]["file"], valid);
    }
}

// Separates two kinds of failure by code: 1 when a given file could not be dumped, 2 when the
// command was called without files.
TEST(DumpCommand, UnknownMissingAndNoFilesFail) {
    testing_support::TempDir dir;
    const std::string notes = dir.File("notes.txt");
    WriteFile(notes, {1, 2, 3});
    const std::string valid = dir.File("FS.fop");
    WriteFile(valid, OptionBytes());

    RunResult r = RunDump({notes, valid});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(notes + ": unknown file type"), std::string::npos) << r.err;
    ASSERT_EQ(r.docs.size(), 1u);
    EXPECT_EQ(r.docs[0]["kind"], "options");

    r = RunDump({dir.File("Gone.anf")});
    EXPECT_EQ(r.code, 1);
    // Compares the whole error text, so a second message about the same file would fail the test.
    EXPECT_EQ(r.err, dir.File("Gone.anf") + ": cannot read\n");

    r = RunDump({});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

// A value the layout forbids names the field's offset, not just the end of the file.
TEST(DumpCommand, ForbiddenValueNamesItsOffset) {
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = SheetBytes();
    // The name is stored as a 4-byte length and its characters, followed by a 4-byte frame count,
    // so the texture count starts at 4 + 1 + 4 = 9. A longer sheet name in SheetBytes would move
    // it, and the offset in the expected message too.
    const size_t textureCountAt = 4 + 1 + 4;  // name length, "X", frame count
    // The count of 2 sits in the field's first byte, so clearing that byte turns it into 0 while
    // the file keeps its full length.
    bytes[textureCountAt] = 0;
    const std::string path = dir.File("X.anf");
    WriteFile(path, bytes);
    const RunResult r = RunDump({path});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(path + ": offset 9: texture count 0", 0), 0u) << r.err;
}

TEST(DumpJson, FloatsPrintShortestAndReadBackExactly) {
    // Chosen at the edges: decimals that are not exact in binary, negative zero, the smallest and
    // largest positive values, and 2 to the power of 24, a whole number that must still come out
    // as a float.
    const float kCases[] = {0.1f,
                            0.033f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            16777216.0f};
    for (const float f : kCases) {
        const content::OrderedJson j = content::FloatToJson(f);
        ASSERT_TRUE(j.is_number_float()) << f;
        const double back = j.get<double>();
        EXPECT_EQ(static_cast<float>(back), f);
        // Needed besides the comparison above, because -0.0 == 0.0 is true and a lost sign would
        // go unseen.
        EXPECT_EQ(std::signbit(back), std::signbit(f));
    }
    EXPECT_EQ(content::FloatToJson(0.1f).dump(), "0.1");
    // JSON has no number for NaN or the infinities, so they become strings. NaN could not be
    // compared as a number anyway, since it never equals itself.
    EXPECT_EQ(content::FloatToJson(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(content::FloatToJson(-std::numeric_limits<float>::infinity()), "-inf");
}

}  // namespace
