/*
 * Writes a tiny sheet, action and map to a temporary directory, loads them back, and builds
 * characters on top of them. The constructor prepares what every test shares, Load adds a pattern
 * set, and Make then creates a character from that set. Load has to come before Make or Patterns,
 * because both dereference the set pointer, which is null until then.
 */
#include "CharacterFixture.h"

#include <gtest/gtest.h>

#include <bit>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace character_test {

namespace {

using testing_support::FrameForSteps;
using testing_support::MotionOf;

// Each cell is 20 x 40, so the cell at x = 40 ends at 60 and still fits the 64-pixel-wide
// textures.
FrameSheetFrameDesc SheetFrame(int32_t texture, float x) {
    FrameSheetFrameDesc f;
    f.textureIndex = texture;
    f.rectX = x;
    f.width = 20;
    f.height = 40;
    // Origin (10, 40) is the bottom centre of the cell. The header constants are used here so that
    // expected positions in tests follow the same numbers.
    f.frameInfo = {10,      kOriginY, 0,       -30, 12,  -20, kFeetX1,
                   kFeetY1, kFeetX2,  kFeetY2, -8,  -38, 8,   0};
    return f;
}

MotionDesc TwoFrames(uint32_t attr) {
    return MotionOf(attr, {FrameForSteps(0, 2), FrameForSteps(2, 2)});
}

}  // namespace

PatternSetDesc Set(std::vector<PatternSetPatternDesc> patterns) {
    return testing_support::PatternSetOf(77, "C", {"C_Act"}, std::move(patterns));
}

CharacterFixture::CharacterFixture() : m_engine({1280, 720}, m_dir.Path()) {
    FrameSheetDesc sheet;
    sheet.name = "C";
    sheet.textureCount = 2;
    sheet.frames = {SheetFrame(0, 0), SheetFrame(1, 20), SheetFrame(0, 40)};
    m_engine.WriteAsset("C.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("C00.png", testing_support::PngHeaderBytes(64, 64));
    m_engine.WriteAsset("C01.png", testing_support::PngHeaderBytes(64, 64));

    ActionFileDesc action;
    action.sheetName = "C";
    action.actionName = "C_Act";
    // Sized first so that each Motion value can serve as an index; a new enumerator needs its own
    // assignment below or its motion stays default.
    action.motions.resize(kMotionCount);
    action.motions[kWalk] =
        MotionOf(0, {FrameForSteps(0, 2), FrameForSteps(1, 2, 4, 1), FrameForSteps(2, 2, 3, 0)});
    action.motions[kHold] = MotionOf(0, {FrameForSteps(1, 1), FrameForSteps(1, 1)});
    action.motions[kHitBehindMid] = TwoFrames(kMotionAttrHitBehind | kMotionAttrHitMiddle);
    action.motions[kHitFrontMid] = TwoFrames(kMotionAttrHitFront | kMotionAttrHitMiddle);
    action.motions[kHitBehindHigh] = TwoFrames(kMotionAttrHitBehind | kMotionAttrHitHigh);
    action.motions[kHitFrontLow] = TwoFrames(kMotionAttrHitFront | kMotionAttrHitLow);
    action.motions[kFallFrames] = MotionOf(0, {FrameForSteps(0, 2, 0, 0, kFrameAttrFallDirection),
                                               FrameForSteps(0, 2, 0, 0, kFrameAttrFallDirection),
                                               FrameForSteps(0, 2, 0, 0, kFrameAttrFallDirection)});
    action.motions[kBusyHigh] = MotionOf(
        kMotionAttrHitHigh, {FrameForSteps(0, 2), FrameForSteps(2, 2), FrameForSteps(0, 2)});
    m_engine.WriteAsset("C_Act.act", WriteActionFile(action));

    MapFileDesc map;
    map.width = static_cast<int32_t>(kMapWidth);
    map.height = static_cast<int32_t>(kMapHeight);
    MapAreaDesc area;
    area.x1 = 0;
    area.y1 = static_cast<int32_t>(kAreaTop);
    area.x2 = static_cast<int32_t>(kMapWidth);
    area.y2 = static_cast<int32_t>(kMapHeight);
    map.areas = {area};
    m_engine.WriteAsset("M.xmm", WriteMapFile(map));

    // Sheet, action and map load in this order because each later loader is handed the earlier
    // objects. EXPECT is used since gtest's ASSERT macros cannot return from a constructor.
    EXPECT_EQ(m_sheet.InitData("C"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("C_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_map.InitData("M", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}), 1);
}

bool CharacterFixture::Load(const PatternSetDesc& set) {
    m_engine.WriteAsset("T.pts", WritePatternSetFile(set));
    // The previous set is destroyed here, even if the new one then fails to load, so references
    // taken from Patterns() earlier dangle.
    m_set = std::make_unique<CXPatternMgr>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_set->InitData("T", sheets, 1, actions, 1) == 1;
}

const CXObjTypeInMap* CharacterFixture::Type(int32_t type, uint32_t attr, int32_t hitPoint) {
    ObjectTypeDesc desc;
    desc.type = type;
    desc.attr = attr;
    desc.hitPoint = hitPoint;
    // Held by unique_ptr so that growth of the vector does not move the objects; returned pointers
    // last as long as the fixture.
    m_types.push_back(std::make_unique<CXObjTypeInMap>());
    m_types.back()->InitData(desc);
    return m_types.back().get();
}

std::unique_ptr<CXCharacter> CharacterFixture::Make(int pattern, POS_POINT point, int32_t type,
                                                    bool faceLeft, bool scatter,
                                                    uint32_t typeAttr) {
    auto c = std::make_unique<CXCharacter>();
    c->SetMap(&m_map);
    // A failed setup is recorded by EXPECT, but the character is still returned.
    EXPECT_EQ(c->InitCharacter(m_set.get(), m_set->GetPattern(pattern), &point, 3, 4,
                               Type(type, typeAttr), faceLeft ? 1 : 0, scatter),
              1);
    return c;
}

}  // namespace character_test
