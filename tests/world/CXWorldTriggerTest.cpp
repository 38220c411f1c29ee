/*
 * Checks how map triggers fire, what they send and how they chain, and how an open gate cancels a
 * wall's push. Most tests build a world from a cast and trigger descriptions, then either let a
 * fighter fire by position through CheckTrigger or switch a trigger directly with TurnTriggerOn
 * and TurnTriggerOff. The results are read from the trigger's switch, the fighters' event bits and
 * the map object's active event pattern. Those event bits add up, so tests that act twice clear
 * them in between. A last test covers CheckEvent, which joins the wall check and the feet test.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "map/MapAttrId.h"
#include "map/MapObjEvent.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "world/TriggerState.h"

namespace world_test {
namespace {

// The two zone kinds: the fighter's position or his frame is held against the zone. A trigger with
// neither cannot be fired by CheckTrigger, which the chain tests use for triggers that only
// another trigger may turn on.
constexpr uint32_t kPos = kTriggerAttrPosInZone;
constexpr uint32_t kFrame = kTriggerAttrFrameInZone;
// Two different event bits, so that a fighter who received both messages shows their union.
constexpr uint32_t kMessageA = kCharEventMenuSelect;
constexpr uint32_t kMessageB = kCharEventAvoidHold;

// Hero at 100, enemies at 200 and 300 (placements 0, 1, 2), all at y 300.
std::vector<MapPlacementDesc> Cast() {
    // The order matters: subjects and message targets in the tests name fighters by their index in
    // this list.
    return {Place(kTHero, 100, 300), Place(kTEnemy, 200, 300), Place(kTEnemy, 300, 300)};
}

bool IsOn(WorldFixture& f, int trigger) {
    return f.Map().GetTrigger(trigger)->GetTurnOn() != 0;
}

// The zone always lies on the fighter being checked, so the subject and the enemy attributes alone
// decide. A placement index needs no enemy attribute, while kTriggerSubjectEnemies fires for
// nobody unless at least one is set. The value -5 matches no fighter.
TEST(CXWorldTrigger, SubjectDecidesWhoMayFire) {
    enum Who { kHero, kActiveEnemy, kInactiveEnemy };
    struct Case {
        int32_t subject;
        uint32_t attr;
        Who who;
        bool fires;
    };
    const uint32_t both = kTriggerAttrActiveEnemy | kTriggerAttrInactiveEnemy;
    const Case cases[] = {
        {kTriggerSubjectAnyone, 0, kHero, true},
        {kTriggerSubjectAnyone, 0, kInactiveEnemy, true},
        {kTriggerSubjectHero, 0, kHero, true},
        {kTriggerSubjectHero, 0, kActiveEnemy, false},
        {1, 0, kActiveEnemy, true},  // the enemy's placement index
        {2, 0, kActiveEnemy, false},
        {0, 0, kHero, true},
        {kTriggerSubjectEnemies, kTriggerAttrActiveEnemy, kActiveEnemy, true},
        {kTriggerSubjectEnemies, kTriggerAttrActiveEnemy, kInactiveEnemy, false},
        {kTriggerSubjectEnemies, kTriggerAttrInactiveEnemy, kActiveEnemy, false},
        {kTriggerSubjectEnemies, kTriggerAttrInactiveEnemy, kInactiveEnemy, true},
        {kTriggerSubjectEnemies, both, kActiveEnemy, true},
        {kTriggerSubjectEnemies, both, kInactiveEnemy, true},
        {kTriggerSubjectEnemies, both, kHero, false},
        {kTriggerSubjectEnemies, 0, kActiveEnemy, false},
        {kTriggerSubjectEnemies, 0, kInactiveEnemy, false},
        {-5, 0, kHero, false},
        {-5, 0, kActiveEnemy, false},
    };
    for (const Case& c : cases) {
        WorldFixture f;
        const float x = c.who == kHero ? 100 : 200;
        ASSERT_EQ(f.Build(Cast(), {Trigger(kPos | c.attr, c.subject, x, 300, 10, 10)}), 1);
        CXFighterCharacter& who = f.Fighter(c.who == kHero ? 0 : 1);
        // Enemies count as active after Build, so only the inactive case has to change the state.
        if (c.who == kInactiveEnemy) who.UnsetState(kCharStateActive);
        f.World().CheckTrigger(&who);
        EXPECT_EQ(IsOn(f, 0), c.fires)
            << "subject " << c.subject << " attr " << c.attr << " who " << c.who;
        // The fired mark must agree with the switch: the step loop in MapCourseTest clears it
        // before every step and turns off triggers that are on without it.
        EXPECT_EQ(f.Map().GetTrigger(0)->GetState(kTriggerStateFired) != 0, c.fires);
    }
}

TEST(CXWorldTrigger, ZonesByPositionOrByUnmirroredFrame) {
    struct Case {
        uint32_t attr;
        float x1, x2;  // the zone's x range; y from 280 to 290
        bool faceLeft;
        bool fires;
    };
    // The character stands at (100, 300); its frame spans x 95 … 115 and y 260 … 300 whatever
    // its facing (mirrored it would span 85 … 105).
    const Case cases[] = {
        {kPos, 90, 100, false, false},    // the position's y (300) is below the zone
        {kFrame, 113, 117, true, true},   // the frame as it stands, not mirrored
        {kFrame, 85, 89, true, false},    // where the mirrored frame would be
        {kFrame, 115, 119, false, true},  // touching edges count
        {kFrame, 116, 120, false, false}, {0, 90, 120, false, false},  // a zone kind is needed
    };
    for (const Case& c : cases) {
        WorldFixture f;
        // Trigger takes a centre and a size, so the row's range is converted: 113 to 117 becomes
        // centre 115 and width 4, and y 285 with height 10 gives 280 to 290.
        ASSERT_EQ(f.Build({Place(kTHero, 100, 300, 0, c.faceLeft)},
                          {Trigger(c.attr, kTriggerSubjectAnyone, (c.x1 + c.x2) / 2, 285,
                                   c.x2 - c.x1, 10)}),
                  1);
        f.World().CheckTrigger(&f.Fighter(0));
        EXPECT_EQ(IsOn(f, 0), c.fires) << c.attr << " " << c.x1 << " " << c.faceLeft;
    }
}

// The hero stands at x 100. Centre 110 with width 20 covers 100 to 120 and just includes him,
// while 111 starts at 101 and misses; 90 and 89 test the right edge the same way. The height of 40
// keeps his y well inside.
TEST(CXWorldTrigger, PositionZoneIncludesItsEdges) {
    struct Case {
        float centerX, width;
        bool fires;
    };
    const Case cases[] = {{110, 20, true}, {111, 20, false}, {90, 20, true}, {89, 20, false}};
    for (const Case& c : cases) {
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(kTHero, 100, 300)},
                          {Trigger(kPos, kTriggerSubjectAnyone, c.centerX, 300, c.width, 40)}),
                  1);
        f.World().CheckTrigger(&f.Fighter(0));
        EXPECT_EQ(IsOn(f, 0), c.fires) << c.centerX;
    }
}

TEST(CXWorldTrigger, WhilePlayingOnlyFiresWhilePlaying) {
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), {Trigger(kPos | kTriggerAttrWhilePlaying, kTriggerSubjectAnyone, 100,
                                       300, 10, 10)}),
              1);
    // The world is not playing yet after Build. The refused check must leave the trigger usable,
    // since the same one has to fire after ResumePlaying.
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_FALSE(IsOn(f, 0));
    f.World().ResumePlaying();
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_TRUE(IsOn(f, 0));
}

// Both triggers share one zone, so a single CheckTrigger fires both: the first sends to placement
// 2, the second back to the fighter who set it off.
TEST(CXWorldTrigger, MessagesGoToTheNamedCharacterOrTheFirer) {
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), {Trigger(kPos, kTriggerSubjectAnyone, 100, 300, 10, 10, 2, kMessageA),
                               Trigger(kPos, kTriggerSubjectAnyone, 100, 300, 10, 10,
                                       kTriggerObjectFirer, kMessageB)}),
              1);
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_EQ(f.Fighter(2).GetEventBit(), kMessageA);
    EXPECT_EQ(f.Fighter(0).GetEventBit(), kMessageB);
    EXPECT_EQ(f.Fighter(1).GetEventBit(), 0u);

    // Turned on from elsewhere (without a firer), the firer's message goes nowhere.
    f.Fighter(0).GetEventManager()->ClearEventBit();
    f.World().TurnTriggerOn(f.Map().GetTrigger(1), nullptr);
    EXPECT_EQ(f.Fighter(0).GetEventBit(), 0u);
}

TEST(CXWorldTrigger, OneShotFiresOnce) {
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), {Trigger(kPos | kTriggerAttrOneShot, kTriggerSubjectAnyone, 100, 300,
                                       10, 10, kTriggerObjectFirer, kMessageA)}),
              1);
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_TRUE(IsOn(f, 0));
    // Firing clears all attributes of a one-shot trigger, its zone kind included, and without a
    // zone kind it can no longer fire.
    EXPECT_EQ(f.Map().GetTrigger(0)->GetAttr(), 0u);
    EXPECT_EQ(f.Fighter(0).GetEventBit(), kMessageA);

    // The switch and the event bit are reset by hand; otherwise the leftovers of the first firing
    // would look like a second one.
    f.Map().GetTrigger(0)->TurnOn(0);
    f.Fighter(0).GetEventManager()->ClearEventBit();
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_FALSE(IsOn(f, 0));
    EXPECT_EQ(f.Fighter(0).GetEventBit(), 0u);
}

TEST(CXWorldTrigger, OneShotFiresOnceAlsoThroughChains) {
    // Trigger 0 (the hero's, not one-shot) chains to trigger 1 (one-shot, the first enemy's),
    // which sends a message to the second enemy.
    const auto triggers = [] {
        MapTriggerDesc t0 = Trigger(kPos, kTriggerSubjectAnyone, 100, 300, 10, 10);
        t0.objectTriggerIndex = 1;
        MapTriggerDesc t1 = Trigger(kPos | kTriggerAttrOneShot, kTriggerSubjectAnyone, 200, 300, 10,
                                    10, 2, kMessageA);
        return std::vector<MapTriggerDesc>{t0, t1};
    };
    // The one shot is used up either through the chain from trigger 0 or directly by the enemy
    // standing in trigger 1's zone.
    for (const bool firstByChain : {true, false}) {
        WorldFixture f;
        ASSERT_EQ(f.Build(Cast(), triggers()), 1);
        f.World().CheckTrigger(firstByChain ? &f.Fighter(0) : &f.Fighter(1));
        EXPECT_TRUE(IsOn(f, 1));
        EXPECT_EQ(f.Fighter(2).GetEventBit(), kMessageA);

        f.Map().GetTrigger(0)->TurnOn(0);
        f.Map().GetTrigger(1)->TurnOn(0);
        f.Fighter(2).GetEventManager()->ClearEventBit();
        // Both routes are tried again, whichever was used first. Trigger 0 is not one-shot and
        // turns on as before, but its chain must not revive trigger 1.
        f.World().CheckTrigger(&f.Fighter(1));
        f.World().CheckTrigger(&f.Fighter(0));
        EXPECT_TRUE(IsOn(f, 0));
        EXPECT_FALSE(IsOn(f, 1)) << firstByChain;
        EXPECT_EQ(f.Fighter(2).GetEventBit(), 0u) << firstByChain;
    }
}

TEST(CXWorldTrigger, ChainThatLoopsBackIsCut) {
    // 0 -> 1 -> 2 -> 1: every trigger turns on once. Trigger 1 starts the map object's event
    // pattern 0; a second turn-on would poke the running pattern.
    std::vector<MapTriggerDesc> triggers = {
        Trigger(kPos, kTriggerSubjectAnyone, 100, 300, 10, 10, 1, kMessageA),
        Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0, 2, kMessageA),
        Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0, 1, kMessageB),
    };
    triggers[0].objectTriggerIndex = 1;
    triggers[1].objectTriggerIndex = 2;
    // The map object hangs on trigger 1 because that is the one the loop reaches twice; value2
    // picks the event pattern to start.
    triggers[1].objectMapObjIndex = 0;
    triggers[1].value2 = 0;
    triggers[2].objectTriggerIndex = 1;
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), triggers), 1);
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_TRUE(IsOn(f, 0));
    EXPECT_TRUE(IsOn(f, 1));
    EXPECT_TRUE(IsOn(f, 2));
    // One bit comes from trigger 0 and the other from trigger 2, which shows that the chain ran to
    // its end before it was cut.
    EXPECT_EQ(f.Fighter(1).GetEventBit(), kMessageA | kMessageB);
    EXPECT_EQ(f.Fighter(2).GetEventBit(), kMessageA);
    const CXMapObj* obj = f.Map().GetMapObj(0);
    ASSERT_EQ(obj->GetActiveObjEventPattern(), obj->GetEventPattern(0));
    // A pending poke here would mean that trigger 1 had acted a second time.
    EXPECT_EQ(obj->GetActiveObjEventPattern()->GetPendingEvents(), 0u);
}

TEST(CXWorldTrigger, ChainBackToTheFirstTriggerIsCut) {
    std::vector<MapTriggerDesc> triggers = {
        Trigger(kPos, kTriggerSubjectAnyone, 100, 300, 10, 10, 1, kMessageA),
        Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0, 1, kMessageB),
    };
    triggers[0].objectTriggerIndex = 1;
    triggers[1].objectTriggerIndex = 0;
    // Here the loop closes on the trigger that was fired by position, so that one carries the map
    // object, with pattern 1. This shows that the first trigger also counts as visited, not just
    // those reached by chaining.
    triggers[0].objectMapObjIndex = 0;
    triggers[0].value2 = 1;
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), triggers), 1);
    f.World().CheckTrigger(&f.Fighter(0));
    EXPECT_TRUE(IsOn(f, 0));
    EXPECT_TRUE(IsOn(f, 1));
    EXPECT_EQ(f.Fighter(1).GetEventBit(), kMessageA | kMessageB);
    const CXMapObj* obj = f.Map().GetMapObj(0);
    ASSERT_EQ(obj->GetActiveObjEventPattern(), obj->GetEventPattern(1));
    EXPECT_EQ(obj->GetActiveObjEventPattern()->GetPendingEvents(), 0u);
}

TEST(CXWorldTrigger, MapObjectMessages) {
    std::vector<MapTriggerDesc> triggers = {Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0),
                                            Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0)};
    triggers[0].objectMapObjIndex = 0;
    triggers[0].value2 = 1;
    triggers[1].objectMapObjIndex = 0;
    triggers[1].value2 = -1;
    WorldFixture f;
    ASSERT_EQ(f.Build(Cast(), triggers), 1);
    const CXMapObj* obj = f.Map().GetMapObj(0);
    // Turned on directly and without a firer: these triggers have no zone, and a message to a map
    // object needs no fighter.
    f.World().TurnTriggerOn(f.Map().GetTrigger(0), nullptr);
    ASSERT_EQ(obj->GetActiveObjEventPattern(), obj->GetEventPattern(1));
    // Again while it runs: poked.
    f.World().TurnTriggerOn(f.Map().GetTrigger(0), nullptr);
    // The trigger was already on, and turning it on again still sends its message.
    EXPECT_EQ(obj->GetActiveObjEventPattern()->GetPendingEvents(), kMapObjEventPoke);
    // A negative value ends it.
    f.World().TurnTriggerOn(f.Map().GetTrigger(1), nullptr);
    EXPECT_EQ(obj->GetActiveObjEventPattern(), nullptr);
}

// Turning off trigger 0 also turns off trigger 1, and the fighter each one names gets
// kCharEventStop. A map object whose pattern runs is poked; an idle one is not started.
TEST(CXWorldTrigger, TurningOffSendsStopAndFollowsTheChain) {
    std::vector<MapTriggerDesc> triggers = {Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0, 1),
                                            Trigger(0, kTriggerSubjectAnyone, 0, 0, 0, 0, 2)};
    triggers[0].objectMapObjIndex = 0;
    triggers[0].objectTriggerIndex = 1;
    triggers[1].objectTriggerIndex = 0;  // and back: cut
    for (const bool running : {false, true}) {
        WorldFixture f;
        ASSERT_EQ(f.Build(Cast(), triggers), 1);
        CXMapObj* obj = f.Map().GetMapObj(0);
        if (running) obj->SetActiveObjEventPattern(1);
        // Sets just the switches, without sending messages, so the event bits found below come
        // from turning off.
        f.Map().GetTrigger(0)->TurnOn(1);
        f.Map().GetTrigger(1)->TurnOn(1);
        f.World().TurnTriggerOff(f.Map().GetTrigger(0));
        EXPECT_FALSE(IsOn(f, 0));
        EXPECT_FALSE(IsOn(f, 1));
        EXPECT_EQ(f.Fighter(1).GetEventBit(), kCharEventStop);
        EXPECT_EQ(f.Fighter(2).GetEventBit(), kCharEventStop);
        if (running) {
            ASSERT_EQ(obj->GetActiveObjEventPattern(), obj->GetEventPattern(1));
            EXPECT_EQ(obj->GetActiveObjEventPattern()->GetPendingEvents(), kMapObjEventPoke);
        } else {
            EXPECT_EQ(obj->GetActiveObjEventPattern(), nullptr);
        }
    }
}

// A wall at x 105 … 106 stops the hero standing at 100 facing right: his body (95 … 114) is
// pushed back by 9. Near the map object at (900, 300) a wall at 900 does the same.
MapFileDesc WallMap() {
    // Starts from the base map and appends, so the attributes already there keep their indices.
    // Both walls reach from y 200 to 400, across the height where the fighters stand.
    MapFileDesc d = WorldFixture::BaseMap();
    d.attrs.push_back({kMapAttrWall, 105, 200, 106, 400, -1, -1, 0});
    d.attrs.push_back({kMapAttrWall, 900, 200, 901, 400, -1, -1, 0});
    return d;
}

// The wall check pushes the hero back first, and CheckTrigger then restores his x and removes the
// wall event if a gate lets him through. The last two rows differ only in the gate's map object,
// so touching that object is what keeps the gate shut.
TEST(CXWorldTrigger, WallGateUndoesThePush) {
    struct Case {
        float x;         // the hero's placement
        float zoneHalf;  // the gate's half size about (x, 280)
        int32_t mapObj;  // the gate's map object
        bool on;         // the gate is on
        bool passes;
    };
    const Case cases[] = {
        {100, 30, -1, true, true},
        {100, 30, -1, false, false},  // only a gate that is on opens
        {100, 12, -1, true, false},   // the crash rect must lie wholly inside
        {895, 30, -1, true, true},
        {895, 30, 0, true, false},  // the hero touches the gate's map object
    };
    for (const Case& c : cases) {
        // Subject -5 matches nobody, yet the gate opens: passing a gate does not depend on who may
        // fire it. Half size 30 about x 100 spans 70 to 130 and holds the body; half size 12 spans
        // 88 to 112, too narrow for 95 to 114.
        MapTriggerDesc gate =
            Trigger(kTriggerAttrGate, -5, c.x, 280, 2 * c.zoneHalf, 2 * c.zoneHalf);
        gate.objectMapObjIndex = c.mapObj;
        WorldFixture f;
        ASSERT_EQ(f.Build({Place(kTHero, c.x, 300)}, {gate}, WallMap()), 1);
        f.Map().GetTrigger(0)->TurnOn(c.on ? 1 : 0);
        CXFighterCharacter& hero = f.Fighter(0);
        // This must come before CheckTrigger, since a gate has nothing to undo until the wall has
        // moved the hero and left its event.
        ASSERT_EQ(hero.CheckEventWall(), 1);
        ASSERT_EQ(hero.GetEventBit(), kCharEventWallFront);
        // Remembered now, because an open gate changes the position below. From 100 the push leads
        // to 91, from 895 to 886.
        const float pushed = hero.GetCharacterInfo()->pos.x;
        ASSERT_EQ(pushed, c.x - 9);
        f.World().CheckTrigger(&hero);
        if (c.passes) {
            EXPECT_EQ(hero.GetCharacterInfo()->pos.x, c.x) << c.x << " " << c.zoneHalf;
            // The wall event has to go along with the push, or the hero would still react to a
            // wall he has passed.
            EXPECT_EQ(hero.GetEventBit(), 0u);
        } else {
            EXPECT_EQ(hero.GetCharacterInfo()->pos.x, pushed) << c.x << " " << c.zoneHalf;
            EXPECT_EQ(hero.GetEventBit(), kCharEventWallFront);
        }
    }
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

TEST(CXWorldEvent, CheckEventRunsTheWallCheckThenTheFeetTest) {
    WorldFixture f;
    // The hero at 100 meets the wall at 105; the enemy stands clear of both walls, and without a
    // land reference yet, its feet find no ground: it starts to fall.
    ASSERT_EQ(f.Build({Place(kTHero, 100, 400), Place(kTEnemy, 500, 400)}, {}, WallMap()), 1);
    // The result 1 reports the wall contact; the body edge at 114 is pushed back to 105, which
    // moves x from 100 to 91.
    EXPECT_EQ(f.World().CheckEvent(&f.Fighter(0)), 1);
    EXPECT_EQ(f.Fighter(0).GetCharacterInfo()->pos.x, 91);
    EXPECT_EQ(f.World().CheckEvent(&f.Fighter(1)), 0);
    EXPECT_EQ(f.Fighter(1).GetCharacterInfo()->pos.x, 500);
    EXPECT_TRUE(f.Fighter(1).GetState(kCharStateAirborne));
    // An exact comparison: the start of the fall is the sole event, with no wall bit beside it.
    EXPECT_EQ(f.Fighter(1).GetEventBit(), kCharEventFallStart);
}

}  // namespace
}  // namespace world_test
