// Geometry queries per second on a stage-sized map written with the format writers and loaded
// the way the game loads it: 100 areas on two levels, about 200 land lines, holes and walls, and
// a row of horizontal bars. The query points are drawn once from a fixed seed around the
// geometry (on it, near it and off it), so every run asks the same questions.
//
// BM_MapGeometryMix asks every query in turn, as the physics and the planners' simulations do;
// BM_MapGeometryQuery/<kind> asks one query only, to show which one dominates the mix.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "map/CXMap.h"
#include "map/MapAttrId.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/MotionFrameAttr.h"
#include "support/MapRecords.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

using testing_support::Attr;

constexpr int kColumns = 50;  // areas per level
constexpr int kColumnWidth = 200;
constexpr int kBarCount = 12;
constexpr int kPointCount = 4096;  // query points, cycled through
constexpr uint32_t kSeed = 20240611;

enum Query {
    kAreaWithHint,
    kAreaAdjust,
    kLandSegment,
    kLandBelow,
    kLandBox,
    kLandSnap,
    kLandInArea,
    kLandAtAreaEdges,
    kCeiling,
    kWallAtPoint,
    kWallOfArea,
    kWallBetween,
    kWallOrLandBetween,
    kBarGrab,
    kBarHand,
    kQueryCount,
};

const char* const kQueryNames[kQueryCount] = {
    "area_with_hint", "area_adjust",  "land_segment",       "land_below", "land_box",
    "land_snap",      "land_in_area", "land_at_area_edges", "ceiling",    "wall_at_point",
    "wall_of_area",   "wall_between", "wall_or_land",       "bar_grab",   "bar_hand",
};

std::vector<uint8_t> PngHeader() {
    return testing_support::PngHeaderBytes(64, 64);
}

// Two levels of areas: the ground level (y 600 … 1000) with a chain of land lines, sloped in
// places and broken by holes, and the upper level (y 200 … 600) with one platform per area;
// walls stand between some columns.
MapFileDesc StageMap() {
    std::mt19937 random(kSeed);
    MapFileDesc d;
    d.width = kColumns * kColumnWidth;
    d.height = 1200;
    for (int level = 0; level < 2; ++level) {
        for (int c = 0; c < kColumns; ++c) {
            MapAreaDesc a;
            a.level = level;
            a.x1 = c * kColumnWidth;
            a.x2 = a.x1 + kColumnWidth;
            a.y1 = level == 0 ? 600 : 200;
            a.y2 = level == 0 ? 1000 : 600;
            a.links = {c > 0 ? level * kColumns + c - 1 : -1,
                       c + 1 < kColumns ? level * kColumns + c + 1 : -1, (1 - level) * kColumns + c,
                       -1};
            d.areas.push_back(a);
        }
    }
    // The ground chain: two lines per column, every seventh column's second piece a hole.
    std::uniform_int_distribution<int> rise(-30, 30);
    int y = 940;
    for (int c = 0; c < kColumns; ++c) {
        for (int half = 0; half < 2; ++half) {
            const int x1 = c * kColumnWidth + half * (kColumnWidth / 2);
            const int index = static_cast<int>(d.attrs.size());
            const bool hole = half == 1 && c % 7 == 3;
            const int y2 = hole ? y : std::clamp(y + rise(random), 880, 980);
            d.attrs.push_back(Attr(hole ? kMapAttrHole : kMapAttrLand, x1, y, x1 + 100, y2,
                                   index > 0 ? index - 1 : -1, index + 1));
            y = y2;
        }
    }
    d.attrs.back().link1 = -1;
    // Platforms of the upper level, and a ledge-like cliff point at each platform's left end.
    std::uniform_int_distribution<int> platformY(420, 560);
    for (int c = 0; c < kColumns; ++c) {
        const int x1 = c * kColumnWidth + 20;
        const int py = platformY(random);
        d.attrs.push_back(Attr(kMapAttrLand, x1, py, x1 + 160, py + rise(random) / 3));
        d.attrs.push_back(Attr(kMapAttrCliff, x1, py, 0, 0));
    }
    // Walls: between every fifth column on the ground, and short ones on the upper level.
    for (int c = 5; c < kColumns; c += 5)
        d.attrs.push_back(Attr(kMapAttrWall, c * kColumnWidth, 700, c * kColumnWidth, 990));
    for (int c = 2; c < kColumns; c += 3)
        d.attrs.push_back(
            Attr(kMapAttrWall, c * kColumnWidth + 10, 300, c * kColumnWidth + 10, 590));
    return d;
}

// The map, its one sheet and one action, loaded under an engine of its own over a temporary
// folder; everything is gone with the object.
class GeometryWorld {
public:
    GeometryWorld() {
        FrameSheetDesc sheet;
        sheet.name = "Bars";
        sheet.textureCount = 1;
        FrameSheetFrameDesc frame;
        frame.width = 40;
        frame.height = 40;
        frame.frameInfo[4] = 20;  // the hand point: attack rect (x2, y2)
        frame.frameInfo[5] = -30;
        sheet.frames = {frame};
        m_engine.WriteAsset("Bars.anf", WriteFrameSheetFile(sheet));
        m_engine.WriteAsset("Bars00.png", PngHeader());
        ActionFileDesc action;
        action.sheetName = "Bars";
        action.actionName = "Bar";
        MotionFrameDesc barFrame;
        barFrame.seconds = 0.04f;
        barFrame.attr = kFrameAttrBarGrab;
        action.motions = {MotionDesc{"", 0, {barFrame}, 0}};
        m_engine.WriteAsset("Bar.act", WriteActionFile(action));

        MapFileDesc map = StageMap();
        map.sheetNames = {"Bars"};
        map.actionNames = {{"Bar", 0, 0}};
        for (int i = 0; i < kBarCount; ++i) {
            MapObjDesc bar;
            bar.x = 300 + i * 800;
            bar.y = 330;
            map.objects.push_back(bar);
        }
        m_engine.WriteAsset("Bench.xmm", WriteMapFile(map));

        CXFrame* sheets[] = {&m_sheet};
        CXAction* actions[] = {&m_action};
        m_ok = m_sheet.InitData("Bars") == 1 && m_action.InitData("Bar", sheets, 1) == 1 &&
               m_map.InitData("Bench", sheets, 1, actions, 1, nullptr, 0, nullptr,
                              SIZE_WH{1280, 960}) == 1;
    }
    ~GeometryWorld() {
        m_map.ReleaseData();
        m_action.ReleaseData();
        m_sheet.ReleaseData();
    }
    GeometryWorld(const GeometryWorld&) = delete;
    GeometryWorld& operator=(const GeometryWorld&) = delete;

    bool Ok() const { return m_ok; }
    const CXMap& Map() const { return m_map; }

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine{{1280, 960}, m_dir.Path()};
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    bool m_ok = false;
};

// One query's arguments: a point (and a second point, a size and a direction) near the
// geometry, with the area the character would be in as its hint.
struct Probe {
    POS_POINT a;
    POS_POINT b;
    float width;
    float height;
    int direction;
    int hint;
};

std::vector<Probe> Probes(const CXMap& map) {
    std::mt19937 random(kSeed + 1);
    std::uniform_real_distribution<float> x(0, map.GetWidth());
    std::uniform_real_distribution<float> y(150, 1050);
    std::uniform_real_distribution<float> step(-60, 60);
    std::uniform_int_distribution<int> bar(0, map.GetCountBar() - 1);
    std::vector<Probe> probes(kPointCount);
    for (size_t i = 0; i < probes.size(); ++i) {
        Probe& p = probes[i];
        if (i % 8 == 0 && map.GetCountBar() > 0) {
            // Now and then a hand right at a bar, so the grab succeeds as it does in play.
            const POS_POINT* at = map.GetBar(bar(random))->GetPos();
            p.a = {at->x + 20 + step(random) / 20, at->y - 30 + step(random) / 30};
        } else {
            p.a = {x(random), y(random)};
        }
        p.b = {p.a.x + step(random) * 3, p.a.y + step(random)};
        p.width = 40;
        p.height = 30 + step(random) / 2;
        p.direction = i % 2 == 0 ? -1 : 1;
        p.hint = map.SearchAreaIndex(p.a);
    }
    return probes;
}

// Asks query q once; returns something of the answer so the call cannot be dropped.
int64_t Ask(const CXMap& map, int q, const Probe& p) {
    switch (q) {
        case kAreaWithHint:
            return map.SearchAreaIndex(p.a, p.hint);
        case kAreaAdjust: {
            POS_POINT at = p.a;
            return map.SearchAreaIndexAdjust(&at);
        }
        case kLandSegment: {
            float depth = 0;
            return map.SearchLand(&depth, p.a.x, p.a.y - 5, p.a.x, p.a.y + 10);
        }
        case kLandBelow:
            return map.SearchLand(p.a) != nullptr;
        case kLandBox:
            return map.SearchLand(p.a, p.width, p.height);
        case kLandSnap:
            return map.GetLandAttr(p.a);
        case kLandInArea:
            return map.GetLandAttrInArea(map.GetArea(p.hint)) != nullptr;
        case kLandAtAreaEdges:
            return (map.GetLandAttrMeetAreaLeftEdge(map.GetArea(p.hint)) != nullptr) +
                   (map.GetLandAttrMeetAreaRightEdge(map.GetArea(p.hint)) != nullptr);
        case kCeiling:
            return static_cast<int64_t>(
                map.CheckMeetCeiling(POS_RECT{p.a.x - 20, p.a.y - 80, p.a.x + 20, p.a.y}));
        case kWallAtPoint:
            return map.GetWallWithPoint(p.a.x, p.a.y) != nullptr;
        case kWallOfArea:
            return map.GetWallWithArea(p.hint, p.a.x, p.direction, 96) != nullptr;
        case kWallBetween:
            return map.IsWallBetween(p.a, p.b);
        case kWallOrLandBetween:
            return map.IsWallOrLandBetween(p.a, p.b);
        case kBarGrab: {
            POS_POINT hand = p.a;
            return map.IsGetHorizontalBarAtPos(&hand, 1) != nullptr;
        }
        case kBarHand: {
            POS_POINT hand = p.a;
            return static_cast<int64_t>(
                map.GetHorizontalBarPosHand(map.GetBar(p.hint & 1 ? 0 : 1), &hand));
        }
        default:
            return 0;
    }
}

void SetCounters(benchmark::State& state, const CXMap& map, int64_t queries) {
    state.counters["queries_per_s"] =
        benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate);
    state.counters["areas"] = map.GetCountArea();
    state.counters["attrs"] = map.GetCountMapAttr();
}

void BM_MapGeometryMix(benchmark::State& state) {
    GeometryWorld world;
    if (!world.Ok()) {
        state.SkipWithError("the benchmark map did not load");
        return;
    }
    const CXMap& map = world.Map();
    const std::vector<Probe> probes = Probes(map);
    size_t next = 0;
    int64_t queries = 0;
    for (auto _ : state) {
        const Probe& p = probes[next];
        next = (next + 1) % probes.size();
        for (int q = 0; q < kQueryCount; ++q)
            benchmark::DoNotOptimize(Ask(map, q, p));
        queries += kQueryCount;
    }
    SetCounters(state, map, queries);
}
BENCHMARK(BM_MapGeometryMix);

void BM_MapGeometryQuery(benchmark::State& state) {
    const int q = static_cast<int>(state.range(0));
    GeometryWorld world;
    if (!world.Ok()) {
        state.SkipWithError("the benchmark map did not load");
        return;
    }
    const CXMap& map = world.Map();
    const std::vector<Probe> probes = Probes(map);
    size_t next = 0;
    int64_t queries = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ask(map, q, probes[next]));
        next = (next + 1) % probes.size();
        ++queries;
    }
    state.SetLabel(kQueryNames[q]);
    SetCounters(state, map, queries);
}
BENCHMARK(BM_MapGeometryQuery)->DenseRange(0, kQueryCount - 1);

}  // namespace
