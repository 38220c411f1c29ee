#pragma once

// Fixed values of route planning between areas and of the land-edge search.

// Costs a route pays on top of its walking distance, in map units.
constexpr float kRouteReversalCost = 100;  // turning back the other way
constexpr float kRouteLevelDownCost = 240;
constexpr float kRouteLevelUpCost = 960;

// The deepest search depth: a route word holds one choice per depth from 0.
constexpr int kRouteMaxDepth = 15;

// A cliff point this far outside an area's sides still belongs to it.
constexpr float kCliffAreaMargin = 1;

// The wall reported by the land-edge search when the land ends at a hole.
constexpr float kLandEdgeNoWallLeft = -100000;
constexpr float kLandEdgeNoWallRight = 100000;
