/*
 * Checks the event manager by itself, without a character. Events are bits that add up until
 * removed, while hit and fall data sit beside them and are stored under conditions. Landing uses
 * the stored fall height to choose its event.
 */
#include "character/CXEventManager.h"

#include <gtest/gtest.h>

#include "character/BlowFlag.h"
#include "character/CharacterEvent.h"

namespace {

// The first call passes damage 30 without the hit bit: its event is added, its numbers are
// dropped.
TEST(CXEventManager, HitDataIsStoredOnlyWithTheHitBit) {
    CXEventManager em;
    em.AddEvent3(kCharEventWalk, 30, 5, kBlowTowardPlusX);
    EXPECT_EQ(em.GetEventBit(), kCharEventWalk);
    EXPECT_EQ(em.GetDamage(), 0);
    em.AddEvent3(kCharEventHit | kCharEventStop, 30, 5, kBlowTowardMinusX | kBlowPartHigh);
    EXPECT_EQ(em.GetEventBit(), kCharEventWalk | kCharEventHit | kCharEventStop);
    EXPECT_EQ(em.GetDamage(), 30);
    EXPECT_EQ(em.GetPushValue(), 5);
    EXPECT_EQ(em.GetAttackDirAndPart(), kBlowTowardMinusX | kBlowPartHigh);
}

TEST(CXEventManager, FallDataIsStoredOnlyForTheFallStartAlone) {
    CXEventManager em;
    em.AddEvent4(kCharEventFallStart | kCharEventHit, 50, 7, 1);
    EXPECT_EQ(em.GetEventBit(), kCharEventFallStart | kCharEventHit);
    EXPECT_EQ(em.GetFallStartCycle(), 0);
    EXPECT_EQ(em.GetPosYAtFallingStart(), 0);
    em.AddEvent4(kCharEventFallStart, 50, 7, -1);
    EXPECT_EQ(em.GetFallStartCycle(), 7);
    EXPECT_EQ(em.GetPosYAtFallingStart(), 50);
    EXPECT_EQ(em.GetFallingDir(), -1);
}

// Depth is the landing y minus 110, the stored start, which outlives ClearEventBit. 350.5 gives
// 240.5, so cutting to a whole number would wrongly make it soft.
TEST(CXEventManager, LandingDeeperThan240IsHard) {
    struct Case {
        float y;
        int hard;
        uint32_t event;
    };
    const Case cases[] = {
        {350, 0, kCharEventSoftLanding},     // exactly 240
        {351, 1, kCharEventHardLanding},     // 241
        {350.5f, 1, kCharEventHardLanding},  // a fraction past 240
    };
    for (const Case& c : cases) {
        CXEventManager em;
        em.AddEvent4(kCharEventFallStart, 110, 3, 0);
        em.ClearEventBit();
        EXPECT_EQ(em.AddEventLanding(c.y), c.hard) << c.y;
        EXPECT_EQ(em.GetEventBit(), c.event) << c.y;
    }
}

// 0x0F and 0x3C leave 0x0C; adding 0x30 gives 0x3C; removing 0x14 leaves 0x28.
TEST(CXEventManager, MaskOperations) {
    CXEventManager em;
    em.AddEvent2(0x0F, 99);
    EXPECT_EQ(em.AndEventBit(0x3C), 0x0Cu);
    EXPECT_EQ(em.GetEventBit(), 0x0Cu);
    em.AddEvent1(0x30);
    em.DelEvent(0x14);
    EXPECT_EQ(em.GetEventBit(), 0x28u);
    em.DelEventExcept(0x20);
    EXPECT_EQ(em.GetEventBit(0xFF), 0x20u);
    em.ClearEventBit();
    EXPECT_EQ(em.GetEventBit(), 0u);
}

// Both starts lose 1000000 and may turn negative, which keeps differences to the new cycle right.
TEST(CXEventManager, ResetCycleShiftsJumpAndFallCycles) {
    CXEventManager em;
    em.StartJumpUp(999990);
    EXPECT_EQ(em.GetJumpStep(), 0);
    em.AddEvent4(kCharEventFallStart, 10, 999995, 0);
    em.ResetCycle(1000000);
    EXPECT_EQ(em.GetJumpCycle(), -10);
    EXPECT_EQ(em.GetFallStartCycle(), -5);
}

}  // namespace
