// A character touching a map object that runs an event pattern: the contact is tested against
// the picture where it is drawn (position plus accumulated move, which already holds the event
// pattern's start offset).
#include <gtest/gtest.h>

#include <memory>

#include "MapObjectFixture.h"
#include "character/CXCharacter.h"
#include "format/ObjectTypeListFile.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "map/CXObjTypeInMap.h"

namespace {

using map_test::MapObjectFixture;
using M = MapObjectFixture;

TEST(MapObjectContact, ARunningEventPatternIsTouchedWhereItIsDrawn) {
    MapObjectFixture fx;
    CXMap map;
    MapObjDesc o = MapObjectFixture::Object(M::kMotionPlain, 300, 200);
    o.eventPatterns = {{M::kPatternCode, M::kPattern0, 5, -6, 0}};
    ASSERT_EQ(fx.Load(map, MapObjectFixture::Map({o})), 1);
    map.SetTriggerMessage(0, 0);
    const CXMapObj* obj = map.GetMapObj(0);
    ASSERT_NE(obj->GetActiveObjEventPattern(), nullptr);
    // Drawn at (305, 194): the crash rect (-4, -6, 4, 6) covers x 301 … 309.
    ASSERT_FLOAT_EQ(obj->GetCurMove()->x, 5);

    ObjectTypeDesc desc;
    desc.type = 1;
    CXObjTypeInMap type;
    type.InitData(desc);
    struct Case {
        float x;
        bool touches;
    };
    // The character's 20-wide frame spans x - 10 … x + 10.
    const Case cases[] = {{290, false}, {292, true}, {318, true}, {320, false}, {322, false}};
    for (const Case& k : cases) {
        CXCharacter c;
        c.SetMap(&map);
        const POS_POINT at{k.x, 200};
        ASSERT_EQ(c.InitCharacter(&fx.PatternSet(), fx.GetPattern(M::kPattern4), &at, 0, 0, &type,
                                  0, false),
                  1);
        EXPECT_EQ(c.CheckCrashMapObj(obj), k.touches) << "character at x " << k.x;
    }
}

}  // namespace
