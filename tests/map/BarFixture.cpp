/*
 * Describes a sheet, an action and a pattern set in memory, writes them as assets through
 * MapFixture and loads them in that order, because the action needs the loaded sheet and the
 * pattern set needs both. Load then writes a map naming the same resources and hands it pointers
 * to the loaded members. The fixture must therefore outlive a map loaded with it.
 */
#include "BarFixture.h"

#include <gtest/gtest.h>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace map_test {

namespace {

using testing_support::Entry;
using testing_support::FrameForSteps;
using testing_support::Link;
using testing_support::MotionOf;
using testing_support::Pattern;
using testing_support::PatternSetOf;
using testing_support::WithSecondary;

// Has to agree with the asset name P7001, and ties the event pattern of a map object to the
// pattern set.
constexpr uint32_t kSwingCode = 7001;

std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(64, 64);
}

FrameSheetFrameDesc FrameWithHand(float x2, float y2) {
    FrameSheetFrameDesc f;
    f.width = 20;
    f.height = 20;
    f.frameInfo[4] = x2;  // origin x, origin y, then the attack rect x1, y1, x2, y2
    f.frameInfo[5] = y2;
    return f;
}

}  // namespace

BarFixture::BarFixture() {
    FrameSheetDesc sheet;
    sheet.name = "G1";
    sheet.textureCount = 1;
    sheet.frames = {FrameWithHand(10, -20), FrameWithHand(30, -40), FrameWithHand(-5, 7),
                    FrameWithHand(50, -60), FrameWithHand(0, -80)};
    m_base.WriteAsset("G1.anf", WriteFrameSheetFile(sheet));
    m_base.WriteAsset("G100.png", Png());
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_EQ(m_g1.InitData("G1"), 1);

    const uint32_t bar = kFrameAttrBarGrab;
    ActionFileDesc action;
    action.sheetName = "G1";
    action.actionName = "G1_Bar";
    // The order must follow the Motion enum, since Object passes the enum value as the motion
    // index. A motion added in one place needs its entry at the same position in the other.
    action.motions = {
        MotionOf(0, {FrameForSteps(0, 1, 0, 0, bar)}),
        MotionOf(0,
                 {WithSecondary(FrameForSteps(1, 1, 0, 0, bar | kFrameAttrBarOption), 2, 100, 20)}),
        MotionOf(0, {WithSecondary(FrameForSteps(1, 1, 0, 0, bar), 2, 100, 20)}),
        MotionOf(0, {FrameForSteps(3, 1, 0, 0, bar), FrameForSteps(1, 1, 0, 0, bar)}),
        MotionOf(0, {FrameForSteps(0, 1)}),
        MotionOf(0, {FrameForSteps(4, 1, 0, 0, bar)}),
        MotionOf(0,
                 {WithSecondary(FrameForSteps(1, 1, 0, 0, bar | kFrameAttrBarOption), 2, 0, 100)}),
    };
    m_base.WriteAsset("G1_Bar.act", WriteActionFile(action));
    CXFrame* sheets[] = {&m_g1};
    EXPECT_EQ(m_bar.InitData("G1_Bar", sheets, 1), 1);

    // Swing loops on its one frame.
    PatternSetPatternDesc swing = Pattern(0, kSwing, 0, {Link(0, kSwing, {Entry(1, 1, 0)}, 0, 0)});
    swing.name = "Swing";
    m_base.WriteAsset("P7001.pts",
                      WritePatternSetFile(PatternSetOf(kSwingCode, "G1", {"G1_Bar"}, {swing})));
    CXAction* actions[] = {&m_bar};
    EXPECT_EQ(m_swing.InitData("P7001", sheets, 1, actions, 1), 1);
}

MapObjDesc BarFixture::Object(Motion motion, int x, int y, bool withEventPattern) {
    MapObjDesc o;
    // Index 0 is the one action name that Load puts in the map file.
    o.actionIndex = 0;
    o.motionIndex = motion;
    o.x = x;
    o.y = y;
    if (withEventPattern) o.eventPatterns = {{kSwingCode, 0, 0, 0, 0}};
    return o;
}

// Passes on the result of InitData, so a test can check it for 1. Each call writes the map anew,
// with exactly the given objects.
int BarFixture::Load(CXMap& map, const std::vector<MapObjDesc>& objects) {
    MapFileDesc d;
    d.sheetNames = {"G1"};
    d.actionNames = {{"G1_Bar", 0, 0}};
    d.width = 8000;
    d.height = 1000;
    d.objects = objects;
    m_base.WriteMap(d);
    CXFrame* sheets[] = {&m_g1};
    CXAction* actions[] = {&m_bar};
    CXPatternMgr* sets[] = {&m_swing};
    return map.InitData("Stage01", sheets, 1, actions, 1, sets, 1, nullptr, MapFixture::kScreen);
}

}  // namespace map_test
