// CXMap is implemented across several files, one per concern; this one holds route planning
// between areas (the link search, its store and the cost walk) and the two land helpers that
// movement and the attack formation use (the cliff point to jump from, the walkable extent of
// the land under a point).
//
// The search is depth-first over the area links, in link order, and commits every route that
// reaches the goal or a gateway into the map's work buffer; the cheapest committed route wins,
// the earliest on ties. Nothing is allocated: the buffer is the map's, and the search is bounded
// by the route word's 16 choices and by the buffer's 1023 committed routes.
#include <cmath>
#include <cstdint>

#include "map/CXMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapRouteConstants.h"
#include "map/RouteFlag.h"
#include "map/RouteResult.h"
#include "map/RouteStoreSlot.h"
#include "map/RouteWord.h"

static_assert(kRouteStoreSlots == CXMap::kRouteWorkSlots);
static_assert(kRouteMaxDepth + 1 == kRouteWordSteps);
static_assert(kRouteMaxDepth < kRouteStorePathSlots);

namespace {

bool HasAttr(const CXMapArea& area, uint32_t bit) {
    return (static_cast<uint8_t>(area.GetAttr()) & bit) != 0;
}

// Side by side: the two areas share a vertical edge.
bool IsSideBySide(const CXMapArea& a, const CXMapArea& b) {
    return a.GetRect()->x2 == b.GetRect()->x1 || a.GetRect()->x1 == b.GetRect()->x2;
}

}  // namespace

int CXMap::MakeRoute(const POS_POINT* from, const POS_POINT* to, int fromArea, int* goalArea,
                     int* routeCount, float* dist, bool allLevels) {
    const int goal = SearchAreaIndex(*to);
    if (goal < 0 || fromArea < 0 || fromArea >= GetCountArea()) return kRouteWordNone;
    const CXMapArea& goalRef = m_areas[static_cast<size_t>(goal)];
    if (HasAttr(goalRef, kAreaAttrNoGoal)) return kRouteWordNone;
    *goalArea = goal;
    if (goal == fromArea) return kRouteWordSameArea;

    int32_t* store = m_routeWork.data();
    store[kRouteStoreCount] = 0;
    store[kRouteStoreWords] = 0;
    store[kRouteStoreGoal] = goal;

    const CXMapArea& start = m_areas[static_cast<size_t>(fromArea)];
    const POS_RECT& s = *start.GetRect();
    const POS_RECT& g = *goalRef.GetRect();
    uint32_t flags = 0;
    if (HasAttr(start, kAreaAttrLevelGate)) {
        flags = start.GetLevel() < goalRef.GetLevel() ? kRouteFlagUp : kRouteFlagNotUp;
    }
    if (HasAttr(start, kAreaAttrNoExitLeft) && g.x2 <= s.x1) flags |= kRouteFlagLeft;
    if (HasAttr(start, kAreaAttrNoExitRight) && g.x1 >= s.x2) flags |= kRouteFlagRight;

    const int result = MakeRouteWithArea(fromArea, &start, &goalRef, -1, 0, flags, allLevels);
    if (result == kRouteResultNone) return kRouteWordNone;

    // Every route is walked with the kind of the last one committed (see GetRouteDist).
    const int kind = result - 1;
    const int count = store[kRouteStoreCount];
    int best = 0;
    float bestCost = 0;
    for (int i = 0; i < count; ++i) {
        const float cost =
            GetRouteDist(store[kRouteStoreWords + i], fromArea, from->x, goal, to->x, kind);
        if (i == 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    *routeCount = count;
    *dist = bestCost;
    return store[kRouteStoreWords + best];
}

bool CXMap::CommitRoute() {
    int32_t* store = m_routeWork.data();
    const int count = store[kRouteStoreCount];
    if (count >= kRouteStoreMaxRoutes) return false;
    store[kRouteStoreWords + count + 1] = store[kRouteStoreWords + count];
    store[kRouteStoreCount] = count + 1;
    return true;
}

int CXMap::MakeRouteWithArea(int area, const CXMapArea* start, const CXMapArea* goal,
                             int /*previousArea*/, int depth, uint32_t flags, bool allLevels) {
    if (m_routeWork.empty() || depth < 0 || depth > kRouteMaxDepth) return kRouteResultNone;
    int32_t* store = m_routeWork.data();
    store[kRouteStorePath + depth] = area;
    if (store[kRouteStoreCount] >= kRouteStoreMaxRoutes) return kRouteResultNone;

    const CXMapArea& here = m_areas[static_cast<size_t>(area)];
    const POS_RECT& a = *here.GetRect();
    const POS_RECT& s = *start->GetRect();
    const POS_RECT& g = *goal->GetRect();
    const int shift = RouteChoiceShift(depth);
    int result = kRouteResultNone;
    for (int c = 0; c < CXMapArea::kLinkCount; ++c) {
        const int link = here.GetLinkArea(c);
        if (link < 0) continue;
        const CXMapArea& next = m_areas[static_cast<size_t>(link)];
        const POS_RECT& n = *next.GetRect();
        if (!allLevels && next.GetLevel() <= here.GetLevel() && !IsSideBySide(here, next)) continue;
        if (flags != 0) {
            if (flags & kRouteFlagUp) {
                if (here.GetLevel() >= next.GetLevel()) continue;
            } else if (flags & kRouteFlagNotUp) {
                if (here.GetLevel() < next.GetLevel()) continue;
            }
            if ((flags & kRouteFlagLeft) && n.x2 > a.x1) continue;
            if ((flags & kRouteFlagRight) && n.x1 < a.x2) continue;
        }
        if (IsPassedAreaRoute(link, depth)) continue;

        // Written before the exit test: a link refused there still leaves its choice in the
        // word, which only shows past the end of a route committed later (see GetRouteDist).
        int32_t& word = store[kRouteStoreWords + store[kRouteStoreCount]];
        word = static_cast<int32_t>((static_cast<uint32_t>(word) & ~(kRouteChoiceMask << shift)) |
                                    (static_cast<uint32_t>(c) << shift));

        if (HasAttr(here, kAreaAttrNoExitLeft) && a.x1 >= n.x2 && !(flags & kRouteFlagLeft)) {
            continue;
        }
        if (HasAttr(here, kAreaAttrNoExitRight) && a.x2 <= n.x1 && !(flags & kRouteFlagRight)) {
            continue;
        }

        // A commit refused by a full store changes no code: the code tells how the last
        // committed route ends.
        if (&next == goal) {
            if (CommitRoute()) result = kRouteResultGoal;
            if (depth == 0) return result;
            continue;
        }

        bool gateway = false;
        if (HasAttr(next, kAreaAttrLevelGate)) {
            const int level = next.GetLevel();
            if (goal->GetLevel() <= level && level < start->GetLevel()) {
                gateway = true;
                if (CommitRoute()) result = kRouteResultLevelGate;
            }
            if (start->GetLevel() <= level && level < goal->GetLevel()) {
                if (depth == 0) {
                    // Climbing starts over from the gateway: what was found so far is dropped,
                    // the first choice (into the gateway) is kept.
                    store[kRouteStoreWords] = word;
                    store[kRouteStoreCount] = 0;
                    return MakeRouteWithArea(link, start, goal, area, 1, kRouteFlagUp, allLevels);
                }
                gateway = true;
                if (CommitRoute()) result = kRouteResultLevelGate;
            }
        }
        if (HasAttr(next, kAreaAttrNoExitLeft) && g.x2 <= s.x1 && g.x2 <= n.x1) {
            gateway = true;
            if (CommitRoute()) result = kRouteResultLeftGate;
        }
        if (HasAttr(next, kAreaAttrNoExitRight) && g.x1 >= s.x2 && g.x1 >= n.x2) {
            gateway = true;
            if (CommitRoute()) result = kRouteResultRightGate;
        }
        if (!gateway && depth < kRouteMaxDepth) {
            const int r = MakeRouteWithArea(link, start, goal, area, depth + 1, 0, allLevels);
            if (r != kRouteResultNone) result = r;
        }
    }
    return result;
}

bool CXMap::IsPassedAreaRoute(int area, int depth) const {
    if (m_routeWork.empty()) return false;
    const int32_t* path = m_routeWork.data() + kRouteStorePath;
    const int last = depth < kRouteStorePathSlots ? depth : kRouteStorePathSlots - 1;
    for (int d = 0; d <= last; ++d) {
        if (path[d] == area) return true;
    }
    return false;
}

float CXMap::GetRouteDist(int word, int fromArea, float fromX, int goalArea, float toX,
                          int kind) const {
    uint32_t gateAttr = 0;
    if (kind == kRouteKindLevelGate) gateAttr = kAreaAttrLevelGate;
    if (kind == kRouteKindLeftGate) gateAttr = kAreaAttrNoExitLeft;
    if (kind == kRouteKindRightGate) gateAttr = kAreaAttrNoExitRight;

    enum class Heading { None, Left, Right };
    float cost = 0;
    float x = fromX;
    Heading heading = Heading::None;
    uint32_t choices = static_cast<uint32_t>(word);
    int current = fromArea;
    // A route walked with another route's kind may run past its own end into choices left over
    // from other branches: the walk ends at a missing link, and after the word's last choice.
    for (int step = 0; step < kRouteWordSteps && current >= 0 && current < GetCountArea(); ++step) {
        const CXMapArea& here = m_areas[static_cast<size_t>(current)];
        const int link = here.GetLinkArea(RouteFirstChoice(static_cast<int32_t>(choices)));
        if (link < 0) break;
        const CXMapArea& next = m_areas[static_cast<size_t>(link)];
        const POS_RECT& h = *here.GetRect();
        const POS_RECT& n = *next.GetRect();
        if (h.x1 > n.x1) {
            cost += x - n.x2;
            if (heading == Heading::Right) cost += kRouteReversalCost;
            x = n.x2;
            heading = Heading::Left;
        } else if (h.x2 < n.x2) {
            cost += n.x1 - x;
            if (heading == Heading::Left) cost += kRouteReversalCost;
            x = n.x1;
            heading = Heading::Right;
        }
        if (next.GetLevel() < here.GetLevel()) cost += kRouteLevelDownCost;
        if (next.GetLevel() > here.GetLevel()) cost += kRouteLevelUpCost;
        if (link == goalArea || (gateAttr != 0 && HasAttr(next, gateAttr))) break;
        choices <<= kRouteChoiceBits;
        current = link;
    }
    return cost + std::fabs(toX - x);
}

const CXMapAttr* CXMap::GetCliffToJump(const POS_POINT* p, int area) const {
    if (area < 0 || area >= GetCountArea()) return nullptr;
    const POS_RECT& r = *m_areas[static_cast<size_t>(area)].GetRect();
    const CXMapAttr* found = nullptr;
    float nearest = m_width;
    for (int i = GetCountMapAttr() - 1; i >= 0; --i) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(i)];
        if (attr.GetID() != static_cast<int>(kMapAttrCliff)) continue;
        const POS_RECT& c = *attr.GetRect();
        if (c.y1 < r.y1 || c.y1 > r.y2) continue;
        if (c.x1 < r.x1 - kCliffAreaMargin || c.x1 > r.x2 + kCliffAreaMargin) continue;
        const float d = std::fabs(c.x1 - p->x);
        if (d < nearest) {
            nearest = d;
            found = &attr;
        }
    }
    return found;
}

bool CXMap::GetLandEdge(const POS_POINT* p, const CXMapArea* area, float* leftEdge,
                        float* rightEdge, float* leftWall, float* rightWall) const {
    if (!area || HasAttr(*area, kAreaAttrSpecial)) return false;
    const POS_RECT& ar = *area->GetRect();
    const CXMapAttr* land = nullptr;
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        const POS_RECT& r = *attr.GetRect();
        if (ar.y1 < r.y1 && r.y1 < ar.y2 && r.x1 <= p->x && p->x <= r.x2) {
            land = &attr;
            break;
        }
    }
    if (!land || land->GetID() != static_cast<int>(kMapAttrLand)) return false;
    FindLandEnd(land, 0, leftEdge, leftWall);
    FindLandEnd(land, 1, rightEdge, rightWall);
    return true;
}

void CXMap::FindLandEnd(const CXMapAttr* land, int end, float* edge, float* wall) const {
    const bool left = end == 0;
    const float noWall = left ? kLandEdgeNoWallLeft : kLandEdgeNoWallRight;
    // A chain that links back into itself would never reach a hole: no chain is longer than
    // the attribute table.
    for (int steps = 0; steps < GetCountMapAttr(); ++steps) {
        const POS_RECT& r = *land->GetRect();
        const float x = left ? r.x1 : r.x2;
        if (const CXMapAttr* w = GetWallWithPoint(x, left ? r.y1 : r.y2)) {
            *edge = left ? w->GetRect()->x2 : w->GetRect()->x1;
            *wall = *edge;
            return;
        }
        const int link = land->GetLinkAttrIndex(end);
        const CXMapAttr* next =
            link >= 0 && link < GetCountMapAttr() ? &m_attrs[static_cast<size_t>(link)] : nullptr;
        if (next && next->GetID() == static_cast<int>(kMapAttrHole)) {
            *edge = left ? next->GetRect()->x2 : next->GetRect()->x1;
            *wall = noWall;
            return;
        }
        if (!next || next->GetID() != static_cast<int>(kMapAttrLand)) break;
        land = next;
    }
    // The chain ends without a hole or a wall: the walkable land ends with its last line.
    *edge = left ? land->GetRect()->x1 : land->GetRect()->x2;
    *wall = noWall;
}
