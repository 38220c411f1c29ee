#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/S_CHARACTER_INFO.h"
#include "world/CXWorld.h"

class CXAttackFormation;
class CXMapArea;
struct S_CHARACTER_INFO_FIGHT;
struct S_CRASH_INFO;
struct S_MAP_OBJ_GROUP_TRAP_INFO;

// Clear states of a stage (CXWorldStage::IsClearStage).
constexpr int kClearStateFailed = -1;
constexpr int kClearStateRunning = 0;
constexpr int kClearStateProvisional = 1;  // only inside a step
constexpr int kClearStateCleared = 2;

// One live attack rect of the step: a fighter's (attacker set) or a trap's (trap set).
struct S_ATTACK_INFO {
    CXFighterCharacter* attacker = nullptr;
    S_MAP_OBJ_GROUP_TRAP_INFO* trap = nullptr;
    POS_RECT rect;
    // Only this character can be hit; null: anyone.
    const S_CHARACTER_INFO* target = nullptr;
};

// A scoring hit the HUD shows for kHitScoreSteps steps, rising one unit a step.
struct S_HIT_SCORE_INFO {
    int remaining = 0;
    float x = 0;
    float y = 0;
    int value = 0;
};

// The world of a play stage: the rules of combat on top of the common world. Each step it
// advances every fighter in a fixed order, turns the hero's attack commands into planned
// attacks, collects every live attack rect into the step's attack list, resolves and scores the
// hits and decides whether the stage is cleared or failed.
//
// Sources: CXWorldStage.cpp (set-up, the step, the hero's attack commands, the clear state),
// CXWorldStageDamage.cpp (attack list, hits, damage, pushes, scores), CXWorldStageEnemy.cpp
// (the formation kept in step with the hero, the enemies' decisions, traps and rocks).
class CXWorldStage : public CXWorld {
public:
    static constexpr int kHitScoreCount = 7;
    static constexpr int kHitScoreSteps = 40;
    // Hit scores show this far above the victim's frame origin.
    static constexpr float kHitScoreRise = 36;
    static constexpr int kHeroAttackDisplayFade = 40;
    static constexpr int kBonusPointsCap = 100;
    static constexpr int kBonusLevelOffset = 10;
    static constexpr int kBonusLevelStep = 25;
    static constexpr int kFallBonusLoss = 25;
    static constexpr uint32_t kPlayTypeScore = 3;
    // A wall this close behind a hero with no enemy on that side starts a rebound run.
    static constexpr float kReboundRunReach = 272;
    // Trap hits: damage and knock-back.
    static constexpr int kTrapDamage = 560;
    static constexpr int kTrapKnock = 24;
    // A clash knocks both fighters back this far; a one-sided push this far.
    static constexpr int kClashKnock = 2;
    static constexpr int kPushKnock = 4;
    // An armoured frame costs this many hit points per hit, nothing else.
    static constexpr int kArmourCost = 8;
    // Hits heard beyond this squared distance are silent.
    static constexpr float kHitHearingSq = 1048576.0f;
    // The enemy's type hit points above which it sounds heavy.
    static constexpr int kHeavyHitPoint = 2500;
    // Score random addend: modulo this.
    static constexpr int kScoreRandomModulo = 8;
    // CheckAttack's distances: beyond them the hero walks or runs up instead.
    static constexpr float kWalkUpFar = 130;
    static constexpr float kKeepMotionFar = 120;
    static constexpr float kKeepMotionNear = 100;

    CXWorldStage();
    ~CXWorldStage();

    // Set-up after InitMap and InitCharacter. mode 1 with a score map enables the bonus level.
    int InitStateWorld(int mode);
    // One simulation step with this step's hero command; returns the hero's info (null without
    // a hero, when nothing is done).
    S_CHARACTER_INFO* SetObjectStage(int cycle, int cmdType, int cmdSide, const POS_POINT* cmdPos);

    // --- For the play scene and the HUD ---
    int IsClearStage() const { return m_clearState; }
    const CXMapArea* GetAreaAtHero() const { return m_areaAtHero; }
    CXFighterCharacter* GetRecentTarget() const { return m_recentTarget; }
    int GetCountActiveNPC(int imageIndex) const;
    S_HIT_SCORE_INFO* GetHitScore(int i) { return &m_hitScores[static_cast<size_t>(i)]; }
    const S_HIT_SCORE_INFO* GetHitScore(int i) const {
        return &m_hitScores[static_cast<size_t>(i)];
    }
    int GetHeroBonusLevel() const { return m_heroBonusLevel; }
    int GetHeroAttackCurCycle() const { return m_heroAttackDisplay; }
    CXAttackFormation* GetAttackFormation() const { return m_formation.get(); }
    void SetTimeOver(bool over) { m_timeOver = over; }
    bool GetTimeOver() const { return m_timeOver; }
    // Hits dealt (SetDamage calls) during the last step.
    int GetStepHitCount() const { return m_stepHits; }
    int GetCountRock() const { return static_cast<int>(m_rocks.size()); }
    CXFighterCharacter* GetRock(int i) const { return m_rocks[static_cast<size_t>(i)]; }
    int GetCountAttackInfo() const { return static_cast<int>(m_attacks.size()); }
    const S_ATTACK_INFO* GetAttackInfo(int i) const { return &m_attacks[static_cast<size_t>(i)]; }
    // The bonus level rule alone: 0 while the damage meter is up, else (points + 10) / 25.
    static int ComputeBonusLevel(int bonusPoints, int damageMeter);

    // --- Stage rules ---
    int ManageCmdAttackPreCheck(int side, CXFighterCharacter* hero);
    void ManageCmdAttack(int side, CXFighterCharacter* hero);
    void CheckAttack(CXFighterCharacter* hero, CXFighterCharacter* target, float gap,
                     const S_CHARACTER_INFO_FIGHT* enemyBehind, int side);
    void CheckTargetState(CXFighterCharacter* hero, int cycle);
    bool CheckTriggerLast7(CXFighterCharacter* enemy);
    static bool IsSharedRegion(float a1, float a2, float b1, float b2);

    // --- Damage and scoring (CXWorldStageDamage.cpp) ---
    void AddAttackInfoToWorld(CXFighterCharacter* fighter, int code);
    void AddAttackInfoToWorld(S_MAP_OBJ_GROUP_TRAP_INFO* trap);
    void CheckDamage(int cycle, const POS_POINT* heroPos);
    S_MAP_OBJ_GROUP_TRAP_INFO* CheckDamageMapAtttack(CXFighterCharacter* victim, uint32_t* flags,
                                                     int cycle);
    CXFighterCharacter* CheckDamageCharAtttack(CXFighterCharacter* victim, uint32_t* flags,
                                               int cycle);
    int SetDamage(CXFighterCharacter* victim, CXFighterCharacter* attacker, uint32_t flags,
                  const POS_POINT* listenerPos, int damage, int knock);
    void CheckCrash(CXFighterCharacter* hero);
    void AddHitScore(int value, const S_CHARACTER_INFO* victim);
    static bool CheckCrashBitMap(const POS_RECT* body, const S_CRASH_INFO* crash, float facing,
                                 const POS_RECT* attack);
    static uint32_t GetDamageDirAndPart(const POS_RECT* attack, const POS_RECT* body);
    // A fighter's current crash (or attack) rect placed at its position, mirrored by facing.
    static POS_RECT GetCrashRect(const S_CHARACTER_INFO* info);
    static POS_RECT GetAttackRect(const S_CHARACTER_INFO* info);

    // --- Enemy supervision (CXWorldStageEnemy.cpp) ---
    void CheckAttackFormation(CXAttackFormation* formation, CXFighterCharacter* hero);
    void SetAttackFormation(CXAttackFormation* formation, CXFighterCharacter* hero);
    void CheckObjAttackFormation(CXFighterCharacter* enemy, CXAttackFormation* formation);
    void CheckMove(CXFighterCharacter* enemy, CXAttackFormation* formation);
    void SearchPC(CXFighterCharacter* hero, CXFighterCharacter* enemy);
    CXFighterCharacter* CheckNPCMoveToAttackFormation(CXFighterCharacter* hero, int side);
    bool CheckRock(CXFighterCharacter* hero, int side, CXFighterCharacter* leftFront,
                   CXFighterCharacter* rightFront);
    int CheckRockNPC(CXFighterCharacter* enemy);
    bool CheckTrapNPC(CXFighterCharacter* enemy);
    // The rolling-rock rule of a fighter whose motion changed: an inactive fighter, not yet in
    // forced motion, entering a rolling pattern (pattern attr 4) is put into forced motion; true
    // when it is to join the rock list.
    static bool CheckAddRollingRock(CXFighterCharacter* fighter);

private:
    // The front member of a queue (side < 0 left), or null.
    CXFighterCharacter* GetFront(int side) const;
    // A fighter by id (its index in the fighter list), or null.
    CXFighterCharacter* GetFighterById(int id) const;
    int GetFighterId(const CXFighterCharacter* fighter) const;
    void StepEnemy(CXFighterCharacter* enemy, int cycle);
    void StepHeroMotion(CXFighterCharacter* hero, int cycle);
    void PlayHitSound(const CXFighterCharacter* victim, const POS_POINT* listenerPos, int damage);
    void ScoreHit(CXFighterCharacter* victim, CXFighterCharacter* attacker, uint32_t flags,
                  int damage);
    // Orders a move to the hero; a refusal marks the enemy to try again.
    void OrderMoveToHero(CXFighterCharacter* enemy, CXFighterCharacter* hero);

    bool m_timeOver = false;
    bool m_bonusEnabled = false;
    int m_clearState = kClearStateRunning;
    std::unique_ptr<CXAttackFormation> m_formation;
    S_CHARACTER_INFO m_forecastScratch;
    std::vector<S_ATTACK_INFO> m_attacks;
    std::array<S_HIT_SCORE_INFO, kHitScoreCount> m_hitScores{};
    std::vector<CXFighterCharacter*> m_rocks;
    int m_heroAttackDisplay = 0;
    int m_heroBonusLevel = 0;
    std::array<int, 2> m_activeEnemies{};
    CXFighterCharacter* m_recentTarget = nullptr;
    const CXMapArea* m_areaAtHero = nullptr;
    int m_stepHits = 0;
};
