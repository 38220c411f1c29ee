/*
 * Writes a small sheet, action and map to a temporary directory, loads them back through the
 * game's loaders, and builds pattern sets and fighters on top of them. The constructor prepares
 * the shared assets; Load then writes and loads a pattern set, and Make takes its pattern from
 * that set, so Load has to come first. Links, routes and Make name patterns by index, which ties
 * the order of the lists in StandardSet to the enums in the header. StepFighter then drives one
 * fighter a cycle at a time.
 */
#include "CombatFixture.h"

#include <gtest/gtest.h>

#include "character/CharacterEvent.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "support/MapRecords.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace combat_test {

namespace {

using testing_support::FrameForSteps;
using testing_support::MotionOf;

// The two crash rows set opposite end bits, 0x80 and 0x01, so a mirrored lookup gives a different
// answer from an unmirrored one.
FrameSheetFrameDesc SheetFrame(float x) {
    FrameSheetFrameDesc f;
    f.textureIndex = 0;
    f.rectX = x;
    f.width = 20;
    f.height = 40;
    f.frameInfo = {10, 40, 0, -30, 12, -20, -4, 0, 6, 2, -8, -38, 8, 0};
    f.crashCellWidth = 2;
    f.crashCellHeight = 5;
    f.crashRows = {0x80, 0x01};
    return f;
}

// Back to stand at the end of a motion of `frames` frames.
PatternSetLinkDesc BackToStand(int32_t frames) {
    // Frame indices start at 0, so a motion of 2 frames gives Entry(1, 1, 0) and one of 6 gives
    // Entry(5, 5, 0).
    return Link(kPStand, kStand, {Entry(frames - 1, frames - 1, 0)});
}

}  // namespace

// Only the links vary: the route names kStrike and its live frames 1 and 2 whatever steps it is
// given, so a route that starts from another pattern carries the same numbers.
PatternSetAttackRouteDesc AttackRoute(std::vector<PatternSetRouteLinkDesc> steps) {
    PatternSetAttackRouteDesc r;
    r.cycleToAttack = 10;
    r.attackMotionFrameIndex = 1;
    r.attackMotionFrameCount = 2;
    r.motionIndex = kStrike;
    r.attackPatternIndex = kPStrike;
    r.routeLinks = std::move(steps);
    return r;
}

PatternSetAvoidRouteDesc AvoidRoute(std::vector<PatternSetRouteLinkDesc> steps) {
    PatternSetAvoidRouteDesc r;
    r.cycleToAvoid = 4;
    r.motionIndex = kDodge;
    r.routeLinks = std::move(steps);
    return r;
}

PatternSetDesc StandardSet(int32_t avoidSecondLink) {
    const uint32_t standEvents = kCharEventHit | kCharEventAttack | kCharEventWalk |
                                 kCharEventGuard | kCharEventWallFront | kCharEventWallBehind;
    // Routes pick links by position, so this order must stay that of StandLink.
    PatternSetPatternDesc stand =
        Pattern(0, kStand, standEvents,
                {Link(kPStand, kStand, {Entry(1, 1, 0)}),
                 Link(kPWindUp, kWindUp, {Entry(1, 1, 0)}, kCharEventAttack),
                 Link(kPHit, kHit, {Entry(1, 99, 0)}, kCharEventHit),
                 Link(kPDodge, kDodge, {Entry(1, 1, 0)}, kCharEventGuard),
                 Link(kPStand, kStand, {Entry(1, 1, 0, 6)}, kCharEventWalk)});
    // A step's link index counts within the pattern reached so far: kStandToWindUp is a link of
    // stand, then 1 is the wind-up's link into the strike.
    stand.attackRoutes = {AttackRoute({{kStandToWindUp, 0}, {1, 0}})};
    // The extra step of the second route counts within the dodge pattern, whose link 0 returns to
    // stand, 1 repeats the dodge and 2 leaves on a walk.
    stand.avoidRoutes = {AvoidRoute({{kStandToDodge, 0}}),
                         AvoidRoute({{kStandToDodge, 0}, {avoidSecondLink, 0}})};

    // Wind-up: link 1 into the strike, link 2 to the hit, link 3 back to stand on a wall.
    PatternSetPatternDesc windUp =
        Pattern(0, kWindUp, kCharEventHit | kCharEventWallFront,
                {BackToStand(2), Link(kPStrike, kStrike, {Entry(1, 1, 0)}),
                 Link(kPHit, kHit, {Entry(1, 99, 0)}, kCharEventHit),
                 Link(kPStand, kStand, {Entry(1, 99, 0)}, kCharEventWallFront)});
    PatternSetPatternDesc strike =
        Pattern(0, kStrike, kCharEventHit,
                {BackToStand(4), Link(kPHit, kHit, {Entry(3, 99, 0)}, kCharEventHit)});
    // Dodge: repeats itself on the hold event, leaves on a walk.
    PatternSetPatternDesc dodge =
        Pattern(0, kDodge, kCharEventAvoidHold | kCharEventWalk | kCharEventAvoidRepeat,
                {BackToStand(2), Link(kPDodge, kDodge, {Entry(1, 1, 0)}, kCharEventAvoidHold),
                 Link(kPStand, kStand, {Entry(1, 99, 0)}, kCharEventWalk)});
    PatternSetPatternDesc hit = Pattern(0, kHit, 0, {BackToStand(2)});
    PatternSetPatternDesc codes = Pattern(kPatternAttrClash, kCodes, 0, {BackToStand(6)});
    // Link 1 is tied to frame 0, the live frame of 60 steps, and link 0 to the last frame, 1. The
    // attack route below follows link 1.
    PatternSetPatternDesc longLive =
        Pattern(0, kLongLive, 0, {BackToStand(2), Link(kPStrike, kStrike, {Entry(0, 0, 0)})});
    longLive.attackRoutes = {AttackRoute({{1, 0}})};

    PatternSetDesc d;
    d.patternCode = 9;
    d.sheetName = "F";
    d.actionNames = {"F_Act"};
    // Same order as enum Pattern, because links and Make address patterns by that index.
    d.patterns = {stand, windUp, strike, dodge, hit, codes, longLive};
    return d;
}

CombatFixture::CombatFixture() : m_engine({1280, 720}, m_dir.Path()) {
    FrameSheetDesc sheet;
    sheet.name = "F";
    sheet.textureCount = 1;
    sheet.frames = {SheetFrame(0)};
    m_engine.WriteAsset("F.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("F00.png", testing_support::PngHeaderBytes(64, 64));

    ActionFileDesc action;
    action.sheetName = "F";
    action.actionName = "F_Act";
    action.motions.resize(kMotionCount);
    action.motions[kStand] = MotionOf(0, {FrameForSteps(0, 3), FrameForSteps(0, 3)});
    action.motions[kWindUp] = MotionOf(0, {FrameForSteps(0, 2), FrameForSteps(0, 2, 5)});
    action.motions[kStrike] =
        MotionOf(kMotionAttrAttackB,
                 {FrameForSteps(0, 2), FrameForSteps(0, 2, 0, 0, kFrameAttrAttackActive),
                  FrameForSteps(0, 2, 0, 0, kFrameAttrAttackActive), FrameForSteps(0, 2)});
    action.motions[kDodge] =
        MotionOf(kMotionAttrAvoidFront, {FrameForSteps(0, 2), FrameForSteps(0, 2)});
    action.motions[kHit] = MotionOf(kMotionAttrHitFront | kMotionAttrHitMiddle,
                                    {FrameForSteps(0, 2), FrameForSteps(0, 2)});
    std::vector<MotionFrameDesc> codes;
    // One frame per attribute, in order, so frame n of this motion carries kCodeFrames[n].
    for (uint32_t attr : kCodeFrames)
        codes.push_back(FrameForSteps(0, 1, 0, 0, attr));
    action.motions[kCodes] = MotionOf(0, codes);
    action.motions[kLongLive] =
        MotionOf(0, {FrameForSteps(0, 60, 0, 0, kFrameAttrAttackActive), FrameForSteps(0, 2)});
    m_engine.WriteAsset("F_Act.act", WriteActionFile(action));

    MapFileDesc map;
    map.width = 2000;
    map.height = 600;
    map.areas = {testing_support::Area(0, 100, 2000, 600)};
    map.attrs = {testing_support::Attr(0, 0, static_cast<int32_t>(kGroundY), 2000,
                                       static_cast<int32_t>(kGroundY))};
    m_engine.WriteAsset("M.xmm", WriteMapFile(map));

    // Loading follows the dependencies: the action takes the sheet, and the map takes both. The
    // fatal ASSERT macros cannot be used in a constructor, so a failed load is reported and
    // construction carries on.
    EXPECT_EQ(m_sheet.InitData("F"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("F_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_map.InitData("M", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}), 1);
}

bool CombatFixture::Load(const PatternSetDesc& set) {
    m_engine.WriteAsset("T.pts", WritePatternSetFile(set));
    // This frees any set loaded before. Make hands fighters raw pointers into the set, so a
    // fighter belongs to the set that was loaded when it was made.
    m_set = std::make_unique<CXPatternMgr>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_set->InitData("T", sheets, 1, actions, 1) == 1;
}

std::unique_ptr<CXFighterCharacter> CombatFixture::Make(int pattern, POS_POINT point, int32_t type,
                                                        bool faceLeft) {
    ObjectTypeDesc desc;
    desc.type = type;
    desc.hitPoint = 100;
    // The fixture owns each type and the fighter gets a plain pointer to it. Holding them by
    // unique_ptr keeps those addresses fixed when the vector grows.
    m_types.push_back(std::make_unique<CXObjTypeInMap>());
    m_types.back()->InitData(desc);
    auto f = std::make_unique<CXFighterCharacter>();
    f->SetMap(&m_map);
    EXPECT_EQ(f->InitCharacter(m_set.get(), m_set->GetPattern(pattern), &point, 0, 0,
                               m_types.back().get(), faceLeft ? 1 : 0, false),
              1);
    return f;
}

int StepFighter(CXFighterCharacter& f, int cycle, uint32_t events, bool hero) {
    f.UnsetChangeMotion();
    f.GetEventManager()->AddEvent1(events);
    // Taken after the extra events are added, so it includes them, and before the pattern links
    // run, so the route upkeep sees the events as they stood before that call.
    const uint32_t before = f.GetEventBit();
    f.ManageEventPattern();
    f.ManageEventPatternAttackAvoid(before, hero);
    f.SetAnimateF(cycle, false);
    return f.CheckAvoidAttack();
}

}  // namespace combat_test
