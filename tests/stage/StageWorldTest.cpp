/*
 * Drives built-in stages through a stage runner and checks fights, trap blows, bonus levels, hit
 * resolution, hit sounds, script parsing and repeatability. The stage tests start a StageRun with
 * a fixed seed, then either step it and read the step reports, or pose fighters by hand and
 * resolve one attack list. The HitCase fixture serves the second way: SetUp leaves the hero and
 * one enemy, Pose puts a fighter into a chosen frame, and Resolve tells whether the blow landed.
 * The determinism tests compare per-step hashes of one scripted fight, within this process and
 * against a child process running the same binary.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "character/BlowFlag.h"
#include "character/CXEventManager.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXAttackFormation.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "engine/RecordingAudioPlayer.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "map/S_MAP_OBJ_GROUP_TRAP_INFO.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"
#include "sound/CSoundManager.h"
#include "sound/SoundFiles.h"
#include "stage/StageSupport.h"
#include "world/CXWorldStage.h"

namespace {

using testing_support::StageRun;

constexpr uint32_t kSeed = 20261226;
// The built-in first stage: the hero at its left end, enemy 1 the nearest on his land.
constexpr int kFirstStage = 0;
// An index for GetFighter, whose list also holds the hero, and not for GetEnemy.
constexpr int kNearestEnemy = 1;

// Takes every enemy but `keep` out of the stage: inactive and beyond the map's left side.
void LeaveOnlyEnemy(CXWorldStage* world, int keep) {
    for (int i = 0; i < world->GetCountFighter(); ++i) {
        CXFighterCharacter* f = world->GetFighter(i);
        // The hero is recognised by pointer because he stands in the same list as the enemies.
        if (f == world->GetPC() || i == keep) continue;
        // The fighter stays in the list, so the indices the tests use go on naming the same
        // fighters.
        f->UnsetState(kCharStateActive | kCharStateEntered);
        f->SetPos(-5000, 800);
    }
}

// The lone-enemy fight: walk up to the enemy, then attack it to the right every few steps.
std::vector<S_STAGE_SCRIPT_LINE> LoneEnemyScript() {
    std::string text = "# walk up, then strike right\n0 move 1000 790\n";
    // Strikes fall on steps 66, 72 and so on up to 1194, 189 in all. They follow the move at step
    // 0 in rising order, which ParseScript insists on.
    for (int s = 66; s < 1200; s += 6)
        text += std::to_string(s) + " attack right\n";
    std::vector<S_STAGE_SCRIPT_LINE> script;
    std::string error;
    // EXPECT is used since a fatal assertion needs a function returning void.
    EXPECT_TRUE(CXStageRunner::ParseScript(text, &script, &error)) << error;
    return script;
}

TEST(StageFight, HeroDefeatsALoneEnemyAndTheStageClears) {
    StageRun run;
    ASSERT_TRUE(run.Start(kFirstStage, kSeed));
    CXWorldStage* world = run.Runner().GetWorld();
    // Done before the first step, so the other enemies take no part in the fight from its
    // beginning.
    LeaveOnlyEnemy(world, kNearestEnemy);
    const CXFighterCharacter* enemy = world->GetFighter(kNearestEnemy);

    std::vector<S_STAGE_STEP_REPORT> reports;
    const S_STAGE_STEP_REPORT last = run.Runner().Run(LoneEnemyScript(), 1200, &reports);
    int hits = 0;
    int defeats = 0;
    int clearedAt = -1;
    // Hits and defeats are summed over the whole run, while clearedAt keeps the first cleared
    // step. Steps after it are not checked here; the last report is, below.
    for (size_t i = 0; i < reports.size(); ++i) {
        hits += reports[i].hits;
        defeats += reports[i].defeats;
        if (clearedAt < 0 && reports[i].clearState == kClearStateCleared)
            clearedAt = static_cast<int>(i);
        // Nothing is decided before the enemy is down.
        if (clearedAt < 0) {
            // The clearing step has set clearedAt just above, so it is not held to the running
            // state.
            EXPECT_EQ(reports[i].clearState, kClearStateRunning) << "step " << i;
        }
    }
    EXPECT_GT(hits, 1);
    EXPECT_EQ(defeats, 1);
    EXPECT_FALSE(enemy->GetState(kCharStateActive));
    EXPECT_LE(enemy->GetCharacterInfo()->hitPoint, 0);
    // Fatal, because the checks after it describe a cleared stage and would say little without
    // one.
    ASSERT_GE(clearedAt, 0) << "the stage never cleared";
    EXPECT_EQ(last.clearState, kClearStateCleared);
    EXPECT_GT(last.score, 0);
    // Once cleared, play stops: the hero's commands are no longer taken.
    EXPECT_FALSE(world->IsPlaying());
}

TEST(StageFight, IdleHeroIsAttackedAndFailsWhenHisHitPointsRunOut) {
    StageRun run;
    ASSERT_TRUE(run.Start(kFirstStage, kSeed));
    const int start = run.Runner().GetHero()->GetCharacterInfo()->hitPoint;
    S_STAGE_STEP_REPORT r;
    int hits = 0;
    int failedAt = -1;
    int lastHp = start;
    // Ends at the failing step, or after 3000 steps with failedAt still -1, which the assertion
    // below reports.
    for (int i = 0; i < 3000 && failedAt < 0; ++i) {
        r = run.Runner().Step({});
        hits += r.hits;
        if (r.clearState == kClearStateFailed) {
            failedAt = i;
        } else {
            // Taken from running steps only, so comparing it with start shows that the hero lost
            // hit points before the step that finished him.
            lastHp = r.heroHitPoint;
            EXPECT_EQ(r.clearState, kClearStateRunning) << "step " << i;
        }
    }
    EXPECT_GT(hits, 0);
    ASSERT_GE(failedAt, 0) << "the idle hero never failed";
    EXPECT_LT(lastHp, start);
    EXPECT_LE(run.Runner().GetHero()->GetCharacterInfo()->hitPoint, 0);
    EXPECT_FALSE(run.Runner().GetWorld()->IsPlaying());
    // The failure stays.
    EXPECT_EQ(run.Runner().Step({}).clearState, kClearStateFailed);
}

TEST(StageFight, FallingOutOfTheMapFailsAtOnce) {
    StageRun run;
    ASSERT_TRUE(run.Start(kFirstStage, kSeed));
    CXStageRunner& runner = run.Runner();
    // The stage is shown to be running first, so the failure further down can be put down to the
    // move alone.
    runner.Run({}, 5);
    ASSERT_EQ(runner.Step({}).clearState, kClearStateRunning);
    CXFighterCharacter* hero = runner.GetHero();
    // y grows downwards, so adding to the map's height puts the hero below its bottom edge.
    const float below = runner.GetWorld()->GetMap()->GetHeight() + 400;
    hero->SetPos(hero->GetCharacterInfo()->pos.x, below);
    // One step has to be enough; the hit points checked below are still above zero, which tells
    // this failure from a defeat.
    const S_STAGE_STEP_REPORT r = runner.Step({});
    EXPECT_EQ(r.clearState, kClearStateFailed);
    EXPECT_GT(r.heroHitPoint, 0) << "failed by the fall, not by hits";
}

TEST(StageFight, EnemiesOnBothSidesQueueAndOnlyTheFrontsEngage) {
    StageRun run;
    ASSERT_TRUE(run.Start(kFirstStage, kSeed));
    CXWorldStage* world = run.Runner().GetWorld();
    const POS_POINT hero = world->GetPC()->GetCharacterInfo()->pos;
    // Two enemies on each side of the hero on his land.
    for (int i = 0; i < world->GetCountEnemy(); ++i) {
        // The integer division counts pairs: enemies 0 and 1 stand 120 to the right and left,
        // enemies 2 and 3 stand 200 away.
        const float offset = 120.0f + 80.0f * static_cast<float>(i / 2);
        world->GetEnemy(i)->SetPos(i % 2 == 0 ? hero.x + offset : hero.x - offset, hero.y);
    }
    const CXAttackFormation* formation = world->GetAttackFormation();
    int queuedSteps = 0;
    int frontAttacks = 0;
    for (int step = 0; step < 300; ++step) {
        S_STAGE_COMMAND command;
        // The hero strikes on every fifth step with the side alternating: right at step 0, left at
        // 5, right at 10. The steps between pass a default command.
        if (step % 5 == 0) {
            command.kind = S_STAGE_COMMAND::Kind::Attack;
            command.side = (step / 5) % 2 == 0 ? 1 : -1;
        }
        // Once the stage is decided the formation is of no more interest, so the counts gathered
        // so far are what gets judged.
        if (run.Runner().Step(command).clearState != kClearStateRunning) break;
        if (!formation->GetActive()) continue;
        if (formation->GetCountLeftEnemy() > 0 && formation->GetCountRightEnemy() > 0)
            ++queuedSteps;
        for (int i = 0; i < world->GetCountEnemy(); ++i) {
            const CXFighterCharacter* e = world->GetEnemy(i);
            // An enemy without an active attack route has not committed to an attack and may stand
            // anywhere in its queue.
            if (e->GetActiveAttackRoute() == nullptr) continue;
            const S_INFO_IN_ATTACK_FORMATION* place = e->GetInfoInAttackFormation();
            // Enemies placed in neither the left nor the right queue have no front to attack from,
            // so the rule below is not applied to them.
            if (place->place != kFormationPlaceLeft && place->place != kFormationPlaceRight)
                continue;
            // A queued enemy that committed to an attack did so from the front.
            EXPECT_EQ(place->index, 0) << "step " << step << ", enemy " << i;
            ++frontAttacks;
        }
    }
    // Both counts keep the test from passing emptily: without them, a formation that never became
    // active would skip every check in the loop.
    EXPECT_GT(queuedSteps, 10) << "the enemies never queued on both sides";
    EXPECT_GT(frontAttacks, 0) << "no front member ever attacked";
}

TEST(StageFight, ATrapHitsWhoeverItTouches) {
    // The first built-in stage with a swinging hammer; the hero, then an enemy, stands under it.
    int stage = -1;
    // Tries stages 0 to 17 with a run of its own for each and stops at the first that has a trap.
    // A stage that does not start is passed over.
    for (int i = 0; i < 18 && stage < 0; ++i) {
        StageRun probe;
        if (probe.Start(i, kSeed) && probe.Runner().GetWorld()->GetMap()->GetCountTrap() > 0)
            stage = i;
    }
    ASSERT_GE(stage, 0) << "no built-in stage has a trap";
    // Each victim gets a new run, so the blows and hit points of the first do not carry over to
    // the second.
    for (const bool hero : {true, false}) {
        SCOPED_TRACE(hero ? "the hero" : "an enemy");
        StageRun run;
        ASSERT_TRUE(run.Start(stage, kSeed));
        CXWorldStage* world = run.Runner().GetWorld();
        const S_MAP_OBJ_GROUP_TRAP_INFO* trap = world->GetMap()->GetTrapInfo(0);
        CXFighterCharacter* victim = hero ? world->GetPC() : world->GetEnemy(0);
        // The middle of the swept box, 10 short of its y2 edge, so the swing passes through the
        // victim.
        victim->SetPos((trap->sweptBox.x1 + trap->sweptBox.x2) / 2, trap->sweptBox.y2 - 10);
        const int start = victim->GetCharacterInfo()->hitPoint;
        int hits = 0;
        // Sixty steps leave time for the swing to reach the victim, wherever it is when the stage
        // starts.
        for (int step = 0; step < 60; ++step)
            hits += run.Runner().Step({}).hits;
        EXPECT_GT(hits, 0);
        // Only the hammer struck: whole trap blows, one or more as the swing comes back.
        const int lost = start - victim->GetCharacterInfo()->hitPoint;
        EXPECT_GE(lost, CXWorldStage::kTrapDamage);
        // A remainder would mean that damage other than whole trap blows was mixed into the loss.
        EXPECT_EQ(lost % CXWorldStage::kTrapDamage, 0) << lost;
    }
}

TEST(StageRules, BonusLevel) {
    struct Case {
        int points;
        int meter;
        int level;
    };
    // The meter has to be at zero for a level: 100 points give level 4 with meter 0 but none with
    // meter 1. At meter 0, 15 points reach level 1 and 14 do not.
    for (const Case c : {Case{15, 0, 1}, Case{14, 0, 0}, Case{100, 0, 4}, Case{100, 1, 0},
                         Case{15, 30, 0}, Case{0, 0, 0}})
        EXPECT_EQ(CXWorldStage::ComputeBonusLevel(c.points, c.meter), c.level)
            << c.points << " points, meter " << c.meter;
}

TEST(StageRules, TheBonusLevelFollowsTheComboMeterOnScoreMapsOnly) {
    struct Case {
        int mode;
        int mapIndex;
        int level;
    };
    // Score map 0 is a score-against-the-clock map; stage maps have no bonus level.
    for (const Case c : {Case{1, 0, 4}, Case{0, 0, 0}}) {
        StageRun run;
        ASSERT_TRUE(run.Start(c.mapIndex, kSeed, c.mode));
        // Ties play type 3 to map mode in both directions: the score map must have it and the
        // stage map must not, or the two cases would not differ as meant.
        ASSERT_EQ(run.Runner().GetWorld()->GetMap()->GetPlayType() == 3, c.mode == 1);
        CXFighterCharacter* hero = run.Runner().GetHero();
        hero->SetBonusPoints(150);
        run.Runner().Step({});
        EXPECT_EQ(run.Runner().GetWorld()->GetHeroBonusLevel(), c.level) << "mode " << c.mode;
        // The cap is checked on the score map alone; for the stage map the test claims nothing
        // about the points.
        if (c.mode == 1) {
            EXPECT_EQ(hero->GetBonusPoints(), CXWorldStage::kBonusPointsCap);
        }
    }
}

// --- Hits: one step's attack list resolved against posed fighters. ---

class HitCase : public ::testing::Test {
protected:
    // The table test also calls this before each of its cases, so it must set up everything again:
    // the stage, the lone enemy and the pointers, which are fetched only after Start has
    // initialised the runner anew.
    void SetUp() override {
        ASSERT_TRUE(m_run.Start(kFirstStage, kSeed));
        m_world = m_run.Runner().GetWorld();
        LeaveOnlyEnemy(m_world, kNearestEnemy);
        m_run.Runner().Run({}, 2);
        m_hero = m_world->GetPC();
        m_enemy = m_world->GetFighter(kNearestEnemy);
    }

    // Puts the fighter at x facing dir in the first frame of the named pattern that has all of
    // frameAttr.
    static void Pose(CXFighterCharacter* f, const char* pattern, uint32_t frameAttr, float x,
                     float dir) {
        const CXPatternMgr* set = f->GetPatternMgr();
        const CXPattern* p = nullptr;
        // The search runs to the end, so among patterns of the same name the last one is taken. In
        // the frame search below the first match wins.
        for (int i = 0; i < set->GetCountPattern(); ++i)
            if (set->GetPattern(i)->GetName() == pattern) p = set->GetPattern(i);
        // A fatal assertion here returns from Pose but does not end the calling test.
        ASSERT_NE(p, nullptr) << pattern;
        const CXMotion* m = p->GetMotion();
        int index = -1;
        // A frameAttr of 0 asks for nothing, so the Stand poses take frame 0.
        for (int i = 0; i < m->GetCountMotionFrame() && index < 0; ++i)
            if (m->GetMotionFrame(i)->GetAttr(frameAttr) == frameAttr) index = i;
        ASSERT_GE(index, 0) << pattern;
        // Pattern, frame index, frame and frame info describe one pose and must change together.
        // Only x is set in the position; y stays as it was, so a caller that needs two fighters
        // level sees to that itself.
        S_CHARACTER_INFO* info = f->GetCharacterInfo();
        info->pattern = p;
        info->motionFrameIndex = index;
        info->motionFrame = m->GetMotionFrame(index);
        info->frameInfo = info->motionFrame->GetFrameInfo();
        info->direction = dir;
        info->pos.x = x;
        // Drops events left from earlier steps, since Resolve reads the victim's hit bit as the
        // result of its own blow.
        f->GetEventManager()->ClearEventBit();
    }

    // The x at which the attacker's attack rect centre lies on the victim's position.
    static float StrikeX(const CXFighterCharacter* attacker, float attackerX) {
        // The rect follows the attacker's present frame, direction and position, so the attacker
        // must be posed first. Only the centre's offset from it is kept: with the attacker at 1000
        // and a rect from 1040 to 1100, the offset is 70 and the result is attackerX + 70.
        const POS_RECT r = CXWorldStage::GetAttackRect(attacker->GetCharacterInfo());
        return attackerX + ((r.x1 + r.x2) / 2 - attacker->GetCharacterInfo()->pos.x);
    }

    // Resolves the attacker's live rect (aimed at code) in a list of its own; true when the
    // victim was hit.
    bool Resolve(CXFighterCharacter* attacker, CXFighterCharacter* victim, int code) {
        // The count may already hold earlier hits of the step, so a hit shows as a rise and not as
        // a nonzero value.
        const int before = m_world->GetStepHitCount();
        m_world->AddAttackInfoToWorld(attacker, code);
        const POS_POINT heroPos = m_hero->GetCharacterInfo()->pos;
        m_world->CheckDamage(m_run.Runner().GetCycle(), &heroPos);
        const bool hit = m_world->GetStepHitCount() > before;
        // The world's count and the victim's event bit have to agree; a blow that landed on
        // someone else would raise the count without setting this bit.
        EXPECT_EQ(hit, victim->GetEventBit() & kCharEventHit ? true : false);
        return hit;
    }

    StageRun m_run;
    CXWorldStage* m_world = nullptr;
    CXFighterCharacter* m_hero = nullptr;
    CXFighterCharacter* m_enemy = nullptr;
};

TEST_F(HitCase, CooldownGuardAndAimTable) {
    enum class Setup { HeroStrikes, EnemyStrikes };
    struct Case {
        const char* name;
        Setup setup;
        // 0 leaves the victim open to a hit, while -2 stands for a cooldown still running.
        int victimCooldown;
        bool forcedAttacker;
        bool heroGuards;
        bool enemyFromBehind;  // enemy strikes the hero from his back
        int aim;               // -1 anyone, else aimed at this fighter id (-2: the victim)
        bool hit;
    };
    // Used as an aim, it sends the hero's blow at himself, so the enemy standing in his reach must
    // not be hit.
    const int heroId = 0;
    const Case cases[] = {
        {"plain hit", Setup::HeroStrikes, 0, false, false, false, -2, true},
        {"aimed at someone else", Setup::HeroStrikes, 0, false, false, false, heroId, false},
        {"victim in its hit cooldown", Setup::HeroStrikes, -2, false, false, false, -1, false},
        {"forced motion hits through the cooldown", Setup::HeroStrikes, -2, true, false, false, -1,
         true},
        {"enemy hits the hero", Setup::EnemyStrikes, 0, false, false, false, -2, true},
        {"the hero's guard blocks a blow from the front", Setup::EnemyStrikes, 0, false, true,
         false, -2, false},
        {"the guard does not cover his back", Setup::EnemyStrikes, 0, false, true, true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the stage over, so a cooldown, a forced state or damage from one case cannot
        // decide the next.
        SetUp();
        CXFighterCharacter* attacker = c.setup == Setup::HeroStrikes ? m_hero : m_enemy;
        CXFighterCharacter* victim = c.setup == Setup::HeroStrikes ? m_enemy : m_hero;
        if (c.setup == Setup::HeroStrikes) {
            Pose(m_hero, "Slash", kFrameAttrAttackActive, 1000, 1);
            // The hero is posed before this because StrikeX reads his attack rect. The enemy
            // stands to his right and faces back at him.
            Pose(m_enemy, "Stand", 0, StrikeX(m_hero, 1000), -1);
        } else {
            // The hero faces right in both variants. An enemy striking left has him on its left,
            // so it meets his front; one striking right has him on its right, so it meets his
            // back.
            Pose(m_enemy, "Stab", kFrameAttrAttackActive, 1200, c.enemyFromBehind ? 1 : -1);
            const float heroX = StrikeX(m_enemy, 1200);
            if (c.heroGuards) {
                Pose(m_hero, "Guard", kFrameAttrAttackActive, heroX, 1);
            } else {
                Pose(m_hero, "Stand", 0, heroX, 1);
            }
        }
        victim->SetHitCooldown(c.victimCooldown);
        if (c.forcedAttacker) attacker->SetStateF(kFighterStateForcedMotion);
        // An aim of -2 becomes the victim's own kindIndex; -1 and heroId are passed on as they
        // are.
        const int code = c.aim == -2 ? victim->GetCharacterStaticInfo()->kindIndex : c.aim;
        EXPECT_EQ(Resolve(attacker, victim, code), c.hit);
        if (c.hit) {
            // A hit starts the cooldown afresh, also where a forced motion broke through one that
            // was running.
            EXPECT_EQ(victim->GetHitCooldown(), CXFighterCharacter::kHitCooldown);
            EXPECT_GT(victim->GetEventManager()->GetDamage(), 0);
        }
    }
}

TEST_F(HitCase, AnAttackAimedAtTheHeroThatHeHasPassedHitsOthers) {
    // The enemy strikes left at the hero, who now stands behind it (to its right): the blow is
    // no longer aimed and lands on whoever is in front, here a second enemy.
    CXFighterCharacter* other = m_world->GetFighter(2);
    // SetUp took this fighter out of the stage with the others, so its flags have to be given back
    // before it can be struck.
    other->SetState(kCharStateActive | kCharStateEntered);
    Pose(m_enemy, "Stab", kFrameAttrAttackActive, 1200, -1);
    Pose(other, "Stand", 0, StrikeX(m_enemy, 1200), 1);
    // Pose sets x only, and LeaveOnlyEnemy moved this fighter to another height, so y is brought
    // level with the attacker's.
    other->GetCharacterInfo()->pos.y = m_enemy->GetCharacterInfo()->pos.y;
    // At 1400 the hero is to the right of the enemy at 1200, which strikes left, so he is behind
    // it.
    Pose(m_hero, "Stand", 0, 1400, -1);
    // The code 0 is the hero's id: the blow is aimed at him and yet must land on the other enemy.
    EXPECT_TRUE(Resolve(m_enemy, other, 0));
}

TEST_F(HitCase, ScoresAndHitScoreRecords) {
    // Eight scoring hits by the hero: the score grows and the eighth drops the oldest record.
    int values[8];
    for (int i = 0; i < 8; ++i) {
        Pose(m_hero, "Slash", kFrameAttrAttackActive, 1000, 1);
        Pose(m_enemy, "Stand", 0, StrikeX(m_hero, 1000) + static_cast<float>(i), -1);
        // The previous hit left the enemy in its cooldown, which would turn the next blow away.
        m_enemy->SetHitCooldown(0);
        m_enemy->SetAttackerInfo(nullptr);
        const int before = m_world->GetCurScore();
        ASSERT_TRUE(Resolve(m_hero, m_enemy, -1)) << "hit " << i;
        EXPECT_GT(m_world->GetCurScore(), before);
        // There are seven records, 0 to 6. Hits 0 to 6 land in the record of their own number; the
        // eighth moves the others down by one and takes record 6.
        values[i] = m_world->GetHitScore(i < 7 ? i : 6)->value;
        EXPECT_EQ(m_world->GetHitScore(i < 7 ? i : 6)->remaining, CXWorldStage::kHitScoreSteps);
    }
    // Record 0 now holds what was the second hit's.
    EXPECT_EQ(m_world->GetHitScore(0)->value, values[1]);
    EXPECT_EQ(m_world->GetHitScore(6)->value, values[7]);
    EXPECT_GT(m_hero->GetBonusPoints(), 0);
}

TEST_F(HitCase, AReachExtensionLengthensTheAttackTowardsItsDirection) {
    // After a push the body stands further off: the next rect reaches on by the push, in the
    // direction of the attack, and only once.
    for (const float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        Pose(m_hero, "Slash", kFrameAttrAttackActive, 1000, dir);
        // GetAttackRect leaves the extension out, which makes this the base to measure the listed
        // rect against.
        const POS_RECT plain = CXWorldStage::GetAttackRect(m_hero->GetCharacterInfo());
        m_hero->GetCharacterInfoFight()->reachExtension = 50;
        m_world->AddAttackInfoToWorld(m_hero, -1);
        // The newest entry is the last one; the list may still hold the entry of the other
        // direction.
        const POS_RECT r = m_world->GetAttackInfo(m_world->GetCountAttackInfo() - 1)->rect;
        // The edge on the body's side stays put and the far edge moves by 50: x2 grows when
        // striking right, x1 shrinks when striking left.
        EXPECT_FLOAT_EQ(r.x1, dir > 0 ? plain.x1 : plain.x1 - 50);
        EXPECT_FLOAT_EQ(r.x2, dir > 0 ? plain.x2 + 50 : plain.x2);
        // Adding the attack uses the extension up, so the following rect is back to its plain
        // length.
        EXPECT_EQ(m_hero->GetCharacterInfoFight()->reachExtension, 0);
    }
}

TEST_F(HitCase, HitSoundsByVictimAndDamageAtTheVolumeOfTheDistance) {
    engine::RecordingAudioPlayer audio;
    CSoundManager sound(audio);
    sound.SetSoundFile();
    m_world->InitSound(&sound);
    CXFighterCharacter* heavy = nullptr;
    for (int i = 0; i < m_world->GetCountEnemy(); ++i)
        if (m_world->GetEnemy(i)->GetCharacterStaticInfo()->objType->GetHitPoint() > 2500)
            heavy = m_world->GetEnemy(i);
    ASSERT_NE(heavy, nullptr) << "the first stage has a heavy enemy";
    // The lone enemy must be on the light side of the 2500 boundary, since the table expects
    // different sounds for light and heavy victims.
    ASSERT_LE(m_enemy->GetCharacterStaticInfo()->objType->GetHitPoint(), 2500);

    struct Played {
        int effect;
        float gain;
    };
    struct Case {
        CXFighterCharacter* victim;
        int damage;
        float away;  // the listener this far to the victim's right
        std::vector<Played> played;
    };
    // The same distance gives the same base gain for every victim; at 1024 nothing is expected to
    // play.
    const float v = 0.75f;  // 512 away
    // The first sound of a strong blow is scaled by damage, the second is not. For the heavy, 450
    // gives 0.75 * 450 / 500 = 0.675 and 600 plays at the full 0.75; the hero's 200 gives 0.75 *
    // 200 / 400 = 0.375. With v written first, the arithmetic stays in floating point.
    const Case cases[] = {
        {m_enemy, 600, 512, {{4, v}, {3, v}}},
        {m_enemy, 450, 512, {{4, v * 0.5f}, {3, v}}},
        {m_enemy, 300, 512, {{4, v * 0.2f}, {3, v}}},
        {m_enemy, 200, 512, {{2, v}}},
        {m_enemy, 100, 512, {{1, v}}},
        {m_enemy, 600, 1024, {}},
        {heavy, 600, 512, {{5, v}, {7, v}}},
        {heavy, 450, 512, {{5, v * 450 / 500}, {6, v}}},
        {heavy, 300, 512, {{5, v * 300 / 500}}},
        {m_hero, 500, 512, {{0, v}}},
        {m_hero, 200, 512, {{0, v * 200 / 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "damage " << c.damage << " heard " << c.away);
        // The recorder keeps its calls across cases, so those of the case before are dropped.
        audio.ClearCalls();
        const POS_POINT at = c.victim->GetCharacterInfo()->pos;
        const POS_POINT listener{at.x + c.away, at.y};
        EXPECT_EQ(m_world->SetDamage(c.victim, nullptr, kBlowTowardPlusX | kBlowPartMiddle,
                                     &listener, c.damage, 0),
                  c.damage);
        // SetDamage only queues its sounds; they reach the recorder when the queue is played here.
        sound.PlayAllEffect();
        // The queue decides the order it plays in; what is played is compared.
        std::vector<std::pair<std::string, float>> got;
        for (const auto& call : audio.GetCallsOf(engine::RecordingAudioPlayer::Op::PlayEffect))
            got.emplace_back(call.file, call.gain);
        std::vector<std::pair<std::string, float>> want;
        for (const Played& p : c.played)
            want.emplace_back(garrEffectFileName[p.effect], p.gain);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        // Fatal, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, want[i].first);
            EXPECT_FLOAT_EQ(got[i].second, want[i].second);
        }
    }
    // The sound manager and player are locals that are destroyed before the fixture's world, so
    // the world must let go of them here.
    m_world->InitSound(nullptr);
}

// --- The command script ---

TEST(StageScript, ParsesCommandsAndNamesTheBadLine) {
    std::vector<S_STAGE_SCRIPT_LINE> script;
    std::string error;
    ASSERT_TRUE(
        CXStageRunner::ParseScript("# c\n0 move 10 20\n5 attack left\n5 stop\n", &script, &error));
    // Four lines give three commands, since the # line adds none. Two commands on the same step 5
    // are accepted; the order may not go down but may stand still.
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].command.kind, S_STAGE_COMMAND::Kind::MoveTo);
    EXPECT_EQ(script[0].command.pos.x, 10);
    EXPECT_EQ(script[1].command.side, -1);
    EXPECT_EQ(script[2].command.kind, S_STAGE_COMMAND::Kind::Stop);

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad b : {Bad{"x move 1 2", "line 1: the step"}, Bad{"1 jump", "unknown command"},
                        Bad{"1 move 3", "needs a point"}, Bad{"1 attack up", "left or right"},
                        Bad{"5 stop\n2 stop", "line 2: the steps are not in order"},
                        Bad{"1 stop now", "unexpected text"}, Bad{"-1 stop", "negative"}}) {
        EXPECT_FALSE(CXStageRunner::ParseScript(b.text, &script, &error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        // A failed parse leaves nothing behind: neither the commands of the successful parse above
        // nor the good first line of the two-line case.
        EXPECT_TRUE(script.empty());
    }
}

// --- Determinism ---

std::vector<uint64_t> HashesOfTheLoneFight() {
    StageRun run;
    EXPECT_TRUE(run.Start(kFirstStage, kSeed));
    std::vector<S_STAGE_STEP_REPORT> reports;
    // 400 steps use just the front part of the script, which goes on to step 1194.
    run.Runner().Run(LoneEnemyScript(), 400, &reports);
    std::vector<uint64_t> hashes;
    for (const S_STAGE_STEP_REPORT& r : reports)
        hashes.push_back(r.hash);
    return hashes;
}

TEST(StageDeterminism, SameSeedAndScriptGiveTheSameHashAtEveryStep) {
    const std::vector<uint64_t> a = HashesOfTheLoneFight();
    const std::vector<uint64_t> b = HashesOfTheLoneFight();
    // Also guards the fixed indices 10 and 200 used below.
    ASSERT_EQ(a.size(), 400u);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "step " << i;
    // The hash follows the state: it does not stand still while the fight goes on.
    EXPECT_NE(a[10], a[200]);
}

uint64_t FirstHash(uint32_t seed) {
    StageRun run;
    EXPECT_TRUE(run.Start(kFirstStage, seed));
    return run.Runner().Step({}).hash;
}

TEST(StageDeterminism, AnotherSeedScattersTheEnemiesDifferently) {
    // Compared after a single step, before a fight could make the runs differ.
    EXPECT_NE(FirstHash(kSeed), FirstHash(kSeed + 1));
}

// Prints the hashes for the cross-process test; runs only when asked for by name.
TEST(StageDeterminism, DISABLED_PrintHashes) {
    // The output format is shared with the sscanf in the test below, so the two must change
    // together.
    for (uint64_t h : HashesOfTheLoneFight())
        std::printf("hash %016llx\n", static_cast<unsigned long long>(h));
}

TEST(StageDeterminism, TwoProcessesGiveTheSameHashes) {
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the byte held back by sizeof - 1
    // provide it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command = std::string(self) +
                                " --gtest_also_run_disabled_tests"
                                " --gtest_filter=StageDeterminism.DISABLED_PrintHashes";
    std::vector<uint64_t> theirs;
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256];
    // The child's test framework prints its own lines to the same stream; they do not match the
    // format and are skipped.
    while (std::fgets(line, sizeof line, child)) {
        unsigned long long h = 0;
        if (std::sscanf(line, "hash %llx", &h) == 1) theirs.push_back(h);
    }
    // A nonzero status also covers a failed check inside the child, which would make its hashes
    // worthless.
    ASSERT_EQ(pclose(child), 0);
    const std::vector<uint64_t> ours = HashesOfTheLoneFight();
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(theirs[i], ours[i]) << "step " << i;
}

}  // namespace
