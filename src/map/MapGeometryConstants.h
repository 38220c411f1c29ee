#pragma once

// Distances, in map units, that the map's geometry queries measure with.

// A land line this little below a point (after truncating the line's height) still counts as
// the point's ground, so a walker snaps down onto it instead of falling.
constexpr float kGroundSnapDistance = 30;
// Land lines stop upward movement as if they were this thick below their drawn line.
constexpr float kCeilingThickness = 15;
// A bar is looked at only when the hand lies within this band above or below the bar object's
// position (exclusive).
constexpr float kBarSearchBand = 80;
// How far the hand may miss the bar's hand point and still grab it (inclusive).
constexpr float kBarGrabWindowX = 8;
constexpr float kBarGrabWindowY = 3;
// Walls of an area are looked for at this height above the area's bottom, where a walker's body
// is.
constexpr float kWallSearchHeight = 60;
// A point found exactly on an area's edge is moved this far inside it.
constexpr float kAreaEdgeNudge = 1;
