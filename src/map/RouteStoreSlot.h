#pragma once

// Slots of the map's route-planning work buffer (CXMap::kRouteWorkSlots int32 slots). Slots
// below the route count hold committed routes; the slot at the route count holds the word under
// construction, so a commit copies it one slot up and the search goes on from the copy.
constexpr int kRouteStoreWords = 0;
constexpr int kRouteStoreWordSlots = 1024;
// The last word slot is always needed for the word under construction.
constexpr int kRouteStoreMaxRoutes = kRouteStoreWordSlots - 1;
constexpr int kRouteStoreCount = kRouteStoreWords + kRouteStoreWordSlots;
// The area index at each search depth, the start area at depth 0.
constexpr int kRouteStorePath = kRouteStoreCount + 1;
constexpr int kRouteStorePathSlots = 32;
constexpr int kRouteStoreGoal = kRouteStorePath + kRouteStorePathSlots;
constexpr int kRouteStoreSlots = kRouteStoreGoal + 1;
