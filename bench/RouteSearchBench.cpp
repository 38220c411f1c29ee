// The route searching one simulation step can ask for at most, on the first built-in stage: the
// hero's attack builder against both front enemies while they wind up their slowest attacks (so
// it runs against attack forecasts, with the avoid search behind the attack stages), and both
// front enemies' attack searches against the hero's forecast, each with the forecast it reads
// made fresh. Printed as the share of the 33 ms step it takes, with what the searches had to
// work with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "support/BuiltInStage.h"

namespace {

using testing_support::BuiltInStage;

constexpr double kStepSeconds = 1.0 / 30.0;
constexpr float kGround = 800;
constexpr float kHeroX = 400;
constexpr float kJumpTable[] = {23, 17, 11, 6, 3, 1, 0};

class Skirmish {
public:
    Skirmish() {
        if (!m_stage.Load(0)) return;
        m_hero = Make(BuiltInStage::kCodeHero, kHeroX, false);
        m_left = Make(BuiltInStage::kCodeSoldier, kHeroX - 110, false);
        m_right = Make(BuiltInStage::kCodeHeavy, kHeroX + 120, true);
        if (!m_hero || !m_left || !m_right) return;
        for (int cycle = 1; cycle <= 10; ++cycle) {
            for (CXFighterCharacter* f : {m_hero, m_left, m_right}) {
                f->UnsetChangeMotion();
                f->ManageEventPattern();
                f->SetAnimateF(cycle, false);
                f->CheckEventWall();
                f->CheckEventFalling();
                f->ManageEvent();
                f->Unset();
            }
        }
        m_ok = true;
    }

    bool Ok() const { return m_ok; }
    int64_t EnemyPlanSteps() const { return m_enemyPlanSteps; }
    int64_t EnemyPlansAttacking() const { return m_enemyPlansAttacking; }
    int64_t HeroPlanSteps() const { return m_heroPlanSteps; }

    // One step's worth of searching; returns how many routes were committed, so the work
    // cannot be dropped.
    int SearchStep() {
        int committed = 0;
        // The enemies wind up their slowest attack: the hero plans against attack forecasts.
        for (CXFighterCharacter* e : {m_left, m_right}) {
            e->EndAttack(false, true);
            e->SetAttackRoute(Slowest(*e), 0);
        }
        S_CHARACTER_INFO scratch;
        for (CXFighterCharacter* e : {m_left, m_right}) {
            const int side = e == m_left ? -1 : 1;
            CXFighterCharacter* other = e == m_left ? m_right : m_left;
            m_hero->EndAttack(false, true);
            m_hero->EndAvoid();
            e->SimulateActionNPC(&scratch, m_hero->GetCharacterInfo());
            m_enemyPlanSteps += e->GetActionPlan()->GetCountStep();
            m_enemyPlansAttacking += e->GetActionPlan()->GetAttr() == kPlanKindAttack;
            m_hero->SetAttack(e->GetCharacterInfo(), e->GetActionPlan(), -1,
                              other->GetCharacterInfoFight(), side);
            committed += m_hero->GetActiveAttackRoute() != nullptr;
            committed += m_hero->GetActiveAvoidRoute() != nullptr;
        }
        m_hero->EndAttack(false, true);
        m_hero->EndAvoid();
        m_heroPlanSteps += m_hero->SimulateActionPC();
        for (CXFighterCharacter* e : {m_left, m_right}) {
            e->EndAttack(false, true);
            e->SetAttackForNPC(m_hero->GetCharacterInfoFight(), true);
            committed += e->GetActiveAttackRoute() != nullptr;
        }
        return committed;
    }

private:
    CXFighterCharacter* Make(uint32_t code, float x, bool faceLeft) {
        const CXPatternMgr* set = m_stage.Files().GetPatternMgrWithCode(code);
        const CXObjTypeInMap* type = m_stage.TypeWithSet(code);
        if (!set || !type) return nullptr;
        auto f = std::make_unique<CXFighterCharacter>();
        f->SetMap(m_stage.Map());
        const POS_POINT at{x, kGround};
        const int index = static_cast<int>(m_fighters.size());
        if (f->InitCharacter(set, set->GetPattern(0), &at, index, index, type, faceLeft ? 1 : 0,
                             false) != 1)
            return nullptr;
        f->SetAttr(type->GetAttr());
        f->SetJumpArray(kJumpTable);
        m_fighters.push_back(std::move(f));
        return m_fighters.back().get();
    }

    static const CXAttackRoute* Slowest(const CXFighterCharacter& f) {
        const CXPattern* p = f.GetCharacterInfo()->pattern;
        const CXAttackRoute* slowest = nullptr;
        for (int i = 0; i < p->GetCountAttackRoute(); ++i) {
            const CXAttackRoute* r = p->GetAttackRoute(i);
            if (!slowest || r->GetCycleToAttack() > slowest->GetCycleToAttack()) slowest = r;
        }
        return slowest;
    }

    BuiltInStage m_stage;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
    CXFighterCharacter* m_hero = nullptr;
    CXFighterCharacter* m_left = nullptr;
    CXFighterCharacter* m_right = nullptr;
    bool m_ok = false;
    int64_t m_enemyPlanSteps = 0;
    int64_t m_enemyPlansAttacking = 0;
    int64_t m_heroPlanSteps = 0;
};

void BM_RouteSearchStep(benchmark::State& state) {
    Skirmish skirmish;
    if (!skirmish.Ok()) {
        state.SkipWithError("the built-in stage did not load");
        return;
    }
    double seconds = 0;
    int64_t searches = 0;
    int64_t committed = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        committed += skirmish.SearchStep();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++searches;
    }
    const double perStep = seconds / static_cast<double>(searches);
    const double n = static_cast<double>(searches);
    state.counters["us_per_step"] = perStep * 1e6;
    // What the searches had to work with, per step: the enemies' and the hero's forecast
    // lengths, how many enemy forecasts were attacks, and the routes committed.
    state.counters["enemy_plan_steps"] = static_cast<double>(skirmish.EnemyPlanSteps()) / n;
    state.counters["enemy_attack_plans"] = static_cast<double>(skirmish.EnemyPlansAttacking()) / n;
    state.counters["hero_plan_steps"] = static_cast<double>(skirmish.HeroPlanSteps()) / n;
    state.counters["routes_committed"] = static_cast<double>(committed) / n;
    state.counters["share_of_33ms_step"] = perStep / kStepSeconds;
}
BENCHMARK(BM_RouteSearchStep);

}  // namespace
