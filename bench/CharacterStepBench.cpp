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
#include "data/CXFileManager.h"
#include "data/ResourceSetNames.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAreaAttr.h"
#include "resource/CXPatternMgr.h"
#include "support/TestEngine.h"

namespace {

constexpr double kStepsPerSecondNeeded = 30;
constexpr uint32_t kFighterCodes[] = {1, 2, 3};

class StageCrowd {
public:
    explicit StageCrowd(int count) {
        if (m_fm.LoadObject() != 1) return;
        // The widest map of the stage list.
        int widest = -1;
        float width = 0;
        for (int i = 0; i < static_cast<int>(std::size(kStageModeMapNames)) - 2; ++i) {
            m_fm.SetMapIndexToLoad(i);
            if (m_fm.LoadObjOnlyGame(i > 0, 0) != 1) return;
            if (m_fm.GetCurMap()->GetWidth() > width) {
                width = m_fm.GetCurMap()->GetWidth();
                widest = i;
            }
        }
        m_fm.SetMapIndexToLoad(widest);
        if (m_fm.LoadObjOnlyGame(true, 0) != 1) return;
        m_map = m_fm.GetCurMap();
        if (!FindEnds()) return;
        for (int i = 0; i < count; ++i) {
            const uint32_t code = kFighterCodes[i % 3];
            const CXPatternMgr* set = m_fm.GetPatternMgrWithCode(code);
            const CXObjTypeInMap* type = nullptr;
            for (const CXObjTypeInMap& t : m_fm.GetObjTypeInMap())
                if (t.GetPatternCode() == code) type = &t;
            if (!set || !type) return;
            auto c = std::make_unique<CXSmartCharacter>();
            c->SetMap(m_map);
            const POS_POINT at{m_leftEnd.x + 37.0f * static_cast<float>(i % 8), m_leftEnd.y};
            if (c->InitCharacter(set, set->GetPattern(0), &at, i, i, type, 0, false) != 1) return;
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

    testing_support::TestEngine m_engine;
    CXFileManager m_fm{SIZE_WH{1280, 720}, m_engine.DataDir()};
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
