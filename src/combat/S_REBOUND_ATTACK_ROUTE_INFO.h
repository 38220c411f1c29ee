#pragma once

class CXAttackRoute;
class CXPattern;
class CXPatternLink;
struct S_PATTERN_LINK_INFO_FRAME;

// One wall-rebound candidate of the hero: an attack route that kicks off a wall on the way.
struct S_REBOUND_ATTACK_ROUTE_INFO {
    const CXAttackRoute* route = nullptr;
    const CXPatternLink* firstLink = nullptr;
    const S_PATTERN_LINK_INFO_FRAME* firstEntry = nullptr;
    int cycles = 0;  // until the wall kick
    float kickX = 0;
    float kickY = 0;
    const CXPattern* pattern = nullptr;  // the attack pattern, then the one after the kick
    int frameIndex = 0;
    float direction = 1;
};
