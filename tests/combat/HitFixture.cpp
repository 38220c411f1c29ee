/*
 * Writes a minimal set of game assets into a temporary directory, reads them back through the
 * game's own loaders, and hands out fighters and attack patterns built on them. The constructor
 * writes every asset before loading, then loads in dependency order: the sheet first, then the
 * action, map and pattern set that take pointers to it. Fighters are given the addresses of the
 * fixture's map, set and type, so keep the fixture alive while they are in use.
 */
#include "HitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "character/CharacterState.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "map/ObjTypeKind.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "support/MapRecords.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace hits_test {

namespace {

// Indexed by area; must agree with the upper edges of the areas the constructor writes into the
// map.
constexpr float kAreaTops[] = {100, 400, 700};

MapAreaDesc Area(int32_t level, int32_t y1, int32_t y2) {
    return testing_support::Area(0, y1, 2000, y2, level);
}

PatternSetPatternDesc PatternOf(uint32_t attr, int32_t attackValue = 0) {
    PatternSetPatternDesc p = testing_support::Pattern(attr, 0, 0, {});
    p.attackValue = attackValue;
    return p;
}

}  // namespace

HitFixture::HitFixture(std::vector<int32_t> attackValues)
    : m_engine({1280, 720}, m_dir.Path()), m_attackValues(std::move(attackValues)) {
    FrameSheetFrameDesc frame;
    frame.width = 20;
    frame.height = 40;
    frame.frameInfo = {
        10,           40, 0, -30, 12, -20, -4, 0, 6, 2, kCrashRect.x1, kCrashRect.y1, kCrashRect.x2,
        kCrashRect.y2};
    frame.crashCellWidth = 2;
    frame.crashCellHeight = 8;
    // Five rows of 8 units fill the crash rect's height of 40, and eight columns of 2 its width of
    // 16.
    frame.crashRows = {0x80, 0x40, 0x20, 0x10, 0x08};
    FrameSheetDesc sheet;
    sheet.name = "H";
    sheet.textureCount = 1;
    sheet.frames = {frame};
    m_engine.WriteAsset("H.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("H00.png", testing_support::PngHeaderBytes(64, 64));

    ActionFileDesc action;
    action.sheetName = "H";
    action.actionName = "H_Act";
    MotionDesc motion;
    using testing_support::FrameForSteps;
    // The order must follow the Frame enum, whose values MotionFrame uses as indices.
    motion.frames = {
        FrameForSteps(0, 1, 0, 0, kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2),
        FrameForSteps(0, 1, 0, 0, kFrameAttrFeetPoint2),
        FrameForSteps(0, 1, 0, 0, 0),
        FrameForSteps(0, 1, 0, 0, kFrameAttrWeakHit | kFrameAttrFeetPoint1),
    };
    action.motions = {motion};
    m_engine.WriteAsset("H_Act.act", WriteActionFile(action));

    MapFileDesc map;
    map.width = 2000;
    map.height = 1000;
    map.areas = {Area(0, 100, 400), Area(1, 400, 700), Area(-1, 700, 1000)};
    m_engine.WriteAsset("M.xmm", WriteMapFile(map));

    PatternSetDesc set;
    set.patternCode = 77;
    set.sheetName = "H";
    set.actionNames = {"H_Act"};
    // These three follow PatternIndex; the attack patterns come after them in the order of
    // m_attackValues, which AttackPattern relies on.
    set.patterns = {PatternOf(0), PatternOf(kPatternAttrSturdy), PatternOf(kPatternAttrGuard)};
    for (int32_t value : m_attackValues) {
        set.patterns.push_back(PatternOf(kPatternAttrAttackValue, value));
    }
    m_engine.WriteAsset("H.pts", WritePatternSetFile(set));

    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor; a failed load is reported and construction goes on.
    EXPECT_EQ(m_sheet.InitData("H"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("H_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_map.InitData("M", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}), 1);
    EXPECT_EQ(m_set.InitData("H", sheets, 1, actions, 1), 1);

    ObjectTypeDesc type;
    type.type = kObjTypeEnemy;
    type.hitPoint = 100;
    m_type.InitData(type);
}

// With attack values {10, 25}, 25 is found at position 1 and gives pattern 3 + 1 = 4. A repeated
// value gives its first pattern; an unknown one fails the test and returns null.
const CXPattern* HitFixture::AttackPattern(int32_t attackValue) const {
    const auto it = std::find(m_attackValues.begin(), m_attackValues.end(), attackValue);
    EXPECT_NE(it, m_attackValues.end()) << "no attack pattern of value " << attackValue;
    if (it == m_attackValues.end()) return nullptr;
    return Pattern(kPatternFirstAttack + static_cast<int>(it - m_attackValues.begin()));
}

const CXMotionFrame* HitFixture::MotionFrame(int frame) const {
    return m_action.GetMotion(0)->GetMotionFrame(frame);
}

std::unique_ptr<CXFighterCharacter> HitFixture::MakeFighter(float x, int area, bool faceLeft) {
    auto fighter = std::make_unique<CXFighterCharacter>();
    fighter->SetMap(&m_map);
    // Area 1 gives y = 400 + 200 = 600. The index is not checked, so area must be 0 to 2.
    const POS_POINT at{x, kAreaTops[area] + 200};
    EXPECT_EQ(fighter->InitCharacter(&m_set, Pattern(kPatternPlain), &at, 1, 1, &m_type,
                                     faceLeft ? 1 : 0, false),
              1);
    fighter->SetPos(at.x, at.y);
    fighter->GetCharacterInfoPrivate()->areaIndex = area;
    fighter->SetState(kCharStateInPlayMask);
    return fighter;
}

}  // namespace hits_test
