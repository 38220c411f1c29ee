/*
 * Plays small hand-built pattern sets step by step and checks how a character's frame, position,
 * link and state bits change. A test loads a set into the fixture, makes a character from it, then
 * drives it by passing cycle numbers to SetAnimate or by calling one method directly. The cycle is
 * a plain argument, so a test decides which step comes next and which are skipped. Results are
 * read through a pointer to the character's live info, fetched once and read again after later
 * calls. Loading has to come before making, because a character starts on a pattern of the loaded
 * set.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "base/GameRandom.h"
#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "engine/Sprite.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrameInfo.h"
#include "resource/LinkAddOption.h"
#include "resource/PatternAttr.h"

namespace character_test {
namespace {

// Pattern 0 walks and switches to pattern 1 at the end of frame 1, moving by (5, -2);
// pattern 1 holds.
PatternSetDesc WalkThenHold(uint32_t walkAttr = 0) {
    // An entry lists the last frame it covers, the switch frame, the frame entered in the target
    // pattern and the offset. So 2, 1, 0, (5, -2) covers frames 0 to 2, leaves after frame 1 and
    // enters the target at frame 0.
    return Set({Pattern(walkAttr, kWalk, 0, {Link(1, kHold, {Entry(2, 1, 0, 5, -2)})}),
                Pattern(0, kHold, 0, {Link(1, kHold, {Entry(1, 1, 0)})})});
}

// GoogleTest builds a new fixture object for each test, so a set loaded in one test is not seen by
// the next. Tests that load inside a loop make their character in the loop body, so it is gone
// before the next Load.
class CharacterPlayback : public ::testing::Test {
protected:
    // Outlives the characters a test makes: they are locals of the test body, destroyed before the
    // fixture object is.
    CharacterFixture fx;
};

// The character is made facing left, so both the stored start direction and the current direction
// are -1. Patterns, frames and links are compared by address: the info has to point into the
// loaded data.
TEST_F(CharacterPlayback, SetUpFillsTheStartState) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0, {100, 300}, kObjTypeEnemy, true);
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    const S_CHARACTER_STATIC_INFO* st = c->GetCharacterStaticInfo();
    EXPECT_EQ(info->staticInfo, st);
    EXPECT_EQ(st->objectIndex, 3);
    EXPECT_EQ(st->kindIndex, 4);
    EXPECT_EQ(st->startDirection, -1);
    EXPECT_EQ(st->startPattern, fx.Patterns().GetPattern(0));
    EXPECT_EQ(info->hitPoint, 100);
    EXPECT_EQ(info->direction, -1.0f);
    EXPECT_EQ(info->motionFrame, fx.Patterns().GetPattern(0)->GetMotion()->GetMotionFrame(0));
    EXPECT_EQ(info->frameInfo, fx.Sheet().GetXFrameInfo(0));
    EXPECT_EQ(info->link, fx.Patterns().GetPattern(0)->GetLink(0));
    EXPECT_EQ(info->linkEntry, fx.Patterns().GetPattern(0)->GetLinkInfoFrame(0, 0));
    // Compared for equality, not tested bit by bit, so a stray extra state bit at the start fails
    // too.
    EXPECT_EQ(info->state, kCharStateActive | kCharStateEntered);
    EXPECT_EQ(info->landAttr1, -1);
    EXPECT_EQ(info->fallAttr, -1);
    // Facing left mirrors the feet rect's x about the origin.
    const S_CHARACTER_INFO_PRIVATE* priv = c->GetCharacterInfoPrivate();
    // The offsets from the origin are -4 and 6. Facing right they would give 96 and 106; facing
    // left they give 100 + 4 = 104 and 100 - 6 = 94. The corners are not swapped back into order,
    // so X1 is the larger one here.
    EXPECT_EQ(priv->feetX1, 104);
    EXPECT_EQ(priv->feetY1, 300);
    EXPECT_EQ(priv->feetX2, 94);
    EXPECT_EQ(priv->feetY2, 302);
    // No switch has happened yet, so there is no link the character came by.
    EXPECT_EQ(priv->lastLink, nullptr);
    EXPECT_EQ(priv->oldMotionFrame, info->motionFrame);
    EXPECT_EQ(priv->areaIndex, -1);
    EXPECT_EQ(c->GetCurArea(), nullptr);
    EXPECT_EQ(c->GetScale(), 1.0f);
    EXPECT_EQ(c->GetAttackReserved(), 0);
}

// Being a hero is decided before the elite attribute: an elite hero keeps 400 instead of dropping
// to the elite enemy's 390. An enemy without the attribute and a menu object both get 250.
TEST_F(CharacterPlayback, ToughnessByKind) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    struct Case {
        int32_t type;
        uint32_t attr;
        int toughness;
    };
    const Case cases[] = {
        {kObjTypeHero, 0, 400},
        {kObjTypeHero, kObjTypeAttrElite, 400},
        {kObjTypeEnemy, kObjTypeAttrElite, 390},
        {kObjTypeEnemy, 0, 250},
        {kObjTypeMenu, 0, 250},
    };
    for (const Case& k : cases) {
        auto c = fx.Make(0, {100, 300}, k.type, false, false, k.attr);
        EXPECT_EQ(c->GetCharacterStaticInfo()->toughness, k.toughness) << k.type << " " << k.attr;
    }
}

// Both conditions have to hold at creation: a pattern that counts as in play and a position inside
// the map, whose pixels run from 0 to 999 across and 0 to 599 down. The active bit depends on
// neither.
TEST_F(CharacterPlayback, EnteredNeedsAnInPlayPatternInsideTheMap) {
    struct Case {
        uint32_t attr;
        POS_POINT p;
        bool entered;
    };
    const Case cases[] = {
        {0, {100, 300}, true},   {kPatternAttrNotInPlay, {100, 300}, false},
        {0, {999, 599}, true},    // the last pixel of the map
        {0, {1000, 300}, false},  // one past the right edge
        {0, {100, -1}, false},
    };
    for (const Case& k : cases) {
        // The attribute under test is part of the pattern data, so the set is loaded again for
        // each case.
        ASSERT_TRUE(fx.Load(WalkThenHold(k.attr)));
        auto c = fx.Make(0, k.p);
        EXPECT_EQ(c->GetStateAllSet(kCharStateInPlayMask), k.entered) << k.p.x << " " << k.p.y;
        EXPECT_TRUE(c->GetState(kCharStateActive));
    }
}

// The generator is shared state, so the order of the Make calls is part of the test. An offset is
// even and lies between -30 and 28, since the remainder runs from 0 to 29.
TEST_F(CharacterPlayback, ScatterDrawsOnlyForPlacedEnemiesInsideTheMap) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    // With seed 7 the generator's first draws are 21480 and 20167: offsets
    // 2 * (21480 mod 30 - 15) = -30 and 2 * (20167 mod 30 - 15) = -16.
    GameRandom::Seed(7);
    // This call and the next four must leave the generator untouched. One stray draw would use up
    // 21480, and the first scattering enemy below would land at 84 instead of 70.
    EXPECT_EQ(fx.Make(0, {100, 300}, kObjTypeHero, false, true)->GetCharacterInfo()->pos.x, 100);
    EXPECT_EQ(fx.Make(0, {100, 300}, kObjTypeEnemy, false, true, kObjTypeAttrNoScatter)
                  ->GetCharacterInfo()
                  ->pos.x,
              100);
    EXPECT_EQ(fx.Make(0, {1000, 300}, kObjTypeEnemy, false, true)->GetCharacterInfo()->pos.x, 1000);
    EXPECT_EQ(fx.Make(0, {100, 600}, kObjTypeEnemy, false, true)->GetCharacterInfo()->pos.x, 100);
    EXPECT_EQ(fx.Make(0, {100, 300}, kObjTypeEnemy, false, false)->GetCharacterInfo()->pos.x, 100);
    // None of those drew: the first scattering enemy gets the first draw.
    auto first = fx.Make(0, {100, 300}, kObjTypeEnemy, false, true);
    EXPECT_EQ(first->GetCharacterInfo()->pos.x, 70);
    EXPECT_EQ(first->GetCharacterInfo()->oldPos.x, 70);
    // The static info keeps the placement without the offset, which is what lets the re-spawn
    // below return to 100.
    EXPECT_EQ(first->GetCharacterStaticInfo()->startX, 100);
    // The second value in the sequence, 100 - 16 = 84, shows that one spawn takes exactly one
    // draw.
    EXPECT_EQ(fx.Make(0, {100, 300}, kObjTypeEnemy, false, true)->GetCharacterInfo()->pos.x, 84);
    // A re-spawn goes back to the placement itself.
    first->ReInitCharacter(40);
    EXPECT_EQ(first->GetCharacterInfo()->pos.x, 100);
}

// The two animation steps carry the character into pattern 1 and to (109, 299). Several fields are
// then spoiled by hand, so a field that the re-initialisation forgets keeps a value that differs
// from its start value.
TEST_F(CharacterPlayback, ReInitPutsTheCharacterBackAtItsStart) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0, {100, 300});
    S_CHARACTER_INFO* info = c->GetCharacterInfo();
    c->SetAnimate(2, false);
    c->SetAnimate(4, false);
    ASSERT_EQ(info->pattern, fx.Patterns().GetPattern(1));
    info->hitPoint = 3;
    info->push = 4;
    info->state |= kCharStateAirborne;
    info->direction = -1;
    c->ReInitCharacter(50);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(0));
    EXPECT_EQ(info->motionFrameIndex, 0);
    // The first frame's delay counts from the cycle passed in, not from 0. With a start of 0 at
    // cycle 50, the elapsed steps would already be past the delay of 2.
    EXPECT_EQ(info->frameStartCycle, 50);
    EXPECT_EQ(info->hitPoint, 100);
    EXPECT_EQ(info->push, 0);
    EXPECT_EQ(info->direction, 1.0f);
    EXPECT_EQ(info->pos.x, 100);
    EXPECT_EQ(info->pos.y, 300);
    // Equality also shows that the change-motion bit, set by the switch at cycle 4, is cleared
    // along with the airborne bit.
    EXPECT_EQ(info->state, kCharStateActive | kCharStateEntered);
    EXPECT_EQ(c->GetCharacterInfoPrivate()->lastLink, nullptr);
}

// GetSprite has two forms. Given an index it only looks the sprite up, and gives null past the
// end; given a frame it also sets the texture rect, shows that frame's sprite and hides the other.
TEST_F(CharacterPlayback, SpritesFollowTheFrameTexture) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0);
    ASSERT_EQ(c->GetCountSprite(), 2);
    EXPECT_EQ(c->GetSprite(2), nullptr);
    EXPECT_EQ(c->GetSprite(0)->GetTextureRect(), (engine::Rect{10, 10, 10, 10}));
    engine::Sprite* s1 = c->GetSprite(fx.Sheet().GetXFrameInfo(1));
    EXPECT_EQ(s1, c->GetSprite(1));
    EXPECT_TRUE(s1->IsVisible());
    EXPECT_FALSE(c->GetSprite(0)->IsVisible());
    EXPECT_EQ(s1->GetTextureRect(), (engine::Rect{20, 0, 20, 40}));
    engine::Sprite* s0 = c->GetSprite(fx.Sheet().GetXFrameInfo(2));
    EXPECT_EQ(s0, c->GetSprite(0));
    EXPECT_TRUE(s0->IsVisible());
    EXPECT_FALSE(s1->IsVisible());
    c->SetAllSpriteVisible(true);
    EXPECT_TRUE(s1->IsVisible());
    // A taken sprite is still the character's to use.
    std::unique_ptr<engine::Sprite> taken = c->TakeSprite(1);
    // Ownership has moved to the caller while the character keeps using the same pointer, so the
    // caller must keep the sprite alive for as long as the character may draw with it.
    EXPECT_EQ(taken.get(), s1);
    EXPECT_EQ(c->GetSprite(1), s1);
    // The sprite taken above still belongs to its unique_ptr. Ending the character has to drop its
    // pointer without deleting it, or the sprite would be freed twice.
    c->EndCharacter();
    EXPECT_EQ(c->GetCountSprite(), 0);
    EXPECT_EQ(c->GetEventManager(), nullptr);
}

// Frames 0 and 1 last 2 steps each, so the frame changes at cycle 2 and the pattern at cycle 4. A
// frame's movement is added on entering it, a link's offset on switching.
TEST_F(CharacterPlayback, FrameAdvancesWhenItsDelayRunsOutAndSwitchesAtTheEndOfTheSwitchFrame) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0, {100, 300});
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    c->SetAnimate(1, false);
    EXPECT_EQ(info->motionFrameIndex, 0);
    c->SetAnimate(2, false);  // frame 0's 2 steps are over; frame 1 moves (4, 1)
    EXPECT_EQ(info->motionFrameIndex, 1);
    EXPECT_EQ(info->frameStartCycle, 2);
    EXPECT_EQ(info->pos.x, 104);
    EXPECT_EQ(info->pos.y, 301);
    c->SetAnimate(3, false);  // the switch frame is current, but its delay has not run out
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(0));
    EXPECT_FALSE(c->GetState(kCharStateChangeMotion));
    c->SetAnimate(4, false);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(1));
    EXPECT_EQ(info->motionFrameIndex, 0);
    EXPECT_EQ(info->frameStartCycle, 4);
    // 104 + 5 from the link's offset; y goes from 301 to 299 by its -2.
    EXPECT_EQ(info->pos.x, 109);
    EXPECT_EQ(info->pos.y, 299);
    EXPECT_TRUE(c->GetState(kCharStateChangeMotion));
    EXPECT_EQ(c->GetCharacterInfoPrivate()->lastLink, fx.Patterns().GetPattern(0)->GetLink(0));
    EXPECT_EQ(info->link, fx.Patterns().GetPattern(1)->GetLink(0));
    // The bit outlasts the step that set it until this call clears it, so other code can still see
    // the change after SetAnimate returns.
    c->UnsetChangeMotion();
    EXPECT_FALSE(c->GetState(kCharStateChangeMotion));
}

// Force skips the delay check but not the choice between next frame and switch. Unforced, neither
// call would do anything: one step has passed at cycle 1, and again at cycle 2 had the frame begun
// at 1.
TEST_F(CharacterPlayback, ForceStepsAtOnce) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0, {100, 300});
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    c->SetAnimate(1, true);  // not the switch frame: the next frame
    EXPECT_EQ(info->motionFrameIndex, 1);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(0));
    c->SetAnimate(2, true);  // the switch frame: the switch
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(1));
}

// Elapsed steps must equal the delay, not reach it. A caller therefore has to pass through each
// cycle: once 2 is skipped, the elapsed counts 3, 4 and 10 no longer match and the frame stays.
TEST_F(CharacterPlayback, DelayIsComparedForEquality) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0, {100, 300});
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    c->SetAnimate(1, false);
    c->SetAnimate(3, false);  // step 2 was missed: 3 steps have passed, the delay is 2
    c->SetAnimate(4, false);
    c->SetAnimate(10, false);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(0));
    EXPECT_EQ(info->motionFrameIndex, 0);
    EXPECT_EQ(info->frameStartCycle, 0);
    // A forced step is the way out. It also restarts the count at 11, so delays work normally
    // again from here.
    c->SetAnimate(11, true);
    EXPECT_EQ(info->motionFrameIndex, 1);
    EXPECT_EQ(info->frameStartCycle, 11);
}

TEST_F(CharacterPlayback, SwitchFrameBeyondTheMotionSwitchesOnEnteringTheRange) {
    // Walk link: entry 0 (frame 0) switches at the end of frame 0 with (10, 0); entry 1
    // (frames 1 and 2) has a switch frame past the motion and moves (20, 0) to frame 1.
    const PatternSetDesc set =
        Set({Pattern(0, kWalk, kCharEventWalk,
                     {Link(0, kWalk, {Entry(2, 2, 0)}),
                      Link(1, kHold, {Entry(0, 0, 0, 10), Entry(2, 99, 1, 20)}, kCharEventWalk)}),
             Pattern(0, kHold, 0, {Link(1, kHold, {Entry(1, 1, 0)})})});
    ASSERT_TRUE(fx.Load(set));
    {
        auto c = fx.Make(0, {100, 300});
        c->SetAnimate(2, false);
        // Adding the event only records it. ManageEventPattern then picks the link and the entry
        // covering the current frame, and the switch itself waits for SetAnimate.
        c->GetEventManager()->AddEvent1(kCharEventWalk);
        c->ManageEventPattern();
        ASSERT_EQ(c->GetCharacterInfo()->linkEntry,
                  fx.Patterns().GetPattern(0)->GetLinkInfoFrame(1, 1));
        c->SetAnimate(3, false);  // frame 1's delay is not over, yet the switch happens now
        EXPECT_EQ(c->GetCharacterInfo()->pattern, fx.Patterns().GetPattern(1));
        EXPECT_EQ(c->GetCharacterInfo()->motionFrameIndex, 1);
        // 100, plus 4 for entering frame 1, plus the entry's 20.
        EXPECT_EQ(c->GetCharacterInfo()->pos.x, 124);
    }
    {
        auto c = fx.Make(0, {100, 300});
        // Here the event comes while frame 0 is current, so entry 0 applies. Its switch frame lies
        // inside the motion, and the delay has to run out as usual: nothing at cycle 1, the switch
        // at cycle 2.
        c->GetEventManager()->AddEvent1(kCharEventWalk);
        c->ManageEventPattern();
        c->SetAnimate(1, false);
        EXPECT_EQ(c->GetCharacterInfo()->pattern, fx.Patterns().GetPattern(0));
        c->SetAnimate(2, false);
        EXPECT_EQ(c->GetCharacterInfo()->pattern, fx.Patterns().GetPattern(1));
        // 100 + 10: frame 1 is not entered, so its movement of 4 is not added.
        EXPECT_EQ(c->GetCharacterInfo()->pos.x, 110);
    }
}

// The push moves the character first and is then divided by 2, dropping the fraction: 5, 2, 1, 0
// gives 105, 107, 108, 108. Rounding toward zero matters for negative values: rounding down would
// turn -1 into -1 again, and the push would not end.
TEST_F(CharacterPlayback, PushIsAppliedThenHalvedTowardZero) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    struct Case {
        int push;
        float x[4];
    };
    const Case cases[] = {
        {5, {105, 107, 108, 108}}, {-5, {95, 93, 92, 92}}, {1, {101, 101, 101, 101}}};
    for (const Case& k : cases) {
        auto c = fx.Make(0, {100, 300});
        c->GetCharacterInfo()->push = k.push;
        for (float x : k.x) {
            c->SetAnimate(1, false);  // never the end of a delay: only the push moves
            EXPECT_EQ(c->GetCharacterInfo()->pos.x, x) << k.push;
        }
        EXPECT_EQ(c->GetCharacterInfo()->push, 0);
    }
}

// Entering frame 1 moves by (4, 1), with x mirrored when facing left. In the air the x part is
// dropped unless the pattern has one of two attributes or the character's own fallAttr is set; the
// y part is applied in all six cases.
TEST_F(CharacterPlayback, AirborneFrameStepKeepsXOnlyWhereThePatternAllows) {
    struct Case {
        bool airborne;
        uint32_t patternAttr;
        int fallAttr;
        bool faceLeft;
        float x;
    };
    const Case cases[] = {
        {false, 0, -1, false, 104},
        {false, 0, -1, true, 96},
        {true, 0, -1, false, 100},
        {true, kPatternAttrLandSearch, -1, false, 104},
        {true, kPatternAttrAirborneExempt, -1, false, 104},
        {true, 0, 2, false, 104},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.Load(WalkThenHold(k.patternAttr)));
        auto c = fx.Make(0, {100, 300}, kObjTypeEnemy, k.faceLeft);
        if (k.airborne) c->SetState(kCharStateAirborne);
        c->GetCharacterInfo()->fallAttr = k.fallAttr;
        // Called directly, this moves to the next frame without looking at the delay.
        c->ChangeMotionFrame();
        EXPECT_EQ(c->GetCharacterInfo()->pos.x, k.x) << k.airborne << " " << k.patternAttr;
        EXPECT_EQ(c->GetCharacterInfo()->pos.y, 301);
    }
}

TEST_F(CharacterPlayback, PatternChangeSetsFacingJumpAndFollowingStateBits) {
    // 0 -> 1: reserves the attack, moves (5, 0), continues at frame 1 of a motion with a damage
    //         part bit; 1 reverses facing, is a jump and carries the state mark.
    // 1 -> 2: both jumps; 2 is a guard stance.   2 -> 3: the jump ends.
    const PatternSetDesc set = Set({
        Pattern(kPatternAttrNotInPlay, kWalk, 0,
                {Link(1, kBusyHigh, {Entry(2, 0, 1, 5)}, 0, 1, 0, kLinkAddReserveAttack)}),
        Pattern(kPatternAttrJump | kPatternAttrReverseFacing | kPatternAttrStateMark, kBusyHigh, 0,
                {Link(2, kWalk, {Entry(0, 0, 0), Entry(1, 1, 0), Entry(2, 2, 0)})}),
        Pattern(kPatternAttrJump | kPatternAttrGuard, kWalk, 0, {Link(3, kWalk, {Entry(2, 0, 0)})}),
        Pattern(0, kWalk, 0, {Link(0, kWalk, {Entry(2, 0, 0)})}),
    });
    ASSERT_TRUE(fx.Load(set));
    auto c = fx.Make(0, {100, 300});
    const S_CHARACTER_INFO* info = c->GetCharacterInfo();
    EXPECT_FALSE(c->GetState(kCharStateEntered));

    // Frame 0 is the switch frame of the first link, so the switch comes as soon as its 2 steps
    // are over.
    c->SetAnimate(2, false);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(1));
    EXPECT_EQ(info->direction, -1.0f);
    // Facing is reversed before the offset is applied: 100 - 5 = 95. The other order would give
    // 105.
    EXPECT_EQ(info->pos.x, 95);  // the offset goes the new way
    EXPECT_EQ(info->motionFrameIndex, 1);
    EXPECT_TRUE(c->GetStateAllSet(kCharStateJumpMask));
    EXPECT_EQ(c->GetEventManager()->GetJumpCycle(), 2);
    EXPECT_TRUE(c->GetState(kCharStateEntered));
    EXPECT_TRUE(c->GetState(kCharStateMarked));
    EXPECT_FALSE(c->GetState(kCharStateGuard));
    EXPECT_TRUE(c->GetState(kCharStateHitMotion));
    EXPECT_EQ(c->GetAttackReserved(), 1);
    // Entry 0 of the new link ends below the frame entered at: the last entry, not the middle one.
    EXPECT_EQ(info->linkEntry, fx.Patterns().GetPattern(1)->GetLinkInfoFrame(0, 2));

    c->SetAnimate(4, false);  // frame 2
    c->SetAnimate(6, false);  // end of the switch frame 2
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(2));
    EXPECT_EQ(info->direction, -1.0f);
    // Going from one jump pattern to another continues the same jump. Restarting would make this 6
    // and shift whatever is timed from the start of the jump.
    EXPECT_EQ(c->GetEventManager()->GetJumpCycle(), 2);  // not restarted
    EXPECT_TRUE(c->GetStateAllSet(kCharStateJumpMask));
    EXPECT_FALSE(c->GetState(kCharStateMarked));
    EXPECT_TRUE(c->GetState(kCharStateGuard));
    EXPECT_FALSE(c->GetState(kCharStateHitMotion));

    c->SetAnimate(8, false);
    EXPECT_EQ(info->pattern, fx.Patterns().GetPattern(3));
    // GetState is non-zero if any bit of the mask is set, so this demands that the whole jump mask
    // is gone. A false GetStateAllSet would still allow some of it to remain.
    EXPECT_FALSE(c->GetState(kCharStateJumpMask));
    EXPECT_FALSE(c->GetState(kCharStateGuard));
    // The reservation made by the first link survives the two later switches.
    EXPECT_EQ(c->GetAttackReserved(), 1);
}

// The start pattern is not in play, so the entered bit can come only from the switch. The switch
// itself takes place in all three cases; just the bit depends on being active and inside the map.
TEST_F(CharacterPlayback, PatternChangeEntersOnlyAnActiveCharacterInsideTheMap) {
    const PatternSetDesc set =
        Set({Pattern(kPatternAttrNotInPlay, kWalk, 0, {Link(1, kWalk, {Entry(2, 0, 0)})}),
             Pattern(0, kWalk, 0, {Link(1, kWalk, {Entry(2, 2, 0)})})});
    ASSERT_TRUE(fx.Load(set));
    struct Case {
        float x;
        bool active;
        bool entered;
    };
    for (const Case& k : {Case{100, true, true}, Case{-50, true, false}, Case{100, false, false}}) {
        auto c = fx.Make(0, {k.x, 300});
        if (!k.active) c->UnsetState(kCharStateActive);
        c->SetAnimate(2, false);
        ASSERT_EQ(c->GetCharacterInfo()->pattern, fx.Patterns().GetPattern(1));
        EXPECT_EQ(c->GetState(kCharStateEntered) != 0, k.entered) << k.x << " " << k.active;
    }
}

// The target is entered at frame 2. An airborne character looks at the first fall-start link
// there, index 2, and takes it if an entry reaches frame 2: one ending at 2 does, one ending at 1
// does not. Otherwise, on the ground or with the exempt attribute, it gets link 0.
TEST_F(CharacterPlayback, AirborneEntryTakesTheFirstLandingLinkWhenItCovers) {
    struct Case {
        bool airborne;
        uint32_t targetAttr;
        std::vector<PatternSetLinkEntryDesc> landingEntries;
        int link;
        int entry;
    };
    const Case cases[] = {
        {true, 0, {Entry(0, 0, 0), Entry(2, 2, 0)}, 2, 1},
        {true, 0, {Entry(1, 1, 0)}, 0, 0},  // passed; the later landing link is not examined
        {true, kPatternAttrAirborneExempt, {Entry(0, 0, 0), Entry(2, 2, 0)}, 0, 0},
        {false, 0, {Entry(0, 0, 0), Entry(2, 2, 0)}, 0, 0},
    };
    for (const Case& k : cases) {
        const PatternSetDesc set = Set({
            Pattern(0, kWalk, 0, {Link(1, kWalk, {Entry(2, 0, 2)})}),
            Pattern(
                k.targetAttr, kWalk, 0,
                {Link(0, kWalk, {Entry(2, 2, 0)}), Link(0, kWalk, {Entry(2, 2, 0)}, kCharEventWalk),
                 Link(0, kWalk, k.landingEntries, kCharEventFallStart),
                 Link(0, kWalk, {Entry(2, 2, 0)}, kCharEventFallStart)}),
        });
        ASSERT_TRUE(fx.Load(set));
        auto c = fx.Make(0, {100, 300});
        if (k.airborne) c->SetState(kCharStateAirborne);
        c->GetEventManager()->AddEvent1(kCharEventWalk);
        c->SetAnimate(2, false);
        const CXPattern* target = fx.Patterns().GetPattern(1);
        ASSERT_EQ(c->GetCharacterInfo()->pattern, target);
        EXPECT_EQ(c->GetCharacterInfo()->link, target->GetLink(k.link)) << k.airborne;
        EXPECT_EQ(c->GetCharacterInfo()->linkEntry, target->GetLinkInfoFrame(k.link, k.entry));
        // The switch neither acts on the pending walk event, although link 1 waits for it, nor
        // removes it.
        EXPECT_EQ(c->GetEventBit(), kCharEventWalk);  // events stay
    }
}

// Moving the cycle count back by 1000000 has to move the stored start cycles back too, or
// differences between them break. Jump and fall cycles are shifted for the rising character and
// left alone for the one on the ground.
TEST_F(CharacterPlayback, ResetCycleKeepsDelaysRunning) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto air = fx.Make(0, {100, 300});
    auto ground = fx.Make(0, {100, 300});
    for (CXCharacter* c : {air.get(), ground.get()}) {
        c->ReInitCharacter(999999);
        c->GetEventManager()->StartJumpUp(999990);
        c->GetEventManager()->AddEvent4(kCharEventFallStart, 50, 999995, 0);
    }
    air->SetState(kCharStateRising);
    air->SetAnimate(999999, false);
    air->ResetCycle(1000000);
    ground->ResetCycle(1000000);
    EXPECT_EQ(air->GetCycle(), 0);
    // 999999 - 1000000 = -1. Negative start cycles are valid values here, not markers for "none".
    EXPECT_EQ(air->GetCharacterInfo()->frameStartCycle, -1);
    EXPECT_EQ(air->GetEventManager()->GetJumpCycle(), -10);
    EXPECT_EQ(air->GetEventManager()->GetFallStartCycle(), -5);
    EXPECT_EQ(ground->GetEventManager()->GetJumpCycle(), 999990);
    EXPECT_EQ(ground->GetEventManager()->GetFallStartCycle(), 999995);
    // 1 - (-1) = 2 equals the delay. With the start left at 999999 the difference would be
    // -999998, and the frame would stay.
    air->SetAnimate(1, false);  // 2 steps after the frame began
    EXPECT_EQ(air->GetCharacterInfo()->motionFrameIndex, 1);
    EXPECT_EQ(air->GetCharacterInfo()->frameStartCycle, 1);
}

// Reserving leaves the position alone until the next SetAnimate. With an area, y comes from the
// area's top and the point's 50 is ignored; without one, the point's y is used.
TEST_F(CharacterPlayback, ReservedDropHappensAtTheEndOfTheNextStep) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    struct Case {
        bool withArea;
        float y;
    };
    for (const Case& k : {Case{true, kAreaTop + kOriginY}, Case{false, 50}}) {
        auto c = fx.Make(0, {100, 300});
        S_CHARACTER_INFO* info = c->GetCharacterInfo();
        c->SetState(kCharStateAirborne);
        info->landAttr1 = 2;
        info->landAttr2 = 3;
        const POS_POINT at = {300, 50};
        c->ReserveDropInMap(&at, k.withArea ? fx.Map().GetArea(0) : nullptr);
        EXPECT_EQ(info->pos.x, 100);
        // One step is short of the frame's delay of 2, so no frame movement mixes with the drop
        // and x is exactly 300.
        c->SetAnimate(1, false);
        EXPECT_EQ(info->pos.x, 300);
        EXPECT_EQ(info->pos.y, k.y);
        EXPECT_FALSE(c->GetState(kCharStateAirborne));
        EXPECT_EQ(info->landAttr1, -1);
        EXPECT_EQ(info->landAttr2, -1);
        // A value unlike the drop point, so that a second drop would show.
        info->pos.x = 5;
        c->SetAnimate(1, false);  // the reservation was used up
        EXPECT_EQ(info->pos.x, 5);
    }
}

// SetPos, but not SetPosX, resets both land attributes to -1, as they describe the place just
// left. Screen-fixed characters keep theirs.
TEST_F(CharacterPlayback, SetPosForgetsTheLandUnlessScreenFixed) {
    ASSERT_TRUE(fx.Load(WalkThenHold()));
    auto c = fx.Make(0);
    S_CHARACTER_INFO* info = c->GetCharacterInfo();
    info->landAttr1 = info->landAttr2 = 4;
    c->SetPosX(7);
    EXPECT_EQ(info->landAttr1, 4);
    c->SetPos(8, 9);
    EXPECT_EQ(info->pos.x, 8);
    EXPECT_EQ(info->pos.y, 9);
    EXPECT_EQ(info->landAttr1, -1);
    EXPECT_EQ(info->landAttr2, -1);
    c->SetAttr(CXCharacter::kAttrScreenFixed);
    info->landAttr1 = info->landAttr2 = 4;
    const POS_POINT p = {1, 2};
    c->SetPos(&p);
    EXPECT_EQ(info->pos.x, 1);
    EXPECT_EQ(info->landAttr1, 4);
    EXPECT_EQ(info->landAttr2, 4);
}

}  // namespace
}  // namespace character_test
