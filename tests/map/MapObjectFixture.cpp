#include "MapObjectFixture.h"

#include <gtest/gtest.h>

#include <array>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/PatternSetFile.h"
#include "map/MapObjEvent.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/MotionFrameFixture.h"
#include "support/PngBytes.h"

namespace map_test {

namespace {

std::vector<uint8_t> Png() {
    return testing_support::PngHeaderBytes(256, 256);
}

// Origin, then attack, feet and crash rects.
using Geometry = std::array<float, 14>;

FrameSheetFrameDesc SheetFrame(const Geometry& geometry) {
    FrameSheetFrameDesc f;
    f.width = 20;
    f.height = 20;
    f.frameInfo = geometry;
    return f;
}

MotionFrameDesc Frame(int32_t index, int steps, int32_t moveX = 0, int32_t moveY = 0,
                      uint32_t attr = 0) {
    return testing_support::FrameForSteps(index, steps, moveX, moveY, attr);
}

MotionFrameDesc WithSecondary(MotionFrameDesc f, int32_t index2, int32_t x2, int32_t y2) {
    f.optionFlags = kFrameOptionSecondary;
    f.frameIndex2 = index2;
    f.offsetX2 = x2;
    f.offsetY2 = y2;
    return f;
}

MotionDesc MakeMotion(uint32_t attr, std::vector<MotionFrameDesc> frames) {
    MotionDesc m;
    m.attr = attr;
    m.frames = std::move(frames);
    return m;
}

PatternSetLinkEntryDesc Entry(int32_t last, int32_t switchFrame, int32_t target, int32_t x = 0,
                              int32_t y = 0) {
    PatternSetLinkEntryDesc e;
    e.lastSourceFrame = last;
    e.switchFrame = switchFrame;
    e.targetFrame = target;
    e.xOffset = x;
    e.yOffset = y;
    return e;
}

PatternSetLinkDesc Link(int32_t motion, int32_t target,
                        std::vector<PatternSetLinkEntryDesc> entries, uint8_t orTerms = 0,
                        uint32_t triggerBits = 0) {
    PatternSetLinkDesc l;
    l.motionIndex = motion;
    l.targetPatternIndex = target;
    l.entries = std::move(entries);
    l.orEventTerms = orTerms;
    l.eventTriggerBits = triggerBits;
    return l;
}

PatternSetPatternDesc MakePattern(int32_t motion, std::vector<PatternSetLinkDesc> links) {
    PatternSetPatternDesc p;
    p.name = "P";
    p.motionIndex = motion;
    p.links = std::move(links);
    return p;
}

// A switch frame no motion of the fixture reaches: the switch happens anywhere in the range.
constexpr int32_t kInRange = 99;

}  // namespace

MapObjectFixture::MapObjectFixture() {
    using M = MapObjectFixture;
    FrameSheetDesc sheet;
    sheet.name = "MO";
    sheet.textureCount = 1;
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
    EXPECT_EQ(m_sheet.InitData("MO"), 1);

    ActionFileDesc action;
    action.sheetName = "MO";
    action.actionName = "MO_Obj";
    action.motions.resize(kMotionHead + 1);
    action.motions[kMotionPlain] = MakeMotion(0, {Frame(0, 2, 1, 0), Frame(1, 3, 10, 5)});
    action.motions[kMotionMasked] =
        MakeMotion(0, {Frame(0, 1, 1, 0), Frame(1, 1, 2, 0, kMaskedFrameAttr), Frame(2, 1, 4, 0),
                       Frame(3, 1, 8, 0)});
    action.motions[kMotionRest] = MakeMotion(0, {Frame(0, 0)});
    action.motions[kMotionContact] = MakeMotion(kMotionAttrContactEvents, {Frame(0, 1)});
    action.motions[kMotionEventA] = MakeMotion(
        0, {Frame(0, 1, 0, 1), WithSecondary(Frame(1, 1, 0, 2), -2, 3, 4), Frame(2, 1, 0, 4)});
    action.motions[kMotionEventB] = MakeMotion(0, {Frame(1, 1, 100, 0), Frame(2, 1, 200, 0)});
    action.motions[kMotionSecond] =
        MakeMotion(0, {WithSecondary(Frame(0, 1), 3, 0, 0), WithSecondary(Frame(1, 1), -2, 0, 0)});
    action.motions[kMotionJoint] = MakeMotion(0, {Frame(4, 1)});
    action.motions[kMotionJoint2] = MakeMotion(0, {Frame(5, 1)});
    action.motions[kMotionHead] = MakeMotion(0, {Frame(6, 1)});
    m_base.WriteAsset("MO_Obj.act", WriteActionFile(action));
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("MO_Obj", sheets, 1), 1);

    PatternSetDesc set;
    set.patternCode = kPatternCode;
    set.sheetName = "MO";
    set.actionNames = {"MO_Obj"};
    set.patterns = {
        MakePattern(
            M::kMotionEventA,
            {Link(M::kMotionEventA, kPattern0, {Entry(2, 2, 0, -1, -2)}),
             Link(M::kMotionEventB, kPattern1, {Entry(0, 0, 1, 7, 8), Entry(2, kInRange, 0, 9, 10)},
                  0, kMapObjEventPoke),
             Link(M::kMotionEventB, kPattern2, {Entry(2, kInRange, 0)}, 1, 0x1 | 0x2),
             Link(M::kMotionEventB, kPattern3, {Entry(0, 0, 0)}, 0, 0x10 | 0x20),
             Link(M::kMotionEventA, kPattern4, {Entry(2, kInRange, 0)}, 0, 0)}),
        MakePattern(M::kMotionEventB,
                    {Link(M::kMotionEventA, kPattern0, {Entry(1, kInRange, 1, 30, 40)})}),
        MakePattern(M::kMotionEventB, {Link(M::kMotionEventA, kPattern0, {Entry(1, kInRange, 0)})}),
        MakePattern(M::kMotionEventB, {Link(M::kMotionEventA, kPattern0, {Entry(1, kInRange, 0)})}),
        MakePattern(M::kMotionEventA, {}),
    };
    m_base.WriteAsset("MOP.pts", WritePatternSetFile(set));
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_patternSet.InitData("MOP", sheets, 1, actions, 1), 1);
}

MapObjDesc MapObjectFixture::Object(int motion, int32_t x, int32_t y, float flipX) {
    MapObjDesc o;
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
    return map.InitData("Stage01", sheets, 1, actions, 1, withPatternSets ? sets : nullptr,
                        withPatternSets ? 1 : 0, nullptr, MapFixture::kScreen);
}

}  // namespace map_test
