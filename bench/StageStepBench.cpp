// The heaviest stage step: the hero and every enemy of the busiest built-in stage fighting on
// one piece of land, the hero striking left and right, the enemies queued in the formation with
// their forecasts and searches running. Each iteration is one whole CXWorldStage step through the
// stage runner; the fight starts again when the stage is decided. Printed as a ratio to the
// 33 ms simulation step (the mean step, and the slowest step measured).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>

#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "map/CXMap.h"
#include "support/BuiltInStage.h"
#include "world/CXStageRunner.h"
#include "world/CXWorldStage.h"

namespace {

constexpr double kStepSeconds = 1.0 / 30;
constexpr uint32_t kSeed = 7;
constexpr int kWarmUpSteps = 20;
// Enemies stand this far apart, starting this far from the hero, alternately left and right.
constexpr float kCrowdSpacing = 70;
constexpr float kCrowdStart = 90;

class Brawl {
public:
    Brawl() {
        int busiest = -1;
        int most = -1;
        for (int i = 0; i < static_cast<int>(std::size(kStageModeMapNames)) - 2; ++i) {
            if (!m_stage.Load(i)) continue;
            const int enemies = CountEnemies();
            if (enemies > most) {
                most = enemies;
                busiest = i;
            }
        }
        m_mapIndex = busiest;
        m_ok = busiest >= 0 && m_stage.Load(busiest) && Restart();
    }

    bool Ok() const { return m_ok; }
    int Enemies() const { return m_runner.GetWorld()->GetCountEnemy(); }

    // Sets the fight up again: every enemy gathered round the hero on his land.
    bool Restart() {
        CXFileManager& fm = m_stage.Files();
        if (!m_runner.Init(m_stage.Map(), fm.GetPatternMgrPP(), fm.GetCountPatternMgr(),
                           fm.GetPatternMgrPPGame(), fm.GetCountPatternMgrGame(), nullptr,
                           SIZE_WH{1280, 720}, kSeed, 0))
            return false;
        CXWorldStage* world = m_runner.GetWorld();
        const POS_POINT hero = world->GetPC()->GetCharacterInfo()->pos;
        float left = 0;
        float right = 0;
        float leftWall = 0;
        float rightWall = 0;
        if (!world->GetMap()->GetLandEdge(&hero, world->GetPC()->GetCurArea(), &left, &right,
                                          &leftWall, &rightWall)) {
            left = hero.x - 1000;
            right = hero.x + 1000;
        }
        for (int i = 0; i < world->GetCountEnemy(); ++i) {
            CXFighterCharacter* e = world->GetEnemy(i);
            const float offset = kCrowdStart + kCrowdSpacing * static_cast<float>(i / 2);
            float x = i % 2 == 0 ? hero.x + offset : hero.x - offset;
            x = std::clamp(x, left + 8, right - 8);
            e->SetPos(x, hero.y);
        }
        m_step = 0;
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
        return true;
    }

    // One step; the hero strikes every few steps, to the side of the nearer front.
    int Step() {
        S_STAGE_COMMAND command;
        if (m_step % 4 == 0) {
            command.kind = S_STAGE_COMMAND::Kind::Attack;
            command.side = (m_step / 4) % 2 == 0 ? 1 : -1;
        }
        ++m_step;
        return m_runner.Step(command).clearState;
    }

private:
    int CountEnemies() const {
        CXMap* map = m_stage.Map();
        return map->GetCountObjInMap() - map->GetCountInterfaceObj() - map->GetCountMenuObj() - 1;
    }

    testing_support::BuiltInStage m_stage;
    CXStageRunner m_runner;
    int m_mapIndex = -1;
    int m_step = 0;
    bool m_ok = false;
};

void BM_StageStepBrawl(benchmark::State& state) {
    Brawl brawl;
    if (!brawl.Ok()) {
        state.SkipWithError("the busiest built-in stage does not set up");
        return;
    }
    double slowest = 0;
    double total = 0;
    int64_t steps = 0;
    int restarts = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int clear = brawl.Step();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, s);
        total += s;
        ++steps;
        if (clear != kClearStateRunning) {
            state.PauseTiming();
            brawl.Restart();
            ++restarts;
            state.ResumeTiming();
        }
    }
    const double perStep = steps > 0 ? total / static_cast<double>(steps) : 0;
    state.counters["enemies"] = brawl.Enemies();
    state.counters["restarts"] = restarts;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["share_of_33ms_step"] = perStep / kStepSeconds;
    state.counters["slowest_share_of_33ms"] = slowest / kStepSeconds;
}
BENCHMARK(BM_StageStepBrawl)->Unit(benchmark::kMicrosecond);

}  // namespace
