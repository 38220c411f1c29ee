// Route planning between every pair of areas of generated stage maps, written with the format
// writers and loaded the way the game loads them. A map is a side-scroller's stack of floors:
// each floor a row of areas of random width, stepping up and down a level here and there and
// broken by gaps that are jumped (or, when too wide, not linked at all); areas climb to the
// floor above and drop back at some places, and ladders between floors are level gateways; a
// few areas are one-way (no exit left or right) and a few are never goals. Every area has land
// under it, holes in the gaps, and a cliff point where a climb starts. The maps are a function
// of a fixed seed.
//
// BM_MakeRouteAllPairs/<floors>/<width> plans from a point in every area to the middle of every
// other area, with all levels (as the hero does), and reports:
// - routes_per_s: plans per second over all pairs;
// - worst_us and worst_share_of_step: the slowest single plan, each pair timed alone three times
//   and its fastest time kept (so a stray interrupt does not count), and that time as a share
//   of a 33 ms step (the goal is under 0.01);
// - found_share: the share of plans that found a route (the rest have a goal that is never a
//   goal, or out of reach within 16 areas);
// - routes_kept_mean: the routes a successful search kept, on average;
// - full_store_share: the share of plans whose search filled the route store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "format/MapFile.h"
#include "map/CXMap.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/RouteStoreSlot.h"
#include "support/MapRecords.h"
#include "support/TestEngine.h"

namespace {

using testing_support::Attr;

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSeed = 20240612;
constexpr double kStepSeconds = 0.033;
constexpr int kFloorHeight = 400;  // a floor's band; the lowest 40 of it is the ladder band
constexpr int kLadderBand = 40;
constexpr int kLadderWidth = 60;
constexpr int kMaxJump = 232;  // wider gaps are not linked
constexpr int kWorstPasses = 3;

// Link slots of a generated area.
constexpr int kLinkLeft = 0;
constexpr int kLinkRight = 1;
constexpr int kLinkUp = 2;
constexpr int kLinkDown = 3;

struct Floor {
    std::vector<int> areas;  // indices, left to right
};

// The area of the floor under x, or -1 (in a gap).
int AreaUnder(const MapFileDesc& d, const Floor& floor, int x) {
    for (const int i : floor.areas) {
        const MapAreaDesc& a = d.areas[static_cast<size_t>(i)];
        if (a.x1 <= x && x <= a.x2) return i;
    }
    return -1;
}

MapFileDesc StageMap(int floors, int width) {
    std::mt19937 random(kSeed + static_cast<uint32_t>(floors * 7919 + width));
    std::uniform_int_distribution<int> segment(160, 400);
    std::uniform_int_distribution<int> gap(60, 260);
    std::uniform_real_distribution<double> chance(0, 1);
    MapFileDesc d;
    d.width = width;
    d.height = floors * kFloorHeight + 200;

    // Floors, bottom up: the ground (floor 0) has fewer gaps than the platforms above it.
    std::vector<Floor> rows(static_cast<size_t>(floors));
    for (int f = 0; f < floors; ++f) {
        const int bottom = d.height - f * kFloorHeight;
        const int top = bottom - kFloorHeight + kLadderBand;
        const double gapChance = f == 0 ? 0.15 : 0.3;
        int x = f == 0 ? 0 : segment(random) / 2;
        int step = 0;
        int previous = -1;
        while (x + 160 <= width) {
            const int x2 = std::min(width, x + segment(random));
            MapAreaDesc a;
            a.x1 = x;
            a.x2 = x2;
            a.y1 = top;
            a.y2 = bottom;
            if (previous >= 0 && chance(random) < 0.25) step = 1 - step;
            a.level = 3 * f + step;
            const double kind = chance(random);
            if (kind < 0.04) {
                a.attr = kAreaAttrNoExitRight;
            } else if (kind < 0.08) {
                a.attr = kAreaAttrNoExitLeft;
            } else if (kind < 0.11) {
                a.attr = kAreaAttrNoGoal;
            } else if (kind < 0.13) {
                a.attr = kAreaAttrSpecial;
            }
            const int index = static_cast<int>(d.areas.size());
            if (previous >= 0) {
                const MapAreaDesc& p = d.areas[static_cast<size_t>(previous)];
                if (x - p.x2 <= kMaxJump) {
                    a.links[kLinkLeft] = previous;
                    d.areas[static_cast<size_t>(previous)].links[kLinkRight] = index;
                }
            }
            d.areas.push_back(a);
            rows[static_cast<size_t>(f)].areas.push_back(index);
            previous = index;
            x = x2;
            if (chance(random) < gapChance) x += gap(random);
        }
    }

    // Between floors: climbs and drops at some areas, and ladders (level gateways) at others.
    for (int f = 0; f + 1 < floors; ++f) {
        for (const int lower : rows[static_cast<size_t>(f)].areas) {
            MapAreaDesc& lo = d.areas[static_cast<size_t>(lower)];
            const int mid = (lo.x1 + lo.x2) / 2;
            const int upper = AreaUnder(d, rows[static_cast<size_t>(f + 1)], mid);
            if (upper < 0 || lo.links[kLinkUp] >= 0) continue;
            const double kind = chance(random);
            if (kind < 0.3) {
                // A ledge to climb; a drop back when the upper area has none yet.
                lo.links[kLinkUp] = upper;
                MapAreaDesc& up = d.areas[static_cast<size_t>(upper)];
                if (up.links[kLinkDown] < 0) up.links[kLinkDown] = lower;
            } else if (kind < 0.42) {
                MapAreaDesc ladder;
                ladder.attr = kAreaAttrLevelGate;
                ladder.level = 3 * f + 2;
                ladder.x1 = mid - kLadderWidth / 2;
                ladder.x2 = mid + kLadderWidth / 2;
                ladder.y2 = lo.y1;
                ladder.y1 = lo.y1 - kLadderBand;
                ladder.links[kLinkDown] = lower;
                ladder.links[kLinkUp] = upper;
                const int index = static_cast<int>(d.areas.size());
                lo.links[kLinkUp] = index;
                MapAreaDesc& up = d.areas[static_cast<size_t>(upper)];
                if (up.links[kLinkDown] < 0) up.links[kLinkDown] = index;
                d.areas.push_back(ladder);
            }
        }
    }

    // Land along each floor's areas, a hole across each gap, and a cliff point under the upper
    // area's edge where a ledge is climbed.
    for (const Floor& floor : rows) {
        int previousLand = -1;
        for (const int i : floor.areas) {
            const MapAreaDesc& a = d.areas[static_cast<size_t>(i)];
            const int y = a.y2 - 40 - 30 * (a.level % 3);
            if (previousLand >= 0) {
                const MapAttrDesc p = d.attrs[static_cast<size_t>(previousLand)];
                if (p.x2 < a.x1) {
                    const int hole = static_cast<int>(d.attrs.size());
                    d.attrs[static_cast<size_t>(previousLand)].link1 = hole;
                    d.attrs.push_back(Attr(kMapAttrHole, p.x2, p.y2, a.x1, p.y2, previousLand));
                    previousLand = hole;
                }
            }
            const int land = static_cast<int>(d.attrs.size());
            d.attrs.push_back(Attr(kMapAttrLand, a.x1, y, a.x2, y, previousLand));
            if (previousLand >= 0) d.attrs[static_cast<size_t>(previousLand)].link1 = land;
            previousLand = land;
        }
    }
    for (const MapAreaDesc& a : d.areas) {
        const int up = a.links[kLinkUp];
        if (up < 0 || a.attr & kAreaAttrLevelGate) continue;
        const MapAreaDesc& u = d.areas[static_cast<size_t>(up)];
        d.attrs.push_back(Attr(kMapAttrCliff, std::max(u.x1, a.x1), u.y2 - 40, 0, 0));
    }
    return d;
}

// The generated map, loaded under an engine of its own over a temporary folder; everything is
// gone with the object.
class RouteWorld {
public:
    RouteWorld(int floors, int width) {
        m_engine.WriteAsset("Route.xmm", WriteMapFile(StageMap(floors, width)));
        m_ok = m_map.InitData("Route", nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                              SIZE_WH{1280, 960}) == 1;
    }
    ~RouteWorld() { m_map.ReleaseData(); }
    RouteWorld(const RouteWorld&) = delete;
    RouteWorld& operator=(const RouteWorld&) = delete;

    bool Ok() const { return m_ok; }
    CXMap& Map() { return m_map; }

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine{{1280, 960}, m_dir.Path()};
    CXMap m_map;
    bool m_ok = false;
};

struct Pair {
    int fromArea;
    POS_POINT from;
    POS_POINT to;
};

// From a quarter into every area, near its bottom, to the middle of every other area (the
// goal's middle may lie in an area listed earlier; the plan goes there then).
std::vector<Pair> AllPairs(const CXMap& map) {
    std::vector<Pair> pairs;
    for (int i = 0; i < map.GetCountArea(); ++i) {
        const POS_RECT& a = *map.GetArea(i)->GetRect();
        const POS_POINT from = {a.x1 + (a.x2 - a.x1) / 4, a.y2 - 10};
        for (int j = 0; j < map.GetCountArea(); ++j) {
            if (j == i) continue;
            const POS_RECT& g = *map.GetArea(j)->GetRect();
            pairs.push_back({i, from, {(g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2}});
        }
    }
    return pairs;
}

// The route word; *routeCount gets the routes the search kept (0 when it found none).
int Plan(CXMap& map, const Pair& p, int* routeCount) {
    POS_POINT from = p.from;
    POS_POINT to = p.to;
    int goal = -1;
    float dist = 0;
    *routeCount = 0;
    return map.MakeRoute(&from, &to, p.fromArea, &goal, routeCount, &dist, true);
}

void BM_MakeRouteAllPairs(benchmark::State& state) {
    RouteWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!world.Ok()) {
        state.SkipWithError("the benchmark map did not load");
        return;
    }
    CXMap& map = world.Map();
    const std::vector<Pair> pairs = AllPairs(map);

    // Each pair alone, untimed by the benchmark: its fastest of a few runs.
    std::vector<double> fastest(pairs.size(), 1e9);
    int found = 0;
    int fullStore = 0;
    int64_t kept = 0;
    for (int pass = 0; pass < kWorstPasses; ++pass) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Clock::time_point start = Clock::now();
            int routeCount = 0;
            const int word = Plan(map, pairs[i], &routeCount);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            benchmark::DoNotOptimize(word);
            fastest[i] = std::min(fastest[i], seconds);
            if (pass == 0) {
                found += word != -1;
                fullStore += routeCount == kRouteStoreMaxRoutes;
                kept += routeCount;
            }
        }
    }
    const double worst = *std::max_element(fastest.begin(), fastest.end());

    int64_t plans = 0;
    int routeCount = 0;
    for (auto _ : state) {
        for (const Pair& p : pairs)
            benchmark::DoNotOptimize(Plan(map, p, &routeCount));
        plans += static_cast<int64_t>(pairs.size());
    }
    state.counters["areas"] = map.GetCountArea();
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(pairs.size());
    state.counters["routes_kept_mean"] =
        found > 0 ? static_cast<double>(kept) / static_cast<double>(found) : 0;
    state.counters["full_store_share"] =
        static_cast<double>(fullStore) / static_cast<double>(pairs.size());
    state.counters["routes_per_s"] =
        benchmark::Counter(static_cast<double>(plans), benchmark::Counter::kIsRate);
    state.counters["worst_us"] = worst * 1e6;
    state.counters["worst_share_of_step"] = worst / kStepSeconds;
}
// Floors and map width: about 150, 220 and 300 areas.
BENCHMARK(BM_MakeRouteAllPairs)
    ->Args({3, 15500})
    ->Args({4, 16000})
    ->Args({5, 17500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
