#pragma once

#include <cstdint>

class CXActionPlan;
class CXAttackRoute;
class CXAvoidRoute;
struct S_CHARACTER_INFO;
struct S_REBOUND_ATTACK_ROUTE_INFO;

// One route search of a fighter against one opponent: what the candidates are laid over (the
// opponent and its forecast) and what the candidate under test has worked out so far.
struct S_SEARCH_ATTACK_AVOID_INFO {
    int routeEnd = 0;  // routes with an index below this are scanned
    const S_CHARACTER_INFO* target = nullptr;
    // Hero searches only: the front enemy on the hero's other side, or null.
    const S_CHARACTER_INFO* enemyBehind = nullptr;
    const CXActionPlan* targetPlan = nullptr;
    int startCycle = 0;        // the searcher's cycle + 1
    uint8_t targetBehind = 0;  // 1 when the opponent is behind the searcher
    const CXAttackRoute* attackRoute = nullptr;
    const CXAvoidRoute* avoidRoute = nullptr;
    int entryCycles = 0;   // cycles from the start cycle until the candidate's first link is taken
    int entryElapsed = 0;  // made routes: cycles already played of the entered frame
    S_REBOUND_ATTACK_ROUTE_INFO* reboundRoute = nullptr;
    // 1: any hit inside the forecast will do (enemies); 0: hits are graded (the hero).
    int enemyMode = 0;
};
