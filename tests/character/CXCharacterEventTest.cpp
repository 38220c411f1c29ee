/*
 * Tests how a character turns pending events into a pending link of its pattern. A test loads a
 * small pattern set, makes a character, usually adds event bits and calls ManageEventPattern, then
 * checks the link now pending and the bits left over. Pattern 0 carries the links under test, with
 * its natural link at index 0, so a pending link 0 means that no event link was taken. The
 * leftover bits show which tries consumed their triggers.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "character/BlowFlag.h"
#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "map/ObjTypeKind.h"
#include "resource/LinkTermsAttr.h"
#include "resource/PatternAttr.h"

namespace character_test {
namespace {

constexpr uint32_t kAllEvents = 0xFFFFFFFF;
// With kAnd a link needs all of its trigger bits pending; with kOr one of them is enough.
constexpr uint8_t kAnd = 0;
constexpr uint8_t kOr = 1;

// The natural link of a walking pattern 0: back to itself at the end of the motion.
PatternSetLinkDesc Natural() {
    return Link(0, kWalk, {Entry(2, 2, 0)});
}

// Pattern 0 (walking, with these links after the natural one) and pattern 1 (holding).
PatternSetDesc WithLinks(std::vector<PatternSetLinkDesc> links, uint32_t attr = 0,
                         int32_t motion = kWalk, uint32_t mask = kAllEvents) {
    // The natural link goes in front, so the first link given by a test has index 1.
    links.insert(links.begin(), Natural());
    return Set({Pattern(attr, motion, mask, std::move(links)),
                Pattern(0, kHold, kAllEvents, {Link(1, kHold, {Entry(1, 1, 0)})})});
}

// A link to pattern 1 covering frames 0 … 2 in one entry.
PatternSetLinkDesc ToHold(uint32_t trigger, uint8_t orTerms = kOr, uint8_t termsAttr = 0) {
    return Link(1, kHold, {Entry(2, 2, 0)}, trigger, orTerms, termsAttr);
}
// The same covering only frame 0: passed once the character is on frame 1.
PatternSetLinkDesc ToHoldFromFrame0(uint32_t trigger, uint8_t orTerms = kOr) {
    return Link(1, kHold, {Entry(0, 0, 0)}, trigger, orTerms);
}

// Links are told apart by address, so a character must be checked against the set it was made
// from. Tests that load in a loop therefore make a new character after each load.
class CharacterEvents : public ::testing::Test {
protected:
    // The index of the pattern-0 link that is pending, -1 when it is none of them.
    int PendingLink(const CXCharacter& c) const {
        const CXPattern* p = fx.Patterns().GetPattern(0);
        for (int i = 0; i < p->GetCountLink(); ++i) {
            if (c.GetCharacterInfo()->link == p->GetLink(i)) return i;
        }
        return -1;
    }
    // Moves a fresh character of pattern 0 on to frame 1.
    std::unique_ptr<CXCharacter> OnFrame1(bool faceLeft = false) {
        auto c = fx.Make(0, {100, 300}, kObjTypeEnemy, faceLeft);
        c->SetAnimate(2, false);
        EXPECT_EQ(c->GetCharacterInfo()->motionFrameIndex, 1);
        return c;
    }

    CharacterFixture fx;
};

TEST_F(CharacterEvents, EventsOutsideThePatternMaskAreDropped) {
    // The mask lets through run only, while the link listens for walk. Walk is dropped before
    // matching, and run stays pending because no link tried it.
    ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventWalk)}, 0, kWalk, kCharEventRun)));
    auto c = fx.Make(0);
    c->GetEventManager()->AddEvent1(kCharEventWalk | kCharEventRun);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 0);
    EXPECT_EQ(c->GetEventBit(), kCharEventRun);
}

TEST_F(CharacterEvents, InactiveCharacterRaisesOutOfPlayEveryStep) {
    ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventOutOfPlay)})));
    auto c = fx.Make(0);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 0);
    // No event is added by the test: without the active state ManageEventPattern raises
    // out-of-play itself, and the link then consumes it.
    c->UnsetState(kCharStateActive);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 1);
    EXPECT_EQ(c->GetEventBit(), 0u);
}

// Links 1 to 4 listen for walk, attack, hit and front wall. In the air walk and attack match
// nothing, unless the pattern has the exempt attribute, while hit and front wall still reach links
// 3 and 4.
TEST_F(CharacterEvents, AirborneHearsOnlyHitsLandingsFallsAndWalls) {
    struct Case {
        bool airborne;
        uint32_t attr;
        uint32_t event;
        int link;
    };
    const Case cases[] = {
        {false, 0, kCharEventWalk, 1},  {true, 0, kCharEventWalk, 0},
        {true, 0, kCharEventAttack, 0}, {true, kPatternAttrAirborneExempt, kCharEventWalk, 1},
        {true, 0, kCharEventHit, 3},    {true, 0, kCharEventWallFront, 4},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventWalk), ToHold(kCharEventAttack),
                                       ToHold(kCharEventHit), ToHold(kCharEventWallFront)},
                                      k.attr)));
        auto c = fx.Make(0);
        if (k.airborne) c->SetState(kCharStateAirborne);
        c->GetEventManager()->AddEvent1(k.event);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), k.link) << k.airborne << " " << k.attr << " " << k.event;
        // A filtered event is not matched, but stays pending.
        EXPECT_EQ(c->GetEventBit(), k.link == 0 ? k.event : 0u);
    }
}

TEST_F(CharacterEvents, AndLinkNeedsEveryTriggerBitAndTakesThePushFromTheHit) {
    ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventHit | kCharEventWalk, kAnd)})));
    {
        auto c = fx.Make(0);
        c->GetEventManager()->AddEvent1(kCharEventWalk);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), 0);
        EXPECT_EQ(c->GetEventBit(), kCharEventWalk);  // never tried: nothing consumed
    }
    struct Case {
        uint32_t blow;
        int push;
    };
    // The sign of the push comes from the direction of the blow: 7 toward minus x is stored as -7,
    // and without a direction it stays 7. The damage of 12 is not taken, because this link is not
    // marked as a damage link.
    for (const Case& k : {Case{kBlowTowardMinusX, -7}, Case{kBlowTowardPlusX, 7}, Case{0, 7}}) {
        auto c = fx.Make(0);
        c->GetEventManager()->AddEvent3(kCharEventHit | kCharEventWalk, 12, 7, k.blow);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), 1);
        EXPECT_EQ(c->GetCharacterInfo()->push, k.push);
        EXPECT_EQ(c->GetEventBit(), 0u);
        EXPECT_EQ(c->GetCharacterInfo()->hitPoint, 100);  // no damage reaction on this path
    }
}

TEST_F(CharacterEvents, HitAmongOtherEventsFiresAnAndLinkOnTheHitAlone) {
    ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventHit, kAnd)})));
    auto c = fx.Make(0);
    c->GetEventManager()->AddEvent3(kCharEventHit | kCharEventWalk, 12, 7, kBlowTowardPlusX);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 1);
    EXPECT_EQ(c->GetCharacterInfo()->push, 7);
}

// On frame 1 both links are tried but fail, because they cover frame 0 only. A failed try still
// uses up its trigger bit, so walk and run are gone; no link listens for stop, which remains.
TEST_F(CharacterEvents, FailedTriesConsumeTheirTriggerBits) {
    ASSERT_TRUE(fx.Load(
        WithLinks({ToHoldFromFrame0(kCharEventWalk, kAnd), ToHoldFromFrame0(kCharEventRun, kOr)})));
    auto c = OnFrame1();
    c->GetEventManager()->AddEvent1(kCharEventWalk | kCharEventRun | kCharEventStop);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 0);
    EXPECT_EQ(c->GetEventBit(), kCharEventStop);
}

// Link 1 fails on frame 1. For this event the failure must not use up the bit, or link 2, which
// waits for the same one, could not be reached.
TEST_F(CharacterEvents, AvoidRepeatTriesEachLinkInTurn) {
    ASSERT_TRUE(fx.Load(
        WithLinks({ToHoldFromFrame0(kCharEventAvoidRepeat), ToHold(kCharEventAvoidRepeat)})));
    auto c = OnFrame1();
    c->GetEventManager()->AddEvent1(kCharEventAvoidRepeat);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 2);
    EXPECT_EQ(c->GetCharacterInfo()->linkEntry,
              fx.Patterns().GetPattern(0)->GetLinkInfoFrame(2, 0));
}

// On frame 1 the usual choice is entry 1, since entry 0 covers frame 0 only. An at-once attribute
// forces entry 0, but just for its own event: the attack attribute does nothing for
// kCharEventNoAvoidRoute, and the other does nothing for an attack.
TEST_F(CharacterEvents, AtOnceLinksUseEntryZeroWhateverTheFrame) {
    struct Case {
        uint32_t event;
        uint8_t termsAttr;
        int entry;
    };
    const Case cases[] = {
        {kCharEventAttack, kLinkTermsAtOnceOnAttack, 0},
        {kCharEventAttack, 0, 1},
        {kCharEventAttack, kLinkTermsAtOnceOnEvent2, 1},
        {kCharEventNoAvoidRoute, kLinkTermsAtOnceOnEvent2, 0},
        {kCharEventNoAvoidRoute, 0, 1},
        {kCharEventNoAvoidRoute, kLinkTermsAtOnceOnAttack, 1},
        // The damage reaction that follows a forced damage link picks the entry again.
        {kCharEventHit, kLinkTermsDamage, 1},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.Load(WithLinks(
            {Link(1, kHold, {Entry(0, 0, 0), Entry(2, 2, 1)}, k.event, kOr, k.termsAttr)})));
        auto c = OnFrame1();
        c->GetEventManager()->AddEvent1(k.event);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), 1) << k.event << " " << int{k.termsAttr};
        EXPECT_EQ(c->GetCharacterInfo()->linkEntry,
                  fx.Patterns().GetPattern(0)->GetLinkInfoFrame(1, k.entry))
            << k.event << " " << int{k.termsAttr};
    }
}

TEST_F(CharacterEvents, FallStartPassesOverLinksTheGeneralRuleWouldTry) {
    // A hit on a link that is no damage link goes to the general rule, which a fall suspends.
    ASSERT_TRUE(fx.Load(WithLinks({ToHold(kCharEventHit), ToHold(kCharEventFallStart)})));
    auto c = fx.Make(0);
    c->GetEventManager()->AddEvent1(kCharEventHit);
    c->GetEventManager()->AddEvent4(kCharEventFallStart, 300, 1, 0);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 2);
}

// The two links lead +10 and -10, turned round when the character faces left. Falling toward -1
// and facing right, link 1 leads the wrong way and link 2 is taken. A fall direction of 0, or a
// frame that gives none, takes the first.
TEST_F(CharacterEvents, FallDirectionChoosesLinksLeadingItsWay) {
    struct Case {
        int32_t motion;
        float fallDir;
        bool faceLeft;
        int link;
    };
    const Case cases[] = {
        {kFallFrames, -1, false, 2}, {kFallFrames, 1, false, 1}, {kFallFrames, 0, false, 1},
        {kFallFrames, -1, true, 1},                          // facing left, +10 leads toward -x
        {kFallFrames, 1, true, 2},   {kWalk, -1, false, 1},  // a frame that gives no direction
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.Load(WithLinks({Link(1, kHold, {Entry(2, 2, 0, 10)}, kCharEventFallStart),
                                       Link(1, kHold, {Entry(2, 2, 0, -10)}, kCharEventFallStart)},
                                      0, k.motion)));
        auto c = fx.Make(0, {100, 300}, kObjTypeEnemy, k.faceLeft);
        c->GetEventManager()->AddEvent4(kCharEventFallStart, 300, 1, k.fallDir);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), k.link) << k.motion << " " << k.fallDir << " " << k.faceLeft;
    }
}

// Damage links in order: 1 behind-middle (frame 0 only), 2 front-middle, 3 behind-high,
// 4 front-low, 5 behind-middle again.
PatternSetDesc DamageSet() {
    // The links share trigger and target. They differ in motion, which decides the part and side a
    // link answers, and in the last frame they cover.
    auto damage = [](int32_t motion, int32_t last) {
        return Link(1, motion, {Entry(last, last, 0)}, kCharEventHit, kOr, kLinkTermsDamage);
    };
    return WithLinks({damage(kHitBehindMid, 0), damage(kHitFrontMid, 2), damage(kHitBehindHigh, 2),
                      damage(kHitFrontLow, 2), damage(kHitBehindMid, 2)});
}

// A damage link is first forced in, then the reaction looks for one whose part and side fit the
// blow. Facing left, a low blow toward +x comes from the front and selects link 4. When none fits,
// the forced link remains, and the damage is taken all the same: 100 - 30 = 70.
TEST_F(CharacterEvents, DamageLinkAnswersThePartAndSideOfTheBlow) {
    struct Case {
        bool faceLeft;
        bool onFrame1;
        uint32_t flags;
        int link;
        int push;
    };
    const Case cases[] = {
        // Facing right, a blow toward +x comes from behind.
        {false, false, kBlowTowardPlusX | kBlowPartMiddle, 1, 8},
        {false, false, kBlowTowardMinusX | kBlowPartMiddle, 2, -8},
        {true, false, kBlowTowardPlusX | kBlowPartLow, 4, 8},
        {false, false, kBlowTowardPlusX | kBlowPartHigh, 3, 8},
        {false, false, kBlowTowardPlusX | kBlowPartHigh | kBlowPartMiddle, 1, 8},  // middle first
        // No direction selects nothing: the forced damage link stays.
        {false, false, kBlowPartMiddle, 1, 8},
        // Behind and low: no link answers; the forced one stays and the push is not turned.
        {true, false, kBlowTowardMinusX | kBlowPartLow, 1, 8},
        // Link 1 covers only frame 0.
        {false, true, kBlowTowardPlusX | kBlowPartMiddle, 5, 8},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(fx.Load(DamageSet()));
        auto c =
            k.onFrame1 ? OnFrame1(k.faceLeft) : fx.Make(0, {100, 300}, kObjTypeEnemy, k.faceLeft);
        c->GetEventManager()->AddEvent3(kCharEventHit, 30, 8, k.flags);
        c->ManageEventPattern();
        EXPECT_EQ(PendingLink(*c), k.link) << k.faceLeft << " " << std::hex << k.flags;
        EXPECT_EQ(c->GetCharacterInfo()->linkEntry,
                  fx.Patterns().GetPattern(0)->GetLinkInfoFrame(k.link, 0));
        EXPECT_EQ(c->GetCharacterInfo()->push, k.push) << k.faceLeft << " " << std::hex << k.flags;
        EXPECT_EQ(c->GetCharacterInfo()->hitPoint, 70);
        EXPECT_EQ(c->GetEventBit(), 0u);
    }
}

// Hit points may go below zero: 100 - 120 = -20. The hit and walk bits are gone after the switch
// and the mortal event is raised afterwards, so it alone is left pending.
TEST_F(CharacterEvents, MortalBlowRaisesTheMortalEventAfterTheSwitch) {
    ASSERT_TRUE(fx.Load(DamageSet()));
    auto c = fx.Make(0);
    c->GetEventManager()->AddEvent3(kCharEventHit | kCharEventWalk, 120, 0,
                                    kBlowTowardPlusX | kBlowMortal);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 1);
    EXPECT_EQ(c->GetEventBit(), kCharEventMortal);
    EXPECT_EQ(c->GetCharacterInfo()->hitPoint, -20);
}

TEST_F(CharacterEvents, MortalEventSurvivesTheBitsAnEarlierFailedTryConsumed) {
    // Link 1 fails on frame 1 and would consume walk and mortal; link 2 is a damage link.
    ASSERT_TRUE(fx.Load(WithLinks(
        {ToHoldFromFrame0(kCharEventWalk | kCharEventMortal),
         Link(1, kHitBehindMid, {Entry(2, 2, 0)}, kCharEventHit, kOr, kLinkTermsDamage)})));
    auto c = OnFrame1();
    // Mortal comes in as a blow flag, not as an event bit. Its event has to be raised after the
    // consumed bits are removed, or the failed try of link 1 would take it away.
    c->GetEventManager()->AddEvent3(kCharEventHit | kCharEventWalk, 120, 0,
                                    kBlowTowardPlusX | kBlowMortal);
    c->ManageEventPattern();
    EXPECT_EQ(PendingLink(*c), 2);
    EXPECT_EQ(c->GetEventBit(), kCharEventMortal);
}

// Commands 1 to 3 and 101 raise one event each. 0, 4 and 102 lie just outside those values and
// raise nothing.
TEST_F(CharacterEvents, CommandsRaiseTheirEvents) {
    struct Case {
        int command;
        uint32_t event;
    };
    const Case cases[] = {{1, kCharEventAttack},
                          {2, kCharEventStop},
                          {3, kCharEventShortStep},
                          {101, kCharEventHangMoveOn},
                          {0, 0},
                          {4, 0},
                          {102, 0}};
    ASSERT_TRUE(fx.Load(WithLinks({})));
    for (const Case& k : cases) {
        auto c = fx.Make(0);
        c->SetEventWithCmd(k.command);
        EXPECT_EQ(c->GetEventBit(), k.event) << k.command;
    }
    auto c = fx.Make(0);
    c->SetTriggerMessage(0x4000);
    EXPECT_EQ(c->GetEventBit(), 0x4000u);
}

// The simulated try works on a copy. On frame 1, link 1 passes with entry 1 and is written to the
// copy; link 2 covers frame 0 only, so the call returns false and leaves the copy on link 1. The
// character's own link and its walk bit stay as they were.
TEST_F(CharacterEvents, SimulatedLinkChangesOnlyTheCopy) {
    ASSERT_TRUE(fx.Load(WithLinks({Link(1, kHold, {Entry(0, 0, 0), Entry(2, 2, 1)}, kCharEventWalk),
                                   ToHoldFromFrame0(kCharEventWalk)})));
    auto c = OnFrame1();
    c->GetEventManager()->AddEvent1(kCharEventWalk);
    S_CHARACTER_INFO copy = *c->GetCharacterInfo();
    const CXPattern* p = fx.Patterns().GetPattern(0);
    EXPECT_TRUE(c->ManageEventPatternLinkFrameForSimul(p->GetLink(1), &copy));
    EXPECT_EQ(copy.link, p->GetLink(1));
    EXPECT_EQ(copy.linkEntry, p->GetLinkInfoFrame(1, 1));
    EXPECT_FALSE(c->ManageEventPatternLinkFrameForSimul(p->GetLink(2), &copy));
    EXPECT_EQ(copy.link, p->GetLink(1));
    EXPECT_EQ(PendingLink(*c), 0);
    EXPECT_EQ(c->GetEventBit(), kCharEventWalk);
}

}  // namespace
}  // namespace character_test
