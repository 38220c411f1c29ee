#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/SharedTypes.h"
#include "character/CXSmartCharacter.h"
#include "combat/CXActionPlan.h"
#include "combat/S_CHARACTER_INFO_FIGHT.h"
#include "combat/S_INFO_IN_ATTACK_FORMATION.h"
#include "combat/S_REBOUND_ATTACK_ROUTE_INFO.h"
#include "combat/S_SEARCH_ATTACK_AVOID_INFO.h"

class CXAttackRoute;
class CXAvoidRoute;
struct S_CRASH_INFO;
class CXMapObj;
class CXMotionFrame;
class CXPattern;
class CXPatternLink;
struct S_ROUTE_LINK_INFO;

// The character that fights: the hero and every enemy. On top of the movement it follows the
// attack and avoid routes it commits to (one link per motion change), reports each step's attack
// code to the stage world, keeps the bookkeeping of who hit it, its counters and its place in
// the attack formation, and writes forecasts of its own next steps into its action plan for its
// opponents to plan against.
//
// Route following and bookkeeping live in CXFighterCharacter.cpp, the forecasts in
// CXFighterCharacterSimul.cpp.
class CXFighterCharacter : public CXSmartCharacter {
public:
    static constexpr int kStaySteps = 10;
    static constexpr int kStepBackSteps = 16;
    // An enemy closer than this to the hero steps back; from it to kStrikeFar it may strike.
    static constexpr float kStrikeNear = 45;
    static constexpr float kStrikeFar = 145;
    // Further than this an enemy walking up runs.
    static constexpr float kRunDistance = 200;
    // A hero fleeing while facing away is expected this much further on.
    static constexpr float kFleeLead = 64;
    // A walk-up forecast must be longer than this to be trusted.
    static constexpr int kMinWalkUpSteps = 9;
    // An enemy's attack window must end within this of the hero to count.
    static constexpr float kAttackWindowReach = 150;
    // A fall deeper than this is a hard landing.
    static constexpr float kHardLandingDrop = 240;
    // Steps a hit keeps the fighter from being hit again.
    static constexpr int kHitCooldown = -3;
    // Avoid credit earned per step following an avoid route.
    static constexpr int kAvoidCreditPerStep = 3;

    CXFighterCharacter();
    ~CXFighterCharacter();

    // The main menu sends a figure that has walked off back to the end of the parade: pattern 0
    // of its set at point, frame 0 from cycle, facing right and walking right, tinted with the
    // given colour, active (and entered when the pattern is in play and the point in the map).
    // The hit points stay as they are.
    void ReEnterMenuParade(const POS_POINT& point, int cycle, uint8_t r, uint8_t g, uint8_t b);

    // Re-spawn: the fight state back to the start; the plan is kept.
    void ReInitF();

    // --- Accessors ---
    S_CHARACTER_INFO_FIGHT* GetCharacterInfoFight() { return &m_fight; }
    const S_CHARACTER_INFO_FIGHT* GetCharacterInfoFight() const { return &m_fight; }
    CXActionPlan* GetActionPlan() { return m_actionPlan.get(); }
    const CXActionPlan* GetActionPlan() const { return m_actionPlan.get(); }
    uint32_t GetStateF(uint32_t mask) const { return m_stateF & mask; }
    void SetStateF(uint32_t bits) { m_stateF |= bits; }
    void UnsetStateF(uint32_t bits) { m_stateF &= ~bits; }
    int GetTargetting() const { return m_targetting; }
    void SetTargetting(int side) { m_targetting = side; }
    int GetCurTarget() const { return m_fight.curTarget; }
    void SetCurTarget(int id) { m_fight.curTarget = id; }
    void SetCurTarget(int id, int side) {
        m_fight.curTarget = id;
        m_curTargetting = side;
    }
    int GetCurTargetting() const { return m_curTargetting; }
    int GetLastTarget() const { return m_lastTarget; }
    const CXAttackRoute* GetActiveAttackRoute() const { return m_fight.attackRoute; }
    const CXAvoidRoute* GetActiveAvoidRoute() const { return m_fight.avoidRoute; }
    S_CHARACTER_INFO* GetAttackerInfo() const { return m_attackerInfo; }
    S_INFO_IN_ATTACK_FORMATION* GetInfoInAttackFormation() { return m_formationInfo; }
    const S_INFO_IN_ATTACK_FORMATION* GetInfoInAttackFormation() const { return m_formationInfo; }
    int GetStay() const { return m_stay; }
    void SetStay();
    void DecStay() {
        if (m_stay > 0) --m_stay;
    }
    void EndStay() { m_stay = 0; }
    int GetStepBW() const { return m_stepBW; }
    void SetStepBW();
    void DecStepBW() {
        if (m_stepBW > 0) --m_stepBW;
    }
    void EndStepBW() { m_stepBW = 0; }
    uint32_t GetStepBWEvent() const { return m_stepBWEvent; }
    void SetStepBWEvent(uint32_t bits) { m_stepBWEvent = bits; }
    // Raises the stored step-back event.
    void SetEventStepBW();
    const CXPattern* GetPatternAtAttackRouteMade() const { return m_madeRoutePattern; }
    // Stores the current pattern.
    void SetPatternAtAttackRouteMade() { m_madeRoutePattern = m_info->pattern; }
    S_REBOUND_ATTACK_ROUTE_INFO* GetRebounInfo(int i) {
        return &m_reboundRoutes[static_cast<std::size_t>(i)];
    }
    int GetCountRebound() const { return m_reboundCount; }
    void SetCountRebound(int count) { m_reboundCount = count; }
    void SetAttackReserve(int reserve) { m_attackReserved = reserve; }
    void SetAttackReserve(int reserve, int side) {
        m_attackReserved = reserve;
        m_targetting = side;
    }
    int GetHitCooldown() const { return m_hitCooldown; }
    void SetHitCooldown(int value) { m_hitCooldown = value; }
    int GetBonusPoints() const { return m_bonusPoints; }
    void SetBonusPoints(int value) { m_bonusPoints = value; }
    int GetAvoidCredit() const { return m_avoidCredit; }
    void SetAvoidCredit(int value) { m_avoidCredit = value; }
    int GetDamageMeter() const { return m_damageMeter; }
    void SetDamageMeter(int value) { m_damageMeter = value; }
    int GetAvoidWait() const { return m_avoidWait; }
    int GetAvoidHalfWait() const { return m_avoidHalfWait; }
    int GetAvoidRepeats() const { return m_avoidRepeats; }
    // The avoid search fixes these when it chooses an avoid route.
    void SetAvoidWait(int wait) {
        m_avoidWait = wait;
        m_avoidHalfWait = wait / 2;
    }
    void SetAvoidRepeats(int repeats) { m_avoidRepeats = repeats; }
    S_CHARACTER_INFO* GetSimulationInfo() { return &m_simulInfo; }
    float GetStrikeX() const { return m_strikeX; }
    CXMapObj* GetHeldBar() const { return m_heldBar; }
    void SetHeldBar(CXMapObj* bar) { m_heldBar = bar; }

    // --- Committing to a route (what the route searches do once they have chosen) ---
    // The route from the current pattern, step 0 pending: its first link and entry kept as the
    // route link, state attack (or avoid) step pending. Routes whose first link is not a link
    // of the current pattern are refused (false).
    bool SetAttackRoute(const CXAttackRoute* route, int target);
    bool SetAvoidRoute(const CXAvoidRoute* route, int target, int wait, int repeats);

    // --- Per step ---
    // Plays the motion one step; true when the motion changed (the same-motion mark of state F
    // is then cleared).
    bool SetAnimateF(int cycle, bool force);
    // After the event patterns ran: ends a route that the step's events broke and installs the
    // route link waiting for its turn. eventsBefore are the events pending before the patterns.
    void ManageEventPatternAttackAvoid(uint32_t eventsBefore, bool isHero);
    void ManageEventBitTermsAvoid(uint32_t events);
    void ManageEventBitTermsAttack();
    // Advances the active route by one step; returns the step's attack code (a target id, or
    // kAttackCodeNone / kAttackCodeSingle / kAttackCodeUntargeted).
    int CheckAvoidAttack();
    // A hero command: returns the attack side to process (0 none).
    int SetEventWithCmdPosAttack(int type, int side, const POS_POINT* pos);
    void EndAttack(bool cancel, bool clearReserve);
    void EndAvoid();
    // The facing, turned round while the motion strikes backwards.
    float GetCurAttackDir() const;
    void SetAttackFirst();
    void SetBonusAtAttackFormationChange(int count);
    void SetAttackerInfo(S_CHARACTER_INFO* info);
    // Forgets the attacker once its attack rect is no longer live.
    void CheckAttacker();
    // Counts a negative hit cooldown back up by one.
    void ManageHitCooldown() {
        if (m_hitCooldown < 0) ++m_hitCooldown;
    }

    // --- Hit tests (combat/HitTests.h) under the fighter's names ---
    // The bitmap test of a real body.
    static bool CheckCrashBitMap(const POS_RECT* body, const S_CRASH_INFO* crash, float facing,
                                 const POS_RECT* attack);
    // The same for a forecast body: the bitmap of the step's motion frame, the step's facing.
    static bool CheckCrashBitMap(const POS_RECT* body, const S_ACTION_PLAN_INFO* step,
                                 const POS_RECT* attack);
    // The hit part (1, 2 or 4) of a blow on a body.
    static uint32_t GetDamageDirAndPart(const POS_RECT* attack, const POS_RECT* body);
    // Whether a planned hit on forecast step `step` would be mortal.
    static bool CheckDamageMortal(const S_ACTION_PLAN_INFO* step, int toughness, uint32_t flags,
                                  const CXPattern* attackPattern, const CXMotionFrame* attackFrame,
                                  uint32_t linkOption);

    // --- Forecasts (CXFighterCharacterSimul.cpp); they change only the copy they are given ---
    // One forecast step of copy; true when a link was taken.
    bool SetAnimateForSimul(S_CHARACTER_INFO* copy, int cycle) const;
    void ChangeMotionFrame(S_CHARACTER_INFO* copy, int cycle) const;
    void ChangeMotion(S_CHARACTER_INFO* copy, int cycle) const;
    // Makes pending the link the events would take in copy's pattern.
    void ManageEventBitForSimulation(S_CHARACTER_INFO* copy, uint32_t events) const;
    bool ManageEventBitLinkFrame(S_CHARACTER_INFO* copy, const CXPatternLink* link) const;
    // Falls and lands an airborne copy for cycle; returns events with the fall or landing event.
    uint32_t CheckEventLandingForSimul(S_CHARACTER_INFO* copy, int cycle, uint32_t events,
                                       POS_POINT* foot1, POS_POINT* foot2) const;
    // The walking-up rule: the events that bring info to strike range of targetX.
    static uint32_t AttackPCForSimul(const S_CHARACTER_INFO* info, float targetX,
                                     bool motionChanged, uint32_t events);
    // The hero's forecast of himself; returns the steps written.
    int SimulateActionPC();
    // An enemy's forecast given the hero's info, played in scratch; 1 when written.
    int SimulateActionNPC(S_CHARACTER_INFO* scratch, const S_CHARACTER_INFO* hero);
    int SimulateActionNPCAtAttack(S_CHARACTER_INFO* scratch, const S_CHARACTER_INFO* hero);

protected:
    bool IsHeroType() const;
    // Reserves step's link of the current pattern as the route link; false when the link index
    // lies outside the pattern's links (or is 0 for an avoid route, whose link 0 is the pattern's
    // own loop).
    bool ReserveRouteLink(const S_ROUTE_LINK_INFO* step, bool avoid);
    // The pattern reached from the made-route pattern by the route's links before step.
    const CXPattern* PatternAfterRouteSteps(int step) const;
    // Records copy as plan step i.
    void RecordPlanStep(int i, const S_CHARACTER_INFO* copy);

    int m_hitCooldown = 0;
    int m_bonusPoints = 0;
    int m_avoidCredit = 0;
    int m_damageMeter = 0;
    S_CHARACTER_INFO_FIGHT m_fight;
    uint32_t m_stateF = 0;
    int m_targetting = 0;
    int m_curTargetting = 0;
    int m_lastTarget = -2;
    int m_avoidWait = 0;
    int m_avoidHalfWait = 0;
    int m_avoidRepeats = 0;
    S_CHARACTER_INFO m_simulInfo;
    int m_stay = 0;
    int m_stepBW = 0;
    uint32_t m_stepBWEvent = 0;
    S_CHARACTER_INFO* m_attackerInfo = nullptr;
    std::unique_ptr<CXActionPlan> m_actionPlan;
    float m_strikeX = 0;
    CXMapObj* m_heldBar = nullptr;
    S_INFO_IN_ATTACK_FORMATION* m_formationInfo = &m_formation;
    S_INFO_IN_ATTACK_FORMATION m_formation;
    int m_reboundCount = 0;
    std::array<S_REBOUND_ATTACK_ROUTE_INFO, 3> m_reboundRoutes{};
    const CXPattern* m_madeRoutePattern = nullptr;

    // ---------------------------------------------------------------------------------------
    // Route searches (CXFighterCharacterSearch.cpp) and engagement decisions
    // (CXFighterCharacterEngage.cpp): choosing the route the fighter commits to.
public:
    // The callers start the best-cycles output at kSearchNotFound; a found route leaves it at
    // kSearchFoundMax or below.
    static constexpr int kSearchNotFound = 10000;
    static constexpr int kSearchFoundMax = 9999;
    // The grade of a clean mortal hit with a fresh motion: it ends the search at once.
    static constexpr int kGradeFull = 100;

    // Ordinary and extra attack routes first .. routeEnd - 1 of the current pattern in that
    // order, graded against the target's forecast; every accepted route is committed (the last
    // accepted stands). Returns the grade reached.
    int SetAttack_1(S_SEARCH_ATTACK_AVOID_INFO* search, int first, int order, int* bestCycles,
                    bool lastResort, int grade);
    // Lays the judged frames of the candidate attack route, entered at entryPos, over the
    // target's forecast: 0 no hit, 1 a hit, kGradeFull a mortal hit (hero searches only).
    int CheckFitAttack(S_SEARCH_ATTACK_AVOID_INFO* search, const POS_POINT* entryPos,
                       int frameCount, bool lastResort, uint32_t blowFlags);
    // The made attack routes joined to the current pattern, first .. routeEnd - 1.
    int SetAttackMade_1(S_SEARCH_ATTACK_AVOID_INFO* search, int first, int order, int* bestCycles,
                        int grade);
    // The first avoid route (below routeEnd) that keeps the fighter out of the target's attack
    // window is committed. Returns the number of routes looked at.
    int SetAvoid_1(S_SEARCH_ATTACK_AVOID_INFO* search, int* bestCycles, int side);
    // 1 when the candidate avoid route, entered as entryCopy, stays clear of the target's
    // attack window; -1 when it does not. Leaves the wait and repeats it worked out.
    int CheckFitAvoid(S_SEARCH_ATTACK_AVOID_INFO* search, S_CHARACTER_INFO* entryCopy, int side);
    // The bar the candidate route's hand grabs when it first enters a hanging pattern, or null;
    // *out gets the move that brings the hand onto the bar, *outLink the grabbing step.
    CXMapObj* IsGetHorizontalBar(const S_SEARCH_ATTACK_AVOID_INFO* search,
                                 const S_CHARACTER_INFO* copy, POS_POINT* out,
                                 S_ROUTE_LINK_INFO* outLink) const;
    // Whether the candidate route grabs its bar with the same step as link.
    bool IsReGetHorizontalBar(const S_SEARCH_ATTACK_AVOID_INFO* search,
                              const S_CHARACTER_INFO* copy, const CXMapObj* bar,
                              const S_ROUTE_LINK_INFO* link) const;
    // Hero, every step: reach for, catch and hang on a horizontal bar.
    void CheckHorizontalBar();
    // Hero: the attack routes that kick off the wall at wallX towards side; up to three are kept
    // as rebound routes. Returns how many.
    int GetRouteReboundWall(int side, float wallX);
    bool CheckFitReboundAttack(S_REBOUND_ATTACK_ROUTE_INFO* rebound, const POS_POINT* entryPos,
                               int frameCount, int side, float wallX);

    // Enemy: the walk-up-and-strike rule against the hero. 0 nothing to do, 1 strike now, 2 a
    // step back or a run was raised.
    int AttackPC(const S_CHARACTER_INFO_FIGHT* hero);
    // Enemy in the formation: whether it may engage now (*engaged), or the slot-keeping step it
    // takes instead. 4 means a member got past the hero.
    int DetectPC(const S_CHARACTER_INFO_FIGHT* hero, bool* engaged);
    void BackupAttackPCLeftFormation(const S_CHARACTER_INFO* hero, int heroTarget);
    void BackupAttackPCRightFormation(const S_CHARACTER_INFO* hero, int heroTarget);
    // Front member's approach while the hero fights someone else.
    void AttackPCLeftAtNotAttack(const S_CHARACTER_INFO* hero);
    void AttackPCRightAtNotAttack(const S_CHARACTER_INFO* hero);
    // Enemy: commits to an attack against the hero's forecast, or raises a movement event.
    void SetAttackForNPC(const S_CHARACTER_INFO_FIGHT* hero, bool noFallback);
    // Hero: 1 when there is a target on side; otherwise turns or steps towards it, 0.
    int CheckAttackStep(int side, int leftTarget, int rightTarget);
    // Hero: commits to an attack (or an avoid) against the target's forecast, or raises a
    // movement event and reserves the attack; false when nothing was done at all.
    bool SetAttack(const S_CHARACTER_INFO* target, const CXActionPlan* targetPlan,
                   float gapBehindTarget, const S_CHARACTER_INFO_FIGHT* enemyBehind, int side);

private:
    // Copies the fighter's info into copy and plays it to the moment route step step0 is taken:
    // search's entry cycles are set, copy is in the link's target pattern. False when the step
    // cannot be taken from the current frame (or, for frameSwitchOnly, switches at once).
    bool ProjectRouteEntry(S_SEARCH_ATTACK_AVOID_INFO* search, const S_ROUTE_LINK_INFO* step0,
                           S_CHARACTER_INFO* copy, bool frameSwitchOnly) const;
    // Hero: the sweep [from, to] of a route starting at x lies between his walls; touching a
    // wall is allowed unless touchFails.
    bool IsSweepInsideWalls(float x, float from, float to, bool touchFails) const;
    // The avoid search's walk over the links after the first; the window's steps up to
    // untestedTo that the avoid pose does not cover are judged on the way.
    int CheckFitAvoidLaterLinks(const S_SEARCH_ATTACK_AVOID_INFO* search, S_CHARACTER_INFO* copy,
                                int side, int untestedTo) const;
};
