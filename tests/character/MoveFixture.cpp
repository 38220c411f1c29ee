/*
 * Builds a small world for movement tests out of asset files written into a temporary directory.
 * The constructor writes one sheet, one action and one pattern set and loads them in that order,
 * since the action is loaded against the sheet and the pattern set against both. Load then adds a
 * map that uses the same sheet and action, and Make puts characters on it, so a test calls Load
 * before Make. The gait patterns are linked to each other through events, while the remaining ones
 * loop on a single frame so that one attribute can be looked at alone.
 */
#include "MoveFixture.h"

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "character/CharacterEvent.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/ObjectTypeListFile.h"
#include "format/PatternSetFile.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "support/PatternRecords.h"
#include "support/PngBytes.h"

namespace move_test {

namespace {

using testing_support::Entry;
using testing_support::FrameForSteps;
using testing_support::Link;
using testing_support::MotionOf;
using testing_support::Pattern;

// Motions of action "V_Act".
enum MoveMotion : int32_t {
    kMotionStand = 0,  // one ground-following frame of one step
    kMotionWalk,       // two frames of one step, the second moves 4
    kMotionRun,        // two frames of one step, the second moves 8
    kMotionShortStep,  // one frame of one step
    kMotionDecision,
    kMotionPushUp,
    kMotionAir,
    // Sizes action.motions, so a new motion goes above this entry and needs its own assignment in
    // the constructor.
    kMotionCount
};

// Follows the ground with both feet points; kMotionAir is the one motion built without these bits.
constexpr uint32_t kGround = kFrameAttrGroundFollow | kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2;

// A link that is taken as soon as its event comes, whatever the frame.
PatternSetLinkDesc OnEvent(int32_t target, int32_t motion, uint32_t event) {
    return Link(target, motion, {Entry(1, 99, 0)}, event);
}

// Link 0: when the last frame ends, go to target (with an x offset, so a loop keeps moving).
PatternSetLinkDesc AtEnd(int32_t target, int32_t motion, int32_t lastFrame, int32_t x = 0) {
    // Both bounds of the entry are lastFrame, so for the two-frame walk a value of 1 confines the
    // link to the second frame.
    return Link(target, motion, {Entry(lastFrame, lastFrame, 0, x)});
}

// Puts first at index 0 and appends a link for each gait event that is not in except, in table
// order. For kWalk that gives the end link followed by run, short step, turn and stop: five links.
std::vector<PatternSetLinkDesc> GaitLinks(PatternSetLinkDesc first, uint32_t except) {
    std::vector<PatternSetLinkDesc> links = {std::move(first)};
    const struct {
        uint32_t event;
        int32_t target;
        int32_t motion;
    } kGaits[] = {
        {kCharEventWalk, kWalk, kMotionWalk},
        {kCharEventRun, kRun, kMotionRun},
        {kCharEventShortStep, kShortStep, kMotionShortStep},
        {kCharEventTurn, kTurn, kMotionStand},
        {kCharEventStop, kStand, kMotionStand},
    };
    for (const auto& g : kGaits) {
        if (!(g.event & except)) links.push_back(OnEvent(g.target, g.motion, g.event));
    }
    return links;
}

// A gait pattern clears its own event from this mask and passes the same event to GaitLinks as
// except. Change both together, or the pattern would listen to an event it has no link for, or the
// reverse.
constexpr uint32_t kGaitEvents =
    kCharEventWalk | kCharEventRun | kCharEventShortStep | kCharEventTurn | kCharEventStop;

// A pattern that stays in itself on its one frame, a new pattern start every step.
PatternSetPatternDesc Still(int32_t self, uint32_t attr, int32_t motion, uint32_t mask = 0) {
    return Pattern(attr | kPatternAttrLandSearch, motion, mask, {AtEnd(self, motion, 0)});
}

}  // namespace

MapFileDesc Map(std::vector<MapAttrDesc> attrs, std::vector<MapAreaDesc> areas) {
    MapFileDesc map;
    map.width = 1000;
    map.height = 600;
    map.attrs = std::move(attrs);
    map.areas = std::move(areas);
    return map;
}

// The base directory comes from m_dir, which is declared before m_engine and so exists by the time
// the engine is built. Loads are checked with EXPECT, so a failed one is reported but construction
// carries on.
MoveFixture::MoveFixture() : m_engine({1280, 720}, m_dir.Path()) {
    FrameSheetDesc sheet;
    sheet.name = "V";
    sheet.textureCount = 1;
    FrameSheetFrameDesc frame;
    frame.width = 20;
    frame.height = 40;
    // The origin comes first and the rects are relative to it, with y growing downwards. The feet
    // rect is (-4, 0, 6, 0) and the closing crash rect (-8, -38, 8, 0), so the body is 16 wide and
    // reaches 38 above the feet.
    frame.frameInfo = {10, 40, 0, -30, 12, -20, -4, 0, kFrontFoot, 0, -8, -38, 8, 0};
    sheet.frames = {frame};
    m_engine.WriteAsset("V.anf", WriteFrameSheetFile(sheet));
    m_engine.WriteAsset("V00.png", testing_support::PngHeaderBytes(64, 64));

    ActionFileDesc action;
    action.sheetName = "V";
    action.actionName = "V_Act";
    // Sized up front so that the enum values can be used as indices.
    action.motions.resize(kMotionCount);
    const MotionFrameDesc still = FrameForSteps(0, 1, 0, 0, kGround);
    action.motions[kMotionStand] = MotionOf(0, {still});
    action.motions[kMotionWalk] = MotionOf(0, {still, FrameForSteps(0, 1, 4, 0, kGround)});
    action.motions[kMotionRun] = MotionOf(0, {still, FrameForSteps(0, 1, 8, 0, kGround)});
    action.motions[kMotionShortStep] = MotionOf(0, {still});
    action.motions[kMotionDecision] =
        MotionOf(0, {FrameForSteps(0, 1, 0, 0, kGround | kFrameAttrJumpDecision)});
    action.motions[kMotionPushUp] =
        MotionOf(0, {FrameForSteps(0, 1, 0, 0, kGround | kFrameAttrPushUpOnly)});
    action.motions[kMotionAir] = MotionOf(0, {FrameForSteps(0, 1)});
    m_engine.WriteAsset("V_Act.act", WriteActionFile(action));

    PatternSetDesc set;
    set.patternCode = 78;
    set.sheetName = "V";
    set.actionNames = {"V_Act"};
    set.patterns.resize(kPatternCount);
    set.patterns[kStand] =
        Pattern(kPatternAttrLandSearch, kMotionStand, kGaitEvents & ~kCharEventStop,
                GaitLinks(AtEnd(kStand, kMotionStand, 0), kCharEventStop));
    // Moving on to frame 1 brings 4 and the link back to frame 0 another 4, so a loop of two steps
    // covers 8. Without the link's offset the walk would advance on every other step only.
    set.patterns[kWalk] =
        Pattern(kPatternAttrLandSearch, kMotionWalk, kGaitEvents & ~kCharEventWalk,
                GaitLinks(AtEnd(kWalk, kMotionWalk, 1, 4), kCharEventWalk));
    set.patterns[kRun] = Pattern(kPatternAttrLandSearch | kPatternAttrWallRebound, kMotionRun,
                                 kGaitEvents & ~kCharEventRun,
                                 GaitLinks(AtEnd(kRun, kMotionRun, 1, 8), kCharEventRun));
    // Does not loop: after its one frame it goes to stand with an offset of 2, and stand is what
    // listens for the next short step event.
    set.patterns[kShortStep] =
        Pattern(kPatternAttrLandSearch, kMotionShortStep, kGaitEvents & ~kCharEventShortStep,
                GaitLinks(AtEnd(kStand, kMotionStand, 0, 2), kCharEventShortStep));
    // With an empty event mask nothing can interrupt the turn; its single link leads to stand,
    // where events are heard again.
    set.patterns[kTurn] = Pattern(kPatternAttrLandSearch | kPatternAttrReverseFacing, kMotionStand,
                                  0, {AtEnd(kStand, kMotionStand, 0)});
    set.patterns[kDecisionFrame] = Still(kDecisionFrame, 0, kMotionDecision);
    set.patterns[kRunOverGaps] = Still(kRunOverGaps, kPatternAttrRunOverGaps, kMotionStand);
    set.patterns[kPushUpFrame] = Still(kPushUpFrame, 0, kMotionPushUp);
    set.patterns[kMoveToCheck] = Still(kMoveToCheck, kPatternAttrMoveToCheck, kMotionStand);
    set.patterns[kOverGap] = Still(kOverGap, kPatternAttrOverGap, kMotionStand);
    // The event is in the mask but has no link, so the pattern listens for it and still stays
    // where it is.
    set.patterns[kHangListening] = Still(kHangListening, 0, kMotionStand, kCharEventHangMoveOn);
    set.patterns[kAirFrame] = Still(kAirFrame, 0, kMotionAir);
    m_engine.WriteAsset("V.pts", WritePatternSetFile(set));

    EXPECT_EQ(m_sheet.InitData("V"), 1);
    CXFrame* sheets[] = {&m_sheet};
    EXPECT_EQ(m_action.InitData("V_Act", sheets, 1), 1);
    CXAction* actions[] = {&m_action};
    EXPECT_EQ(m_set.InitData("V", sheets, 1, actions, 1), 1);
}

// Overwrites the same file and destroys the previous map, so characters placed on that one must
// not be used after this call.
bool MoveFixture::Load(const MapFileDesc& map) {
    m_engine.WriteAsset("W.xmm", WriteMapFile(map));
    m_map = std::make_unique<CXMap>();
    CXFrame* sheets[] = {&m_sheet};
    CXAction* actions[] = {&m_action};
    return m_map->InitData("W", sheets, 1, actions, 1, nullptr, 0, nullptr, {400, 300}) == 1;
}

std::unique_ptr<CXSmartCharacter> MoveFixture::Make(POS_POINT point, int32_t type, int pattern,
                                                    bool faceLeft, uint32_t attr) {
    ObjectTypeDesc desc;
    desc.type = type;
    desc.attr = attr;
    desc.hitPoint = 100;
    // The character is given a raw pointer to its type. Holding each type by unique_ptr keeps its
    // address fixed while the vector grows, and the fixture has to outlive the characters it
    // makes.
    m_types.push_back(std::make_unique<CXObjTypeInMap>());
    m_types.back()->InitData(desc);

    auto c = std::make_unique<CXSmartCharacter>();
    c->SetMap(m_map.get());
    EXPECT_EQ(c->InitCharacter(&m_set, m_set.GetPattern(pattern), &point, 0, 0,
                               m_types.back().get(), faceLeft ? 1 : 0, false),
              1);
    c->SetAttr(attr);
    return c;
}

}  // namespace move_test
