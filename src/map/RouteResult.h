#pragma once

// Result codes of a route search (MakeRouteWithArea): how the last committed route ends. The
// code less one is the kind of route that CXMap::GetRouteDist walks.
constexpr int kRouteResultNone = 0;       // nothing committed
constexpr int kRouteResultGoal = 1;       // at the goal area
constexpr int kRouteResultLevelGate = 2;  // at a level gateway (kAreaAttrLevelGate)
constexpr int kRouteResultLeftGate = 3;  // at a gateway for goals to the left (kAreaAttrNoExitLeft)
constexpr int kRouteResultRightGate = 4;  // at a gateway for goals to the right

// Kinds for GetRouteDist: where a route's walk may end besides the goal.
constexpr int kRouteKindGoal = kRouteResultGoal - 1;
constexpr int kRouteKindLevelGate = kRouteResultLevelGate - 1;
constexpr int kRouteKindLeftGate = kRouteResultLeftGate - 1;
constexpr int kRouteKindRightGate = kRouteResultRightGate - 1;
