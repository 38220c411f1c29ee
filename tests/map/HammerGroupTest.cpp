#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "MapObjectFixture.h"
#include "map/CXMap.h"
#include "map/MapObjGroupFlag.h"
#include "support/LogCapture.h"

namespace {

using map_test::MapObjectFixture;
using testing_support::LogCapture;
using M = MapObjectFixture;

// Joints of length 100000 make a difference of 0.0000073 in pi show: about 0.19 in the head's
// offset at 26 degrees. Float rounding stays below a hundredth of that.
constexpr double kTolerance = 0.03;

// Where a joint's lower end goes when it turns by degrees: (-L sin t, L cos t - L).
POS_POINT OwnOffset(double degrees, double length, double pi = 3.1416) {
    const double t = degrees * pi / 180;
    return {static_cast<float>(-length * std::sin(t)),
            static_cast<float>(length * std::cos(t) - length)};
}

POS_POINT Sum(POS_POINT a, POS_POINT b, double bTimes = 1) {
    return {static_cast<float>(a.x + bTimes * b.x), static_cast<float>(a.y + bTimes * b.y)};
}

POS_POINT Twice(POS_POINT a) {
    return {2 * a.x, 2 * a.y};
}

// The joint of a two-object hammer, by hand: from 0 down by 2 a step to -26 in 13 steps, one
// step clamped there (the swing turns at step 13), up to +26 in 26 steps, clamped at step 40
// (the swing turns again), back to 0 in 13 steps.
float TwoObjectJointDegrees(int step) {
    if (step <= 12) return -2.0f * static_cast<float>(step + 1);
    if (step == 13) return -26;
    if (step <= 39) return -26.0f + 2.0f * static_cast<float>(step - 13);
    if (step == 40) return 26;
    return 26.0f - 2.0f * static_cast<float>(step - 40);
}

void ExpectNear(const POS_POINT& actual, const POS_POINT& expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
}

class HammerGroupTest : public testing::Test {
protected:
    // Objects 0 (joint) and 1 (head, at (500, 300)) form a two-object hammer (group 2); objects
    // 2, 3 (joints of lengths 100000 and 50000) and 4 (head) a three-object one (group 1);
    // object 5 is a train (group 0), which has no trap info.
    void LoadHammers() {
        MapFileDesc xmm =
            MapObjectFixture::Map({MapObjectFixture::Object(M::kMotionJoint, 500, 200),
                                   MapObjectFixture::Object(M::kMotionHead, 500, 300),
                                   MapObjectFixture::Object(M::kMotionJoint, 1000, 0),
                                   MapObjectFixture::Object(M::kMotionJoint2, 1000, 50),
                                   MapObjectFixture::Object(M::kMotionHead, 1000, 100),
                                   MapObjectFixture::Object(M::kMotionPlain)},
                                  {{kGroupTrain | kGroupTrainToLeft, 5, 5, 3, 120, 0},
                                   {kGroupHammer, 2, 4, 7, 0, 0},
                                   {kGroupHammer, 0, 1, 0, 0, 0}});
        ASSERT_EQ(fx.Load(map, xmm), 1);
        ASSERT_EQ(map.GetCountTrap(), 2);
    }

    MapObjectFixture fx;
    CXMap map;
};

TEST_F(HammerGroupTest, ATwoObjectHammerSwingsInACycleOf54Steps) {
    LoadHammers();
    const S_MAP_OBJ_GROUP_TRAP_INFO* t = map.GetTrapInfo(1);  // trap infos follow group order
    EXPECT_EQ(t->jointCount, 2);
    EXPECT_EQ(t->firstJoint, 0);
    EXPECT_EQ(t->head, map.GetMapObj(1));
    EXPECT_EQ(t->stepsPerCycle, 54);
    EXPECT_EQ(t->turnStep, 40);
    EXPECT_EQ(t->direction, 1.0f);
    EXPECT_EQ(t->swingStep, 2.0f);
    EXPECT_EQ(t->curStep, -1);
    ASSERT_EQ(t->jointOffsets.size(), 2u);
    EXPECT_EQ(t->headOffsets, &t->jointOffsets[1]);
    ASSERT_EQ(t->jointOffsets[0].size(), 54u);
    ASSERT_EQ(t->jointOffsets[1].size(), 54u);

    for (int l = 0; l < 54; ++l) {
        const POS_POINT own = OwnOffset(TwoObjectJointDegrees(l), M::kJointLength);
        const std::string where = "step " + std::to_string(l);
        ExpectNear(t->jointOffsets[0][static_cast<size_t>(l)], own, where);
        // The head follows twice its joint's own offset.
        ExpectNear((*t->headOffsets)[static_cast<size_t>(l)], Twice(own), where);
    }
}

TEST_F(HammerGroupTest, TheOffsetsAreTakenWithPiAs31416) {
    LoadHammers();
    const POS_POINT head = (*map.GetTrapInfo(1)->headOffsets)[12];  // the joint at -26 degrees
    const POS_POINT expected = Twice(OwnOffset(-26, M::kJointLength));
    const POS_POINT fullPi = Twice(OwnOffset(-26, M::kJointLength, std::numbers::pi));
    ASSERT_GT(std::abs(expected.x - fullPi.x), 5 * kTolerance);  // the test can tell them apart
    EXPECT_NEAR(head.x, expected.x, kTolerance);
    EXPECT_NEAR(head.y, expected.y, kTolerance);
}

TEST_F(HammerGroupTest, AThreeObjectHammerAddsTwiceTheJointsAboveToEachJoint) {
    LoadHammers();
    const S_MAP_OBJ_GROUP_TRAP_INFO* t = map.GetTrapInfo(0);
    EXPECT_EQ(t->jointCount, 3);
    EXPECT_EQ(t->firstJoint, 2);
    EXPECT_EQ(t->head, map.GetMapObj(4));
    // The upper joint stops at -26 after 13 steps while the lower one, which carries the head,
    // goes on to -52 and turns the swing; the upper one follows only once the lower one is back
    // level with it. Back at rest after 106 steps, the last turn at step 79.
    EXPECT_EQ(t->stepsPerCycle, 106);
    EXPECT_EQ(t->turnStep, 79);
    ASSERT_EQ(t->jointOffsets.size(), 3u);
    // Step 13: the upper joint clamped at -26, the lower one at -28.
    const POS_POINT upper = OwnOffset(-26, M::kJointLength);
    const POS_POINT lower = OwnOffset(-28, M::kJoint2Length);
    ExpectNear(t->jointOffsets[0][13], upper, "upper joint");
    ExpectNear(t->jointOffsets[1][13], Sum(lower, upper, 2), "lower joint");
    ExpectNear(t->jointOffsets[2][13], Twice(Sum(upper, lower)), "head");
    // Step 40: both at -24 again.
    ExpectNear(t->jointOffsets[2][40],
               Twice(Sum(OwnOffset(-24, M::kJointLength), OwnOffset(-24, M::kJoint2Length))),
               "head at step 40");
}

TEST_F(HammerGroupTest, SetUpLeavesTheRotationsAtRestAndTheLastStepsMoves) {
    LoadHammers();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(map.GetMapObj(k)->GetRotation(), 0.0f) << k;
    }
    for (int trap = 0; trap < 2; ++trap) {
        const S_MAP_OBJ_GROUP_TRAP_INFO* t = map.GetTrapInfo(trap);
        for (int j = 0; j < t->jointCount; ++j) {
            const POS_POINT last =
                t->jointOffsets[static_cast<size_t>(j)][static_cast<size_t>(t->stepsPerCycle - 1)];
            const POS_POINT* move = map.GetMapObj(t->firstJoint + j)->GetCurMove();
            EXPECT_EQ(move->x, last.x) << trap << " " << j;
            EXPECT_EQ(move->y, last.y) << trap << " " << j;
        }
    }
}

TEST_F(HammerGroupTest, TheSweptBoxCoversTheHeadsAttackRectOverTheCycle) {
    LoadHammers();
    // The head at (500, 300) with attack rect (-8, -6, 8, 6) swings out to either side by
    // twice the joint's reach at 26 degrees and rises by twice its rise there; its rest
    // position is the lowest point.
    const POS_POINT reach = Twice(OwnOffset(26, M::kJointLength));  // x < 0, y < 0
    const POS_RECT& box = map.GetTrapInfo(1)->sweptBox;
    EXPECT_NEAR(box.x1, 500 - 8 + reach.x, kTolerance);
    EXPECT_NEAR(box.x2, 500 + 8 - reach.x, kTolerance);
    EXPECT_NEAR(box.y1, 300 - 6 + reach.y, kTolerance);
    EXPECT_EQ(box.y2, 306.0f);
}

TEST_F(HammerGroupTest, EachStepTakesTheNextTableEntryAndSpinsTheHead) {
    LoadHammers();
    const S_MAP_OBJ_GROUP_TRAP_INFO* t = map.GetTrapInfo(1);
    const CXMapObj* joint = map.GetMapObj(0);
    const CXMapObj* head = map.GetMapObj(1);
    float headDegrees = 0;
    for (int step = 0; step < 54; ++step) {
        map.ProcessGroupMultiJointHammer();
        const std::string where = "step " + std::to_string(step);
        // The swing turns at steps 13 and 40, before the head spins.
        const float direction = (step >= 13 && step < 40) ? -1.0f : 1.0f;
        headDegrees += 5 * direction;
        EXPECT_EQ(t->curStep, step) << where;
        EXPECT_EQ(t->direction, direction) << where;
        EXPECT_EQ(joint->GetRotation(), TwoObjectJointDegrees(step)) << where;
        EXPECT_EQ(head->GetRotation(), headDegrees) << where;
        const POS_POINT entry = t->jointOffsets[0][static_cast<size_t>(step)];
        const POS_POINT headEntry = (*t->headOffsets)[static_cast<size_t>(step)];
        EXPECT_EQ(joint->GetCurMove()->x, entry.x) << where;
        EXPECT_EQ(joint->GetCurMove()->y, entry.y) << where;
        EXPECT_EQ(head->GetCurMove()->x, headEntry.x) << where;
        EXPECT_EQ(head->GetCurMove()->y, headEntry.y) << where;
        if (step == 12) {
            EXPECT_EQ(headDegrees, 65.0f);
        } else if (step == 39) {
            EXPECT_EQ(headDegrees, -70.0f);
        }
    }
    EXPECT_EQ(head->GetRotation(), 0.0f);  // 27 steps each way
    // The cycle starts again.
    map.ProcessGroupMultiJointHammer();
    EXPECT_EQ(t->curStep, 0);
    EXPECT_EQ(joint->GetRotation(), -2.0f);
    EXPECT_EQ(head->GetRotation(), 5.0f);
    EXPECT_EQ(joint->GetCurMove()->x, t->jointOffsets[0][0].x);

    // The three-object hammer ran alongside: after 55 steps it is at step 54 of its 106.
    const S_MAP_OBJ_GROUP_TRAP_INFO* three = map.GetTrapInfo(0);
    EXPECT_EQ(three->curStep, 54);
    EXPECT_EQ(map.GetMapObj(4)->GetCurMove()->y, (*three->headOffsets)[54].y);
}

TEST_F(HammerGroupTest, AHammerOfOneObjectFailsTheLoad) {
    MapFileDesc xmm = MapObjectFixture::Map(
        {MapObjectFixture::Object(M::kMotionPlain), MapObjectFixture::Object(M::kMotionJoint),
         MapObjectFixture::Object(M::kMotionHead)},
        {{kGroupHammer, 1, 2, 0, 0, 0}, {kGroupHammer, 0, 0, 0, 0, 0}});
    LogCapture log;
    EXPECT_EQ(fx.Load(map, xmm), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "Stage01.xmm: group 1: a hammer needs at least two objects (a joint and its head), "
              "has 1");
}

TEST_F(HammerGroupTest, AMapWithoutHammersHasNoTrapInfos) {
    MapFileDesc xmm = MapObjectFixture::Map({MapObjectFixture::Object(M::kMotionPlain)},
                                            {{kGroupTrain | kGroupTrainToRight, 0, 0, 2, 60, 0}});
    ASSERT_EQ(fx.Load(map, xmm), 1);
    EXPECT_EQ(map.GetCountTrap(), 0);
    map.ProcessGroupMultiJointHammer();
    EXPECT_EQ(map.GetMapObj(0)->GetCurMove()->x, 0.0f);
}

}  // namespace
