/*
 * Builds the sheet, action and pattern set that the map object tests play, writes them as asset
 * files and loads them back through the engine's own InitData. The constructor goes in dependency
 * order: the action is given the loaded sheet, and the pattern set is given both. The two static
 * helpers only fill descriptions; Load writes such a map to disk and hands the map pointers to
 * this fixture's three resources.
 */
#include "MapObjectFixture.h"

#include <gtest/gtest.h>

#include <array>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "map/MapObjEvent.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace map_test {

namespace {

using testing_support::Entry;
using testing_support::FrameForSteps;
using testing_support::Link;
using testing_support::MotionOf;
using testing_support::PatternSetOf;
using testing_support::WithSecondary;

std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(256, 256);
}

// Origin, then attack, feet and crash rects.
using Geometry = std::array<float, 14>;

// A shorter initializer list leaves the remaining floats zero, so {10, 10} sets the origin and
// gives a frame with empty rects.
FrameSheetFrameDesc SheetFrame(const Geometry& geometry) {
    FrameSheetFrameDesc f;
    f.width = 20;
    f.height = 20;
    f.frameInfo = geometry;
    return f;
}

// A switch frame no motion of the fixture reaches: the switch happens anywhere in the range.
constexpr int32_t kInRange = 99;

}  // namespace

MapObjectFixture::MapObjectFixture() {
    using M = MapObjectFixture;
    FrameSheetDesc sheet;
    sheet.name = "MO";
    sheet.textureCount = 1;
    // The position in this list is the number the motions below use. The feet y2 of frames 4 and 5
    // is 9 above kJointLength and kJoint2Length (100009 for 100000), so change them together.
    sheet.frames = {
        SheetFrame({10, 10, -5, -5, 5, 5, 0, 0, 0, 0, -4, -6, 4, 6}),
        SheetFrame({10, 10, -5, -5, 5, 5, 0, 0, 0, 0, -2, -2, 2, 2}),
        SheetFrame({10, 10}),
        SheetFrame({10, 10}),
        SheetFrame({10, 50, 0, 0, 0, 0, -3, 0, 3, 100009, -1, -1, 1, 1}),
        SheetFrame({10, 50, 0, 0, 0, 0, -3, 0, 3, 50009, -1, -1, 1, 1}),
        SheetFrame({10, 10, -8, -6, 8, 6, 0, 0, 0, 0, -8, -6, 8, 6}),
    };
    m_base.WriteAsset("MO.anf", WriteFrameSheetFile(sheet));
    m_base.WriteAsset("MO00.png", Png());
    // EXPECT because gtest's ASSERT macros cannot be used in a constructor; a failed load is
    // recorded and building goes on.
    EXPECT_EQ(m_sheet.InitData("MO"), 1);

    ActionFileDesc action;
    action.sheetName = "MO";
    action.actionName = "MO_Obj";
    // kMotionHead is the last enumerator, so this gives one slot per motion; a motion added after
    // it needs the size raised.
    action.motions.resize(kMotionHead + 1);
    action.motions[kMotionPlain] =
        MotionOf(0, {FrameForSteps(0, 2, 1, 0), FrameForSteps(1, 3, 10, 5)});
    // Moves of 1, 2, 4 and 8 make a sum show which frames counted: within one pass, 3 can only be
    // frames 0 and 1.
    action.motions[kMotionMasked] =
        MotionOf(0, {FrameForSteps(0, 1, 1, 0), FrameForSteps(1, 1, 2, 0, kMaskedFrameAttr),
                     FrameForSteps(2, 1, 4, 0), FrameForSteps(3, 1, 8, 0)});
    action.motions[kMotionRest] = MotionOf(0, {FrameForSteps(0, 0)});
    action.motions[kMotionContact] = MotionOf(kMotionAttrContactEvents, {FrameForSteps(0, 1)});
    action.motions[kMotionEventA] =
        MotionOf(0, {FrameForSteps(0, 1, 0, 1), WithSecondary(FrameForSteps(1, 1, 0, 2), -2, 3, 4),
                     FrameForSteps(2, 1, 0, 4)});
    // Moves in x by hundreds while EventA moves in y by units, so a wrongly added frame move shows
    // in the position.
    action.motions[kMotionEventB] =
        MotionOf(0, {FrameForSteps(1, 1, 100, 0), FrameForSteps(2, 1, 200, 0)});
    // The two secondary indices differ, so a lookup using the current frame instead of the first
    // would be noticed.
    action.motions[kMotionSecond] = MotionOf(0, {WithSecondary(FrameForSteps(0, 1), 3, 0, 0),
                                                 WithSecondary(FrameForSteps(1, 1), -2, 0, 0)});
    action.motions[kMotionJoint] = MotionOf(0, {FrameForSteps(4, 1)});
    action.motions[kMotionJoint2] = MotionOf(0, {FrameForSteps(5, 1)});
    action.motions[kMotionHead] = MotionOf(0, {FrameForSteps(6, 1)});
    m_base.WriteAsset("MO_Obj.act", WriteActionFile(action));
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("MO_Obj", sheets, 1), 1);

    // Patterns stand in kPattern order, and each link names its target's motion. An entry's first
    // number is its last source frame; it begins after the previous entry. Link order matters: the
    // first that fires wins, so pending 0x31 goes to P2, not P3. Poked on frame 0 at (5, -6), P0
    // switches by (7, 8) to P1 at (12, 2), then returns by (30, 40) at (42, 42).
    const PatternSetDesc set = PatternSetOf(
        kPatternCode, "MO", {"MO_Obj"},
        {
            testing_support::Pattern(
                0, M::kMotionEventA, 0,
                {Link(kPattern0, M::kMotionEventA, {Entry(2, 2, 0, -1, -2)}),
                 Link(kPattern1, M::kMotionEventB,
                      {Entry(0, 0, 1, 7, 8), Entry(2, kInRange, 0, 9, 10)}, kMapObjEventPoke, 0),
                 Link(kPattern2, M::kMotionEventB, {Entry(2, kInRange, 0)}, 0x1 | 0x2),
                 Link(kPattern3, M::kMotionEventB, {Entry(0, 0, 0)}, 0x10 | 0x20, 0),
                 Link(kPattern4, M::kMotionEventA, {Entry(2, kInRange, 0)}, 0, 0)}),
            testing_support::Pattern(
                0, M::kMotionEventB, 0,
                {Link(kPattern0, M::kMotionEventA, {Entry(1, kInRange, 1, 30, 40)})}),
            testing_support::Pattern(0, M::kMotionEventB, 0,
                                     {Link(kPattern0, M::kMotionEventA, {Entry(1, kInRange, 0)})}),
            testing_support::Pattern(0, M::kMotionEventB, 0,
                                     {Link(kPattern0, M::kMotionEventA, {Entry(1, kInRange, 0)})}),
            testing_support::Pattern(0, M::kMotionEventA, 0, {}),
        });
    m_base.WriteAsset("MOP.pts", WritePatternSetFile(set));
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_patternSet.InitData("MOP", sheets, 1, actions, 1), 1);
}

MapObjDesc MapObjectFixture::Object(int motion, int32_t x, int32_t y, float flipX) {
    MapObjDesc o;
    // Index into the actionNames that Map fills, where MO_Obj is the only entry.
    o.actionIndex = 0;
    o.motionIndex = motion;
    o.x = x;
    o.y = y;
    o.flipX = flipX;
    return o;
}

MapFileDesc MapObjectFixture::Map(std::vector<MapObjDesc> objects,
                                  std::vector<MapGroupDesc> groups) {
    MapFileDesc d;
    d.sheetNames = {"MO"};
    d.actionNames = {{"MO_Obj", 0, 0}};
    d.width = 2000;
    d.height = 800;
    d.objects = std::move(objects);
    d.groups = std::move(groups);
    return d;
}

int MapObjectFixture::Load(CXMap& map, const MapFileDesc& xmm, bool withPatternSets) {
    m_base.WriteMap(xmm);
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    CXPatternMgr* sets[] = {&m_patternSet};
    // Pointer and count change together; with null and 0, even a contact object that lists event
    // patterns does not react to characters.
    return map.InitData("Stage01", sheets, 1, actions, 1, withPatternSets ? sets : nullptr,
                        withPatternSets ? 1 : 0, nullptr, MapFixture::kScreen);
}

}  // namespace map_test
