#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "base/RectRules.h"
#include "character/CharacterEvent.h"
#include "content/PackTestBase.h"
#include "data/CXFileManager.h"
#include "data/ResourceArray.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXAction.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXAvoidRoute.h"
#include "resource/CXFrame.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "resource/S_PATTERN_LINK_INFO.h"
#include "resource/S_ROUTE_LINK_INFO.h"

// The characters of the built-in pack, loaded from the built assets with the game's own
// loaders: what the character physics, the movement, the combat work and the main menu rely on.
namespace {

constexpr const char* kSheets[] = {"X", "B", "D", "A"};
constexpr const char* kActions[] = {"X_Move",   "X_Damage", "X_Attack", "X_Attack2", "X_Avoid",
                                    "B_Move",   "B_Damage", "B_Appear", "B_Attack",  "B_Attack2",
                                    "B_Avoid",  "D_Move",   "D_Damage", "D_Attack",  "D_Avoid",
                                    "A_Move",   "A_Appear", "A_Attack", "A_Attack2", "A_Avoid",
                                    "A_Damage", "A_ForMenu"};
constexpr const char* kPatternSets[] = {"X", "B", "D", "MA"};
constexpr const char* kFighterSets[] = {"X", "B", "D"};

// The widest gaps the movement jumps from a walk and from a run.
constexpr float kWalkJumpGap = 140;
constexpr float kRunJumpGap = 232;

class CharacterPackTest : public PackTestBase {
protected:
    void SetUp() override { LoadPack(kSheets, kActions, kPatternSets); }

    static const CXPattern* Pattern(const CXPatternMgr* set, const std::string& name) {
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            if (set->GetPattern(i)->GetName() == name) return set->GetPattern(i);
        }
        return nullptr;
    }
    // The first link of a pattern whose trigger bits are exactly these.
    static const CXPatternLink* LinkOn(const CXPattern* p, uint32_t events) {
        for (int i = 1; i < p->GetCountLink(); ++i) {
            if (p->GetLink(i)->GetEventTriggerBit() == events) return p->GetLink(i);
        }
        return nullptr;
    }
    static const S_FRAME_INFO& Info(const CXMotionFrame* f) {
        return *f->GetFrameInfo()->GetFrameInfo();
    }
};

TEST_F(CharacterPackTest, CommonSetLoadsWithTheCharacters) {
    CXFileManager fm(SIZE_WH{1280, 720}, m_engine.DataDir());
    ASSERT_EQ(fm.LoadObject(), 1);
    struct Code {
        const char* set;
        uint32_t code;
    };
    for (const Code& c : {Code{"X", 1}, Code{"B", 2}, Code{"D", 3}}) {
        SCOPED_TRACE(c.set);
        const CXPatternMgr* mgr = fm.GetPatternMgrWithCode(c.code);
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(mgr->GetXFrame()->GetName(), c.set);
    }
}

TEST_F(CharacterPackTest, SetsHaveTheirCodesAndStartInStand) {
    const uint32_t kCodes[] = {1, 2, 3, 4};
    const char* kSheetOf[] = {"X", "B", "D", "A"};
    std::set<uint32_t> codes;
    for (size_t i = 0; i < std::size(kPatternSets); ++i) {
        SCOPED_TRACE(kPatternSets[i]);
        const CXPatternMgr* set = Set(kPatternSets[i]);
        EXPECT_EQ(set->GetPatternCode(), kCodes[i]);
        EXPECT_EQ(set->GetXFrame()->GetName(), kSheetOf[i]);
        EXPECT_EQ(set->GetPattern(0)->GetName(), "Stand");
        codes.insert(set->GetPatternCode());
    }
    EXPECT_EQ(codes.size(), std::size(kPatternSets));
}

// The movement and the physics read these pattern bits; a pattern without them walks into
// holes, never jumps or turns the wrong way.
TEST_F(CharacterPackTest, MovementPatternsCarryTheBitsThePhysicsReads) {
    struct Need {
        const char* pattern;
        uint32_t attr;
    };
    const Need kNeeds[] = {
        {"Stand", kPatternAttrKeepGroundFoot | kPatternAttrLandSearch},
        {"Walk", kPatternAttrKeepGroundFoot},
        {"Run", kPatternAttrKeepGroundFoot | kPatternAttrWallRebound},
        {"Step", kPatternAttrStepBackAtHole},
        {"StepBack", kPatternAttrStepBackAtHole},
        {"Turn", kPatternAttrReverseFacing},
        {"WalkRunUp", kPatternAttrForwardJumpMask},
        {"RunUp", kPatternAttrForwardJumpMask},
        {"JumpStart", kPatternAttrRunOverGaps},
        {"JumpForward", kPatternAttrJump | kPatternAttrOverGap},
        {"JumpFall", kPatternAttrOverGap},
        {"RunJump", kPatternAttrJump | kPatternAttrOverGap},
        {"RunJumpFall", kPatternAttrOverGap},
        {"Fall", kPatternAttrLandSearch},
        {"RunFall", kPatternAttrLandSearch},
        {"Land", kPatternAttrKeepGroundFoot},
        {"LandHard", kPatternAttrKeepGroundFoot},
        {"ClimbReady", 0},
        {"ClimbJump", kPatternAttrJump},
        {"HangCatch", 0},
        {"Hang", 0},
        {"PullUp", kPatternAttrLandSearch},
        {"HangDrop", 0},
        {"Down", 0},
        {"Lie", 0},
    };
    for (const char* name : kFighterSets) {
        const CXPatternMgr* set = Set(name);
        for (const Need& n : kNeeds) {
            SCOPED_TRACE(std::string(name) + "." + n.pattern);
            const CXPattern* p = Pattern(set, n.pattern);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetAttr(n.attr), n.attr);
        }
        // Patterns on the ground never jump: entering one from a jump ends the jump.
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            const CXPattern* p = set->GetPattern(i);
            if (p->GetAttr(kPatternAttrKeepGroundFoot)) {
                EXPECT_EQ(p->GetAttr(kPatternAttrJump | kPatternAttrOverGap), 0u) << p->GetName();
            }
        }
        EXPECT_EQ(Pattern(set, "Lie")->GetAttr(kPatternAttrDownForGood) != 0,
                  std::string(name) == "X");
    }
}

// The events the movement and the physics raise, and the patterns that must hear them.
TEST_F(CharacterPackTest, PatternsListenToTheMovementEvents) {
    const uint32_t kGround = kCharEventFallStart | kCharEventOutOfPlay | kCharEventTakeOff |
                             kCharEventJump | kCharEventStepFoot | kCharEventShortStep |
                             kCharEventClimbStep | kCharEventTurn;
    struct Hears {
        const char* pattern;
        uint32_t events;
    };
    const Hears kHears[] = {
        {"Stand", kGround | kCharEventWalk | kCharEventRun | kCharEventStepBack},
        {"Walk", kGround | kCharEventRun | kCharEventStop | kCharEventWallFront},
        {"Run", kGround | kCharEventWalk | kCharEventStop | kCharEventWallFront},
        {"Step", kGround | kCharEventWalk | kCharEventRun | kCharEventStop},
        {"StepBack", kGround | kCharEventRun | kCharEventWallBehind},
        {"WalkRunUp", kCharEventTakeOff | kCharEventJump | kCharEventStop},
        {"RunUp", kCharEventTakeOff | kCharEventJump | kCharEventStop},
        {"JumpForward", kCharEventSoftLanding | kCharEventHardLanding},
        {"RunJump", kCharEventSoftLanding | kCharEventHardLanding},
        {"Fall", kCharEventSoftLanding | kCharEventHardLanding},
        {"ClimbJump", kCharEventHangCaught | kCharEventSoftLanding},
        {"HangCatch", kCharEventHangPullUp | kCharEventHangMoveOn},
        {"Hang", kCharEventHangPullUp | kCharEventHangMoveOn | kCharEventOutOfPlay},
    };
    for (const char* name : kFighterSets) {
        for (const Hears& h : kHears) {
            SCOPED_TRACE(std::string(name) + "." + h.pattern);
            const CXPattern* p = Pattern(Set(name), h.pattern);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetEventBit() & h.events, h.events);
        }
    }
}

// Link 0 is taken when its switch frame ends; a link 0 that could switch before the motion's
// last frame would cut every pattern entered at frame 0 short.
TEST_F(CharacterPackTest, EveryPatternPlaysItsMotionToTheEnd) {
    for (const CXPatternMgr* set : m_sets.Items()) {
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            const CXPattern* p = set->GetPattern(i);
            SCOPED_TRACE(p->GetName());
            const S_PATTERN_LINK_INFO* info = p->GetLink(0)->GetPatternLinkInfo();
            const int last = p->GetMotion()->GetCountMotionFrame() - 1;
            ASSERT_GE(info->entryCount, 1);
            EXPECT_EQ(info->entries[0].lastSourceFrame, last);
            EXPECT_EQ(info->entries[0].switchFrame, last);
        }
    }
}

// The feet test lifts the owner by the mean of its feet points: a ground frame uses only the
// soles that touch the ground, or a planted foot would sink.
TEST_F(CharacterPackTest, GroundFramesStandOnTheirPlantedSoles) {
    const char* kGaits[] = {"Stand", "Walk", "Run", "Step", "StepBack", "Turn", "Land"};
    for (const char* name : kFighterSets) {
        for (const char* gait : kGaits) {
            const CXMotion* m = Pattern(Set(name), gait)->GetMotion();
            for (int f = 0; f < m->GetCountMotionFrame(); ++f) {
                SCOPED_TRACE(std::string(name) + "." + gait + " frame " + std::to_string(f));
                const CXMotionFrame* mf = m->GetMotionFrame(f);
                // The gap and step decisions are taken on every frame that moves forward or
                // stands, and on the end of a landing.
                const bool decides =
                    !(std::string(gait) == "StepBack" || (std::string(gait) == "Land" && f == 0));
                EXPECT_EQ(mf->GetAttr(kFrameAttrJumpDecision) != 0, decides);
                if (!mf->GetAttr(kFrameAttrGroundFollow)) continue;  // a running stride's flight
                const POS_RECT& feet = Info(mf).feetRect;
                ASSERT_NE(mf->GetAttr(kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2), 0u);
                if (mf->GetAttr(kFrameAttrFeetPoint1)) {
                    EXPECT_GE(feet.y1, -2);
                }
                if (mf->GetAttr(kFrameAttrFeetPoint2)) {
                    EXPECT_GE(feet.y2, -2);
                }
            }
        }
    }
}

// Distance covered by the first `steps` steps of a pattern entered through a link with entry
// offset x: the entry's x, then the moves of the frames that follow the first (one step each).
float JumpReach(const CXPattern* jump, const CXPatternLink* in, int steps) {
    float x = in->GetPatternLinkInfo()->entries[0].xOffset;
    const CXMotion* m = jump->GetMotion();
    for (int f = 1; f < steps && f < m->GetCountMotionFrame(); ++f)
        x += m->GetMotionFrame(f)->GetMoveX();
    return x;
}

// Over level ground a jump lands 14 steps after the take-off (six rising steps, a top, then the
// fall curve). The take-off is decided from the front foot; the owner itself must come down past
// the far edge, or the landing counts as still over the gap.
TEST_F(CharacterPackTest, JumpsClearTheWidestGapsTheMovementTakes) {
    constexpr int kLevelFlight = 14;
    for (const char* name : kFighterSets) {
        SCOPED_TRACE(name);
        const CXPatternMgr* set = Set(name);
        float runToe = 0;
        const CXMotion* run = Pattern(set, "Run")->GetMotion();
        for (int f = 0; f < run->GetCountMotionFrame(); ++f)
            runToe = std::max(runToe, Info(run->GetMotionFrame(f)).feetRect.x2);
        float walkToe = 0;
        const CXMotion* walk = Pattern(set, "Walk")->GetMotion();
        for (int f = 0; f < walk->GetCountMotionFrame(); ++f)
            walkToe = std::max(walkToe, Info(walk->GetMotionFrame(f)).feetRect.x2);

        const CXPatternLink* runJump = LinkOn(Pattern(set, "Run"), kCharEventTakeOff);
        ASSERT_NE(runJump, nullptr);
        EXPECT_GT(JumpReach(Pattern(set, "RunJump"), runJump, kLevelFlight), kRunJumpGap + runToe);
        const CXPatternLink* walkJump = Pattern(set, "JumpStart")->GetLink(0);
        EXPECT_GT(JumpReach(Pattern(set, "JumpForward"), walkJump, kLevelFlight),
                  kWalkJumpGap + walkToe);
    }
}

// The hold on a ledge lasts only while the hand point (attack rect x1, y2) stays exactly on the
// ledge: from the frame that caught it, through the catch swing and the hang, into the pull-up.
TEST_F(CharacterPackTest, TheHandPointStaysOnTheLedge) {
    struct Point {
        float x, y;
    };
    const auto hand = [](const CXMotionFrame* f, Point at) {
        return Point{at.x + Info(f).attackRect.x1, at.y + Info(f).attackRect.y2};
    };
    for (const char* name : kFighterSets) {
        SCOPED_TRACE(name);
        const CXPatternMgr* set = Set(name);
        for (const char* holding : {"HangCatch", "Hang"}) {
            const CXMotion* m = Pattern(set, holding)->GetMotion();
            Point at{0, 0};
            const Point first = hand(m->GetMotionFrame(0), at);
            for (int f = 0; f < m->GetCountMotionFrame(); ++f) {
                SCOPED_TRACE(std::string(holding) + " frame " + std::to_string(f));
                const CXMotionFrame* mf = m->GetMotionFrame(f);
                at.x += f ? mf->GetMoveX() : 0;
                at.y += f ? mf->GetMoveY() : 0;
                EXPECT_NE(mf->GetAttr(kFrameAttrHanging), 0u);
                EXPECT_EQ(hand(mf, at).x, first.x);
                EXPECT_EQ(hand(mf, at).y, first.y);
            }
        }
        // Every frame of the climbing jump can catch; the catch link keeps the hand in place.
        const CXPattern* climb = Pattern(set, "ClimbJump");
        const CXPatternLink* catchLink = LinkOn(climb, kCharEventHangCaught);
        ASSERT_NE(catchLink, nullptr);
        const CXMotion* caught = Pattern(set, "HangCatch")->GetMotion();
        for (int f = 0; f < climb->GetMotion()->GetCountMotionFrame(); ++f) {
            SCOPED_TRACE("ClimbJump frame " + std::to_string(f));
            const CXMotionFrame* mf = climb->GetMotion()->GetMotionFrame(f);
            EXPECT_NE(mf->GetAttr(kFrameAttrHanging), 0u);
            const S_PATTERN_LINK_INFO_FRAME* e = nullptr;
            for (const S_PATTERN_LINK_INFO_FRAME& c : catchLink->GetPatternLinkInfo()->entries) {
                if (c.lastSourceFrame >= f && !e) e = &c;
            }
            ASSERT_NE(e, nullptr);
            const Point before = hand(mf, {0, 0});
            const Point after =
                hand(caught->GetMotionFrame(e->targetFrame), {e->xOffset, e->yOffset});
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
    }
}

// A damage link is chosen by its motion's part and side bits; each hit motion carries one of
// each, and the busy bit that lets the formation pass a character being hit.
TEST_F(CharacterPackTest, HitMotionsCarryTheirPartAndSide) {
    const uint32_t kHits[] = {
        kMotionAttrHitHigh | kMotionAttrHitFront,    kMotionAttrHitMiddle | kMotionAttrHitFront,
        kMotionAttrHitLow | kMotionAttrHitFront,     kMotionAttrHitHigh | kMotionAttrHitBehind,
        kMotionAttrHitMiddle | kMotionAttrHitBehind, kMotionAttrHitLow | kMotionAttrHitBehind,
    };
    for (const char* name : {"X_Damage", "B_Damage", "D_Damage"}) {
        SCOPED_TRACE(name);
        const CXAction* a = Action(name);
        ASSERT_GE(a->GetCountMotion(), 6);
        for (int i = 0; i < 6; ++i) {
            const CXMotion* m = a->GetMotion(i);
            EXPECT_EQ(m->GetAttr(kMotionAttrHitPartMask | kMotionAttrHitSideMask), kHits[i]);
            EXPECT_NE(m->GetAttr(kMotionAttrBusy), 0u);
            EXPECT_NE(m->GetMotionFrame(0)->GetAttr(kFrameAttrGroundFollow), 0u);
        }
    }
}

// A made attack route refuses a motion without an attack bit, and an attack lands only from
// frames that are attack-active and have an attack rect.
TEST_F(CharacterPackTest, AttackMotionsStrikeWithARect) {
    for (const char* name : {"X_Attack", "X_Attack2", "B_Attack", "B_Attack2", "D_Attack"}) {
        const CXAction* a = Action(name);
        ASSERT_GE(a->GetCountMotion(), 2);
        for (int i = 0; i < a->GetCountMotion(); ++i) {
            SCOPED_TRACE(std::string(name) + " motion " + std::to_string(i));
            const CXMotion* m = a->GetMotion(i);
            EXPECT_NE(m->GetAttr(kMotionAttrAttackMask), 0u);
            int active = 0;
            for (int f = 0; f < m->GetCountMotionFrame(); ++f) {
                const CXMotionFrame* mf = m->GetMotionFrame(f);
                if (!mf->GetAttr(kFrameAttrAttackActive)) continue;
                ++active;
                const POS_RECT& r = Info(mf).attackRect;
                EXPECT_LT(r.x1, r.x2);
                EXPECT_LT(r.y1, r.y2);
            }
            EXPECT_GT(active, 0);
        }
    }
}

// Every attack of a fighter is reached by some attack route, and each route judges the
// attack-active frames of its attack pattern's own motion.
TEST_F(CharacterPackTest, EveryAttackHasARouteThatJudgesItsStrikingFrames) {
    for (const char* name : kFighterSets) {
        SCOPED_TRACE(name);
        const CXPatternMgr* set = Set(name);
        std::set<int> attacked;
        int routes = 0;
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            const CXPattern* p = set->GetPattern(i);
            for (int r = 0; r < p->GetCountAttackRoute(); ++r) {
                SCOPED_TRACE(p->GetName() + " route " + std::to_string(r));
                const CXAttackRoute* route = p->GetAttackRoute(r);
                ++routes;
                attacked.insert(route->GetAttackPatternIndex());
                const CXMotion* m = route->GetAttackMotion();
                EXPECT_EQ(m, set->GetPattern(route->GetAttackPatternIndex())->GetMotion());
                ASSERT_GE(route->GetCountAttackMotionFrame(), 1);
                for (int k = 0; k < route->GetCountAttackMotionFrame(); ++k) {
                    const int f = route->GetAttackMotionFrameIndex() + k;
                    ASSERT_LT(f, m->GetCountMotionFrame());
                    EXPECT_NE(m->GetMotionFrame(f)->GetAttr(kFrameAttrAttackActive), 0u);
                }
            }
        }
        EXPECT_GT(routes, 0);
        // The strike after a wall kick is judged by the rebound search through the kick link.
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            const CXPattern* p = set->GetPattern(i);
            if (!p->GetAttr(kPatternAttrReboundAttack)) continue;
            for (int l = 1; l < p->GetCountLink(); ++l)
                attacked.insert(p->GetLink(l)->GetPatternLinkInfo()->targetPatternIndex);
        }
        for (int i = 0; i < set->GetCountPattern(); ++i) {
            const CXPattern* p = set->GetPattern(i);
            if (p->GetMotion()->GetAttr(kMotionAttrAttackMask) == 0) continue;
            EXPECT_TRUE(attacked.count(i)) << p->GetName() << " is the attack of no route";
        }
    }
}

// A blow must visibly reach what it hits: from Stand, every forward route's judged frames strike
// an opponent standing 60 away and facing the attacker (the enemies strike between 45 and 145),
// and none reaches one 160 away.
TEST_F(CharacterPackTest, AttackRoutesReachAStandingOpponent) {
    struct Pair {
        const char* attacker;
        const char* victim;
    };
    for (const Pair& pair : {Pair{"X", "B"}, Pair{"X", "D"}, Pair{"B", "X"}, Pair{"D", "X"}}) {
        const CXPatternMgr* set = Set(pair.attacker);
        const CXPattern* stand = Pattern(set, "Stand");
        const S_FRAME_INFO& body =
            Info(Pattern(Set(pair.victim), "Stand")->GetMotion()->GetMotionFrame(0));
        // The attacker at x 0 facing right, the victim facing left: its crash rect mirrored.
        const auto reaches = [&](const CXAttackRoute* route, float distance) {
            const CXMotion* m = route->GetAttackMotion();
            const int first = route->GetAttackMotionFrameIndex();
            for (int k = 0; k < route->GetCountAttackMotionFrame(); ++k) {
                const CXMotionFrame* f = m->GetMotionFrame(first + k);
                const float dx = f->GetOffsetX() - m->GetMotionFrame(first)->GetOffsetX();
                const POS_RECT& a = Info(f).attackRect;
                const POS_RECT blow =
                    PlaceFrameRect(a, {route->GetXOffset() + dx, route->GetYOffset()});
                if (IsRectOverlap(blow, PlaceFrameRect(body.crashRect, {distance, 0}, -1.0f)))
                    return true;
            }
            return false;
        };
        int forward = 0;
        for (int r = 0; r < stand->GetCountAttackRoute(); ++r) {
            const CXAttackRoute* route = stand->GetAttackRoute(r);
            if (route->GetAttr(kAttackRouteAttrBehind)) continue;
            SCOPED_TRACE(std::string(pair.attacker) + " on " + pair.victim + ", route " +
                         std::to_string(r));
            ++forward;
            EXPECT_TRUE(reaches(route, 60));
            EXPECT_FALSE(reaches(route, 160));
        }
        EXPECT_GE(forward, 2) << pair.attacker;
    }
}

// Every pattern a fighter can be struck in on the ground answers all six hits with the hit
// motion of that part and side; the hit reactions throw the fighter down on a mortal blow.
TEST_F(CharacterPackTest, GroundPatternsAnswerEveryHit) {
    const uint32_t parts[] = {kMotionAttrHitHigh, kMotionAttrHitMiddle, kMotionAttrHitLow};
    const uint32_t sides[] = {kMotionAttrHitFront, kMotionAttrHitBehind};
    for (const char* name : kFighterSets) {
        const CXPatternMgr* set = Set(name);
        for (const char* pattern : {"Stand", "Walk", "Run", "Step", "StepBack", "Turn", "Land",
                                    "HitHighFront", "HitLowBehind"}) {
            SCOPED_TRACE(std::string(name) + " " + pattern);
            const CXPattern* p = Pattern(set, pattern);
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->GetEventBit() & kCharEventHit, 0u);
            for (const uint32_t part : parts) {
                for (const uint32_t side : sides) {
                    bool found = false;
                    for (int i = 0; i < p->GetCountLinkDamage(); ++i) {
                        const CXMotion* m = p->GetLinkDamage(i)->GetPatternLinkInfo()->motion;
                        found = found || (m->GetAttr(part) && m->GetAttr(side));
                    }
                    EXPECT_TRUE(found) << std::hex << part << " " << side;
                }
            }
        }
        const CXPatternLink* mortal = LinkOn(Pattern(set, "HitMiddleFront"), kCharEventMortal);
        ASSERT_NE(mortal, nullptr) << name;
        EXPECT_EQ(set->GetPattern(mortal->GetPatternLinkInfo()->targetPatternIndex)->GetName(),
                  "KnockDown");
    }
}

// The route kinds the searches use, on each fighter's standing pattern: preferred and ordinary
// attack routes (X), a made attack route joined from it, avoid routes that evade an attacker in
// front and, for X and B, one behind; an avoid pattern holds its pose while AvoidHold comes.
TEST_F(CharacterPackTest, StandingFightersCarryEveryRouteKind) {
    struct Case {
        const char* set;
        bool preferred;
        bool avoidsBehind;
    };
    for (const Case& c : {Case{"X", true, true}, Case{"B", false, true}, Case{"D", false, false}}) {
        SCOPED_TRACE(c.set);
        const CXPatternMgr* set = Set(c.set);
        const CXPattern* stand = Pattern(set, "Stand");
        EXPECT_EQ(stand->GetCountExAttackRoute() > 0, c.preferred);
        EXPECT_GT(stand->GetCountAttackRoute(), stand->GetCountExAttackRoute());
        ASSERT_GE(stand->GetCountAttackRouteLinkMade(), 1);
        ASSERT_GE(set->GetCountMadeAttackRoute(), 1);
        EXPECT_NE(set->GetMadeAttackRoute(0)->GetAttr(kAttackRouteAttrMade), 0u);
        bool front = false;
        bool behind = false;
        for (int i = 0; i < stand->GetCountAvoidRoute(); ++i) {
            const CXAvoidRoute* route = stand->GetAvoidRoute(i);
            front = front || route->GetAttr(kAvoidRouteAttrFront);
            behind = behind || route->GetAttr(kAvoidRouteAttrBehind);
            const CXPattern* avoid = nullptr;
            for (int p = 0; p < set->GetCountPattern(); ++p) {
                if (set->GetPattern(p)->GetMotion() == route->GetAvoidMotion())
                    avoid = set->GetPattern(p);
            }
            ASSERT_NE(avoid, nullptr);
            EXPECT_NE(avoid->GetEventBit() & kCharEventAvoidHold, 0u) << avoid->GetName();
        }
        EXPECT_TRUE(front);
        EXPECT_EQ(behind, c.avoidsBehind);
    }
}

// The hero's wall kick, as the rebound search reads it: an ordinary route from Stand and Run into
// a pattern with the rebound bit, whose first link switches at a frame's end; its motion meets
// the wall on a run of one-step Rebound frames after the first frame the search walks (two
// before the attack frame), and the WallFront kick link has an entry ending on each of them,
// into a pattern that turns the hero round.
TEST_F(CharacterPackTest, TheWallKickReboundsOffAWall) {
    const CXPatternMgr* x = Set("X");
    for (const char* from : {"Stand", "Run"}) {
        SCOPED_TRACE(from);
        const CXPattern* p = Pattern(x, from);
        int found = 0;
        for (int r = 0; r < p->GetCountAttackRoute(); ++r) {
            const CXAttackRoute* route = p->GetAttackRoute(r);
            const CXPattern* attack = x->GetPattern(route->GetAttackPatternIndex());
            if (!attack->GetAttr(kPatternAttrReboundAttack)) continue;
            ++found;
            EXPECT_EQ(route->GetAttr(kAttackRouteAttrBehind), 0u);
            const S_ROUTE_LINK_INFO* step = route->GetRouteLinkInfo(0);
            const S_PATTERN_LINK_INFO* entry = p->GetLink(step->linkIndex)->GetPatternLinkInfo();
            EXPECT_LT(entry->entries[static_cast<size_t>(step->entryIndex)].switchFrame,
                      p->GetMotion()->GetCountMotionFrame());

            const CXMotion* m = attack->GetMotion();
            const int walked = std::max(0, route->GetAttackMotionFrameIndex() - 2);
            const CXPatternLink* kick = LinkOn(attack, kCharEventWallFront);
            ASSERT_NE(kick, nullptr);
            EXPECT_NE(x->GetPattern(kick->GetPatternLinkInfo()->targetPatternIndex)
                          ->GetAttr(kPatternAttrReverseFacing),
                      0u);
            int contact = 0;
            for (int f = walked; f < m->GetCountMotionFrame(); ++f) {
                const CXMotionFrame* mf = m->GetMotionFrame(f);
                if (!mf->GetAttr(kFrameAttrRebound)) continue;
                ++contact;
                EXPECT_GT(f, walked);
                EXPECT_EQ(mf->GetDelay(), 1) << f;
                EXPECT_EQ(mf->GetAttr(kFrameAttrNoWallTest), 0u) << f;
                bool ends = false;
                for (const auto& e : kick->GetPatternLinkInfo()->entries)
                    ends = ends || e.lastSourceFrame == f;
                EXPECT_TRUE(ends) << f;
            }
            EXPECT_GE(contact, 2);
        }
        EXPECT_GE(found, 1);
    }
}

// The main menu walks its figures itself and starts their fall when they enter a pattern with
// the airborne-exempt bit; the patterns must not add walking of their own, and the leap must
// be able to land.
TEST_F(CharacterPackTest, MenuFiguresLeaveTheWalkingToTheMenu) {
    const CXPatternMgr* ma = Set("MA");
    const CXMotion* walk = Pattern(ma, "Walk")->GetMotion();
    for (int f = 0; f < walk->GetCountMotionFrame(); ++f)
        EXPECT_EQ(walk->GetMotionFrame(f)->GetMoveX(), 0);

    const CXPattern* leap = Pattern(ma, "Leap");
    EXPECT_NE(leap->GetAttr(kPatternAttrAirborneExempt), 0u);
    EXPECT_NE(leap->GetEventBit() & kCharEventHardLanding, 0u);
    // Its first frame lands on nothing, so the shelf it leaves is not landed on again.
    EXPECT_EQ(leap->GetMotion()->GetMotionFrame(0)->GetAttr(kFrameAttrGroundFollow), 0u);
    for (int f = 1; f < leap->GetMotion()->GetCountMotionFrame(); ++f) {
        const CXMotionFrame* mf = leap->GetMotion()->GetMotionFrame(f);
        EXPECT_NE(mf->GetAttr(kFrameAttrGroundFollow), 0u);
        EXPECT_NE(mf->GetAttr(kFrameAttrFeetPoint1 | kFrameAttrFeetPoint2), 0u);
    }
    // A zone sends its events every step: the hop does not start again while it plays, and the
    // turn outlasts a walk through a narrow zone.
    EXPECT_EQ(Pattern(ma, "Hop")->GetEventBit() & kCharEventTakeOff, 0u);
    const CXPattern* turn = Pattern(ma, "Turn");
    EXPECT_NE(turn->GetAttr(kPatternAttrReverseFacing), 0u);
    const CXMotion* tm = turn->GetMotion();
    EXPECT_GE(tm->GetMotionFrame(tm->GetCountMotionFrame() - 1)->GetDelayFromStart(), 4);
    EXPECT_NE(Pattern(ma, "Stand")->GetEventBit() & kCharEventShortStep, 0u);
}

}  // namespace
