#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapObjectFixture.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "map/CXMapObjEventPattern.h"
#include "map/MapObjEvent.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/S_FRAME_INFO.h"

namespace {

using map_test::MapObjectFixture;
using M = MapObjectFixture;

// Event patterns the objects of these tests carry: 0 starts in P0 with offsets (5, -6), 1 in P1,
// 2 in P4 (no links).
MapObjDesc Reactive(int motion, int32_t x = 0, int32_t y = 0) {
    MapObjDesc o = MapObjectFixture::Object(motion, x, y);
    o.eventPatterns = {{M::kPatternCode, M::kPattern0, 5, -6, 0},
                       {M::kPatternCode, M::kPattern1, 0, 0, 0},
                       {M::kPatternCode, M::kPattern4, 0, 0, 0}};
    return o;
}

class MapObjectTest : public testing::Test {
protected:
    // Loads a map of these objects; the test stops when it does not load.
    void Load(std::vector<MapObjDesc> objects, bool withPatternSets = true) {
        ASSERT_EQ(fx.Load(map, MapObjectFixture::Map(std::move(objects)), withPatternSets), 1);
    }
    CXMapObj* Obj(int index) { return map.GetMapObj(index); }
    const CXFrameInfo* SheetFrameOf(int motion, int frame) const {
        return fx.GetMotion(motion)->GetMotionFrame(frame)->GetFrameInfo();
    }

    MapObjectFixture fx;
    CXMap map;
};

void ExpectMove(const CXMapObj* obj, float x, float y, const std::string& where) {
    EXPECT_FLOAT_EQ(obj->GetCurMove()->x, x) << where;
    EXPECT_FLOAT_EQ(obj->GetCurMove()->y, y) << where;
}

TEST_F(MapObjectTest, PlainSteppingHoldsEachFrameForItsDelayAndResetsTheMoveOnWrap) {
    Load({MapObjectFixture::Object(M::kMotionPlain, 100, 200, -1)});
    CXMapObj* obj = Obj(0);
    // Frames of delays 2 and 3: frames 0, 1, 1, 1, 0 after five steps, then round again. The
    // step onto frame 1 adds its move (10, 5) with x mirrored; the wrap resets it.
    struct Step {
        int frame;
        float moveX, moveY;
        int delay, counter;
    };
    const Step kSteps[] = {{0, 0, 0, 2, 1}, {1, -10, 5, 3, 0}, {1, -10, 5, 3, 1}, {1, -10, 5, 3, 2},
                           {0, 0, 0, 2, 0}, {0, 0, 0, 2, 1},   {1, -10, 5, 3, 0}};
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& s = kSteps[i];
        obj->SetNext();
        const std::string where = "step " + std::to_string(i + 1);
        EXPECT_EQ(obj->GetCurFrameIndex(), s.frame) << where;
        EXPECT_EQ(obj->GetCurDelay(), s.delay) << where;
        EXPECT_EQ(obj->GetStepCount(), s.counter) << where;
        EXPECT_EQ(obj->GetFrameInfo(), SheetFrameOf(M::kMotionPlain, s.frame)) << where;
        EXPECT_EQ(obj->GetCurMotionFrame(), fx.GetMotion(M::kMotionPlain)->GetMotionFrame(s.frame))
            << where;
        ExpectMove(obj, s.moveX, s.moveY, where);
    }
    EXPECT_EQ(obj->GetPos()->x, 100);  // the position itself never moves
}

TEST_F(MapObjectTest, AFrameOfDelayZeroIsNeverLeft) {
    Load({MapObjectFixture::Object(M::kMotionRest)});
    for (int i = 0; i < 100; ++i)
        Obj(0)->SetNext();
    EXPECT_EQ(Obj(0)->GetCurFrameIndex(), 0);
    EXPECT_EQ(Obj(0)->GetStepCount(), 0);
}

TEST_F(MapObjectTest, MaskedSteppingGoesToTheNextFrameCarryingTheMask) {
    // Masked: frames 0 … 3 of delay 1 with moves 1, 2, 4, 8; only frame 1 carries the mask.
    struct Case {
        float flipX;
        int plainSteps;  // to reach the start frame (each adds that frame's move)
        uint32_t mask;
        int frame;
        float moveX;
    };
    const Case kCases[] = {
        {1, 0, M::kMaskedFrameAttr, 1, 2},  // the moves of the frames passed over do not count
        {-1, 0, M::kMaskedFrameAttr, 1, -2},
        {1, 2, M::kMaskedFrameAttr, 1, 2},  // from frame 2 through the end (reset) to frame 1
        {1, 1, M::kMaskedFrameAttr, 1, 2},  // from the masked frame itself: one loop round
        {1, 0, 0x80, 0, 1},                 // no frame carries it: back on frame 0, reset, + 1
        {1, 3, 0x80, 3, 8},                 // from frame 3: passes the end, reset, then + 8
        {1, 3, 0, 3, 8},
    };
    for (const Case& c : kCases) {
        Load({MapObjectFixture::Object(M::kMotionMasked, 0, 0, c.flipX)});
        CXMapObj* obj = Obj(0);
        for (int i = 0; i < c.plainSteps; ++i)
            obj->SetNext();
        obj->SetNext(c.mask);
        const std::string where = "from " + std::to_string(c.plainSteps) + " mask " +
                                  std::to_string(c.mask) + " flip " + std::to_string(c.flipX);
        EXPECT_EQ(obj->GetCurFrameIndex(), c.frame) << where;
        EXPECT_EQ(obj->GetFrameInfo(), SheetFrameOf(M::kMotionMasked, c.frame)) << where;
        EXPECT_EQ(obj->GetCurDelay(), 1) << where;
        ExpectMove(obj, c.moveX, 0, where);
    }
}

TEST_F(MapObjectTest, MaskedSteppingResetsTheCounter) {
    Load({MapObjectFixture::Object(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    obj->SetNext();
    ASSERT_EQ(obj->GetStepCount(), 1);
    obj->SetNext(0x80);  // no frame carries it: a whole loop back to frame 0
    EXPECT_EQ(obj->GetCurFrameIndex(), 0);
    EXPECT_EQ(obj->GetStepCount(), 0);
    ExpectMove(obj, 1, 0, "after the loop");
    // Frame 0 again needs its full delay of two plain steps.
    obj->SetNext();
    EXPECT_EQ(obj->GetCurFrameIndex(), 0);
    obj->SetNext();
    EXPECT_EQ(obj->GetCurFrameIndex(), 1);
}

TEST_F(MapObjectTest, SetNextToInitPlaysOnToFrameZeroAndRestsThere) {
    Load({MapObjectFixture::Object(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    for (int i = 0; i < 5; ++i)
        obj->SetNextToInit();
    EXPECT_EQ(obj->GetCurFrameIndex(), 0);
    EXPECT_EQ(obj->GetStepCount(), 0);  // at rest the counter does not run

    obj->SetNext();
    obj->SetNext();
    ASSERT_EQ(obj->GetCurFrameIndex(), 1);
    obj->SetNextToInit();
    obj->SetNextToInit();
    EXPECT_EQ(obj->GetCurFrameIndex(), 1);  // frame 1 lasts three steps
    obj->SetNextToInit();
    EXPECT_EQ(obj->GetCurFrameIndex(), 0);
    ExpectMove(obj, 0, 0, "back at rest");
    for (int i = 0; i < 5; ++i)
        obj->SetNextToInit();
    EXPECT_EQ(obj->GetCurFrameIndex(), 0);
}

// A pattern motion may start on a frame that the object's own motion does not have: stepping
// and the frame queries must stay inside the motion.
TEST_F(MapObjectTest, APatternMotionStartFrameBeyondTheMotionStaysInside) {
    MapObjDesc o = MapObjectFixture::Object(M::kMotionPlain);
    o.patternMotions = {{0, M::kMotionMasked, 3, 0, 0, 0, 0}};
    for (const bool masked : {false, true}) {
        Load({o});
        CXMapObj* obj = Obj(0);
        ASSERT_EQ(obj->GetCurFrameIndex(), 3);
        EXPECT_EQ(obj->GetCurDelay(), 1);  // frame 3 of the pattern motion
        // The picture stays frame 0's until the next step.
        EXPECT_EQ(obj->GetFrameInfo(), SheetFrameOf(M::kMotionPlain, 0));
        EXPECT_EQ(obj->GetCurMotionFrame(), fx.GetMotion(M::kMotionPlain)->GetMotionFrame(0));
        if (masked) {
            obj->SetNext(0x80);
        } else {
            obj->SetNext();
        }
        EXPECT_EQ(obj->GetCurFrameIndex(), masked ? 1 : 0) << masked;
        EXPECT_EQ(obj->GetCurDelay(), masked ? 3 : 2) << masked;
    }
}

TEST_F(MapObjectTest, StartingPokingAndEndingEventPatterns) {
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    obj->AddMove(50, 60);
    // Numbers that name no pattern leave an idle object as it is.
    for (const int k : {3, kMapObjEventPatternOff}) {
        obj->SetActiveObjEventPattern(k);
        EXPECT_EQ(obj->GetActiveObjEventPattern(), nullptr) << k;
        ExpectMove(obj, 50, 60, std::to_string(k));
    }

    obj->SetActiveObjEventPattern(0);
    CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
    ASSERT_EQ(e, obj->GetEventPattern(0));
    EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(M::kPattern0));
    EXPECT_EQ(e->GetCurLink(), fx.GetPattern(M::kPattern0)->GetLink(0));
    EXPECT_EQ(e->GetCurLinkEntry(), fx.GetPattern(M::kPattern0)->GetLinkInfoFrame(0, 0));
    EXPECT_EQ(e->GetCurFrameIndex(), 0);
    EXPECT_EQ(e->GetPendingEvents(), 0u);
    ExpectMove(obj, 5, -6, "started: the pattern's offsets");

    // Any start while one runs only pokes the running one.
    for (const int k : {1, 0, kMapObjEventPatternOff}) {
        obj->SetActiveObjEventPattern(k);
        EXPECT_EQ(obj->GetActiveObjEventPattern(), e) << k;
        EXPECT_EQ(e->GetPendingEvents(), kMapObjEventPoke) << k;
        EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(M::kPattern0)) << k;
        ExpectMove(obj, 5, -6, std::to_string(k));
    }

    obj->SetActiveObjEventPattern(-1);
    EXPECT_EQ(obj->GetActiveObjEventPattern(), nullptr);
    EXPECT_EQ(e->GetCurPattern(), nullptr);
    ExpectMove(obj, 0, 0, "ended");
    obj->AddMove(1, 1);
    obj->SetActiveObjEventPattern(-1);  // with none running it still resets the move
    ExpectMove(obj, 0, 0, "ended again");
}

// P0's event links, by what is pending at P0's frame 0: a fired link switches at once (its
// entry for frame 0 is due there) to its target pattern; with none fired P0 plays on.
TEST_F(MapObjectTest, PendingEventsFireTheFirstMatchingLink) {
    struct Case {
        uint32_t events;
        int pattern;
    };
    const Case kCases[] = {
        {kMapObjEventPoke, M::kPattern1},  // and-link on one bit
        {0x1, M::kPattern2},               // or-link on 0x1 | 0x2: either bit
        {0x2, M::kPattern2},
        {0x3, M::kPattern2},
        {0x10, M::kPattern0},  // and-link on 0x10 | 0x20: both needed
        {0x20, M::kPattern0},
        {0x30, M::kPattern3},
        {0x30 | 0x1, M::kPattern2},  // the first link that fires wins
        {kMapObjEventPoke | 0x30 | 0x2, M::kPattern1},
        {0x8, M::kPattern0},  // an and-link without trigger bits fires on nothing
        {0x80000000, M::kPattern0},
    };
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    for (const Case& c : kCases) {
        obj->SetActiveObjEventPattern(-1);
        obj->SetActiveObjEventPattern(0);
        CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
        e->AddEvent(c.events);
        map.ManageMapObj();
        EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(c.pattern)) << std::hex << c.events;
        EXPECT_EQ(e->GetPendingEvents(), 0u) << std::hex << c.events;
    }

    // Events are cleared each step whether a link fired or not: they do not add up over steps.
    obj->SetActiveObjEventPattern(-1);
    obj->SetActiveObjEventPattern(0);
    CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
    e->AddEvent(0x10);
    map.ManageMapObj();
    e->AddEvent(0x20);
    map.ManageMapObj();
    EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(M::kPattern0));
    EXPECT_EQ(e->GetCurFrameIndex(), 2);
}

struct EventStep {
    int pattern;
    int frame;
    float moveX, moveY;
};

void ExpectSteps(CXMap& map, CXMapObj* obj, const MapObjectFixture& fx,
                 const std::vector<EventStep>& steps, const std::string& what) {
    CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
    ASSERT_NE(e, nullptr) << what;
    for (size_t i = 0; i < steps.size(); ++i) {
        map.ManageMapObj();
        const std::string where = what + ", step " + std::to_string(i + 1);
        ASSERT_EQ(obj->GetActiveObjEventPattern(), e) << where;
        EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(steps[i].pattern)) << where;
        EXPECT_EQ(e->GetCurFrameIndex(), steps[i].frame) << where;
        ExpectMove(obj, steps[i].moveX, steps[i].moveY, where);
    }
}

TEST_F(MapObjectTest, EventPatternsPlayOneFramePerStepAndSwitchWhenDue) {
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    // Started at (5, -6). P0 plays frames 0, 1, 2 (moves (0, 1), (0, 2), (0, 4)) and switches at
    // the end of frame 2 back to its own frame 0 by (-1, -2): its motion is not the object's.
    obj->SetActiveObjEventPattern(0);
    ExpectSteps(map, obj, fx,
                {{M::kPattern0, 1, 5, -4},
                 {M::kPattern0, 2, 5, 0},
                 {M::kPattern0, 0, 4, -2},
                 {M::kPattern0, 1, 4, 0}},
                "plain run");

    // Poked on frame 0: link 1's first entry (frames 0-0) switches at once to P1 frame 1 by
    // (7, 8); P1's link 0 (frames 0-1, switch anywhere in them) takes it straight back to P0
    // frame 1 by (30, 40).
    obj->SetActiveObjEventPattern(-1);
    obj->SetActiveObjEventPattern(0);
    obj->SetActiveObjEventPattern(0);
    ExpectSteps(map, obj, fx,
                {{M::kPattern1, 1, 12, 2},
                 {M::kPattern0, 1, 42, 42},
                 {M::kPattern0, 2, 42, 46},
                 {M::kPattern0, 0, 41, 44}},
                "poked on frame 0");

    // Redirected on frame 1: the entry is the first whose last source frame is not below 1,
    // link 1's second (frames 1-2, target frame 0, offset (9, 10)).
    obj->SetActiveObjEventPattern(-1);
    obj->SetActiveObjEventPattern(0);
    ExpectSteps(map, obj, fx, {{M::kPattern0, 1, 5, -4}}, "before the redirect");
    obj->SetActiveObjEventPattern(1);
    ExpectSteps(map, obj, fx, {{M::kPattern1, 0, 14, 6}, {M::kPattern0, 1, 44, 46}},
                "redirected on frame 1");
}

TEST_F(MapObjectTest, ALinkWithoutAnEntryForTheFrameKeepsTheCurrentEntry) {
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    obj->SetActiveObjEventPattern(0);
    map.ManageMapObj();
    map.ManageMapObj();
    CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
    ASSERT_EQ(e->GetCurFrameIndex(), 2);
    // Link 3 fires on frame 2 but its only entry covers frame 0: the link becomes current, the
    // entry stays link 0's (switch at frame 2, target frame 0, offset (-1, -2)), so the switch
    // is due now and leads where link 3 leads.
    e->AddEvent(0x30);
    map.ManageMapObj();
    EXPECT_EQ(e->GetCurPattern(), fx.GetPattern(M::kPattern3));
    EXPECT_EQ(e->GetCurFrameIndex(), 0);
    ExpectMove(obj, 4, -2, "switched");
}

TEST_F(MapObjectTest, ManageMapObjEndsAPatternBackOnTheObjectsOwnMotion) {
    // Object 0 plays P0's own motion: P0's link back to itself ends the pattern. Object 1 plays
    // another motion, so the same link loops. Object 2 runs P1, whose motion it plays, but P1
    // links to P0 and goes on. Object 3 is idle.
    Load({Reactive(M::kMotionEventA), Reactive(M::kMotionPlain), Reactive(M::kMotionEventB),
          Reactive(M::kMotionEventA)});
    Obj(0)->SetActiveObjEventPattern(0);
    Obj(1)->SetActiveObjEventPattern(0);
    Obj(2)->SetActiveObjEventPattern(1);
    map.ManageMapObj();
    map.ManageMapObj();
    EXPECT_EQ(Obj(0)->GetActiveObjEventPattern()->GetCurFrameIndex(), 2);
    map.ManageMapObj();
    EXPECT_EQ(Obj(0)->GetActiveObjEventPattern(), nullptr);
    EXPECT_EQ(Obj(0)->GetEventPattern(0)->GetCurPattern(), nullptr);
    ExpectMove(Obj(0), 0, 0, "ended");
    ASSERT_NE(Obj(1)->GetActiveObjEventPattern(), nullptr);
    EXPECT_EQ(Obj(1)->GetActiveObjEventPattern()->GetCurFrameIndex(), 0);
    ASSERT_NE(Obj(2)->GetActiveObjEventPattern(), nullptr);
    EXPECT_EQ(Obj(2)->GetActiveObjEventPattern()->GetCurPattern(), fx.GetPattern(M::kPattern0));
    EXPECT_EQ(Obj(3)->GetActiveObjEventPattern(), nullptr);
    EXPECT_EQ(Obj(3)->GetCurFrameIndex(), 0);  // plain motions are the scenes' to step

    // ManageEvent itself: 1 while it runs, 0 when it ends, and 0 once nothing runs.
    CXMapObjEventPattern* e = Obj(3)->GetEventPattern(0);
    Obj(3)->SetActiveObjEventPattern(0);
    const CXMotion* own = Obj(3)->GetMotion();
    EXPECT_EQ(e->ManageEvent(Obj(3)->GetCurMove(), own), 1);
    EXPECT_EQ(e->ManageEvent(Obj(3)->GetCurMove(), own), 1);
    EXPECT_EQ(e->ManageEvent(Obj(3)->GetCurMove(), own), 0);
    e->End();
    EXPECT_EQ(e->ManageEvent(Obj(3)->GetCurMove(), own), 0);
}

// Without a due switch a pattern plays round its motion instead of leaving it.
TEST_F(MapObjectTest, APatternWithoutLinksPlaysRoundItsMotion) {
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    obj->SetActiveObjEventPattern(2);
    CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
    EXPECT_EQ(e->GetCurLink(), nullptr);
    EXPECT_EQ(e->GetCurLinkEntry(), nullptr);
    obj->SetActiveObjEventPattern(0);  // a poke finds no link either
    ExpectSteps(map, obj, fx,
                {{M::kPattern4, 1, 0, 2},
                 {M::kPattern4, 2, 0, 6},
                 {M::kPattern4, 0, 0, 7},
                 {M::kPattern4, 1, 0, 9}},
                "no links");
}

TEST_F(MapObjectTest, TheCurrentFrameIsTheRunningPatternsFrame) {
    Load({Reactive(M::kMotionPlain)});
    CXMapObj* obj = Obj(0);
    obj->SetActiveObjEventPattern(0);
    map.ManageMapObj();
    const CXMotionFrame* frame = fx.GetMotion(M::kMotionEventA)->GetMotionFrame(1);
    EXPECT_EQ(obj->GetCurMotionFrame(), frame);
    EXPECT_EQ(obj->GetFrameInfo(), frame->GetFrameInfo());
    EXPECT_EQ(obj->GetActiveObjEventPattern()->GetCurFrameInfo(), frame->GetFrameInfo());
    obj->SetActiveObjEventPattern(-1);
    EXPECT_EQ(obj->GetCurMotionFrame(), fx.GetMotion(M::kMotionPlain)->GetMotionFrame(0));
    EXPECT_EQ(obj->GetFrameInfo(), SheetFrameOf(M::kMotionPlain, 0));
}

TEST_F(MapObjectTest, SecondaryFramesComeFromTheFirstFrameOrTheRunningPattern) {
    Load({Reactive(M::kMotionSecond), Reactive(M::kMotionPlain)});
    CXMapObj* second = Obj(0);
    int index = 99;
    EXPECT_EQ(second->GetSecondFrameInfo(&index), fx.GetFrame(3));
    EXPECT_EQ(index, 3);  // drawn behind
    // The motion's first frame decides, whichever frame is current.
    second->SetNext();
    ASSERT_EQ(second->GetCurFrameIndex(), 1);
    EXPECT_EQ(second->GetSecondFrameInfo(&index), fx.GetFrame(3));
    EXPECT_EQ(index, 3);

    CXMapObj* plain = Obj(1);
    EXPECT_EQ(plain->GetSecondFrameInfo(&index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(plain->GetSecondFrameInfo(), nullptr);

    // With a running pattern its current frame decides: EventA's frame 1 carries frame 2 in
    // front, its frame 0 none (even on an object whose own motion has one).
    for (CXMapObj* obj : {plain, second}) {
        obj->SetActiveObjEventPattern(0);
        EXPECT_EQ(obj->GetSecondFrameInfo(&index), nullptr);
        EXPECT_EQ(index, 0);
        map.ManageMapObj();
        EXPECT_EQ(obj->GetSecondFrameInfo(&index), fx.GetFrame(2));
        EXPECT_EQ(index, -2);
        EXPECT_EQ(obj->GetSecondFrameInfo(), fx.GetFrame(2));
        int patternIndex = 0;
        EXPECT_EQ(obj->GetActiveObjEventPattern()->GetCurSecondFrameInfo(&patternIndex),
                  fx.GetFrame(2));
        EXPECT_EQ(patternIndex, -2);
        obj->SetActiveObjEventPattern(-1);
    }
}

TEST_F(MapObjectTest, OnlyObjectsWithEventPatternsAndAContactMotionReactToCharacters) {
    Load({Reactive(M::kMotionContact), Reactive(M::kMotionPlain),
          MapObjectFixture::Object(M::kMotionContact)});
    EXPECT_TRUE(Obj(0)->IsCharCrashEvent());
    EXPECT_FALSE(Obj(1)->IsCharCrashEvent());
    EXPECT_FALSE(Obj(2)->IsCharCrashEvent());
    Load({Reactive(M::kMotionContact)}, /*withPatternSets=*/false);
    EXPECT_FALSE(Obj(0)->IsCharCrashEvent());
}

TEST_F(MapObjectTest, ContactIsAnInclusiveOverlapOfTheCrashRectsAsStored) {
    // The object at (100, 200) with crash rect (-4, -6, 4, 6) covers (96, 194) to (104, 206).
    struct Case {
        POS_RECT charCrash;
        POS_POINT pos;
        int contact;
    };
    const Case kCases[] = {
        {{-2, -3, 2, 3}, {106, 200}, 1},  // touches the right edge
        {{-2, -3, 2, 3}, {106.5f, 200}, 0},
        {{-2, -3, 2, 3}, {100, 209}, 1},  // touches the bottom edge
        {{-2, -3, 2, 3}, {100, 209.5f}, 0},
        {{-2, -3, 2, 3}, {94, 191}, 1},  // the top left corner
        {{0, -3, 6, 3}, {90, 200}, 1},   // not mirrored: it reaches 96
        {{-6, -3, 0, 3}, {90, 200}, 0},
    };
    for (const Case& c : kCases) {
        Load({Reactive(M::kMotionContact, 100, 200)});
        CXMapObj* obj = Obj(0);
        obj->AddMove(50, 50);  // drawn elsewhere: contact uses the position alone
        S_FRAME_INFO character;
        character.originX = 40;  // ignored: the rect is placed at the position as stored
        character.crashRect = c.charCrash;
        const std::string where = std::to_string(c.pos.x) + ", " + std::to_string(c.pos.y);
        EXPECT_EQ(obj->CheckMapObjCharCrashEvent(&c.pos, &character), c.contact) << where;
        CXMapObjEventPattern* e = obj->GetActiveObjEventPattern();
        if (!c.contact) {
            EXPECT_EQ(e, nullptr) << where;
            ExpectMove(obj, 50, 50, where);
            continue;
        }
        ASSERT_EQ(e, obj->GetEventPattern(0)) << where;
        EXPECT_EQ(e->GetPendingEvents(), kMapObjEventPoke) << where;
        ExpectMove(obj, 5, -6, where);
        // Touching again pokes the running pattern.
        map.ManageMapObj();
        EXPECT_EQ(obj->CheckMapObjCharCrashEvent(&c.pos, &character), 1) << where;
        EXPECT_EQ(obj->GetActiveObjEventPattern(), e) << where;
        EXPECT_EQ(e->GetPendingEvents(), kMapObjEventPoke) << where;
    }
}

TEST_F(MapObjectTest, ContactWithAnObjectWithoutEventPatternsChangesNothing) {
    Load({MapObjectFixture::Object(M::kMotionContact, 100, 200)});
    S_FRAME_INFO character;
    character.crashRect = {-2, -3, 2, 3};
    const POS_POINT pos = {100, 200};
    EXPECT_EQ(Obj(0)->CheckMapObjCharCrashEvent(&pos, &character), 1);
    EXPECT_EQ(Obj(0)->GetActiveObjEventPattern(), nullptr);
}

TEST_F(MapObjectTest, TriggerMessagesStartPokeAndEndTheObjectsPatterns) {
    Load({Reactive(M::kMotionPlain), Reactive(M::kMotionPlain)});
    map.SetTriggerMessage(kMapObjEventPatternOff, 1);  // a trigger turned off: nothing to end
    EXPECT_EQ(Obj(1)->GetActiveObjEventPattern(), nullptr);
    map.SetTriggerMessage(1, 1);
    EXPECT_EQ(Obj(0)->GetActiveObjEventPattern(), nullptr);
    ASSERT_EQ(Obj(1)->GetActiveObjEventPattern(), Obj(1)->GetEventPattern(1));
    EXPECT_EQ(Obj(1)->GetActiveObjEventPattern()->GetCurPattern(), fx.GetPattern(M::kPattern1));
    map.SetTriggerMessage(kMapObjEventPatternOff, 1);
    EXPECT_EQ(Obj(1)->GetActiveObjEventPattern()->GetPendingEvents(), kMapObjEventPoke);
    // Objects the map does not have are not there to be told.
    map.SetTriggerMessage(0, 2);
    map.SetTriggerMessage(0, -1);
    EXPECT_EQ(Obj(0)->GetActiveObjEventPattern(), nullptr);
    map.SetTriggerMessage(-1, 1);
    EXPECT_EQ(Obj(1)->GetActiveObjEventPattern(), nullptr);
}

}  // namespace
