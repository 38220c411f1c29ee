// The engagement rules as tables: which event a fighter raises (and which place it takes in
// the formation) for where it stands, where it faces and where its slot and neighbours are.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "combat/S_INFO_IN_ATTACK_FORMATION.h"
#include "map/ObjTypeKind.h"

namespace combat_test {
namespace {

constexpr float kY = SearchFixture::kGround;

// One call of CheckAttackStep: side is -1 for left, 1 for right and 0 for neither. Id 0 is a real
// target, which is why none is written as -1.
struct StepCase {
    int side;
    float facing;
    int left, right;  // target ids, -1 none
    int result;
    uint32_t event;
};

TEST(CheckAttackStep, TurnsOrStepsTowardsAMissingTarget) {
    // With a target on the asked side the call returns 1 and raises nothing, even when the hero
    // faces the other way. Without one it returns 0 and raises an event: walk when already facing
    // that side, turn when facing away, and step back when facing away with a target on the
    // opposite side, so the hero moves over without turning from that target. The rows for side 1
    // mirror those for -1.
    const StepCase cases[] = {
        {-1, 1, 0, -1, 1, 0},
        {-1, -1, -1, -1, 0, kCharEventWalk},
        {-1, 1, -1, -1, 0, kCharEventTurn},
        {-1, 1, -1, 3, 0, kCharEventStepBack},
        {1, -1, -1, 2, 1, 0},
        {1, 1, -1, -1, 0, kCharEventWalk},
        {1, -1, -1, -1, 0, kCharEventTurn},
        {1, -1, 4, -1, 0, kCharEventStepBack},
        {0, 1, 0, 0, 0, 0},
    };
    for (const StepCase& c : cases) {
        SearchFixture fx;
        ASSERT_TRUE(fx.Load(SearchSet({}, false)));
        CXFighterCharacter* hero = fx.MakeFighter({300, kY}, kObjTypeHero);
        hero->GetCharacterInfo()->direction = c.facing;
        // Drops whatever setup raised, so the bits compared below come from the one call under
        // test.
        hero->GetEventManager()->ClearEventBit();
        EXPECT_EQ(hero->CheckAttackStep(c.side, c.left, c.right), c.result) << c.side << c.facing;
        EXPECT_EQ(hero->GetEventBit(), c.event) << c.side << " " << c.facing;
    }
}

// One formation member with the member ahead of it. x, slot and aheadX are map positions; the hero
// stands at 450, to the right of the left queue and to the left of the right queue.
struct BackupCase {
    const char* what;
    bool leftQueue;
    float facing;
    float x, slot, aheadX;
    bool crowded;
    int heroTarget;  // the ahead member's id is 0
    uint32_t event;
    int8_t place;
};

// In the left queue the slot is at 250. Facing away, a member at 300 has 50 to go and walks, while
// one at 400 has 150 to go and runs. A swap needs the member ahead to be further from the hero: at
// 120 it is behind the member at 200, so they trade places, unless it is the hero's target. The
// right queue mirrors this around a slot at 650.
const BackupCase kBackupCases[] = {
    {"left, facing away, short of the slot: walks back", true, -1, 300, 250, 320, false, -1,
     kCharEventWalk, kFormationPlaceLeft},
    {"left, facing away, far from the slot: runs back", true, -1, 400, 250, 420, false, -1,
     kCharEventRun, kFormationPlaceLeft},
    {"left, facing away, beyond the slot: turns", true, -1, 200, 250, 320, false, -1,
     kCharEventTurn, kFormationPlaceLeft},
    {"left, facing away, crowded: turns", true, -1, 300, 250, 320, true, -1, kCharEventTurn,
     kFormationPlaceLeft},
    {"left, facing the hero, inside the slot: steps back", true, 1, 300, 250, 320, false, -1,
     kCharEventStepBack, kFormationPlaceLeft},
    {"left, facing the hero, crowded: holds", true, 1, 300, 250, 320, true, -1, 0,
     kFormationPlaceLeft},
    {"left, facing the hero, short of the slot: walks up", true, 1, 200, 250, 300, false, -1,
     kCharEventWalk, kFormationPlaceLeft},
    {"left, the member ahead fell back: swap", true, 1, 200, 250, 120, false, -1, kCharEventWalk,
     kFormationPlaceSwap},
    {"left, the member ahead fell back but is the hero's target: no swap", true, 1, 200, 250, 120,
     false, 0, kCharEventWalk, kFormationPlaceLeft},
    {"right, facing away, short of the slot: walks back", false, 1, 600, 650, 580, false, -1,
     kCharEventWalk, kFormationPlaceRight},
    {"right, facing the hero, inside the slot: steps back", false, -1, 600, 650, 580, false, -1,
     kCharEventStepBack, kFormationPlaceRight},
    {"right, the member ahead fell back: swap", false, -1, 700, 650, 780, false, -1, kCharEventWalk,
     kFormationPlaceSwap},
};

TEST(BackupRule, KeepsTheSlotAndSwapsWithAFallenBackMember) {
    for (const BackupCase& c : kBackupCases) {
        SearchFixture fx;
        ASSERT_TRUE(fx.Load(SearchSet({}, false)));
        // Made first so that it gets id 0, the id the heroTarget column refers to.
        CXFighterCharacter* ahead = fx.MakeFighter({c.aheadX, kY}, kObjTypeEnemy);
        CXFighterCharacter* member = fx.MakeFighter({c.x, kY}, kObjTypeEnemy);
        CXFighterCharacter* hero = fx.MakeFighter({450, kY}, kObjTypeHero);
        member->GetCharacterInfo()->direction = c.facing;
        // Points into the member itself, so it serves both as input and, after the call, as the
        // place where a swap shows up.
        S_INFO_IN_ATTACK_FORMATION* place = member->GetInfoInAttackFormation();
        place->place = c.leftQueue ? kFormationPlaceLeft : kFormationPlaceRight;
        // Not the front of the queue, so there is a member ahead to compare with.
        place->index = 1;
        place->ahead = ahead->GetCharacterInfo();
        place->slotX = c.slot;
        place->crowded = c.crowded ? 1 : 0;
        member->GetEventManager()->ClearEventBit();
        if (c.leftQueue) {
            member->BackupAttackPCLeftFormation(hero->GetCharacterInfo(), c.heroTarget);
        } else {
            member->BackupAttackPCRightFormation(hero->GetCharacterInfo(), c.heroTarget);
        }
        EXPECT_EQ(member->GetEventBit(), c.event) << c.what;
        EXPECT_EQ(place->place, c.place) << c.what;
    }
}

// The result and the event are checked separately because they do not go together: running and
// stepping back return 2, but walking returns 0, the same as doing nothing.
struct StrikeCase {
    float distance;  // the enemy stands this far right of the hero, facing him
    bool motionChanged;
    int result;
    uint32_t event;
};

// The walk-up rule of an enemy facing the hero: strike within the band when its motion has
// just changed, step back nearer, walk or run when further.
TEST(AttackPC, StrikesInTheBandAndClosesOrBacksOffOutsideIt) {
    // Distance 100 lies in the striking band, yet without a motion change nothing happens. At 170
    // the walk also waits for the change, while the step back at 30 comes without one.
    const StrikeCase cases[] = {
        {100, true, 1, 0},
        {100, false, 0, 0},
        {30, false, 2, kCharEventStepBack},
        {300, true, 2, kCharEventRun},
        {170, true, 0, kCharEventWalk},
        {170, false, 0, 0},
    };
    for (const StrikeCase& c : cases) {
        SearchFixture fx;
        ASSERT_TRUE(fx.Load(SearchSet({}, false)));
        CXFighterCharacter* hero = fx.MakeFighter({300, kY}, kObjTypeHero);
        CXFighterCharacter* enemy = fx.MakeFighter({300 + c.distance, kY}, kObjTypeEnemy);
        enemy->GetCharacterInfo()->direction = -1;
        // Rows with false rely on a newly made fighter not carrying this state.
        if (c.motionChanged) enemy->SetState(kCharStateChangeMotion);
        enemy->GetEventManager()->ClearEventBit();
        EXPECT_EQ(enemy->AttackPC(hero->GetCharacterInfoFight()), c.result) << c.distance;
        EXPECT_EQ(enemy->GetEventBit(), c.event) << c.distance;
    }
}

// A formation member decides: the front engages through the walk-up rule, one that got past
// the hero reports it, one behind keeps its slot and never engages.
TEST(DetectPC, OnlyTheFrontEngages) {
    // All three stand in the left queue of a hero at 300: front is 100 away, inside the striking
    // band of AttackPC, past is 50 beyond him, and back is 30 short of its slot at 150.
    SearchFixture fx;
    ASSERT_TRUE(fx.Load(SearchSet({}, false)));
    CXFighterCharacter* hero = fx.MakeFighter({300, kY}, kObjTypeHero);
    CXFighterCharacter* front = fx.MakeFighter({200, kY}, kObjTypeEnemy);
    CXFighterCharacter* past = fx.MakeFighter({350, kY}, kObjTypeEnemy);
    CXFighterCharacter* back = fx.MakeFighter({120, kY}, kObjTypeEnemy);
    for (CXFighterCharacter* f : {front, past, back}) {
        // The motion change is needed for the front to strike; back and past get it too, so their
        // refusal to engage is due to their place and not to a missing state.
        f->SetState(kCharStateFormation | kCharStateChangeMotion);
        f->GetInfoInAttackFormation()->place = kFormationPlaceLeft;
        f->GetEventManager()->ClearEventBit();
    }
    past->GetInfoInAttackFormation()->place = kFormationPlaceLeftPast;
    back->GetInfoInAttackFormation()->index = 1;
    back->GetInfoInAttackFormation()->ahead = front->GetCharacterInfo();
    back->GetInfoInAttackFormation()->slotX = 150;

    bool engaged = false;
    EXPECT_EQ(front->DetectPC(hero->GetCharacterInfoFight(), &engaged), 1);
    EXPECT_TRUE(engaged);
    // Set to true before each call that should not engage, so the check proves that DetectPC
    // clears the flag and does not just leave it alone.
    engaged = true;
    EXPECT_EQ(past->DetectPC(hero->GetCharacterInfoFight(), &engaged), 4);
    EXPECT_FALSE(engaged);
    engaged = true;
    EXPECT_EQ(back->DetectPC(hero->GetCharacterInfoFight(), &engaged), 0);
    EXPECT_FALSE(engaged);
    EXPECT_EQ(back->GetEventBit(), kCharEventWalk);  // short of its slot: walks up
    // Out of the formation nothing is decided.
    front->UnsetState(kCharStateFormation);
    // The front still stands where it engaged before; only the formation state is gone.
    engaged = true;
    EXPECT_EQ(front->DetectPC(hero->GetCharacterInfoFight(), &engaged), 0);
    EXPECT_FALSE(engaged);
}

}  // namespace
}  // namespace combat_test
