/*
 * Builds a tiny fighter world on disk for the combat search tests and loads it through the
 * engine's own resource classes. The constructor writes a frame sheet, an action and a map, then
 * initialises them in dependency order, since the action takes the sheet and the map takes both.
 * SearchSet and ReboundSet only describe pattern sets; Load writes one as G.pts and reads it back,
 * and it must run before MakeFighter or FillPlan, which take pattern 0 from the loaded set.
 * Fighters, their types and the target stay owned by the fixture, so tests receive plain pointers.
 */
#include "SearchFixture.h"

#include <gtest/gtest.h>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "format/ObjectTypeListFile.h"
#include "resource/CXMotion.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace combat_test {

namespace {

using testing_support::MotionOf;

constexpr float kOriginX = 10;
constexpr float kOriginY = 40;
// Links out of pattern 0 switch at once; link 0 of every pattern loops or returns at its end.
constexpr int32_t kSwitchNow = 99;
constexpr uint32_t kBraced = kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2;

// Of the 14 values in frameInfo, 0 and 1 are the origin, 2 to 5 the attack rect and 10 to 13 the
// crash rect, both rects as left, top, right, bottom.
FrameSheetFrameDesc SheetFrame(std::array<float, 4> attack, std::array<float, 4> crash) {
    FrameSheetFrameDesc f;
    f.textureIndex = 0;
    f.width = 20;
    f.height = 40;
    f.frameInfo = {kOriginX, kOriginY, attack[0], attack[1], attack[2], attack[3], -4,
                   0,        6,        2,         crash[0],  crash[1],  crash[2],  crash[3]};
    // The crash bitmap spreads 8 by 8 cells over the crash rect: the body, 20 wide and 40 high,
    // gets cells of 2.5 by 5. The cell size follows the rect, so a new rect needs no change here.
    f.crashCellWidth = (crash[2] - crash[0]) / 8;
    f.crashCellHeight = (crash[3] - crash[1]) / 8;
    f.crashRows.assign(8, 0xFF);
    return f;
}

MotionFrameDesc Frame(int32_t index, int steps, uint32_t attr = 0) {
    return testing_support::FrameForSteps(index, steps, 0, 0, attr | kBraced);
}

// A link to target playing motion, from source frames up to last, switching at frame sw.
PatternSetLinkDesc OneEntryLink(int32_t target, int32_t motion, int32_t last, int32_t sw) {
    return testing_support::Link(target, motion, {testing_support::Entry(last, sw, 0)}, 0, 0);
}

PatternSetPatternDesc PatternPlaying(int32_t motion, std::vector<PatternSetLinkDesc> links) {
    return testing_support::Pattern(0, motion, 0, std::move(links));
}

}  // namespace

// Numbers have to agree in three places: attack i is pattern 1 + i, link 1 + i of the standing
// pattern leads there, and attack route i names both. With two routes and the duck, the patterns
// are 0 stand, 1 and 2 attacks and 3 duck, and the standing links are numbered the same way.
PatternSetDesc SearchSet(const std::vector<SearchRouteSpec>& routes, bool withAvoid) {
    const int32_t count = static_cast<int32_t>(routes.size());
    const int32_t duck = 1 + count;
    PatternSetPatternDesc stand = PatternPlaying(kStand, {OneEntryLink(0, kStand, 0, 0)});
    std::vector<PatternSetPatternDesc> attacks;
    for (int32_t i = 0; i < count; ++i) {
        const SearchRouteSpec& r = routes[static_cast<size_t>(i)];
        stand.links.push_back(OneEntryLink(1 + i, r.motion, 0, kSwitchNow));
        PatternSetAttackRouteDesc route;
        // One for each live frame of the five-frame swings kAttackA to kAttackC.
        route.attackMotionFrameCount = 5;
        route.xRangeTo = 60;
        route.motionIndex = r.motion;
        route.attackPatternIndex = 1 + i;
        route.routeLinks = {{1 + i, 0, 0}};
        stand.attackRoutes.push_back(route);
        stand.secondOrder.push_back(i);
        // Frame 4 is the last of a five-frame swing, so the swing plays out before link 0 returns
        // to standing.
        PatternSetPatternDesc attack = PatternPlaying(r.motion, {OneEntryLink(0, kStand, 4, 4)});
        attack.attr = kPatternAttrAttackValue | (r.prefer ? kPatternAttrPreferBehind : 0);
        attack.attackValue = r.attackValue;
        attacks.push_back(attack);
    }
    if (withAvoid) {
        stand.links.push_back(OneEntryLink(duck, kDuck, 0, kSwitchNow));
        PatternSetAvoidRouteDesc avoid;
        avoid.motionIndex = kDuck;
        avoid.xRangeTo = 10;
        // Computed after the push, so size() - 1 is the duck link itself: 3 when there are two
        // attack routes.
        avoid.routeLinks = {{static_cast<int32_t>(stand.links.size()) - 1, 0, 0}};
        stand.avoidRoutes.push_back(avoid);
    }
    PatternSetDesc d;
    d.patternCode = 91;
    d.sheetName = "G";
    d.actionNames = {"G_Act"};
    // The set takes a copy, so stand must have all its links and routes by now; later changes to
    // it would not arrive.
    d.patterns.push_back(stand);
    for (const PatternSetPatternDesc& p : attacks)
        d.patterns.push_back(p);
    if (withAvoid) d.patterns.push_back(PatternPlaying(kDuck, {OneEntryLink(0, kStand, 1, 1)}));
    return d;
}

PatternSetDesc ReboundSet(int32_t motion) {
    PatternSetPatternDesc stand =
        PatternPlaying(kStand, {OneEntryLink(0, kStand, 0, 0), OneEntryLink(1, motion, 0, 0)});
    PatternSetAttackRouteDesc route;
    route.attackMotionFrameIndex = 3;
    route.attackMotionFrameCount = 1;
    // Frames 0 to 2 of the kick last one step each, so live frame 3 comes up after 3 cycles, and
    // the move on frame 2 accounts for the xOffset of 10.
    route.cycleToAttack = 3;
    route.xOffset = 10;
    route.xRangeTo = 20;
    route.motionIndex = motion;
    route.attackPatternIndex = 1;
    route.routeLinks = {{1, 0, 0}};
    stand.attackRoutes = {route};
    stand.secondOrder = {0};
    PatternSetPatternDesc kick = PatternPlaying(motion, {OneEntryLink(0, kStand, 3, 3)});
    kick.attr = kPatternAttrReboundAttack | kPatternAttrAttackValue;
    kick.attackValue = 20;
    PatternSetLinkDesc off = OneEntryLink(2, kStand, 2, kSwitchNow);
    off.eventTriggerBits = 0x20000000;  // the wall in front
    off.entries.front().xOffset = -4;
    kick.links.push_back(off);
    // Loops on itself instead of going back to pattern 0, so the fighter remains in the reversed
    // pattern after the turn.
    PatternSetPatternDesc turned = PatternPlaying(kStand, {OneEntryLink(2, kStand, 0, 0)});
    turned.attr = kPatternAttrReverseFacing;
    PatternSetDesc d;
    d.patternCode = 92;
    d.sheetName = "G";
    d.actionNames = {"G_Act"};
    d.patterns = {stand, kick, turned};
    return d;
}

// The engine is built on the path of m_dir, which therefore has to stay declared before m_engine.
// The order of the pushes below fixes the frame numbers that the motions use.
SearchFixture::SearchFixture() : m_engine({1280, 720}, m_dir.Path()) {
    FrameSheetDesc sheet;
    sheet.name = "G";
    sheet.textureCount = 1;
    const std::array<float, 4> body = {-10, -40, 10, 0};
    const std::array<float, 4> noAttack = {0, -30, 12, -20};
    sheet.frames.push_back(SheetFrame(noAttack, body));
    for (int k = 0; k < 5; ++k) {
        const float x = 20 + 10 * static_cast<float>(k);
        sheet.frames.push_back(SheetFrame({x, -30, x + 8, -20}, body));
    }
    // Crouched, the crash rect starts at y -10: the high attacks at -30 to -20 pass above it,
    // while the low one at -8 to -2, pushed last, still overlaps it.
    sheet.frames.push_back(SheetFrame(noAttack, {-10, -10, 10, 0}));
    sheet.frames.push_back(SheetFrame(noAttack, {-2, -40, 2, 0}));
    sheet.frames.push_back(SheetFrame({20, -8, 28, -2}, body));
    m_engine.WriteAsset("G.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("G00.png", testing_support::PngHeaderBytes(64, 64));

    ActionFileDesc action;
    action.sheetName = "G";
    action.actionName = "G_Act";
    action.motions.resize(kSearchMotionCount);
    action.motions[kStand] = MotionOf(0, {Frame(0, 2)});
    std::vector<MotionFrameDesc> swing;
    for (int k = 0; k < 5; ++k)
        swing.push_back(Frame(1 + k, 1, kFrameAttrAttackActive));
    action.motions[kAttackA] = MotionOf(kMotionAttrAttackB, swing);
    action.motions[kAttackB] = MotionOf(kMotionAttrAttackB, swing);
    action.motions[kAttackC] = MotionOf(kMotionAttrAttackB, swing);
    action.motions[kDuck] = MotionOf(kMotionAttrAvoidFront, {Frame(6, 4), Frame(0, 2)});
    action.motions[kThin] = MotionOf(0, {Frame(7, 2)});
    action.motions[kHighSwing] =
        MotionOf(kMotionAttrAttackB, {Frame(1, 1, kFrameAttrAttackActive)});
    action.motions[kLowSwing] = MotionOf(kMotionAttrAttackB, {Frame(8, 1, kFrameAttrAttackActive)});
    // The kick lunges 10 as it touches the wall on its third frame and strikes on its fourth;
    // offsets follow the moves.
    std::vector<MotionFrameDesc> kick = {Frame(0, 1), Frame(0, 1), Frame(0, 1, kFrameAttrRebound),
                                         Frame(1, 1, kFrameAttrAttackActive)};
    kick[2].moveX = 10;
    kick[2].offsetX = 10;
    kick[3].offsetX = 10;
    // Stored before frame 1 gains its wall contact, so that the change to kick below reaches
    // kKickEarly alone.
    action.motions[kKick] = MotionOf(kMotionAttrAttackB, kick);
    kick[1].attr |= kFrameAttrRebound;
    action.motions[kKickEarly] = MotionOf(kMotionAttrAttackB, kick);
    m_engine.WriteAsset("G_Act.act", WriteActionFile(action));

    MapFileDesc map;
    map.width = 1000;
    map.height = 600;
    MapAreaDesc area;
    // The area's top edge lies at kGround, the same height at which Target places its record.
    area.y1 = static_cast<int32_t>(kGround);
    area.x2 = 1000;
    area.y2 = 600;
    map.areas = {area};
    m_engine.WriteAsset("GM.xmm", WriteMapFile(map));

    EXPECT_EQ(m_sheet.InitData("G"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("G_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_map.InitData("GM", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}), 1);
    m_target.staticInfo = &m_targetStatic;
}

// Fighters go first because they were initialised with pointers into the old set. Pointers handed
// out by MakeFighter before this call are dead afterwards. The result is true only when the set's
// InitData returns 1.
bool SearchFixture::Load(const PatternSetDesc& set) {
    m_engine.WriteAsset("G.pts", WritePatternSetFile(set));
    m_fighters.clear();
    m_set = std::make_unique<CXPatternMgr>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_set->InitData("G", sheets, 1, actions, 1) == 1;
}

CXFighterCharacter* SearchFixture::MakeFighter(POS_POINT point, int32_t type) {
    ObjectTypeDesc desc;
    desc.type = type;
    desc.hitPoint = 100;
    // The fighter gets a raw pointer to its type. Holding each type in a unique_ptr keeps that
    // address stable while the vector grows, and m_types is declared before m_fighters, so the
    // types outlive the fighters.
    m_types.push_back(std::make_unique<CXObjTypeInMap>());
    m_types.back()->InitData(desc);
    auto f = std::make_unique<CXFighterCharacter>();
    f->SetMap(&m_map);
    EXPECT_EQ(f->InitCharacter(m_set.get(), m_set->GetPattern(0), &point, 0, 0,
                               m_types.back().get(), 0, false),
              1);
    m_fighters.push_back(std::move(f));
    return m_fighters.back().get();
}

// There is a single target record: a second call overwrites the first one's position and toughness
// and returns the same pointer.
S_CHARACTER_INFO* SearchFixture::Target(float x, int toughness) {
    m_targetStatic.toughness = toughness;
    m_target.pos = {x, kGround};
    return &m_target;
}

// The steps all carry pattern 0 and one motion frame, whatever motion is asked for, so a plan here
// stands still in position and pose; only the window and the kind tell plans apart in time.
void SearchFixture::FillPlan(CXActionPlan* plan, int start, int32_t motion, POS_POINT at,
                             float facing, uint8_t kind, int w1, int w2, int count) {
    const CXMotionFrame* frame = m_action.GetMotion(motion)->GetMotionFrame(0);
    plan->SetStartCycle(start);
    for (int i = 0; i < count; ++i)
        plan->SetActionPlanInfo(i, at, frame, m_set->GetPattern(0), 0, facing);
    plan->SetCountStep(count);
    plan->SetAttr(kind);
    plan->SetAttackStartStep(w1);
    plan->SetAttackEndStep(w2);
}

}  // namespace combat_test
