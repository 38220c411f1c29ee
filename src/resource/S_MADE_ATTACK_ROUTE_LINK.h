#pragma once

class CXPatternLink;

// Joins a pattern to one of its set's made attack routes: the link of the pattern that leads
// into the route's start pattern.
struct S_MADE_ATTACK_ROUTE_LINK {
    int reserved = 0;
    int madeAttackRouteIndex = 0;
    int linkIndex = 0;
    const CXPatternLink* link = nullptr;
};
