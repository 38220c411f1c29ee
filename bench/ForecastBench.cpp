// The forecasts of one step of play: the hero's own forecast plus those of 20 enemies of the
// pack (soldiers and heavies in the formation, some walking up, some stepping back, some in the
// middle of an attack route) on the first built-in stage. Printed as a ratio to the 33 ms
// simulation step they must fit in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "combat/CXFighterCharacter.h"
#include "resource/CXPattern.h"
#include "support/BuiltInStage.h"

namespace {

using testing_support::BuiltInStage;

constexpr double kStepSeconds = 0.033;
constexpr int kEnemyCount = 20;
// Stage01: the start 40…700 at y 800, where the hero stands.
constexpr float kGroundY = 800;
constexpr float kHeroX = 400;

class ForecastCrowd {
public:
    ForecastCrowd() {
        if (!m_stage.Load(0)) return;
        m_hero = m_stage.MakeCombatant(BuiltInStage::kCodeHero, {kHeroX, kGroundY}, 0);
        if (!m_hero) return;
        m_hero->SetJumpArray(CharacterStepDriver::kJumpTable);
        for (int i = 0; i < kEnemyCount; ++i) {
            const uint32_t code = i % 2 ? BuiltInStage::kCodeHeavy : BuiltInStage::kCodeSoldier;
            // Left of the hero facing him, from next to him out to the start of the stage.
            const float x = kHeroX - 30.0f - 16.0f * static_cast<float>(i);
            auto e = m_stage.MakeCombatant(code, {x, kGroundY}, i + 1);
            if (!e) return;
            e->SetJumpArray(CharacterStepDriver::kJumpTable);
            e->SetState(kCharStateFormation);
            e->GetInfoInAttackFormation()->place = kFormationPlaceLeft;
            m_enemies.push_back(std::move(e));
        }
        // Every third enemy is in the middle of one of its attack routes.
        for (size_t i = 0; i < m_enemies.size(); i += 3) {
            CXFighterCharacter& e = *m_enemies[i];
            const CXPattern* stand = e.GetCharacterInfo()->pattern;
            if (stand->GetCountAttackRoute() == 0) return;
            const int route = static_cast<int>(i / 3) % stand->GetCountAttackRoute();
            if (!e.SetAttackRoute(stand->GetAttackRoute(route), 0)) return;
        }
        m_ok = true;
    }

    bool Ok() const { return m_ok; }

    // One step's forecasts; the number of plan steps written.
    int Forecast() {
        int steps = m_hero->SimulateActionPC();
        for (auto& e : m_enemies) {
            e->SimulateActionNPC(&m_scratch, m_hero->GetCharacterInfo());
            steps += e->GetActionPlan()->GetCountStep();
        }
        return steps;
    }

private:
    BuiltInStage m_stage;
    std::unique_ptr<CXFighterCharacter> m_hero;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_enemies;
    S_CHARACTER_INFO m_scratch;
    bool m_ok = false;
};

void BM_HeroAnd20EnemyForecasts(benchmark::State& state) {
    ForecastCrowd crowd;
    if (!crowd.Ok()) {
        state.SkipWithError("the built-in stage or its fighters did not load");
        return;
    }
    int64_t rounds = 0;
    int64_t planSteps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        planSteps += crowd.Forecast();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++rounds;
    }
    const double perRound = rounds > 0 ? seconds / static_cast<double>(rounds) : 0;
    state.counters["forecasts"] = 1 + kEnemyCount;
    state.counters["plan_steps"] = rounds > 0 ? static_cast<double>(planSteps) / rounds : 0;
    state.counters["us_per_step"] = perRound * 1e6;
    // The share of one simulation step the forecasts take.
    state.counters["ratio_to_33ms"] = perRound / kStepSeconds;
}
BENCHMARK(BM_HeroAnd20EnemyForecasts);

}  // namespace
