// Route following and the fighter's bookkeeping on a small pattern set built with the format
// writers: stand, wind-up, strike, dodge, hit.
#include "combat/CXFighterCharacter.h"

#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/FighterState.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"

namespace combat_test {
namespace {

constexpr int kTarget = 5;

class FighterRouteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_fx.Load(StandardSet())); }

    const CXPattern* P(int i) const { return m_fx.Patterns().GetPattern(i); }
    const CXAttackRoute* StandAttack() const { return P(kPStand)->GetAttackRoute(0); }

    // Steps until the fighter's attack route has ended (or 60 steps); the codes of each step.
    std::vector<int> RunCodes(CXFighterCharacter& f, int steps, bool hero = false) {
        std::vector<int> codes;
        for (int i = 0; i < steps; ++i)
            codes.push_back(StepFighter(f, ++m_cycle, 0, hero));
        return codes;
    }

    CombatFixture m_fx;
    int m_cycle = 0;
};

TEST_F(FighterRouteTest, ConstructionLinksThePlanAndStartsWithoutTargets) {
    auto f = m_fx.Make(kPStand);
    EXPECT_EQ(f->GetCharacterInfoFight()->info, f->GetCharacterInfo());
    EXPECT_EQ(f->GetCharacterInfoFight()->actionPlan, f->GetActionPlan());
    EXPECT_EQ(f->GetLastTarget(), -2);
    EXPECT_EQ(f->GetCurTarget(), -1);
    EXPECT_EQ(f->GetCharacterInfoFight()->routeStep, -1);
}

// The route's links are taken one per motion change; the attack code names the target while
// the strike is live, and the route ends when the live frames are over, remembering its motion.
TEST_F(FighterRouteTest, AttackRouteIsFollowedThroughItsWindowAndEnds) {
    auto f = m_fx.Make(kPStand);
    ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
    EXPECT_TRUE(f->GetState(kCharStateAttackStep));

    std::vector<const CXPattern*> patterns;
    std::vector<int> codes;
    for (int i = 0; i < 40 && (f->GetActiveAttackRoute() || patterns.empty()); ++i) {
        codes.push_back(StepFighter(*f, ++m_cycle));
        patterns.push_back(f->GetCharacterInfo()->pattern);
    }
    ASSERT_EQ(f->GetActiveAttackRoute(), nullptr);
    // Stand (6 steps) → wind-up (4) → strike: frames 1 and 2 live, the route ends on frame 3.
    EXPECT_EQ(patterns[5], P(kPWindUp));
    EXPECT_EQ(patterns[9], P(kPStrike));
    const std::vector<int> strikeCodes(codes.begin() + 9, codes.end());
    EXPECT_EQ(strikeCodes, (std::vector<int>{-3, -3, kTarget, kTarget, kTarget, kTarget, -3}));
    EXPECT_EQ(f->GetLastTarget(), kTarget);
    EXPECT_EQ(f->GetCurTarget(), -1);
    EXPECT_EQ(f->GetCharacterInfoFight()->lastAttackMotion, StandAttack()->GetAttackMotion());
    EXPECT_FALSE(f->GetState(kCharStateAttackRecovery | kCharStateAttackStep));
    EXPECT_EQ(f->GetCharacterInfoPrivate()->routeLink, nullptr);
}

// A fighter moved out of the route without an event (here its pending link is replaced) is no
// longer where the route's links lead: the attack ends with -3 and no last attack motion.
TEST_F(FighterRouteTest, AttackOffItsRouteEndsWithoutLastMotion) {
    auto f = m_fx.Make(kPStand);
    ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
    StepFighter(*f, ++m_cycle);  // the route's first link is installed
    S_CHARACTER_INFO* info = f->GetCharacterInfo();
    info->link = P(kPStand)->GetLink(kStandToHit);
    info->linkEntry = &info->link->GetPatternLinkInfo()->entries[0];
    int code = 0;
    for (int i = 0; i < 10 && info->pattern == P(kPStand); ++i)
        code = StepFighter(*f, ++m_cycle);
    ASSERT_EQ(info->pattern, P(kPHit));
    EXPECT_EQ(code, -3);
    EXPECT_EQ(f->GetActiveAttackRoute(), nullptr);
    EXPECT_EQ(f->GetCharacterInfoFight()->lastAttackMotion, nullptr);
    EXPECT_EQ(f->GetLastTarget(), kTarget);
}

// An event that makes the fighter take a link of its own ends the route at once.
TEST_F(FighterRouteTest, ForeignEventEndsTheAttackAndClearsTheReserve) {
    auto f = m_fx.Make(kPStand);
    ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
    f->SetAttackReserve(kAttackReserveRepeatAttack, 1);
    StepFighter(*f, ++m_cycle, kCharEventHit);
    EXPECT_EQ(f->GetActiveAttackRoute(), nullptr);
    EXPECT_EQ(f->GetAttackReserved(), kAttackReserveNone);
    EXPECT_EQ(f->GetTargetting(), 0);
}

// The hero pushed by a wall before his attack's recovery gets the attack re-issued on the next
// motion change, still aimed the same way; an enemy does not.
TEST_F(FighterRouteTest, HeroPushedByAWallMidAttackReissuesIt) {
    for (const bool hero : {true, false}) {
        SCOPED_TRACE(hero ? "hero" : "enemy");
        m_cycle = 0;
        auto f = m_fx.Make(kPStand, {500, kGroundY}, hero ? 0 : 1);
        ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
        f->SetTargetting(1);
        for (int i = 0; i < 7; ++i)
            StepFighter(*f, ++m_cycle, 0, hero);
        ASSERT_EQ(f->GetCharacterInfo()->pattern, P(kPWindUp));
        StepFighter(*f, ++m_cycle, kCharEventWallFront, hero);
        EXPECT_EQ(f->GetActiveAttackRoute(), nullptr);
        EXPECT_EQ(f->GetAttackReserved(), hero ? kAttackReserveOnMotionChange : 0);
        EXPECT_EQ(f->GetTargetting(), hero ? 1 : 0);
    }
}

TEST_F(FighterRouteTest, AttackCodeFollowsTheFrameAttributes) {
    auto f = m_fx.Make(kPCodes);
    const CXMotion* motion = P(kPCodes)->GetMotion();
    struct Case {
        int frame;
        bool onRoute;
        int code;
    };
    // Frame attrs: 0, 0x80, 0xc0, 0x88, 0xc8, 0x08 (kCodeFrames).
    const Case cases[] = {
        {0, false, -3},      // no live rect
        {1, false, -2},      // live, no route: the last target (-2 at construction)
        {1, true, kTarget},  // live on a route past its first link: the current target
        {2, true, -1},       // untargeted wins over the target
        {3, true, -2},       // single-hit frame, even with a target
        {4, false, -1},      // untargeted wins over single-hit
        {5, false, -3},      // single-hit without a live rect is still nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        S_CHARACTER_INFO_FIGHT* fight = f->GetCharacterInfoFight();
        fight->attackRoute = c.onRoute ? StandAttack() : nullptr;
        fight->routeStep = c.onRoute ? 5 : -1;
        fight->curTarget = c.onRoute ? kTarget : -1;
        f->GetCharacterInfo()->motionFrame = motion->GetMotionFrame(c.frame);
        f->UnsetChangeMotion();
        f->SetState(kCharStateAttackRecovery);  // keeps the route from ending on a live frame
        EXPECT_EQ(f->CheckAvoidAttack(), c.code);
    }
}

// The hero's direction-changed flag is only judged when his attack reaches its live frames.
TEST_F(FighterRouteTest, HeroDirectionChangeIsJudgedAtTheRecovery) {
    auto f = m_fx.Make(kPStand, {500, kGroundY}, 0, true);
    S_CHARACTER_INFO_FIGHT* fight = f->GetCharacterInfoFight();
    fight->lastAttackDir = 1;
    fight->attackDirChanged = 7;
    ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
    for (int i = 0; i < 10; ++i) {
        StepFighter(*f, ++m_cycle, 0, true);
        ASSERT_EQ(fight->attackDirChanged, 7) << "step " << i;
    }
    for (int i = 0; i < 3; ++i)
        StepFighter(*f, ++m_cycle, 0, true);
    EXPECT_TRUE(f->GetState(kCharStateAttackRecovery));
    EXPECT_EQ(fight->attackDirChanged, 1);
    EXPECT_EQ(fight->lastAttackDir, -1);
}

// An avoid route whose next step names link 0 (the pattern's own loop) ends at once and reports
// -3. (A link past the pattern's links is refused when the set loads.)
TEST_F(FighterRouteTest, AvoidStepWithoutAUsableLinkEndsTheAvoid) {
    for (const int second : {0}) {
        SCOPED_TRACE(second);
        m_cycle = 0;
        ASSERT_TRUE(m_fx.Load(StandardSet(second)));
        auto f = m_fx.Make(kPStand);
        ASSERT_TRUE(f->SetAvoidRoute(P(kPStand)->GetAvoidRoute(1), kTarget, 0, 0));
        int code = 0;
        for (int i = 0; i < 10 && f->GetCharacterInfo()->pattern == P(kPStand); ++i)
            code = StepFighter(*f, ++m_cycle);
        ASSERT_EQ(f->GetCharacterInfo()->pattern, P(kPDodge));
        EXPECT_EQ(code, -3);
        EXPECT_EQ(f->GetActiveAvoidRoute(), nullptr);
        EXPECT_EQ(f->GetLastTarget(), kTarget);
    }
}

// Past its last link the avoid holds: each repeat plays the hold again, and when the repeats
// are used up the avoid ends. Every step on the route earns avoid credit.
TEST_F(FighterRouteTest, AvoidHoldsForItsRepeatsThenEnds) {
    auto f = m_fx.Make(kPStand);
    ASSERT_TRUE(f->SetAvoidRoute(P(kPStand)->GetAvoidRoute(0), kTarget, 0, 1));
    int steps = 0;
    int dodges = 0;
    const CXPattern* last = f->GetCharacterInfo()->pattern;
    while (f->GetActiveAvoidRoute() && steps < 40) {
        StepFighter(*f, ++m_cycle);
        ++steps;
        if (f->GetState(kCharStateChangeMotion) && f->GetCharacterInfo()->pattern == P(kPDodge))
            ++dodges;
        last = f->GetCharacterInfo()->pattern;
    }
    ASSERT_EQ(f->GetActiveAvoidRoute(), nullptr);
    EXPECT_EQ(dodges, 2);  // the dodge and one repeat
    EXPECT_EQ(last, P(kPDodge));
    EXPECT_EQ(f->GetAvoidCredit(), 3 * steps);
    EXPECT_FALSE(f->GetState(kCharStateAvoidHold | kCharStateAvoidStep | kCharStateAvoidChain));
}

// The avoid's own events (repeat, hold, counter) do not break it; any other event that takes a
// link does.
TEST_F(FighterRouteTest, OnlyForeignEventsBreakAnAvoid) {
    for (const uint32_t event : {kCharEventAvoidHold, kCharEventWalk}) {
        SCOPED_TRACE(event);
        m_cycle = 0;
        auto f = m_fx.Make(kPStand);
        ASSERT_TRUE(f->SetAvoidRoute(P(kPStand)->GetAvoidRoute(0), kTarget, 0, 3));
        for (int i = 0; i < 10 && f->GetCharacterInfo()->pattern != P(kPDodge); ++i)
            StepFighter(*f, ++m_cycle);
        ASSERT_EQ(f->GetCharacterInfo()->pattern, P(kPDodge));
        StepFighter(*f, ++m_cycle, event);
        EXPECT_EQ(f->GetActiveAvoidRoute() != nullptr, event == kCharEventAvoidHold);
    }
}

TEST_F(FighterRouteTest, HeroCommands) {
    struct Case {
        int type;
        int result;
        bool routeEnds;
        uint32_t event;  // raised on the fighter
    };
    const Case cases[] = {
        {4, 0, true, kCharEventStop},  // stop cancels the attack with the stop event
        {1, -1, false, 0},             // attack: the side to process
        {2, 0, false, 0},
        {3, 0, true, 0},  // move: ends the attack quietly, then moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto f = m_fx.Make(kPStand, {500, kGroundY}, 0);
        ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
        f->SetAttackReserve(kAttackReserveNextStep, -1);
        const POS_POINT goal{900, kGroundY};
        EXPECT_EQ(f->SetEventWithCmdPosAttack(c.type, -1, &goal), c.result);
        EXPECT_EQ(f->GetActiveAttackRoute() == nullptr, c.routeEnds);
        EXPECT_EQ(f->GetAttackReserved(), c.routeEnds ? 0 : kAttackReserveNextStep);
        EXPECT_EQ(f->GetEventManager()->GetEventBit(kCharEventStop), c.event);
    }
}

TEST_F(FighterRouteTest, CountersAndReInit) {
    auto f = m_fx.Make(kPStand);
    f->SetStepBWEvent(kCharEventWalk);
    f->SetStay();
    EXPECT_EQ(f->GetStay(), 10);
    f->SetStepBW();
    EXPECT_EQ(f->GetStepBW(), 16);
    EXPECT_EQ(f->GetStay(), 0);
    EXPECT_EQ(f->GetEventManager()->GetEventBit(kCharEventWalk), kCharEventWalk);
    f->SetStay();
    EXPECT_EQ(f->GetStepBW(), 0);

    ASSERT_TRUE(f->SetAttackRoute(StandAttack(), kTarget));
    f->SetStateF(kFighterStateForcedMotion);
    f->SetHitCooldown(-3);
    f->SetCurTarget(kTarget, 1);
    f->GetInfoInAttackFormation()->place = 2;
    f->ReInitF();
    EXPECT_EQ(f->GetStateF(0xffffffff), 0u);
    EXPECT_EQ(f->GetActiveAttackRoute(), nullptr);
    EXPECT_EQ(f->GetCurTarget(), -1);
    EXPECT_EQ(f->GetCurTargetting(), 0);
    EXPECT_EQ(f->GetStay(), 0);
    EXPECT_EQ(f->GetHitCooldown(), 0);
    EXPECT_EQ(f->GetInfoInAttackFormation()->place, 0);
    EXPECT_EQ(f->GetCharacterInfoFight()->actionPlan, f->GetActionPlan());
}

// The motion-changed answer of SetAnimateF counts only its own pass, so the wall re-check's
// second pass in the same step does not see the first pass's change again.
TEST_F(FighterRouteTest, SetAnimateFReportsOnlyItsOwnChange) {
    auto f = m_fx.Make(kPStand);
    f->SetStateF(kFighterStateSameMotion);
    int changedAt = -1;
    for (int i = 1; i <= 10 && changedAt < 0; ++i) {
        f->UnsetChangeMotion();
        if (f->SetAnimateF(i, false)) changedAt = i;
    }
    EXPECT_EQ(changedAt, 6);
    EXPECT_EQ(f->GetStateF(kFighterStateSameMotion), 0u);
    EXPECT_FALSE(f->SetAnimateF(changedAt, false));
    EXPECT_TRUE(f->GetState(kCharStateChangeMotion));
}

// The attacker is remembered while its attack rect is live, and not at all when it clashes.
TEST_F(FighterRouteTest, AttackerIsForgottenOnceItsBlowIsOver) {
    auto victim = m_fx.Make(kPStand);
    auto attacker = m_fx.Make(kPStrike);
    S_CHARACTER_INFO* info = attacker->GetCharacterInfo();
    const CXMotion* strike = P(kPStrike)->GetMotion();
    info->motionFrame = strike->GetMotionFrame(1);
    victim->SetAttackerInfo(info);
    victim->CheckAttacker();
    EXPECT_EQ(victim->GetAttackerInfo(), info);
    info->motionFrame = strike->GetMotionFrame(3);
    victim->CheckAttacker();
    EXPECT_EQ(victim->GetAttackerInfo(), nullptr);

    auto clash = m_fx.Make(kPCodes);  // its pattern clashes
    victim->SetAttackerInfo(clash->GetCharacterInfo());
    EXPECT_EQ(victim->GetAttackerInfo(), nullptr);
}

TEST_F(FighterRouteTest, FormationChangeBonusIsTheHerosOnly) {
    for (const int32_t type : {0, 1}) {
        SCOPED_TRACE(type);
        auto f = m_fx.Make(kPStand, {500, kGroundY}, type);
        f->SetDamageMeter(7);
        f->SetBonusPoints(2);
        f->SetBonusAtAttackFormationChange(3);
        EXPECT_EQ(f->GetBonusPoints(), type == 0 ? 6 : 2);
        EXPECT_EQ(f->GetDamageMeter(), type == 0 ? 0 : 7);
    }
}

// The stand pattern has an ordinary attack route beyond its (no) extra routes: attack first.
TEST_F(FighterRouteTest, AttackFirstWhenThePatternHasOrdinaryRoutes) {
    auto f = m_fx.Make(kPStand);
    f->SetTargetting(1);
    f->SetAttackFirst();
    EXPECT_EQ(f->GetAttackReserved(), kAttackReserveNextStep);
    EXPECT_EQ(f->GetTargetting(), 0);
    auto hit = m_fx.Make(kPHit);
    hit->SetAttackFirst();
    EXPECT_EQ(hit->GetAttackReserved(), kAttackReserveNone);
}

// The forecast form of the bitmap test reads the bitmap of the step's frame and the step's
// facing: a blow on the body's left columns meets column 0 (solid in row 0) facing right, but
// column 7 (empty in row 0) facing left.
TEST_F(FighterRouteTest, ForecastBitmapTestUsesTheStepsFrameAndFacing) {
    const POS_RECT body{0, 0, 16, 9};
    const POS_RECT attack{0, 0, 1, 3};
    S_ACTION_PLAN_INFO step;
    step.motionFrame = P(kPStand)->GetMotion()->GetMotionFrame(0);
    step.direction = 1;
    EXPECT_TRUE(CXFighterCharacter::CheckCrashBitMap(&body, &step, &attack));
    step.direction = -1;
    EXPECT_FALSE(CXFighterCharacter::CheckCrashBitMap(&body, &step, &attack));
}

}  // namespace
}  // namespace combat_test
