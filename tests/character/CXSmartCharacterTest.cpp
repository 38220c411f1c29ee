#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MoveFixture.h"
#include "character/CXSmartCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "character/MoveConstants.h"
#include "format/MapRouteFile.h"
#include "map/CXObjInMapRoute.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/ObjTypeKind.h"
#include "map/RouteStoreSlot.h"
#include "map/RouteWord.h"

namespace move_test {

namespace {

constexpr int32_t kGround = 300;

// One area over one land line across the whole map.
MapFileDesc FlatMap() {
    return Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)}, {Area(0, 0, 1000, kGround)});
}

// Two areas at one level with a hole `width` wide between them. With `lower`, the land beyond
// lies 150 lower, in an area of level -1.
MapFileDesc GapMap(int32_t width, bool lower) {
    const int32_t far = 400 + width;
    const int32_t farY = lower ? kGround + 150 : kGround;
    return Map(
        {Attr(kMapAttrLand, 0, kGround, 400, kGround, -1, 1),
         Attr(kMapAttrHole, 400, kGround, far, kGround, 0, 2),
         Attr(kMapAttrLand, far, farY, 1000, farY, 1, -1)},
        {Area(0, 0, 400, kGround, 0, 0, {1, -1, -1, -1}),
         Area(far, lower ? kGround + 1 : 0, 1000, farY, lower ? -1 : 0, 0, {0, -1, -1, -1})});
}

// A low area left of a step up to a higher one; the cliff point (attr 2) is the step's top
// corner, open to the left.
MapFileDesc StepMap() {
    return Map({Attr(kMapAttrLand, 0, kGround, 400, kGround),
                Attr(kMapAttrLand, 400, 250, 1000, 250), Attr(kMapAttrCliff, 400, 250, 0, 0)},
               {Area(0, 0, 400, kGround, 0, 0, {1, -1, -1, -1}),
                Area(400, 0, 1000, 250, 1, 0, {0, -1, -1, -1})});
}

constexpr int kCliffAttr = 2;

// Leaves a mark in the map's route store that any new plan overwrites.
void MarkRouteStore(CXMap& map) {
    map.GetRouteWork()[kRouteStoreCount] = -7;
}
bool RouteStoreMarked(CXMap& map) {
    return map.GetRouteWork()[kRouteStoreCount] == -7;
}

CXObjInMapRoute Route(std::vector<POS_POINT> spots) {
    MapRouteDesc desc;
    for (const POS_POINT& p : spots) {
        desc.spots.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
    }
    CXObjInMapRoute route;
    route.InitData(desc);
    return route;
}

class SmartCharacterTest : public ::testing::Test {
protected:
    MoveFixture m_fixture;
};

}  // namespace

// Gaps up to 140 are jumped from a walk, up to 232 with a run-jump; wider ones end the move with
// the stop event. A lower landing measures from the gap's near end to the landing line's end.
TEST_F(SmartCharacterTest, GapWidthChoosesTheJump) {
    const struct {
        int32_t width;
        bool lower;
        int8_t mode;  // kMoveModeWalkOn with the move refused
    } kCases[] = {
        {140, false, kMoveModeJump},    {141, false, kMoveModeRunJump},
        {232, false, kMoveModeRunJump}, {233, false, kMoveModeWalkOn},
        {140, true, kMoveModeJump},     {141, true, kMoveModeRunJump},
        {233, true, kMoveModeWalkOn},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " lower " << c.lower);
        ASSERT_TRUE(m_fixture.Load(GapMap(c.width, c.lower)));
        auto ch = m_fixture.Make({200, kGround}, kObjTypeEnemy);
        const POS_POINT target = {800, static_cast<float>(c.lower ? kGround + 150 : kGround)};
        ch->SetEventMoveTo(&target);
        const bool refused = c.mode == kMoveModeWalkOn;
        EXPECT_EQ(ch->GetMoveInfo()->mode, c.mode);
        EXPECT_EQ(ch->GetState(kCharStateMoveToPoint) != 0, !refused);
        EXPECT_EQ(ch->GetEventBit() & kCharEventStop, refused ? kCharEventStop : 0u);
        if (!refused) {
            EXPECT_EQ(ch->GetMoveInfo()->gap, m_fixture.GetMap().GetMapAttr(1));
            EXPECT_EQ(ch->GetMoveInfo()->landingEdge, m_fixture.GetMap().GetMapAttr(2));
            EXPECT_EQ(ch->GetMoveInfo()->direction, 1);
        }
    }
}

// A gap met on a later leg is measured when that leg begins; one too wide ends the move there
// with the stop event alone, so nothing walks on into the hole.
TEST_F(SmartCharacterTest, TooWideGapOnALaterLegOnlyStops) {
    const struct {
        int32_t width;
        bool lower;  // the land beyond lies 150 lower, in an area of level -1
        bool moving;
        uint32_t events;
    } kCases[] = {
        {232, false, true, kCharEventRun},  // a run-jump: it runs on to the gap
        {233, false, false, kCharEventStop},
        {232, true, true, kCharEventRun},
        {233, true, false, kCharEventStop},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " lower " << c.lower);
        const int32_t far = 400 + c.width;
        const int32_t farY = c.lower ? kGround + 150 : kGround;
        ASSERT_TRUE(m_fixture.Load(Map({Attr(kMapAttrLand, 0, kGround, 400, kGround, -1, 1),
                                        Attr(kMapAttrHole, 400, kGround, far, kGround, 0, 2),
                                        Attr(kMapAttrLand, far, farY, 1000, farY, 1, -1)},
                                       {Area(0, 0, 300, kGround, 0, 0, {1, -1, -1, -1}),
                                        Area(300, 0, 400, kGround, 0, 0, {0, 2, -1, -1}),
                                        Area(far, c.lower ? kGround + 1 : 0, 1000, farY,
                                             c.lower ? -1 : 0, 0, {1, -1, -1, -1})})));
        auto ch = m_fixture.Make({200, kGround}, kObjTypeEnemy);
        const POS_POINT target = {900, static_cast<float>(farY)};
        ch->SetEventMoveTo(&target);
        ASSERT_EQ(ch->GetMoveInfo()->nextArea, 1);
        ASSERT_EQ(ch->GetMoveInfo()->mode, kMoveModeWalkOn);

        ch->SetPosX(350);
        ch->GetEventManager()->ClearEventBit();
        ch->CheckMoveTo();
        EXPECT_EQ(ch->GetState(kCharStateMoveToPoint) != 0, c.moving);
        EXPECT_EQ(ch->GetEventBit(), c.events);
    }
}

// A redirect inside the goal area keeps the plan when it moves the target by less than 10;
// farther, or into another area, it plans again. The same target changes nothing at all.
TEST_F(SmartCharacterTest, RedirectWithinTenKeepsThePlan) {
    // Two routes from area 0 to area 2: through area 1 or over the higher area 3.
    const MapFileDesc map = Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
                                {Area(0, 0, 300, kGround, 0, 0, {1, 3, -1, -1}),
                                 Area(300, 150, 600, kGround, 0, 0, {0, 2, -1, -1}),
                                 Area(600, 0, 1000, kGround, 0, 0, {1, 3, -1, -1}),
                                 Area(300, 0, 600, 149, 1, 0, {0, 2, -1, -1})});
    const struct {
        POS_POINT to;
        bool replans;
        int pace;  // after the redirect, from kMovePaceStep
    } kCases[] = {
        {{800, kGround}, false, kMovePaceStep},  // the same target
        {{805, kGround}, false, kMovePaceStart},
        {{790.5f, 200}, false, kMovePaceStart},
        {{810, kGround}, true, kMovePaceStart},
        {{500, kGround}, true, kMovePaceStart},  // another area
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y);
        ASSERT_TRUE(m_fixture.Load(map));
        auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
        const POS_POINT first = {800, kGround};
        ch->SetEventMoveTo(&first);
        ASSERT_EQ(ch->GetMoveInfo()->routeCount, 2);
        ASSERT_NE(ch->GetMoveInfo()->legArea, m_fixture.GetMap().GetArea(2));
        ch->GetMoveInfo()->pace = kMovePaceStep;
        MarkRouteStore(m_fixture.GetMap());

        ch->SetEventMoveTo(&c.to);
        EXPECT_EQ(RouteStoreMarked(m_fixture.GetMap()), !c.replans);
        EXPECT_EQ(ch->GetMoveInfo()->target.x, c.to.x);
        EXPECT_EQ(ch->GetMoveInfo()->target.y, c.to.y);
        EXPECT_EQ(ch->GetMoveInfo()->pace, c.pace);
        EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
    }
}

// Arriving at a patrol spot sends the enemy on to the next one, back and forth.
TEST_F(SmartCharacterTest, PatrolGoesBackAndForth) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    const std::vector<POS_POINT> spots = {{200, kGround}, {400, kGround}, {600, kGround}};
    const CXObjInMapRoute route = Route(spots);
    auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    ch->GetCharacterInfoPrivate()->areaIndex = 0;
    ch->SetPatrolRoute(&route, 0);

    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        ch->CheckMoveTo();
        ASSERT_TRUE(ch->GetState(kCharStateMoveToPoint));
        const S_MOVE_INFO* mv = ch->GetMoveInfo();
        for (int s = 0; s < 3; ++s) {
            if (mv->target.x == spots[s].x) visited.push_back(s);
        }
        // Put it on the spot, facing the way it walked.
        ch->SetPos(mv->target.x, mv->target.y);
        if (mv->direction != 0)
            ch->GetCharacterInfo()->direction = static_cast<float>(mv->direction);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

// The walk's pace only slows down: walking from 80, stepping below 80, and a stepping walk keeps
// stepping whatever the distance.
TEST_F(SmartCharacterTest, RunOrWalkByPace) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    const struct {
        int pace;
        float distance;
        uint32_t event;
        int paceAfter;
    } kCases[] = {
        {kMovePaceStart, 210, kCharEventRun, kMovePaceStart},
        {kMovePaceStart, 209, kCharEventWalk, kMovePaceWalk},
        {kMovePaceStart, 100, kCharEventWalk, kMovePaceWalk},
        {kMovePaceStart, 80, kCharEventWalk, kMovePaceWalk},
        {kMovePaceStart, 79, kCharEventShortStep, kMovePaceStep},
        {kMovePaceWalk, 300, kCharEventWalk, kMovePaceWalk},
        {kMovePaceWalk, 79, kCharEventShortStep, kMovePaceStep},
        {kMovePaceStep, 300, kCharEventShortStep, kMovePaceStep},
    };
    auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " distance " << c.distance);
        ch->GetEventManager()->ClearEventBit();
        ch->GetMoveInfo()->pace = c.pace;
        ch->RunOrWalk(c.distance);
        EXPECT_EQ(ch->GetEventBit(), c.event);
        EXPECT_EQ(ch->GetMoveInfo()->pace, c.paceAfter);
    }

    // 100 from the goal it walks; at 79 it steps, and then it keeps stepping.
    ch->GetMoveInfo()->pace = kMovePaceStart;
    std::vector<uint32_t> events;
    for (float d : {100.0f, 79.0f, 150.0f, 250.0f}) {
        ch->GetEventManager()->ClearEventBit();
        ch->RunOrWalk(d);
        events.push_back(ch->GetEventBit());
    }
    EXPECT_EQ(events, (std::vector<uint32_t>{kCharEventWalk, kCharEventShortStep,
                                             kCharEventShortStep, kCharEventShortStep}));
}

// At the foot of a step, a cliff point somebody hangs on keeps the climber waiting without any
// event; farther than 80 it walks or runs to it all the same.
TEST_F(SmartCharacterTest, HeldCliffGivesNoEventsWithin80) {
    const struct {
        float x;     // the front foot is 6 ahead
        int holder;  // the kind index hanging on the cliff, -1 for none
        uint32_t events;
    } kCases[] = {
        {350, 3, 0},                    // 44 from the cliff
        {350, 0, 0},                    // the first of its kind holds it
        {314.5f, 3, 0},                 // 79.5
        {350, -1, kCharEventStepFoot},  //
        {314, 3, kCharEventWalk},       // 80
        {150, 3, kCharEventRun},        // 244
        {314, -1, kCharEventWalk},      //
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " holder " << c.holder);
        ASSERT_TRUE(m_fixture.Load(StepMap()));
        m_fixture.GetMap().GetMapAttr(kCliffAttr)->SetValue1(c.holder);
        auto ch = m_fixture.Make({c.x, kGround}, kObjTypeEnemy);
        const POS_POINT target = {800, 250};
        ch->SetEventMoveTo(&target);
        ASSERT_EQ(ch->GetMoveInfo()->mode, kMoveModeClimbStep);
        ch->CheckMoveTo();
        EXPECT_EQ(ch->GetEventBit(), c.events);
        EXPECT_EQ(ch->GetMoveInfo()->landingEdge, m_fixture.GetMap().GetMapAttr(kCliffAttr));
    }
}

// Facing the wrong way for the cliff, the climber turns first.
TEST_F(SmartCharacterTest, ClimberTurnsToTheCliff) {
    ASSERT_TRUE(m_fixture.Load(StepMap()));
    auto ch = m_fixture.Make({350, kGround}, kObjTypeEnemy, kStand, true);
    const POS_POINT target = {800, 250};
    ch->SetEventMoveTo(&target);
    ch->CheckMoveTo();
    EXPECT_EQ(ch->GetEventBit(), kCharEventTurn);
}

// The climb decision at the foot of the step: nearer than 7 it climbs at once, farther than 15
// it steps up first, in between it takes off (mode 3). On a frame that is no decision frame only
// a pattern that runs over gaps decides, and then always with the jump event.
TEST_F(SmartCharacterTest, ClimbDecisionDistances) {
    const uint32_t kFoot = kCharEventStepFoot;
    const struct {
        int pattern;
        float a;
        uint32_t events;
        int8_t mode;
    } kCases[] = {
        {kDecisionFrame, 6.5f, kFoot | kCharEventClimbStep | kCharEventJump, kMoveModeClimbStep},
        {kDecisionFrame, 7, kFoot, kMoveModeTakeOff},
        {kDecisionFrame, 15, kFoot, kMoveModeTakeOff},
        {kDecisionFrame, 15.5f, kFoot | kCharEventShortStep | kCharEventJump, kMoveModeClimbStep},
        {kDecisionFrame, -3, kFoot | kCharEventClimbStep | kCharEventJump, kMoveModeClimbStep},
        {kRunOverGaps, 6, kFoot | kCharEventJump | kCharEventClimbStep, kMoveModeClimbStep},
        {kRunOverGaps, 10, kFoot | kCharEventJump, kMoveModeTakeOff},
        {kRunOverGaps, 16, kFoot | kCharEventJump | kCharEventShortStep, kMoveModeClimbStep},
        {kStand, 10, kFoot, kMoveModeClimbStep},
        {kDecisionFrame, 79, kFoot | kCharEventShortStep | kCharEventJump, kMoveModeClimbStep},
        {kDecisionFrame, 80, kCharEventWalk, kMoveModeClimbStep},
        {kDecisionFrame, 209, kCharEventWalk, kMoveModeClimbStep},
        {kDecisionFrame, 210, kCharEventRun, kMoveModeClimbStep},
    };
    ASSERT_TRUE(m_fixture.Load(StepMap()));
    CXMapAttr* cliff = m_fixture.GetMap().GetMapAttr(kCliffAttr);
    for (bool left : {false, true}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(testing::Message()
                         << "pattern " << c.pattern << " a " << c.a << " facing left " << left);
            auto ch = m_fixture.Make({300, kGround}, kObjTypeEnemy, c.pattern, left);
            ch->GetMoveInfo()->mode = kMoveModeClimbStep;
            ch->GetMoveInfo()->frontFeetX = left ? 400 + c.a : 400 - c.a;
            ch->CheckPosToUpCliff(cliff);
            EXPECT_EQ(ch->GetEventBit(), c.events);
            EXPECT_EQ(ch->GetMoveInfo()->mode, c.mode);
        }
    }
}

// Planning waits (the deferred bit, no move) while it cannot be made, and is made by CheckMoveTo
// as soon as the cause is gone.
TEST_F(SmartCharacterTest, PlanIsDeferredWhileAirborne) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    ch->SetState(kCharStateAirborne);
    const POS_POINT target = {600, kGround};
    ch->SetEventMoveTo(&target);
    EXPECT_TRUE(ch->GetState(kCharStateMoveDeferred));
    EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint));

    ch->CheckMoveTo();  // still in the air
    EXPECT_TRUE(ch->GetState(kCharStateMoveDeferred));
    EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint));

    ch->UnsetState(kCharStateAirborne);
    ch->CheckMoveTo();
    EXPECT_FALSE(ch->GetState(kCharStateMoveDeferred));
    EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetMoveInfo()->mode, kMoveModeLastLeg);
    EXPECT_EQ(ch->GetMoveInfo()->target.x, 600);
}

TEST_F(SmartCharacterTest, EveryDeferralCause) {
    // Area 0 is special; the character stands in area 1 unless a case moves it.
    const MapFileDesc map = Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
                                {Area(0, 0, 300, kGround, 0, kAreaAttrSpecial, {1, -1, -1, -1}),
                                 Area(301, 0, 1000, kGround, 0, 0, {0, -1, -1, -1})});
    const struct {
        const char* name;
        int pattern;
        std::function<void(CXSmartCharacter&)> setUp;
        bool deferred;
    } kCases[] = {
        {"standing", kStand, [](CXSmartCharacter&) {}, false},
        {"rising", kStand, [](CXSmartCharacter& c) { c.SetState(kCharStateRising); }, true},
        {"move-to check pattern", kMoveToCheck, [](CXSmartCharacter&) {}, true},
        {"over-gap pattern", kOverGap, [](CXSmartCharacter&) {}, true},
        {"outside every area", kStand, [](CXSmartCharacter& c) { c.SetPos(500, 400); }, true},
        {"in a special area", kStand, [](CXSmartCharacter& c) { c.SetPos(100, kGround); }, true},
        {"hanging, not listening", kStand,
         [](CXSmartCharacter& c) { c.SetState(kCharStateHanging); }, true},
        {"hanging, listening", kHangListening,
         [](CXSmartCharacter& c) { c.SetState(kCharStateHanging); }, false},
        {"push-up frame", kPushUpFrame, [](CXSmartCharacter&) {}, true},
    };
    ASSERT_TRUE(m_fixture.Load(map));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto ch = m_fixture.Make({400, kGround}, kObjTypeEnemy, c.pattern);
        c.setUp(*ch);
        const POS_POINT target = {800, kGround};
        ch->SetEventMoveTo(&target);
        EXPECT_EQ(ch->GetState(kCharStateMoveDeferred) != 0, c.deferred);
        EXPECT_EQ(ch->GetState(kCharStateMoveToPoint) != 0, !c.deferred);
    }
}

// A plan made while hanging starts by moving on from the ledge.
TEST_F(SmartCharacterTest, HangingPlanMovesOnFromTheLedge) {
    ASSERT_TRUE(m_fixture.Load(StepMap()));
    auto ch = m_fixture.Make({350, kGround}, kObjTypeEnemy, kHangListening);
    ch->SetState(kCharStateHanging);
    const POS_POINT target = {800, 250};
    ch->SetEventMoveTo(&target);
    ASSERT_EQ(ch->GetMoveInfo()->mode, kMoveModeHangStart);
    ch->CheckMoveTo();
    // The route leads from the area hung in up into the higher one.
    EXPECT_EQ(ch->GetEventBit(), kCharEventHangPullUp);

    ch->UnsetState(kCharStateHanging);
    ch->GetEventManager()->ClearEventBit();
    ch->CheckMoveTo();  // let go: plan again from where it is
    EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetMoveInfo()->mode, kMoveModeClimbStep);
}

// A failed plan is remembered, and the same request from the same area is not planned again.
TEST_F(SmartCharacterTest, BlockedPairIsNotRetried) {
    // Area 1 has no links; area 2 hangs below area 0.
    const MapFileDesc map =
        Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
            {Area(0, 0, 500, kGround, 0, 0, {2, -1, -1, -1}), Area(501, 0, 1000, kGround),
             Area(0, 301, 500, 600, -1, 0, {0, -1, -1, -1})});
    ASSERT_TRUE(m_fixture.Load(map));
    auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    const POS_POINT unreachable = {800, kGround};
    ch->SetEventMoveTo(&unreachable);
    EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetRouteWord(), kRouteWordNone);
    EXPECT_EQ(ch->GetBlockedFromArea(), 0);
    EXPECT_EQ(ch->GetBlockedToArea(), 1);

    MarkRouteStore(m_fixture.GetMap());
    const POS_POINT alsoThere = {700, 200};
    ch->SetEventMoveTo(&alsoThere);
    EXPECT_TRUE(RouteStoreMarked(m_fixture.GetMap()));

    const POS_POINT below = {200, 500};
    ch->SetEventMoveTo(&below);
    EXPECT_FALSE(RouteStoreMarked(m_fixture.GetMap()));
    EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
}

// A failed plan ends the move under way with the stop event, so the gait the old move left
// running does not carry the character on; an idle character is not sent the stop.
TEST_F(SmartCharacterTest, FailedPlanStopsTheMoveUnderWay) {
    // Area 1 has no links.
    const MapFileDesc map = Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
                                {Area(0, 0, 600, kGround), Area(601, 0, 1000, kGround)});
    const POS_POINT reachable = {500, kGround};
    const POS_POINT unreachable = {800, kGround};
    for (bool moving : {true, false}) {
        SCOPED_TRACE(testing::Message() << "moving " << moving);
        ASSERT_TRUE(m_fixture.Load(map));
        auto hero = m_fixture.Make({100, kGround}, kObjTypeHero);
        CharacterStepDriver driver;
        driver.Add(hero.get());
        if (moving) {
            hero->SetEventMoveTo(&reachable);
            driver.Run(3);
            ASSERT_EQ(hero->GetCharacterInfo()->pattern->GetIndex(), kRun);
        }
        hero->GetEventManager()->ClearEventBit();
        hero->SetEventMoveTo(&unreachable);
        EXPECT_FALSE(hero->GetState(kCharStateMoveToPoint));
        EXPECT_EQ(hero->GetEventBit(), moving ? kCharEventStop : 0u);

        driver.Run(3);
        const float x = hero->GetCharacterInfo()->pos.x;
        driver.Run(20);
        EXPECT_EQ(hero->GetCharacterInfo()->pattern->GetIndex(), kStand);
        EXPECT_EQ(hero->GetCharacterInfo()->pos.x, x);
    }
}

// A goal in a special area is refused; an enemy remembers it as blocked, the hero does not.
TEST_F(SmartCharacterTest, SpecialGoalIsRefused) {
    const MapFileDesc map =
        Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
            {Area(0, 0, 500, kGround, 0, 0, {1, -1, -1, -1}),
             Area(501, 0, 1000, kGround, 0, kAreaAttrSpecial, {0, -1, -1, -1})});
    ASSERT_TRUE(m_fixture.Load(map));
    for (int32_t type : {kObjTypeEnemy, kObjTypeHero}) {
        auto ch = m_fixture.Make({100, kGround}, type);
        ch->GetCharacterInfoPrivate()->areaIndex = 0;
        const POS_POINT target = {800, kGround};
        ch->SetEventMoveTo(&target);
        EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint | kCharStateMoveDeferred));
        EXPECT_EQ(ch->GetBlockedFromArea(), type == kObjTypeEnemy ? 0 : -1);
        EXPECT_EQ(ch->GetBlockedToArea(), type == kObjTypeEnemy ? 1 : -1);
    }
}

// Entering an area that is a gateway towards the goal ends the leg there and plans again from
// it; without the gateway the walk goes straight on.
TEST_F(SmartCharacterTest, GatewayPlansAgainFromIt) {
    for (uint32_t attr : {kAreaAttrNoExitLeft, 0u}) {
        SCOPED_TRACE(testing::Message() << "attr " << attr);
        const MapFileDesc map =
            Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
                {Area(0, 0, 300, kGround, 0, 0, {1, -1, -1, -1}),
                 Area(300, 0, 600, kGround, 0, static_cast<uint8_t>(attr), {0, 2, -1, -1}),
                 Area(600, 0, 1000, kGround, 0, 0, {1, -1, -1, -1})});
        ASSERT_TRUE(m_fixture.Load(map));
        auto ch = m_fixture.Make({750, kGround}, kObjTypeEnemy, kStand, true);
        const POS_POINT target = {150, kGround};
        ch->SetEventMoveTo(&target);
        ASSERT_EQ(ch->GetMoveInfo()->nextArea, 1);
        ASSERT_EQ(ch->GetMoveInfo()->direction, -1);

        ch->SetPosX(450);
        ch->CheckMoveTo();
        const bool gateway = attr != 0;
        EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
        EXPECT_FALSE(ch->GetState(kCharStateMoveDeferred));
        EXPECT_EQ(ch->GetMoveInfo()->planArea, m_fixture.GetMap().GetArea(gateway ? 1 : 2));
        EXPECT_EQ(ch->GetMoveInfo()->legArea, m_fixture.GetMap().GetArea(1));
        EXPECT_EQ(ch->GetMoveInfo()->nextArea, 0);
    }
}

// Ending a move clears the deferred, moving, following and not-steerable bits and nothing else;
// it does nothing at all when no move is under way.
TEST_F(SmartCharacterTest, EndMoveToClearsTheMoveBits) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    const uint32_t kOther = kCharStateMovedArea | kCharStateOnGround | kCharStateAvoidChain;
    const uint32_t kMove = kCharStateMoveDeferred | kCharStateMoveToObj | kCharStateNotSteerable;
    const struct {
        bool moving, stop, replan;
        uint32_t stateAfter;
        uint32_t events;
    } kCases[] = {
        {true, true, false, kOther, kCharEventStop},
        {true, false, false, kOther, 0},
        {true, false, true, kOther | kCharStateMoveDeferred, 0},
        {false, true, true, kOther | kMove, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.moving << c.stop << c.replan);
        auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
        ch->SetState(kOther | kMove | (c.moving ? kCharStateMoveToPoint : 0));
        ch->GetMoveInfo()->mode = kMoveModeRunJump;
        ch->EndMoveTo(c.stop, c.replan);
        EXPECT_EQ(ch->GetState(kOther | kMove | kCharStateMoveToPoint), c.stateAfter);
        EXPECT_EQ(ch->GetEventBit(), c.events);
        EXPECT_EQ(ch->GetMoveInfo()->mode, c.moving ? kMoveModeWalkOn : kMoveModeRunJump);
    }
}

TEST_F(SmartCharacterTest, MoveCommandAndOtherCommands) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    auto ch = m_fixture.Make({100, kGround}, kObjTypeHero);
    const POS_POINT target = {600, kGround};
    ch->SetEventWithCmdPos(CXCharacter::kCmdStop, &target);
    EXPECT_EQ(ch->GetEventBit(), kCharEventStop);
    EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint));
    ch->SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &target);
    EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetMoveInfo()->target.x, 600);
}

// On the last leg the hero runs all the way to a goal with a wall just beyond it; anyone else
// chooses the pace by the distance. A wall hit in front ends the move without the stop event.
TEST_F(SmartCharacterTest, LastLegPace) {
    const MapFileDesc map = Map(
        {Attr(kMapAttrLand, 0, kGround, 1000, kGround), Attr(kMapAttrWall, 520, 200, 530, kGround)},
        {Area(0, 0, 1000, kGround)});
    ASSERT_TRUE(m_fixture.Load(map));
    const POS_POINT target = {500, kGround};
    for (int32_t type : {kObjTypeHero, kObjTypeEnemy}) {
        auto ch = m_fixture.Make({450, kGround}, type);
        ch->SetEventMoveTo(&target);
        ch->CheckMoveTo();
        EXPECT_EQ(ch->GetEventBit(), type == kObjTypeHero ? kCharEventRun : kCharEventShortStep);
        EXPECT_EQ(ch->GetMoveInfo()->wallNearGoal, type == kObjTypeHero ? 1 : 0);
    }
    auto ch = m_fixture.Make({450, kGround}, kObjTypeEnemy);
    ch->SetEventMoveTo(&target);
    ch->GetEventManager()->AddEvent1(kCharEventWallFront);
    ch->CheckMoveTo();
    EXPECT_FALSE(ch->GetState(kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetEventBit() & kCharEventStop, 0u);
}

// Facing away from the target, the turn is asked for only on a step in which the pattern
// changed, so a turn under way is not asked for again.
TEST_F(SmartCharacterTest, TurnOnlyWhenThePatternChanged) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    auto ch = m_fixture.Make({450, kGround}, kObjTypeEnemy, kStand, true);
    const POS_POINT target = {800, kGround};
    ch->SetEventMoveTo(&target);
    ch->UnsetState(kCharStateMovedArea);
    ch->CheckMoveTo();
    EXPECT_EQ(ch->GetEventBit(), 0u);
    ch->SetState(kCharStateChangeMotion);
    ch->CheckMoveTo();
    EXPECT_EQ(ch->GetEventBit(), kCharEventTurn);
}

// The run-jump leg: far from the gap it runs up; close to it, not running, it backs off; with
// the front foot over the gap in a pattern that carries over it, the leg is in the air.
TEST_F(SmartCharacterTest, RunJumpLeg) {
    const struct {
        float x;
        int pattern;
        bool faceLeft;
        uint32_t events;
        int8_t mode;
    } kCases[] = {
        {200, kStand, false, kCharEventRun, kMoveModeRunUp},         // 193 from the gap
        {281, kStand, false, kCharEventRun, kMoveModeRunUp},         // 112
        {282, kStand, false, kCharEventStepBack, kMoveModeRunJump},  // 111
        {350, kOverGap, false, 0, kMoveModeRunJump},                 // not over it yet
        {200, kStand, true, kCharEventTurn, kMoveModeRunJump},
        {450, kOverGap, false, 0, kMoveModeOverGap},
        {450, kStand, false, kCharEventStepBack, kMoveModeRunJump},
    };
    ASSERT_TRUE(m_fixture.Load(GapMap(200, false)));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " pattern " << c.pattern);
        auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy, kStand, c.faceLeft);
        const POS_POINT target = {800, kGround};
        ch->SetEventMoveTo(&target);
        ASSERT_EQ(ch->GetMoveInfo()->mode, kMoveModeRunJump);
        // The pattern a jump would be in by now (planning in it would wait).
        ch->GetCharacterInfo()->pattern = ch->GetPattern(c.pattern);
        ch->SetPosX(c.x);
        ch->GetEventManager()->ClearEventBit();
        ch->CheckMoveTo();
        EXPECT_EQ(ch->GetEventBit(), c.events);
        EXPECT_EQ(ch->GetMoveInfo()->mode, c.mode);
    }
}

// In the air over a gap, the leg ends on a frame that can land, inside the next area.
TEST_F(SmartCharacterTest, OverGapEndsOnLanding) {
    const struct {
        float x;
        int pattern;
        int8_t mode;
    } kCases[] = {
        {650, kStand, kMoveModeLastLeg},     // the next area is the goal
        {650, kAirFrame, kMoveModeOverGap},  // a frame nothing lands on
        {500, kStand, kMoveModeOverGap},     // still over the hole
    };
    ASSERT_TRUE(m_fixture.Load(GapMap(200, false)));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " pattern " << c.pattern);
        auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy, c.pattern);
        const POS_POINT target = {800, kGround};
        ch->SetEventMoveTo(&target);
        ch->GetMoveInfo()->mode = kMoveModeOverGap;
        ch->SetPosX(c.x);
        ch->CheckMoveTo();
        EXPECT_EQ(ch->GetMoveInfo()->mode, c.mode);
        EXPECT_TRUE(ch->GetState(kCharStateMoveToPoint));
    }
}

TEST_F(SmartCharacterTest, FollowsACharacter) {
    const MapFileDesc map =
        Map({Attr(kMapAttrLand, 0, kGround, 1000, kGround)},
            {Area(0, 0, 500, kGround, 0, 0, {1, -1, -1, -1}),
             Area(501, 0, 800, kGround, 0, 0, {0, -1, -1, -1}), Area(801, 0, 1000, kGround)});
    ASSERT_TRUE(m_fixture.Load(map));
    auto ch = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    auto reachable = m_fixture.Make({600, kGround}, kObjTypeHero);
    auto unreachable = m_fixture.Make({900, kGround}, kObjTypeHero);

    EXPECT_TRUE(ch->CmdMoveToObj(reachable->GetCharacterInfo()));
    EXPECT_TRUE(ch->GetState(kCharStateMoveToObj | kCharStateMoveToPoint));
    EXPECT_EQ(ch->GetMoveInfo()->followedPoint, &reachable->GetCharacterInfo()->pos);
    EXPECT_EQ(ch->GetMoveInfo()->followedArea, m_fixture.GetMap().GetArea(1));
    EXPECT_EQ(ch->GetMoveInfo()->target.x, 600);

    EXPECT_FALSE(ch->CmdMoveToObj(unreachable->GetCharacterInfo()));
    EXPECT_FALSE(ch->GetState(kCharStateMoveToObj));
}

// Driven step by step, the hero walks to a tapped point with its patterns (running first, then
// walking and short steps near the goal) and stops there.
TEST_F(SmartCharacterTest, DrivenWalkStopsAtTheTarget) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    auto hero = m_fixture.Make({100, kGround}, kObjTypeHero);
    CharacterStepDriver driver;
    driver.Add(hero.get());
    const POS_POINT target = {500, kGround};
    hero->SetEventMoveTo(&target);

    std::vector<bool> seen(kPatternCount, false);
    for (int i = 0; i < 300 && hero->GetState(kCharStateMoveToPoint); ++i) {
        driver.Step();
        seen[static_cast<size_t>(hero->GetCharacterInfo()->pattern->GetIndex())] = true;
    }
    EXPECT_FALSE(hero->GetState(kCharStateMoveToPoint));
    EXPECT_GE(hero->GetFrontFeetX(), 500);
    EXPECT_LE(hero->GetFrontFeetX(), 510);
    EXPECT_EQ(hero->GetCharacterInfo()->pos.y, kGround);
    EXPECT_TRUE(seen[kRun]);
    EXPECT_TRUE(seen[kWalk]);
    EXPECT_TRUE(seen[kShortStep]);
    driver.Step();  // the stop event is taken
    EXPECT_EQ(hero->GetCharacterInfo()->pattern->GetIndex(), kStand);
}

// Driven step by step, a patrolling enemy walks its three spots back and forth, turning at
// each end.
TEST_F(SmartCharacterTest, DrivenPatrol) {
    ASSERT_TRUE(m_fixture.Load(FlatMap()));
    const std::vector<POS_POINT> spots = {{200, kGround}, {400, kGround}, {600, kGround}};
    const CXObjInMapRoute route = Route(spots);
    auto enemy = m_fixture.Make({100, kGround}, kObjTypeEnemy);
    enemy->SetPatrolRoute(&route, 0);
    CharacterStepDriver driver;
    driver.Add(enemy.get());

    std::vector<int> spotsLeft;
    int spot = enemy->GetPatrolSpot();
    for (int i = 0; i < 3000 && spotsLeft.size() < 5; ++i) {
        driver.Step();
        if (enemy->GetPatrolSpot() != spot) {
            // It changes spot where it arrived at the old one.
            EXPECT_NEAR(enemy->GetFrontFeetX(), spots[static_cast<size_t>(spot)].x, 12);
            spotsLeft.push_back(spot);
            spot = enemy->GetPatrolSpot();
        }
    }
    EXPECT_EQ(spotsLeft, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(spot, 1);
}

}  // namespace move_test
