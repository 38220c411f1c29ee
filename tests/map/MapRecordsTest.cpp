/*
 * Checks how single map records and the object type list are read. Each area, attribute and
 * trigger test fills a plain description struct, passes it to InitData, compares the returned
 * record size and then queries the object. The list test goes through real files in a temporary
 * directory instead, because its failure cases depend on what can be read from disk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "format/MapFile.h"
#include "format/MapTriggerFile.h"
#include "format/ObjectTypeListFile.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/CXMapTrigger.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAttrId.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestEngine;

TEST(CXMapArea, PointsOnEveryEdgeAreInside) {
    MapAreaDesc d;
    d.x1 = 10;
    d.y1 = 20;
    d.x2 = 110;
    d.y2 = 70;
    CXMapArea area;
    EXPECT_EQ(area.InitData(d), 37);
    EXPECT_EQ(area.GetCountLink(), 0);
    // Two opposite corners, a third corner and a point on the top edge: the bounds are inclusive
    // on all four sides.
    for (const POS_POINT p :
         {POS_POINT{10, 20}, POS_POINT{110, 70}, POS_POINT{10, 70}, POS_POINT{60, 20}}) {
        EXPECT_TRUE(area.IsPointInArea(p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(area.IsPointInArea(9.99f, 40));
    EXPECT_FALSE(area.IsPointInArea(50, 70.01f));
}

TEST(CXMapAttr, RecordSizeDependsOnTheId) {
    MapAttrDesc d;
    d.x2 = 5;
    // One object reads every id while d.x2 stays 5, so the 0 expected for a cliff shows that its
    // shorter record does not take x2 from the description.
    CXMapAttr attr;
    for (uint8_t id = 0; id <= kMapAttrLastId; ++id) {
        d.id = id;
        EXPECT_EQ(attr.InitData(d), id == kMapAttrCliff ? 17 : 25) << int{id};
        EXPECT_EQ(attr.GetRect()->x2, id == kMapAttrCliff ? 0 : 5);
    }
}

TEST(CXMapTrigger, StartsUnsetAndKeepsItsOnFlagAndStateBits) {
    CXMapTrigger t;
    EXPECT_EQ(t.GetSubjectIndex(), -10000);
    EXPECT_EQ(t.GetObjectTriggerIndex(), -10000);
    EXPECT_EQ(t.GetTurnOn(), 0);
    MapTriggerDesc d;
    d.width = 101;  // halved as an integer
    d.height = 40;
    EXPECT_EQ(t.InitData(d), 44);
    EXPECT_EQ(t.GetZone()->halfWidth, 50);
    // The two calls combine to 0x81; clearing 0x80 must leave 0x01, so the setters work on single
    // bits and do not replace the whole state.
    t.SetState(0x80);
    t.SetState(0x01);
    EXPECT_EQ(t.GetState(0x80), 0x80);
    t.UnsetState(0x80);
    EXPECT_EQ(t.GetState(0xFF), 0x01);
    t.TurnOn(1);
    EXPECT_EQ(t.GetTurnOn(), 1);
    t.SetAttr(0);
    EXPECT_EQ(t.GetAttr(), 0u);
}

TEST(CXObjTypeInMap, LoadListReportsMissingAndCorruptFiles) {
    TempDir dir;
    TestEngine te({1280, 720}, dir.Path());
    // Starts with three entries so that the empty check after the failed load proves the old
    // contents were dropped.
    std::vector<CXObjTypeInMap> types(3);
    {
        LogCapture log;
        EXPECT_EQ(CXObjTypeInMap::LoadList("Menu.xoi", &types), 0);
        EXPECT_TRUE(types.empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Menu.xoi: cannot read");
    }
    ObjectTypeListDesc d;
    d.types.resize(2);
    d.types[1].type = 4;
    d.types[1].attr = 0x00400000;
    std::vector<uint8_t> bytes = WriteObjectTypeListFile(d);
    te.WriteAsset("Menu.xoi", bytes);
    ASSERT_EQ(CXObjTypeInMap::LoadList("Menu.xoi", &types), 1);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].GetType(), 4);
    EXPECT_EQ(types[1].GetAttr(), 0x00400000u);

    // One byte short: the two entries from the good load must go as well, and no partial list may
    // remain.
    bytes.pop_back();
    te.WriteAsset("Menu.xoi", bytes);
    LogCapture log;
    EXPECT_EQ(CXObjTypeInMap::LoadList("Menu.xoi", &types), 0);
    EXPECT_TRUE(types.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 only matches at the start, so the offset and reason that follow are
    // left open.
    EXPECT_EQ(log.Lines()[0].rfind("Menu.xoi: offset ", 0), 0u);
}

}  // namespace
