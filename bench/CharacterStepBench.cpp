// Simulation steps per second of characters moving across the largest built-in stage under the
// game's physics and movement rules: 1 and 20 fighters of the pack (the hero, soldiers and
// heavies) sent back and forth between the stage's two ends, over its gaps, up and down its
// step. Printed as a ratio to the 30 steps per second that play needs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

#include "character/CXSmartCharacter.h"
#include "character/CharacterState.h"
#include "character/CharacterStepDriver.h"
#include "data/ResourceSetNames.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/MapAreaAttr.h"
#include "support/BuiltInStage.h"

namespace {

constexpr double kStepsPerSecondNeeded = 30;
constexpr uint32_t kFighterCodes[] = {testing_support::BuiltInStage::kCodeHero,
                                      testing_support::BuiltInStage::kCodeSoldier,
                                      testing_support::BuiltInStage::kCodeHeavy};

class StageCrowd {
public:
    explicit StageCrowd(int count) {
        // The widest map of the stage list.
        int widest = -1;
        float width = 0;
        for (int i = 0; i < static_cast<int>(std::size(kStageModeMapNames)) - 2; ++i) {
            if (!m_stage.Load(i)) return;
            if (m_stage.Map()->GetWidth() > width) {
                width = m_stage.Map()->GetWidth();
                widest = i;
            }
        }
        if (!m_stage.Load(widest)) return;
        m_map = m_stage.Map();
        if (!FindEnds()) return;
        for (int i = 0; i < count; ++i) {
            const POS_POINT at{m_leftEnd.x + 37.0f * static_cast<float>(i % 8), m_leftEnd.y};
            auto c = m_stage.MakeFighter(kFighterCodes[i % 3], at, i);
            if (!c) return;
            m_driver.Add(c.get());
            m_goingRight.push_back(true);
            m_chars.push_back(std::move(c));
        }
        m_ok = true;
    }

    bool Ok() const { return m_ok; }
    // Moves sent so far: every one after a character's first is a crossing completed.
    int64_t Moves() const { return m_moves; }
    const CXMap& Map() const { return *m_map; }

    // One step of every character; an idle one is sent to the other end.
    void Step() {
        for (size_t i = 0; i < m_chars.size(); ++i) {
            CXSmartCharacter& c = *m_chars[i];
            if (c.GetState(kCharStateMoveToPoint | kCharStateMoveDeferred | kCharStateInAirMask))
                continue;
            const POS_POINT& goal = m_goingRight[i] ? m_rightEnd : m_leftEnd;
            m_goingRight[i] = !m_goingRight[i];
            ++m_moves;
            c.SetEventWithCmdPos(CXSmartCharacter::kCmdMoveTo, &goal);
        }
        m_driver.Step();
    }

private:
    // Goals near the outer ends of the leftmost and the rightmost area a route may end in, on
    // their land.
    bool FindEnds() {
        const CXMapArea* left = nullptr;
        const CXMapArea* right = nullptr;
        for (int i = 0; i < m_map->GetCountArea(); ++i) {
            const CXMapArea* a = m_map->GetArea(i);
            if (a->GetAttr() & kAreaAttrNoGoal) continue;
            if (!left || a->GetRect()->x1 < left->GetRect()->x1) left = a;
            if (!right || a->GetRect()->x2 > right->GetRect()->x2) right = a;
        }
        if (!left || !right) return false;
        const CXMapAttr* leftLand = m_map->GetLandAttrInArea(left);
        const CXMapAttr* rightLand = m_map->GetLandAttrInArea(right);
        if (!leftLand || !rightLand) return false;
        m_leftEnd = {leftLand->GetRect()->x1 + kEndMargin, leftLand->GetRect()->y1};
        m_rightEnd = {rightLand->GetRect()->x2 - kEndMargin, rightLand->GetRect()->y1};
        return true;
    }

    static constexpr float kEndMargin = 100;
    POS_POINT m_leftEnd;
    POS_POINT m_rightEnd;

    testing_support::BuiltInStage m_stage;
    CXMap* m_map = nullptr;
    CharacterStepDriver m_driver;
    std::vector<std::unique_ptr<CXSmartCharacter>> m_chars;
    std::vector<bool> m_goingRight;
    int64_t m_moves = 0;
    bool m_ok = false;
};

void BM_CharacterStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StageCrowd crowd(count);
    if (!crowd.Ok()) {
        state.SkipWithError("the built-in stage did not load");
        return;
    }
    int64_t steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        crowd.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    const double perSecond = seconds > 0 ? static_cast<double>(steps) / seconds : 0;
    state.counters["characters"] = count;
    state.counters["map_width"] = crowd.Map().GetWidth();
    state.counters["steps_per_s"] = perSecond;
    // How many stage crossings a character completes per 1000 steps: the crowd is moving.
    state.counters["crossings_per_1000_steps"] =
        steps > 0 ? 1000.0 * static_cast<double>(crowd.Moves() - count) /
                        (static_cast<double>(steps) * count)
                  : 0;
    state.counters["ratio_to_30"] = perSecond / kStepsPerSecondNeeded;
}
BENCHMARK(BM_CharacterStep)->Arg(1)->Arg(20);

}  // namespace
