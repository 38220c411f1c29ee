/*
 * Builds one sheet and one action for the physics tests and lets every test write and load its own
 * map and pattern set on top of them. The constructor must come first because maps and sets are
 * loaded against its sheet and action; LoadMap and one of the pattern loaders must then both have
 * run before Make, which reads the map and the set. Step drives a character made this way through
 * a single step in a fixed order of calls.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/ObjectTypeListFile.h"
#include "map/MapAttrId.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace physics_test {

namespace {

// Long enough for a test of fewer steps to stay on the first frame, so the attribute word under
// test does not change midway.
constexpr int kLongSteps = 100;

// feetY2 is the height of the second feet point relative to the origin: 0 gives level feet, 3 puts
// that point 3 lower.
FrameSheetFrameDesc BodyFrame(float feetY2) {
    FrameSheetFrameDesc f;
    f.width = 20;
    f.height = 40;
    f.frameInfo = {10, 40, 6, -40, 12, -36, -4, 0, 6, feetY2, -8, -38, 8, 0};
    return f;
}

// The origin is (0, 0), so an object's position is the top left corner of its picture, and the
// crash rect covers the whole w x h.
FrameSheetFrameDesc ObjFrame(float w, float h) {
    FrameSheetFrameDesc f;
    f.width = w;
    f.height = h;
    f.frameInfo = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, w, h};
    return f;
}

MotionDesc OneFrame(uint32_t attr, int32_t frame = kBody) {
    return testing_support::MotionOf(
        0, {testing_support::FrameForSteps(frame, kLongSteps, 0, 0, attr)});
}

}  // namespace

PatternSetPatternDesc PatternOf(uint32_t attr, int32_t motion,
                                std::vector<PatternSetLinkDesc> links, uint32_t eventMask) {
    // Pattern takes the event mask before the links, the reverse of this function's own order.
    return testing_support::Pattern(attr, motion, eventMask, std::move(links));
}

PhysicsFixture::PhysicsFixture() : m_engine({1280, 720}, m_dir.Path()) {
    FrameSheetDesc sheet;
    sheet.name = "Ph";
    sheet.textureCount = 1;
    // The order must follow SheetFrame, because the motions refer to these frames by index: kBody
    // 0, kBodyStep 1, kBlock 2, kSmall 3.
    sheet.frames = {BodyFrame(0), BodyFrame(3), ObjFrame(20, 10), ObjFrame(4, 4)};
    m_engine.WriteAsset("Ph.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("Ph00.png", testing_support::PngHeaderBytes(64, 64));

    constexpr uint32_t kFollow = kFrameAttrGroundFollow;
    constexpr uint32_t kBoth = kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2;
    ActionFileDesc action;
    action.sheetName = "Ph";
    action.actionName = "Ph_Act";
    action.motions.resize(kMotionCount);
    action.motions[kWalkBoth] = OneFrame(kFollow | kBoth);
    action.motions[kWalk1] = OneFrame(kFollow | kFrameAttrFeetPoint1);
    action.motions[kWalk2] = OneFrame(kFollow | kFrameAttrFeetPoint2);
    action.motions[kWalkNone] = OneFrame(kFollow);
    action.motions[kPushUp] = OneFrame(kFollow | kFrameAttrPushUpOnly | kBoth);
    action.motions[kResearch] = OneFrame(kFollow | kFrameAttrLandSearch | kBoth);
    action.motions[kFallDir] = OneFrame(kFollow | kFrameAttrFallDirection | kBoth);
    action.motions[kStepBoth] = OneFrame(kFollow | kBoth, kBodyStep);
    action.motions[kStepNone] = OneFrame(kFollow, kBodyStep);
    // Carries both feet points but not ground follow, which separates it from kWalkBoth by that
    // single bit.
    action.motions[kAir] = OneFrame(kBoth);
    action.motions[kHang].frames = {
        testing_support::FrameForSteps(kBody, kLongSteps, 0, 0, kFrameAttrHanging),
        testing_support::FrameForSteps(kBodyStep, kLongSteps)};
    action.motions[kNoWall] = OneFrame(kFrameAttrNoWallTest);
    action.motions[kDecide] = OneFrame(kFrameAttrJumpDecision);
    action.motions[kObjPlain] = OneFrame(0, kBlock);
    // Starts out equal to kObjPlain and gains a second picture. The block's crash rect spans x 0
    // to 20 and the small one's 30 to 34, which leaves a gap of 10 between them.
    MotionDesc second = OneFrame(0, kBlock);
    second.frames[0].optionFlags = kFrameOptionSecondary;
    second.frames[0].frameIndex2 = kSmall;
    second.frames[0].offsetX2 = kSecondOffsetX;
    action.motions[kObjSecond] = second;
    m_engine.WriteAsset("Ph_Act.act", WriteActionFile(action));

    EXPECT_EQ(m_sheet.InitData("Ph"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("Ph_Act", sheets, 1), 1);
}

bool PhysicsFixture::LoadMap(const std::vector<MapAttrDesc>& attrs,
                             const std::vector<MapObjDesc>& objects) {
    MapFileDesc map;
    map.width = static_cast<int32_t>(kMapWidth);
    map.height = static_cast<int32_t>(kMapHeight);
    map.attrs = attrs;
    MapAreaDesc area;
    area.x2 = map.width;
    area.y2 = map.height;
    map.areas = {area};
    map.objects = objects;
    // Only a map with objects names the sheet and the action, since it is the objects that play
    // motions from it.
    if (!objects.empty()) {
        map.sheetNames = {"Ph"};
        map.actionNames = {{"Ph_Act", 0, 0}};
    }
    m_engine.WriteAsset("Ph.xmm", WriteMapFile(map));
    // Destroys the map loaded before, together with whatever was obtained from it.
    m_map = std::make_unique<CXMap>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_map->InitData("Ph", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}) == 1;
}

// A pattern's position in the vector is the number that Make takes, so a set loaded through
// LoadPattern has just pattern 0.
bool PhysicsFixture::LoadPatterns(const std::vector<PatternSetPatternDesc>& patterns) {
    PatternSetDesc d;
    d.patternCode = 78;
    d.sheetName = "Ph";
    d.actionNames = {"Ph_Act"};
    d.patterns = patterns;
    m_engine.WriteAsset("Ph.pts", WritePatternSetFile(d));
    // The previous manager goes away here, so load the set before making the characters that are
    // to use it.
    m_set = std::make_unique<CXPatternMgr>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_set->InitData("Ph", sheets, 1, actions, 1) == 1;
}

std::unique_ptr<CXCharacter> PhysicsFixture::Make(int pattern, POS_POINT point, bool faceLeft,
                                                  int32_t type, int32_t hitPoint) {
    ObjectTypeDesc desc;
    desc.type = type;
    desc.hitPoint = hitPoint;
    // Kept by the fixture because the character receives only a raw pointer; the unique_ptr keeps
    // the address fixed when the vector grows.
    m_types.push_back(std::make_unique<CXObjTypeInMap>());
    m_types.back()->InitData(desc);
    auto c = std::make_unique<CXCharacter>();
    c->SetMap(m_map.get());
    EXPECT_EQ(c->InitCharacter(m_set.get(), m_set->GetPattern(pattern), &point, 0, 4,
                               m_types.back().get(), faceLeft ? 1 : 0, false),
              1);
    // The table is static, so it outlives any character that refers to it.
    c->SetJumpArray(kJumpTable);
    return c;
}

// The wall is checked before the feet, and ManageEvent runs after both checks have had their turn;
// Unset closes the step. Changing the order would change what the tests measure. cycle is used by
// the playback call alone.
void Step(CXCharacter& c, int cycle) {
    c.SetAnimate(cycle, false);
    c.CheckEventWall();
    c.CheckEventFalling();
    c.ManageEvent();
    c.Unset();
}

}  // namespace physics_test
