#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/SharedTypes.h"
#include "combat/S_ACTION_PLAN_INFO.h"

// Plan kinds (CXActionPlan::GetAttr): what a forecast describes, and so how far opponents may
// trust it.
constexpr uint8_t kPlanKindNone = 0;          // no usable forecast
constexpr uint8_t kPlanKindWalkUp = 1;        // enemy walks up to the opponent and strikes
constexpr uint8_t kPlanKindAttack = 2;        // an attack is under way; see the attack window
constexpr uint8_t kPlanKindStepBack = 4;      // enemy steps back or turns
constexpr uint8_t kPlanKindKeepMotion = 5;    // the current motion goes on
constexpr uint8_t kPlanKindSequence = 6;      // a steer-proof sequence played to its end
constexpr uint8_t kPlanKindForced = 7;        // forced motion replayed
constexpr uint8_t kPlanKindForcedEvents = 8;  // forced trap-avoidance events
constexpr uint8_t kPlanKindUnknown = 9;  // unpredictable: airborne, or an attack without window

// A fighter's forecast of its own next steps: up to kMaxStep records, the cycle of the first
// and, for attacks, the window of steps whose frame has a live attack rect.
class CXActionPlan {
public:
    static constexpr int kMaxStep = 48;

    CXActionPlan();
    CXActionPlan(const CXActionPlan&) = delete;
    CXActionPlan& operator=(const CXActionPlan&) = delete;

    int GetCountStep() const { return m_stepCount; }
    void SetCountStep(int count) { m_stepCount = count; }
    // Step i of the plan happens at cycle GetStartCycle() + i.
    int GetStartCycle() const { return m_startCycle; }
    void SetStartCycle(int cycle) { m_startCycle = cycle; }
    // -1 when there is no window.
    int GetAttackStartStep() const { return m_attackFirst; }
    int GetAttackEndStep() const { return m_attackLast; }
    void SetAttackStartStep(int step) { m_attackFirst = step; }
    void SetAttackEndStep(int step) { m_attackLast = step; }
    uint8_t GetAttr() const { return m_kind; }
    void SetAttr(uint8_t kind) { m_kind = kind; }

    // Not range-tested: 0 <= i < kMaxStep.
    S_ACTION_PLAN_INFO* GetActionPlanInfo(int i) { return m_step[static_cast<std::size_t>(i)]; }
    const S_ACTION_PLAN_INFO* GetActionPlanInfo(int i) const {
        return m_step[static_cast<std::size_t>(i)];
    }
    void SetActionPlanInfo(int i, float x, float y, const CXMotionFrame* frame,
                           const CXPattern* pattern, uint32_t state, float direction);
    void SetActionPlanInfo(int i, const POS_POINT& pos, const CXMotionFrame* frame,
                           const CXPattern* pattern, uint32_t state, float direction) {
        SetActionPlanInfo(i, pos.x, pos.y, frame, pattern, state, direction);
    }

private:
    int m_stepCount = 0;
    int m_startCycle = 0;
    int m_attackFirst = -1;
    int m_attackLast = -1;
    std::array<S_ACTION_PLAN_INFO*, kMaxStep> m_step{};
    uint8_t m_kind = kPlanKindNone;
    std::array<S_ACTION_PLAN_INFO, kMaxStep> m_info{};
};
