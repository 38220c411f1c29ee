/*
 * Tests how enemies queue up on both sides of a hero: who gets in, in which order, who leaves, and
 * where each one's slot lies. Enemies are made at chosen x positions and added directly or through
 * the reserve. Marks, states and positions are then changed by hand, one of the formation's update
 * calls runs, and the queue order is compared with the record each fighter carries. Index 0 is the
 * front of a queue, next to the hero, on both sides.
 */
#include "combat/CXAttackFormation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HitFixture.h"
#include "character/CharacterState.h"
#include "combat/S_INFO_IN_ATTACK_FORMATION.h"
#include "resource/CXAttackRoute.h"

namespace hits_test {
namespace {

// The middle of the land from 0 to 2000, so both sides start with 1000 units of room.
constexpr float kHeroX = 1000;

// A formation for a hero at x 1000 on land from 0 to 2000 at level 0, and enemies made on
// demand.
class FormationTest : public ::testing::Test {
protected:
    // The formation has to be active before anything can be added. The hero and the edges are what
    // sides, slots and room are measured from, and some tests move an edge later to get a certain
    // room.
    FormationTest() {
        m_hero = m_fx.MakeFighter(kHeroX);
        m_formation.SetActive(true);
        m_formation.SetPC(m_hero.get());
        m_formation.SetLevel(0);
        m_formation.SetLeftEdge(0);
        m_formation.SetRightEdge(2000);
    }

    // m_enemies owns the fighter, and the returned pointer stays good while the vector grows. By
    // default an enemy faces right, which is towards the hero on the left side and away from him
    // on the right.
    CXFighterCharacter* Enemy(float x, int area = kAreaLevel0, bool faceLeft = false) {
        m_enemies.push_back(m_fx.MakeFighter(x, area, faceLeft));
        return m_enemies.back().get();
    }
    // The record belongs to the fighter and not to the queue, so it can still be read after the
    // fighter has left.
    static S_INFO_IN_ATTACK_FORMATION& Rec(CXFighterCharacter* f) {
        return *f->GetInfoInAttackFormation();
    }
    // No attack is played: pointing attackRoute at the fixture's blank route is enough to make the
    // formation treat the fighter as attacking.
    void SetAttacking(CXFighterCharacter* f) { f->GetCharacterInfoFight()->attackRoute = &m_route; }
    // The left queue's members by their x, front first.
    std::vector<float> LeftXs() const {
        std::vector<float> xs;
        for (int i = 0; i < m_formation.GetCountLeftEnemy(); ++i) {
            xs.push_back(m_formation.GetLeftChar(i)->GetCharacterInfo()->pos.x);
        }
        return xs;
    }
    std::vector<float> RightXs() const {
        std::vector<float> xs;
        for (int i = 0; i < m_formation.GetCountRightEnemy(); ++i) {
            xs.push_back(m_formation.GetRightChar(i)->GetCharacterInfo()->pos.x);
        }
        return xs;
    }
    // Every member's index, neighbours and place agree with the queue order.
    void ExpectLinked(int side) {
        // A negative side means the left queue, any other value the right one.
        const int n = side < 0 ? m_formation.GetCountLeftEnemy() : m_formation.GetCountRightEnemy();
        for (int i = 0; i < n; ++i) {
            CXFighterCharacter* m =
                side < 0 ? m_formation.GetLeftChar(i) : m_formation.GetRightChar(i);
            // For the front member this asks for index -1, and the lookup behind the last one asks
            // for index n. Both are expected to give null, which is what the links at the two ends
            // must then hold.
            CXFighterCharacter* ahead =
                side < 0 ? m_formation.GetLeftChar(i - 1) : m_formation.GetRightChar(i - 1);
            CXFighterCharacter* behind =
                side < 0 ? m_formation.GetLeftChar(i + 1) : m_formation.GetRightChar(i + 1);
            EXPECT_EQ(Rec(m).index, i);
            EXPECT_EQ(Rec(m).ahead, ahead ? ahead->GetCharacterInfo() : nullptr) << i;
            EXPECT_EQ(Rec(m).behind, behind ? behind->GetCharacterInfo() : nullptr) << i;
            EXPECT_TRUE(m->GetState(kCharStateFormation)) << i;
        }
    }

    // Members are destroyed in reverse order, so the formation goes before the fighters it points
    // to, and the fixture that made them goes last.
    HitFixture m_fx;
    std::unique_ptr<CXFighterCharacter> m_hero;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_enemies;
    CXAttackFormation m_formation;
    CXAttackRoute m_route;
};

TEST_F(FormationTest, ANewFormationIsEmptyAndInactive) {
    const CXAttackFormation f;
    EXPECT_FALSE(f.GetActive());
    EXPECT_EQ(f.GetCurAreaPC(), -1);
    EXPECT_EQ(f.GetPC(), nullptr);
    EXPECT_EQ(f.GetCountLeftEnemy() + f.GetCountRightEnemy() + f.GetCountReserve(), 0);
    EXPECT_FALSE(f.IsGateLeft() || f.IsGateRight());
    EXPECT_EQ(f.GetLeftChar(0), nullptr);
}

// A newcomer goes in front of the first member it leads by more than 18 units towards the hero,
// and to the end when there is none. The resulting queue is therefore not strictly sorted by x.
TEST_F(FormationTest, InsertionNeedsMoreThan18UnitsOfLead) {
    CXFighterCharacter* e800 = Enemy(800);
    // Set beforehand so that the check after the add shows that joining clears it.
    e800->SetState(kCharStateReissueMove);
    EXPECT_TRUE(m_formation.AddLeftEnemy(e800));
    EXPECT_FALSE(e800->GetState(kCharStateReissueMove));
    EXPECT_EQ(Rec(e800).place, kFormationPlaceLeft);
    // On joining, the slot lies 30 units outwards of the enemy's own x: 800 - 30 = 770 here, and
    // 1200 + 30 = 1230 on the right.
    EXPECT_FLOAT_EQ(Rec(e800).slotX, 770);

    m_formation.AddLeftEnemy(Enemy(700));  // further out: appended
    m_formation.AddLeftEnemy(Enemy(900));  // 100 nearer the hero: in front
    // Exactly 18 nearer than 800 is not enough; it goes in front of 700 instead.
    m_formation.AddLeftEnemy(Enemy(818));
    m_formation.AddLeftEnemy(Enemy(818.5f));  // 18.5 nearer than 800
    // 818 leads 800 by exactly 18 and is passed on to 700, which it leads by 118; 818.5 leads 800
    // by 18.5 and gets in front of it. That leaves 818 behind 800 although it stands nearer to the
    // hero.
    EXPECT_EQ(LeftXs(), (std::vector<float>{900, 818.5f, 800, 818, 700}));
    ExpectLinked(-1);

    // The right queue mirrors it: nearer the hero means a smaller x.
    CXFighterCharacter* r1200 = Enemy(1200);
    m_formation.AddRightEnemy(r1200);
    // Leads 1200 by exactly 18, so it is appended, while 1100 leads by 100 and takes the front.
    m_formation.AddRightEnemy(Enemy(1182));
    m_formation.AddRightEnemy(Enemy(1100));
    EXPECT_EQ(RightXs(), (std::vector<float>{1100, 1200, 1182}));
    EXPECT_EQ(Rec(r1200).place, kFormationPlaceRight);
    EXPECT_FLOAT_EQ(Rec(r1200).slotX, 1230);
    ExpectLinked(1);
}

// The newcomer at 900 leads the attacking 800 by 100 but may not go in front of it. The search
// carries on to the next member, and 900 goes in before 700.
TEST_F(FormationTest, AnAttackingMemberIsNeverDisplaced) {
    CXFighterCharacter* front = Enemy(800);
    m_formation.AddLeftEnemy(front);
    m_formation.AddLeftEnemy(Enemy(700));
    SetAttacking(front);
    m_formation.AddLeftEnemy(Enemy(900));
    EXPECT_EQ(LeftXs(), (std::vector<float>{800, 900, 700}));
    ExpectLinked(-1);
}

// A refused add returns false and leaves no trace: the place stays none while the formation is
// inactive, and a second add of the same enemy does not raise the count.
TEST_F(FormationTest, NothingIsAddedWhileInactiveOrTwice) {
    CXFighterCharacter* e = Enemy(800);
    m_formation.SetActive(false);
    EXPECT_FALSE(m_formation.AddLeftEnemy(e));
    EXPECT_EQ(Rec(e).place, kFormationPlaceNone);
    m_formation.SetActive(true);
    EXPECT_TRUE(m_formation.AddLeftEnemy(e));
    EXPECT_FALSE(m_formation.AddLeftEnemy(e));
    EXPECT_EQ(m_formation.GetCountLeftEnemy(), 1);
}

TEST_F(FormationTest, ATenthEnemyInFrontPushesTheLastOut) {
    std::vector<CXFighterCharacter*> members;
    for (int i = 0; i < 9; ++i) {
        // The x positions run from 900 down to 500 in steps of 50, so every enemy is appended and
        // members[8] is the last.
        members.push_back(Enemy(900 - 50.0f * static_cast<float>(i)));
        m_formation.AddLeftEnemy(members.back());
    }
    ASSERT_EQ(m_formation.GetCountLeftEnemy(), 9);

    // Appending a tenth is refused.
    CXFighterCharacter* outer = Enemy(100);
    // At 100 it stands further out than all nine, so it could only become the tenth.
    EXPECT_FALSE(m_formation.AddLeftEnemy(outer));
    EXPECT_EQ(Rec(outer).place, kFormationPlaceNone);
    EXPECT_FALSE(outer->GetState(kCharStateFormation));

    // A tenth in front pushes the ninth (x 500) out; the count stays 9.
    CXFighterCharacter* inner = Enemy(950);
    EXPECT_TRUE(m_formation.AddLeftEnemy(inner));
    EXPECT_EQ(m_formation.GetCountLeftEnemy(), 9);
    EXPECT_EQ(m_formation.GetLeftChar(0), inner);
    // With 950 in front everyone moves back by one: members[7] at 550 goes from index 7 to 8 and
    // is now the last, and members[8] at 500 has no place left.
    CXFighterCharacter* pushed = members.back();
    EXPECT_EQ(Rec(pushed).place, kFormationPlaceNone);
    EXPECT_FALSE(pushed->GetState(kCharStateFormation));
    EXPECT_EQ(Rec(pushed).ahead, nullptr);
    // The new last member no longer points at the one pushed out.
    EXPECT_EQ(Rec(members[7]).behind, nullptr);
    ExpectLinked(-1);
}

// A swap mark refers to whoever is directly ahead. It is therefore dropped when that member is
// removed, and kept when the removal happens further forward.
TEST_F(FormationTest, RemovalClosesTheGapAndVoidsASwapWithTheRemoved) {
    std::vector<CXFighterCharacter*> m;
    for (float x : {900.0f, 800.0f, 700.0f, 600.0f}) {
        m.push_back(Enemy(x));
        m_formation.AddLeftEnemy(m.back());
    }
    // Both marks are set by hand: m[2] wants to pass m[1], and m[3] wants to pass m[2].
    Rec(m[2]).place = kFormationPlaceSwap;
    Rec(m[3]).place = kFormationPlaceSwap;
    m_formation.DelLeftEnemy(1);  // m[2] now has m[0] ahead: its swap with m[1] is void
    EXPECT_EQ(LeftXs(), (std::vector<float>{900, 700, 600}));
    EXPECT_EQ(Rec(m[2]).place, kFormationPlaceLeft);
    EXPECT_EQ(Rec(m[3]).place, kFormationPlaceSwap);  // still behind the same member
    ExpectLinked(-1);

    // Takes out 900, which makes m[2] the front member; the next removal takes out 600 and leaves
    // m[2] alone, so its links must be cleared one after the other.
    m_formation.DelLeftEnemy(0);
    EXPECT_EQ(Rec(m[2]).ahead, nullptr);
    m_formation.DelLeftEnemy(1);
    EXPECT_EQ(Rec(m[2]).behind, nullptr);
    m_formation.DelLeftEnemy(5);  // outside the queue: nothing
    EXPECT_EQ(LeftXs(), (std::vector<float>{700}));
}

struct LeaveCase {
    const char* what;
    // -1 for the left queue, 1 for the right.
    int side;
    float x;
    // A negative value means that the enemy loses its area after it has joined.
    int area;
    bool faceLeft;
    uint32_t clear;  // state bits taken away
    uint32_t add;    // state bits given
    bool leaves;
};

// Together the cases describe who may stay. A member a level above is tolerated while airborne,
// one a level below is not. Beyond an edge a member stays only if it is on the ground and facing
// the hero, so that it can still walk back.
TEST_F(FormationTest, MembersOffTheHerosLandLeave) {
    const LeaveCase cases[] = {
        {"standing on the land", -1, 800, kAreaLevel0, false, 0, 0, false},
        {"inactive", -1, 800, kAreaLevel0, false, kCharStateActive, 0, true},
        {"no area", -1, 800, -1, false, 0, 0, true},
        {"a level above, on the ground", -1, 800, kAreaLevel1, false, 0, 0, true},
        {"a level above, airborne", -1, 800, kAreaLevel1, false, 0, kCharStateAirborne, false},
        {"a level below, even airborne", -1, 800, kAreaLevelMinus1, false, 0, kCharStateAirborne,
         true},
        {"left of the edge facing left", -1, -5, kAreaLevel0, true, 0, 0, true},
        {"left of the edge, airborne", -1, -5, kAreaLevel0, false, 0, kCharStateAirborne, true},
        {"left of the edge facing the hero", -1, -5, kAreaLevel0, false, 0, 0, false},
        {"right: beyond the edge facing right", 1, 2005, kAreaLevel0, false, 0, 0, true},
        {"right: beyond the edge facing the hero", 1, 2005, kAreaLevel0, true, 0, 0, false},
        {"right: a level below", 1, 1200, kAreaLevelMinus1, true, 0, 0, true},
    };
    for (const auto& c : cases) {
        // A formation of its own for each case, so members that stay do not add to the count of
        // the next one.
        CXAttackFormation f;
        f.SetActive(true);
        f.SetPC(m_hero.get());
        f.SetLeftEdge(0);
        f.SetRightEdge(2000);
        // A fighter has to be made on some area, so the case without one starts on level 0 and
        // gets its index changed to -1 further down.
        CXFighterCharacter* e = Enemy(c.x, c.area < 0 ? kAreaLevel0 : c.area, c.faceLeft);
        // Joining does not look at the edges: the enemies at -5 and 2005 are accepted, and it is
        // up to CheckPositionChange to let them go.
        ASSERT_TRUE(c.side < 0 ? f.AddLeftEnemy(e) : f.AddRightEnemy(e)) << c.what;
        if (c.area < 0) e->GetCharacterInfoPrivate()->areaIndex = -1;
        // The states change only after the enemy has joined, so a case tests leaving and not
        // admission.
        e->UnsetState(c.clear);
        e->SetState(c.add);
        f.CheckPositionChange();
        const int count = f.GetCountLeftEnemy() + f.GetCountRightEnemy();
        EXPECT_EQ(count, c.leaves ? 0 : 1) << c.what;
        EXPECT_EQ(Rec(e).place == kFormationPlaceNone, c.leaves) << c.what;
        EXPECT_EQ(e->GetState(kCharStateFormation) == 0, c.leaves) << c.what;
    }
}

// Both members end up left of the edge at 0 while facing away from the hero, so both leave. Only
// the one that can be steered is given a move order.
TEST_F(FormationTest, ALeavingMemberIsSentBackUnlessItTakesNoCommands) {
    CXFighterCharacter* free = Enemy(800, kAreaLevel0, true);
    CXFighterCharacter* fixed = Enemy(700, kAreaLevel0, true);
    fixed->SetState(kCharStateNotSteerable);
    m_formation.AddLeftEnemy(free);
    m_formation.AddLeftEnemy(fixed);
    free->SetPos(-5, free->GetCharacterInfo()->pos.y);
    fixed->SetPos(-10, fixed->GetCharacterInfo()->pos.y);
    m_formation.CheckPositionChange();
    EXPECT_EQ(m_formation.GetCountLeftEnemy(), 0);
    EXPECT_TRUE(free->GetState(kCharStateMoveToObj));
    EXPECT_FALSE(fixed->GetState(kCharStateMoveToObj));
}

// The crossing is acted on through the place mark, which the test sets by hand along with the new
// position. The member then joins the right queue by the usual rule: 1100 leads 1200 by 100 and
// goes to the front.
TEST_F(FormationTest, AMemberPastTheHeroChangesQueue) {
    CXFighterCharacter* a = Enemy(900);
    CXFighterCharacter* b = Enemy(800);
    m_formation.AddLeftEnemy(a);
    m_formation.AddLeftEnemy(b);
    m_formation.AddRightEnemy(Enemy(1200));
    a->SetPos(1100, a->GetCharacterInfo()->pos.y);
    Rec(a).place = kFormationPlaceLeftPast;
    m_formation.CheckPositionChange();
    EXPECT_EQ(LeftXs(), (std::vector<float>{800}));
    EXPECT_EQ(RightXs(), (std::vector<float>{1100, 1200}));
    EXPECT_EQ(Rec(a).place, kFormationPlaceRight);
    ExpectLinked(-1);
    ExpectLinked(1);
}

TEST_F(FormationTest, AMemberPastTheHeroWithNoRoomOnTheOtherSideLeaves) {
    for (int i = 0; i < 9; ++i)
        m_formation.AddRightEnemy(Enemy(1100 + 50.0f * i));
    CXFighterCharacter* a = Enemy(900);
    m_formation.AddLeftEnemy(a);
    a->SetPos(1950, a->GetCharacterInfo()->pos.y);  // past all of them: would be appended
    // The right queue holds nine, from 1100 to 1500, so 1950 would be the tenth and is refused. It
    // is still inside the edge at 2000, which means that the full queue, and not its position, is
    // why it ends up in neither.
    Rec(a).place = kFormationPlaceLeftPast;
    m_formation.CheckPositionChange();
    EXPECT_EQ(m_formation.GetCountLeftEnemy(), 0);
    EXPECT_EQ(m_formation.GetCountRightEnemy(), 9);
    EXPECT_EQ(Rec(a).place, kFormationPlaceNone);
    EXPECT_FALSE(a->GetState(kCharStateFormation));
}

// A swap exchanges queue places and leaves positions alone, so afterwards the member at 800 stands
// in front of the one at 900. The mark lasts for one check, whether or not the swap could be made.
TEST_F(FormationTest, AMarkedMemberSwapsWithAnIdleMemberAhead) {
    CXFighterCharacter* a = Enemy(900);
    CXFighterCharacter* b = Enemy(800);
    CXFighterCharacter* c = Enemy(700);
    for (CXFighterCharacter* e : {a, b, c})
        m_formation.AddLeftEnemy(e);
    Rec(b).place = kFormationPlaceSwap;
    m_formation.CheckPositionChange();
    EXPECT_EQ(m_formation.GetLeftChar(0), b);
    EXPECT_EQ(m_formation.GetLeftChar(1), a);
    EXPECT_EQ(Rec(b).place, kFormationPlaceLeft);
    ExpectLinked(-1);

    // An attacking member ahead keeps its place; the mark is dropped all the same.
    SetAttacking(b);
    // a is now directly behind b, which has just been given an attack.
    Rec(a).place = kFormationPlaceSwap;
    m_formation.CheckPositionChange();
    EXPECT_EQ(m_formation.GetLeftChar(0), b);
    EXPECT_EQ(Rec(a).place, kFormationPlaceLeft);

    // The right queue likewise.
    CXFighterCharacter* r1 = Enemy(1100, kAreaLevel0, true);
    CXFighterCharacter* r2 = Enemy(1200, kAreaLevel0, true);
    m_formation.AddRightEnemy(r1);
    m_formation.AddRightEnemy(r2);
    Rec(r2).place = kFormationPlaceSwap;
    m_formation.CheckPositionChange();
    EXPECT_EQ(RightXs(), (std::vector<float>{1200, 1100}));
    EXPECT_EQ(Rec(r2).place, kFormationPlaceRight);
    ExpectLinked(1);
}

// The reserve works in two calls: CheckReserve lists the enemies that could join, and
// CheckReserveMemberToIn then moves them into the queue on their side of the hero.
TEST_F(FormationTest, TheReserveSortsEnemiesBySide) {
    CXFighterCharacter* left = Enemy(600);
    CXFighterCharacter* atHero = Enemy(kHeroX);
    CXFighterCharacter* right = Enemy(1400);
    CXFighterCharacter* above = Enemy(700, kAreaLevel1);
    CXFighterCharacter* queued = Enemy(800);
    CXFighterCharacter* notEntered = Enemy(900);
    CXFighterCharacter* onEdge = Enemy(2000);
    m_formation.AddLeftEnemy(queued);
    notEntered->UnsetState(kCharStateEntered);
    // Three of the seven are listed: left, atHero and right. The others are turned down for being
    // on another level, already in a queue, not entered yet, or exactly on the edge at 2000.
    for (CXFighterCharacter* e : {left, atHero, right, above, queued, notEntered, onEdge}) {
        m_formation.CheckReserve(e);
    }
    EXPECT_EQ(m_formation.GetCountReserve(), 3);
    EXPECT_EQ(Rec(left).place, kFormationPlaceReserve);
    EXPECT_EQ(Rec(above).place, kFormationPlaceNone);
    EXPECT_EQ(Rec(notEntered).place, kFormationPlaceNone);
    EXPECT_EQ(Rec(onEdge).place, kFormationPlaceNone);  // the edges themselves are off the land

    // Empties the reserve. atHero leads 800 by 200 and takes the front, and 600 is appended.
    m_formation.CheckReserveMemberToIn();
    EXPECT_EQ(m_formation.GetCountReserve(), 0);
    // An enemy at the hero's x goes to the left.
    EXPECT_EQ(LeftXs(), (std::vector<float>{kHeroX, 800, 600}));
    EXPECT_EQ(RightXs(), (std::vector<float>{1400}));
}

TEST_F(FormationTest, AReserveMemberThatFindsNoPlaceIsFreedAgain) {
    // A full left queue with nobody the newcomer may go in front of.
    for (int i = 0; i < 9; ++i)
        m_formation.AddLeftEnemy(Enemy(900 - 10.0f * i));
    // Behind all nine, which stand from 900 to 820, so the queue can only refuse it.
    CXFighterCharacter* late = Enemy(100);
    m_formation.CheckReserve(late);
    ASSERT_EQ(Rec(late).place, kFormationPlaceReserve);
    m_formation.CheckReserveMemberToIn();
    // If the reserve mark stayed, the enemy would look as if it had a place while no list held it.
    EXPECT_EQ(Rec(late).place, kFormationPlaceNone);
}

// The reserve holds ten. The eleven enemies stand 10 apart from 100 to 200, all on the left of the
// hero.
TEST_F(FormationTest, AFullReserveLeavesTheRestFreeForTheNextStep) {
    std::vector<CXFighterCharacter*> waiting;
    for (int i = 0; i < 11; ++i) {
        waiting.push_back(Enemy(100 + 10.0f * i));
        m_formation.CheckReserve(waiting.back());
    }
    EXPECT_EQ(m_formation.GetCountReserve(), 10);
    // The eleventh is neither listed nor marked, so it can be taken at the next step.
    EXPECT_EQ(Rec(waiting[10]).place, kFormationPlaceNone);
    m_formation.CheckReserveMemberToIn();
    // Ten candidates compete for nine places. Their leads over one another lie on both sides of
    // the 18 unit limit, so the test looks at the count and not at who got in.
    EXPECT_EQ(m_formation.GetCountLeftEnemy(), 9);
    m_formation.CheckReserve(waiting[10]);
    EXPECT_EQ(Rec(waiting[10]).place, kFormationPlaceReserve);
}

// The spacing is the room between the hero and the edge divided by the number of members plus one,
// with 132 as its upper limit. The member at index i gets its slot i + 1 spacings away from the
// hero.
TEST_F(FormationTest, SlotSpacingIsCappedAt132) {
    CXFighterCharacter* e = Enemy(800);
    m_formation.SetLeftEdge(600);  // 400 units of land left of the hero
    m_formation.AddLeftEnemy(e);
    m_formation.SetSpaceObjToObj();
    // One member on 400 units would give 400 / 2 = 200, which is cut to 132, so the slot is at
    // 868.
    EXPECT_FLOAT_EQ(Rec(e).slotX, kHeroX - 132);

    // Three members on 300 units: spacing 75.
    m_formation.SetLeftEdge(700);
    // f and g stand further out than e and are appended, so e, f and g have indices 0, 1 and 2.
    // With 300 / 4 = 75 their slots are at 925, 850 and 775.
    CXFighterCharacter* f = Enemy(780);
    CXFighterCharacter* g = Enemy(760);
    m_formation.AddLeftEnemy(f);
    m_formation.AddLeftEnemy(g);
    m_formation.SetSpaceObjToObj();
    EXPECT_FLOAT_EQ(Rec(e).slotX, 925);
    EXPECT_FLOAT_EQ(Rec(f).slotX, 850);
    EXPECT_FLOAT_EQ(Rec(g).slotX, 775);

    // On the right, slots go outwards from the hero.
    CXFighterCharacter* r = Enemy(1300);
    m_formation.AddRightEnemy(r);
    // The edge now lies inside r's own x of 1300, but the spacing uses only the hero and the edge:
    // 200 / 2 = 100, so the slot is at 1100.
    m_formation.SetRightEdge(1200);
    m_formation.SetSpaceObjToObj();
    EXPECT_FLOAT_EQ(Rec(r).slotX, 1100);
}

// The flag is set when the room is smaller than the need and cleared when it is larger; when they
// are equal it keeps its former value. A member needs 72 for itself and 72 for each one behind it.
TEST_F(FormationTest, TheCrowdedFlagFlipsOnlyPastTheRoomNeeded) {
    // Two members: the front one needs 2 x 72 = 144 behind it, the last one 72.
    struct CrowdCase {
        float room;
        uint8_t before;
        uint8_t after;
    };
    const CrowdCase cases[] = {
        {144, 0, 0}, {144, 1, 1},  // exactly the need keeps the flag
        {143, 0, 1}, {145, 1, 0}, {200, 0, 0}, {100, 1, 1},
    };
    for (const auto& c : cases) {
        CXAttackFormation f;
        f.SetActive(true);
        f.SetPC(m_hero.get());
        f.SetLeftEdge(0);
        f.SetRightEdge(2000);
        // The left edge is at 0, so the front member's x is at the same time its room.
        CXFighterCharacter* front = Enemy(c.room);
        CXFighterCharacter* last = Enemy(c.room - 50);
        f.AddLeftEnemy(front);
        f.AddLeftEnemy(last);
        // Written after both have joined, so that the update starts from the value the case asks
        // for.
        Rec(front).crowded = c.before;
        f.SetSpaceObjToObj();
        EXPECT_EQ(Rec(front).crowded, c.after) << c.room << " from " << int{c.before};
    }
    // The right queue measures its room to the right edge.
    CXFighterCharacter* r = Enemy(2000 - 72);
    m_formation.AddRightEnemy(r);
    // One member needs 72 and has 2000 - 1928 = 72, so the flag stays at 1. One unit further in,
    // the room is 73 and the flag is cleared.
    Rec(r).crowded = 1;
    m_formation.SetSpaceObjToObj();
    EXPECT_EQ(Rec(r).crowded, 1);
    r->SetPos(2000 - 73, r->GetCharacterInfo()->pos.y);
    m_formation.SetSpaceObjToObj();
    EXPECT_EQ(Rec(r).crowded, 0);
}

// Dissolving also forgets the hero and makes the formation inactive, so both have to be set again
// before it takes in enemies.
TEST_F(FormationTest, DissolvingFreesEveryMember) {
    CXFighterCharacter* left = Enemy(800);
    CXFighterCharacter* right = Enemy(1200);
    CXFighterCharacter* waiting = Enemy(500);
    m_formation.AddLeftEnemy(left);
    m_formation.AddRightEnemy(right);
    m_formation.CheckReserve(waiting);
    m_formation.Dissolve();
    EXPECT_FALSE(m_formation.GetActive());
    EXPECT_EQ(m_formation.GetPC(), nullptr);
    EXPECT_EQ(m_formation.GetCountLeftEnemy() + m_formation.GetCountRightEnemy(), 0);
    EXPECT_EQ(m_formation.GetCountReserve(), 0);
    // One enemy from each list, since a fighter that kept its mark would still count as placed.
    for (CXFighterCharacter* e : {left, right, waiting}) {
        EXPECT_EQ(Rec(e).place, kFormationPlaceNone);
        EXPECT_FALSE(e->GetState(kCharStateFormation));
    }
}

}  // namespace
}  // namespace hits_test
