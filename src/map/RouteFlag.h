#pragma once

#include <cstdint>

// First-step flags of a route search: what the first link taken from the start area (or from
// the level gateway a search restarts at) must do. They are set only for that step.
constexpr uint32_t kRouteFlagUp = 0x80000000;     // must climb to a higher level
constexpr uint32_t kRouteFlagNotUp = 0x40000000;  // without kRouteFlagUp: must not climb
// Must go wholly left; lets a start area with kAreaAttrNoExitLeft be left that way.
constexpr uint32_t kRouteFlagLeft = 0x20000000;
// Must go wholly right; lets a start area with kAreaAttrNoExitRight be left that way.
constexpr uint32_t kRouteFlagRight = 0x10000000;
