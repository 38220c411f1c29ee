/*
 * Writes map files from the descriptions of MapFixture, loads them into a CXMap and compares its
 * accessors with the known contents. Tests of valid data check the derived lists, the resolved
 * pointers and what release and reload leave behind. Tests of bad data change one value or cut a
 * file, then require a load result of 0 and exactly one log line. The expected offsets in those
 * lines come from parsing the valid files, so they follow the fixture when it changes.
 */
#include "map/CXMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "format/ByteReader.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjAttr.h"
#include "map/MapObjGroupFlag.h"
#include "map/ObjTypeKind.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using map_test::MapFixture;
using testing_support::LogCapture;

// GoogleTest builds this class anew for each test, so files written or removed in one test do not
// carry over. The missing-file test depends on that, as it writes nothing.
class CXMapTest : public testing::Test {
protected:
    MapFixture fx;
};

TEST_F(CXMapTest, LoadsGeometryWithItsDerivedLists) {
    fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    EXPECT_EQ(map.GetScreenSize().width, 400);
    EXPECT_EQ(map.GetWidth(), 2000);
    EXPECT_EQ(map.GetHeight(), 800);
    EXPECT_EQ(map.GetPlayType(), 3u);

    // Counts that guard later element access are asserted, so a short list ends the test before a
    // missing element is dereferenced.
    ASSERT_EQ(map.GetCountMapAttr(), 5);
    const CXMapAttr* hole = map.GetMapAttr(2);
    EXPECT_EQ(hole->GetID(), static_cast<int>(kMapAttrHole));
    EXPECT_EQ(hole->GetRect()->x2, 500);
    // The links are attribute indices: 0 and 4 are the two other entries of the land list checked
    // below.
    EXPECT_EQ(hole->GetLinkAttrIndex(0), 0);
    EXPECT_EQ(hole->GetLinkAttrIndex(1), 4);
    EXPECT_EQ(hole->GetValue1(), -1);
    const CXMapAttr* cliff = map.GetMapAttr(1);
    EXPECT_EQ(cliff->GetRect()->x1, 400);
    EXPECT_EQ(cliff->GetRect()->y1, 620);
    EXPECT_EQ(cliff->GetRect()->x2, 0);  // a cliff point has no second point
    // Land lines and holes, in attribute order.
    ASSERT_EQ(map.GetCountLandList(), 3);
    // Entries are indices into the attributes. Of the five, 1 (the cliff) and 3 are left out,
    // which gives 0, 2, 4.
    EXPECT_EQ(map.GetLandListAttrIndex(0), 0);
    EXPECT_EQ(map.GetLandListAttrIndex(1), 2);
    EXPECT_EQ(map.GetLandListAttrIndex(2), 4);

    ASSERT_EQ(map.GetCountArea(), 8);
    const CXMapArea* first = map.GetArea(0);
    EXPECT_EQ(first->GetCountLink(), 2);  // links 3, -1, 7, -1
    // The argument is the raw slot and not the position among the valid links. Slot 2 holds 7
    // although it is the second link counted, because slot 1 is -1.
    EXPECT_EQ(first->GetLinkArea(2), 7);
    EXPECT_EQ(map.GetArea(7)->GetLevel(), 1);
    EXPECT_EQ(map.GetArea(3)->GetRect()->x1, 300);
    EXPECT_LT(map.GetArea(5)->GetAttr(), 0);  // the special bit makes the byte negative
    EXPECT_TRUE(map.GetArea(5)->GetAttr() & kAreaAttrSpecial);
    // An index below the range gives null instead of reading before the array.
    EXPECT_EQ(map.GetArea(-1), nullptr);
    // The marked list also holds indices and not areas: here areas 0 and 5 out of eight.
    ASSERT_EQ(map.GetCountMarkedArea(), 2);
    EXPECT_EQ(map.GetMarkedAreaIndex(0), 0);
    EXPECT_EQ(map.GetMarkedAreaIndex(1), 5);
    EXPECT_NE(map.GetRouteWork(), nullptr);

    ASSERT_EQ(map.GetCountMapObjGroup(), 2);
    EXPECT_EQ(map.GetMapObjGroup(0)->speed, 1.0f);  // a hammer's speed is its start direction
    EXPECT_EQ(map.GetMapObjGroup(0)->cycle, 54);
    EXPECT_EQ(map.GetMapObjGroup(1)->speed, 3.0f);
    EXPECT_EQ(map.GetMapObjGroup(1)->lastObject, 2);
    // The running state of a group starts at zero after a load.
    EXPECT_EQ(map.GetMapObjGroup(1)->tick, 0);
    ASSERT_EQ(map.GetCountPointList(), 1);
    EXPECT_EQ(map.GetPointList(0)->points[1].y, 4.0f);
    EXPECT_EQ(map.GetCountTrap(), 1);  // group 0 is a two-object hammer
    EXPECT_EQ(map.GetHammerSwingStep(), 2.0f);
}

TEST_F(CXMapTest, MapObjectsResolveTheLocalListsAndFitTheScreen) {
    fx.WriteMap(MapFixture::Xmm());
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    ASSERT_EQ(map.GetCountMapObj(), 3);

    const CXMapObj* wide = map.GetMapObj(0);
    // The object points at the motion inside the loaded action, not at a copy, so the action must
    // stay loaded as long as the map is used.
    EXPECT_EQ(wide->GetMotion(), fx.Action(0).GetMotion(0));
    EXPECT_EQ(wide->GetPos()->x, 100);
    EXPECT_EQ(wide->GetPos()->y, 200);
    EXPECT_EQ(wide->GetScaleX(), 4.0f);  // 400 / (104 - 4)
    // This object has only the fit-width attribute, so its vertical scale is not worked out from
    // the screen height.
    EXPECT_EQ(wide->GetScaleY(), 1.5f);
    EXPECT_EQ(wide->GetAttr(), kMapObjAttrFitWidth);
    EXPECT_EQ(wide->GetScrollValue(), 0.5f);
    // The flip is kept as a factor for the x axis, -1 for mirrored, and not as a flag.
    EXPECT_EQ(wide->GetFlipX(), -1.0f);
    EXPECT_EQ(wide->GetRotation(), 0.0f);
    EXPECT_EQ(wide->GetCurFrameIndex(), 0);
    EXPECT_EQ(wide->GetCurDelay(), 2);
    // -1 stands for no pattern motion; the third object below has one and starts at index 0.
    EXPECT_EQ(wide->GetCurPatternMotionIndex(), -1);
    EXPECT_EQ(wide->GetFrameInfo(1)->GetSize()->width, 30);

    const CXMapObj* bonus = map.GetMapObj(1);
    EXPECT_EQ(bonus->GetAttr(), kMapObjAttrBonusFrame | kMapObjAttrFitHeight);
    // The same rule on the other axis: the screen height 300 over a frame height of 30 less 4,
    // about 11.54. That value is not exact in a float, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(bonus->GetScaleY(), 300.0f / 26);

    // The pattern motion plays "Dup" of sheet M1 (the second loaded "Dup"), from frame 1: the
    // delay is that frame's, the picture stays the first frame's.
    const CXMapObj* bar = map.GetMapObj(2);
    ASSERT_EQ(bar->GetCountPatternMotion(), 1);
    // Compares addresses, since two loaded actions share the name and a comparison by name could
    // not tell them apart.
    EXPECT_EQ(bar->GetPatternMotion(0)->action, &fx.Action(2));
    EXPECT_EQ(bar->GetPatternMotion(0)->startFrame, 1);
    EXPECT_EQ(bar->GetPatternMotion(0)->extraY, 13.0f);
    EXPECT_EQ(bar->GetCurPatternMotionIndex(), 0);
    EXPECT_EQ(bar->GetCurFrameIndex(), 1);
    EXPECT_EQ(bar->GetCurDelay(), 4);
    ASSERT_EQ(bar->GetCountEventPattern(), 2);
    const CXMapObjEventPattern* e = bar->GetEventPattern(0);
    EXPECT_EQ(e->GetPatternMgr(), &fx.PatternSet(0));
    // The pattern index from the file has been turned into a pointer into the pattern set during
    // the load.
    EXPECT_EQ(e->GetStartPattern(), fx.PatternSet(0).GetPattern(1));
    EXPECT_EQ(e->GetOffsetX(), 5.0f);
    EXPECT_EQ(e->GetOffsetY(), -6.0f);
    EXPECT_EQ(bar->GetEventPattern(1)->GetPatternMgr(), &fx.PatternSet(1));
    // Loading attaches the event patterns but starts none of them.
    EXPECT_EQ(bar->GetActiveObjEventPattern(), nullptr);

    ASSERT_EQ(map.GetCountBar(), 1);
    // The bar list refers to the map's own object, so a change to the object is seen through both.
    EXPECT_EQ(map.GetBar(0), bar);
}

TEST_F(CXMapTest, LevelOrderDrawsHigherLevelsFirstThenObjectOrder) {
    fx.WriteMap(MapFixture::Xmm());  // levels 5, -3, 5
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    EXPECT_EQ(map.GetCountMapObjLevelOrder(), 0);  // built on request
    EXPECT_EQ(map.MakeMapObjArrWithLevel(), 1);
    ASSERT_EQ(map.GetCountMapObjLevelOrder(), 3);
    // Objects 0 and 2 share level 5 and keep their object order; object 1 at level -3 comes last.
    // The order holds pointers to the map's objects.
    EXPECT_EQ(map.GetMapObjLevelOrder(0), map.GetMapObj(0));
    EXPECT_EQ(map.GetMapObjLevelOrder(1), map.GetMapObj(2));
    EXPECT_EQ(map.GetMapObjLevelOrder(2), map.GetMapObj(1));
    EXPECT_EQ(map.MakeMapObjArrWithLevel(), 1);  // rebuilt, not appended
    EXPECT_EQ(map.GetCountMapObjLevelOrder(), 3);
}

TEST_F(CXMapTest, AnObjectTypeListBringsRoutesPlacementsAndTriggers) {
    fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);

    ASSERT_EQ(map.GetCountRouteToPatrol(), 2);
    EXPECT_EQ(map.GetRouteToPatrol(0)->GetCountSpot(), 3);
    EXPECT_EQ(map.GetRouteToPatrol(0)->GetPosSpot(2)->y, 610);
    // A route without spots is valid by itself. The fault table below uses it to show that a
    // placement cannot start on it.
    EXPECT_EQ(map.GetRouteToPatrol(1)->GetCountSpot(), 0);

    ASSERT_EQ(map.GetCountObjInMap(), 5);
    const CXObjInMap* enemy = map.GetObjInMap(1);
    // The placement points into the caller's object type table, entry 1, so that table has to
    // outlive the map.
    EXPECT_EQ(enemy->GetObjTypeInMap(), &fx.ObjTypes()[1]);
    EXPECT_EQ(enemy->GetObjTypeInMap()->GetType(), kObjTypeEnemy);
    EXPECT_EQ(enemy->GetObjTypeInMap()->GetPatternCode(), 1002u);
    EXPECT_EQ(enemy->GetObjTypeInMap()->GetHitPoint(), 101);
    EXPECT_EQ(enemy->GetObjTypeInMap()->GetNPCImageIndex(), 0);
    EXPECT_EQ(enemy->GetPos()->x, 600);
    EXPECT_LT(enemy->GetAttr(), 0);  // faces left: the signed byte is negative
    EXPECT_EQ(enemy->GetRouteLinked(), 0);
    // The last valid spot of route 0, which has three; the fault table tries 3.
    EXPECT_EQ(enemy->GetStartSpot(), 2);
    EXPECT_EQ(enemy->GetStartPatternIndex(), 1);
    // Interface and menu objects are counted by type among the five placements.
    EXPECT_EQ(map.GetCountInterfaceObj(), 1);
    EXPECT_EQ(map.GetCountMenuObj(), 2);

    ASSERT_EQ(map.GetCountTrigger(), 2);
    CXMapTrigger* t = map.GetTrigger(0);
    // Width 100 and height 40 reach 50 to each side and 20 up and down.
    const POS_RECT zone = t->GetZoneRect();
    // The centre is (500, 300): 500 - 50 = 450 and 500 + 50 = 550 across, 300 - 20 = 280 and 300 +
    // 20 = 320 down.
    EXPECT_EQ(zone.x1, 450);
    EXPECT_EQ(zone.x2, 550);
    EXPECT_EQ(zone.y1, 280);
    EXPECT_EQ(zone.y2, 320);
    EXPECT_EQ(t->GetZone()->halfWidth, 50);
    EXPECT_EQ(t->GetAttr(), 0x80000080u);
    EXPECT_EQ(t->GetValue1(), 0x400);
    EXPECT_EQ(t->GetValue2(), 2);
    EXPECT_EQ(t->GetSubjectIndex(), -1);
    // Negative values are accepted here and kept as they are; the fault table covers trigger
    // indices past the end of their tables.
    EXPECT_EQ(t->GetObjectIndex(), -4);
    EXPECT_EQ(t->GetObjectMapObjIndex(), 2);
    EXPECT_EQ(t->GetObjectTriggerIndex(), 1);
    // A trigger starts turned off with a zero state, whatever its attributes.
    EXPECT_EQ(t->GetTurnOn(), 0);
    EXPECT_EQ(t->GetState(0xFF), 0);
}

TEST_F(CXMapTest, WithoutAnObjectTypeListTheSideFilesAreNotRead) {
    fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
    CXMap map;
    // All four files are present, so empty routes, placements and triggers prove that the missing
    // type list is what keeps them out. The map objects come from the .xmm file and are loaded
    // regardless.
    ASSERT_EQ(fx.Load(map, /*withObjTypes=*/false), 1);
    EXPECT_EQ(map.GetCountRouteToPatrol(), 0);
    EXPECT_EQ(map.GetCountObjInMap(), 0);
    EXPECT_EQ(map.GetCountTrigger(), 0);
    EXPECT_EQ(map.GetCountMapObj(), 3);
}

TEST_F(CXMapTest, MissingSideFilesAreNoError) {
    fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
    fx.RemoveAsset("Stage01.xor");
    fx.RemoveAsset("Stage01.xtg");
    MapPlacementFileDesc xom = MapFixture::Xom();
    xom.placements[1].linkedRoute = -1;  // no routes without the .xor
    // Replaces the placement file written above. Left as it was, enemy placement 1 would name a
    // route that no longer exists and the load would fail.
    fx.WriteAsset("Stage01.xom", WriteMapPlacementFile(xom));
    LogCapture log;
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    // An absent side file is not even logged, unlike a missing .xmm file, which fails the load.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(map.GetCountRouteToPatrol(), 0);
    EXPECT_EQ(map.GetCountObjInMap(), 5);
    EXPECT_EQ(map.GetCountTrigger(), 0);
}

TEST_F(CXMapTest, WithoutPatternSetsObjectsGetNoEventPatterns) {
    MapFileDesc xmm = MapFixture::Xmm();
    xmm.objects[2].eventPatterns[0].patternCode = 4242;  // not even looked up
    fx.WriteMap(xmm);
    CXMap map;
    // With pattern sets loaded, an unknown code is an error, as the fault table shows. The load
    // succeeding here proves the event patterns were skipped.
    ASSERT_EQ(fx.Load(map, false, /*withPatternSets=*/false), 1);
    EXPECT_EQ(map.GetMapObj(2)->GetCountEventPattern(), 0);
    // Pattern motions depend on the actions and not on the pattern sets, so they remain.
    EXPECT_EQ(map.GetMapObj(2)->GetCountPatternMotion(), 1);
}

TEST_F(CXMapTest, AMapWithoutObjectsOrAreas) {
    MapFileDesc xmm;
    xmm.width = 640;
    xmm.height = 480;
    // A single cliff gives the map an attribute but no land, so the land list can be checked as
    // empty beside a non-empty attribute table.
    xmm.attrs = {{kMapAttrCliff, 1, 2, 0, 0, -1, -1, 0}};
    fx.WriteMap(xmm);
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    EXPECT_EQ(map.GetWidth(), 640);
    EXPECT_EQ(map.GetCountMapObj(), 0);
    EXPECT_EQ(map.GetCountArea(), 0);
    EXPECT_EQ(map.GetRouteWork(), nullptr);  // allocated only for maps with areas
    EXPECT_EQ(map.GetCountLandList(), 0);
}

TEST_F(CXMapTest, ReleaseEmptiesEverythingAndAllowsAReload) {
    fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
    CXMap map;
    ASSERT_EQ(fx.Load(map), 1);
    // This list is built on request only. Without the call its count would be 0 before the
    // release, and the check below would prove nothing.
    map.MakeMapObjArrWithLevel();
    map.ReleaseData();
    EXPECT_EQ(map.GetCountMapAttr(), 0);
    EXPECT_EQ(map.GetCountLandList(), 0);
    EXPECT_EQ(map.GetCountArea(), 0);
    EXPECT_EQ(map.GetCountMarkedArea(), 0);
    EXPECT_EQ(map.GetCountMapObj(), 0);
    EXPECT_EQ(map.GetCountMapObjLevelOrder(), 0);
    EXPECT_EQ(map.GetCountBar(), 0);
    EXPECT_EQ(map.GetCountMapObjGroup(), 0);
    EXPECT_EQ(map.GetCountPointList(), 0);
    EXPECT_EQ(map.GetCountRouteToPatrol(), 0);
    EXPECT_EQ(map.GetCountObjInMap(), 0);
    EXPECT_EQ(map.GetCountTrigger(), 0);
    EXPECT_EQ(map.GetCountTrap(), 0);
    EXPECT_EQ(map.GetRouteWork(), nullptr);
    // Releasing an already empty map has to be harmless.
    map.ReleaseData();
    ASSERT_EQ(fx.Load(map), 1);
    // Five again and not ten: the reload starts from empty lists.
    EXPECT_EQ(map.GetCountObjInMap(), 5);
}

TEST_F(CXMapTest, AMissingMapFileFailsWithOneLine) {
    LogCapture log;
    CXMap map;
    EXPECT_EQ(fx.Load(map), 0);
    // Asserted because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Stage01.xmm: cannot read");
}

TEST_F(CXMapTest, APositiveReservedCountFailsTheLoad) {
    for (const bool second : {false, true}) {
        // A fresh description in each pass, so that only one of the two reserved counts is set at
        // a time.
        MapFileDesc xmm = MapFixture::Xmm();
        (second ? xmm.reservedCount2 : xmm.reservedCount1) = 1;
        fx.WriteMap(xmm);
        // Created inside the loop, so each pass counts its own lines from zero.
        LogCapture log;
        CXMap map;
        EXPECT_EQ(fx.Load(map), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(second ? "reserved count 2" : "reserved count 1"));
    }
}

// Where a record of the valid fixture lies in its file.
template <class Desc, class Parse>
Desc Parsed(const std::vector<uint8_t>& bytes, Parse parse) {
    // The record offsets are known only after parsing, so the written bytes are read back to
    // obtain them. The name given to the reader is just a label for messages.
    ByteReader r(bytes, "valid");
    Desc d;
    EXPECT_TRUE(parse(r, &d));
    return d;
}

// One bad index and the log line it must cause. corrupt changes the descriptions before they are
// written, at looks up the record's offset in the parsed valid files, and message is a part of the
// expected text. The offsets of the valid files still hold for the corrupted ones because a fault
// replaces index values and never adds or removes a record.
struct IndexFault {
    const char* name;
    std::function<void(MapFileDesc&, MapRouteFileDesc&, MapPlacementFileDesc&, MapTriggerFileDesc&)>
        corrupt;
    // The file the line must name, which is the one holding the bad index and not the one holding
    // the table it points to.
    const char* file;
    // The offset the line must name, in the valid files.
    std::function<size_t(const MapFileDesc&, const MapPlacementFileDesc&,
                         const MapTriggerFileDesc&)>
        at;
    const char* message;
};

using X = MapFileDesc;
using R = MapRouteFileDesc;
using P = MapPlacementFileDesc;
using T = MapTriggerFileDesc;

// Many entries use the first index past the table, the closest wrong value: area link 8 with eight
// areas, land link 5 with five attributes, map object 3 with three objects. Others try a negative
// action index or a code that no pattern set has. A new entry must leave the number of records
// unchanged.
const IndexFault kIndexFaults[] = {
    {"area link", [](X& x, R&, P&, T&) { x.areas[5].links[1] = 8; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.areas[5].offset; }, "area 5: link 1 8"},
    {"land link", [](X& x, R&, P&, T&) { x.attrs[4].link0 = 5; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.attrs[4].offset; }, "link 0 5"},
    {"group range", [](X& x, R&, P&, T&) { x.groups[1].lastObject = 3; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.groups[1].offset; }, "group 1"},
    {"object action", [](X& x, R&, P&, T&) { x.objects[1].actionIndex = 3; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[1].offset; },
     "action index 3 outside the 3 actions"},
    {"object motion", [](X& x, R&, P&, T&) { x.objects[0].motionIndex = 4; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[0].offset; },
     "motion index 4 outside the 4 motions of M1_Stay.act"},
    {"pattern-motion action",
     [](X& x, R&, P&, T&) { x.objects[2].patternMotions[0].actionIndex = -1; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[2].patternMotions[0].offset; },
     "pattern motion: action index -1"},
    {"pattern-motion start frame",
     [](X& x, R&, P&, T&) { x.objects[2].patternMotions[0].startFrame = 2; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[2].patternMotions[0].offset; },
     "start frame 2"},
    {"event-pattern code", [](X& x, R&, P&, T&) { x.objects[2].eventPatterns[1].patternCode = 7; },
     "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[2].eventPatterns[1].offset; },
     "pattern code 7 matches no loaded pattern set (P1001.pts 1001, P1002.pts 1002)"},
    {"event-pattern start",
     [](X& x, R&, P&, T&) { x.objects[2].eventPatterns[0].startPatternIndex = 2; }, "Stage01.xmm",
     [](const X& x, const P&, const T&) { return x.objects[2].eventPatterns[0].offset; },
     "start pattern 2 outside the 2 patterns of P1001.pts (code 1001)"},
    {"object type", [](X&, R&, P& p, T&) { p.placements[3].objTypeIndex = 5; }, "Stage01.xom",
     [](const X&, const P& p, const T&) { return p.placements[3].offset; },
     "placement 3: object type index 5 outside the 5 object types"},
    {"patrol route", [](X&, R&, P& p, T&) { p.placements[1].linkedRoute = 2; }, "Stage01.xom",
     [](const X&, const P& p, const T&) { return p.placements[1].offset; }, "linked route 2"},
    {"start spot", [](X&, R&, P& p, T&) { p.placements[1].startSpot = 3; }, "Stage01.xom",
     [](const X&, const P& p, const T&) { return p.placements[1].offset; },
     "start spot 3 outside the 3 spots of route 0"},
    {"spot of an empty route",
     [](X&, R&, P& p, T&) {
         // Route 1 has no spots, so even spot 0 is outside it. The route has to be changed too,
         // because the placement's own route 0 would accept that spot.
         p.placements[1].linkedRoute = 1;
         p.placements[1].startSpot = 0;
     },
     "Stage01.xom", [](const X&, const P& p, const T&) { return p.placements[1].offset; },
     "start spot 0 outside the 0 spots"},
    {"trigger subject", [](X&, R&, P&, T& t) { t.triggers[1].subjectIndex = 5; }, "Stage01.xtg",
     [](const X&, const P&, const T& t) { return t.triggers[1].offset; }, "subject index 5"},
    {"trigger object", [](X&, R&, P&, T& t) { t.triggers[1].objectIndex = 5; }, "Stage01.xtg",
     [](const X&, const P&, const T& t) { return t.triggers[1].offset; }, "object index 5"},
    {"trigger map object", [](X&, R&, P&, T& t) { t.triggers[0].objectMapObjIndex = 3; },
     "Stage01.xtg", [](const X&, const P&, const T& t) { return t.triggers[0].offset; },
     "object map object index 3 outside the 3 map objects"},
    {"trigger trigger", [](X&, R&, P&, T& t) { t.triggers[0].objectTriggerIndex = 2; },
     "Stage01.xtg", [](const X&, const P&, const T& t) { return t.triggers[0].offset; },
     "object trigger index 2"},
};

TEST_F(CXMapTest, IndicesOutsideTheirTablesFailOnceAtTheirRecord) {
    // Parsed once, ahead of the loop, from unchanged descriptions. The route file is not needed,
    // as no entry expects an offset in it.
    const X validX = Parsed<X>(WriteMapFile(MapFixture::Xmm()), ParseMapFile);
    const P validP = Parsed<P>(WriteMapPlacementFile(MapFixture::Xom()), ParseMapPlacementFile);
    const T validT = Parsed<T>(WriteMapTriggerFile(MapFixture::Xtg()), ParseMapTriggerFile);
    for (const IndexFault& c : kIndexFaults) {
        // All four descriptions are made anew and written again in each pass, so the fault of the
        // previous entry is gone and the one log line belongs to this entry.
        X x = MapFixture::Xmm();
        R r = MapFixture::Xor();
        P p = MapFixture::Xom();
        T t = MapFixture::Xtg();
        c.corrupt(x, r, p, t);
        fx.WriteMap(x, r, p, t);
        LogCapture log;
        CXMap map;
        EXPECT_EQ(fx.Load(map), 0) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        const std::string prefix =
            std::string(c.file) + ": offset " + std::to_string(c.at(validX, validP, validT)) + ": ";
        // The file and offset must open the line, while the message below may stand anywhere after
        // them.
        EXPECT_EQ(log.Lines()[0].rfind(prefix, 0), 0u) << c.name << ": " << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << log.Lines()[0];
    }
}

TEST_F(CXMapTest, AFrameOfFourPixelsOrLessCannotBeStretched) {
    MapFileDesc xmm = MapFixture::Xmm();
    xmm.objects[1].motionIndex = 3;  // a 4x4 frame
    // Moves the fit of this object from the height to the width, so the width is what gets
    // refused. The stretch divides by the frame width less 4, which is 4 - 4 = 0 for this frame.
    xmm.objects[1].scaleY = 1;
    xmm.objects[1].scaleX = 11;
    fx.WriteMap(xmm);
    // The offset is taken from the changed description itself, since parsing checks the layout
    // only and accepts this motion; the refusal comes later, when the map fits the object to the
    // screen.
    const X valid = Parsed<X>(WriteMapFile(xmm), ParseMapFile);
    LogCapture log;
    CXMap map;
    EXPECT_EQ(fx.Load(map), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Stage01.xmm: offset " + std::to_string(valid.objects[1].offset) +
                                  ": map object: frame 3 too narrow to stretch to the screen");
}

// Each of the map's files cut at every length fails the load with one line naming it.
TEST_F(CXMapTest, EveryTruncationOfEachFileFailsWithOneLine) {
    // The names must match those the map loads, because each one is used both to overwrite the
    // asset and to check the log line.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"Stage01.xmm", WriteMapFile(MapFixture::Xmm())},
        {"Stage01.xor", WriteMapRouteFile(MapFixture::Xor())},
        {"Stage01.xom", WriteMapPlacementFile(MapFixture::Xom())},
        {"Stage01.xtg", WriteMapTriggerFile(MapFixture::Xtg())},
    };
    for (const auto& [name, bytes] : files) {
        // Restores all four files, so the one cut in the previous pass is whole again and the
        // failure can come only from the current one.
        fx.WriteMap(MapFixture::Xmm(), MapFixture::Xor(), MapFixture::Xom(), MapFixture::Xtg());
        testing_support::ExpectEveryTruncationFails(name, bytes,
                                                    [&](const std::vector<uint8_t>& cut) {
                                                        // Overwrites just this file with the cut bytes. A
                                                        // side file that is present but short is an error,
                                                        // though a missing one is not.
                                                        fx.WriteAsset(name, cut);
                                                        CXMap map;
                                                        // Reports whether the load succeeded, which the
                                                        // sweep expects to be false for each cut. The map is
                                                        // new for each cut, so nothing is left over from the
                                                        // one before.
                                                        return fx.Load(map) != 0;
                                                    });
    }
}

}  // namespace
