#include "character/CXEventManager.h"

#include "character/CharacterEvent.h"

void CXEventManager::AddEvent2(uint32_t bits, int /*value*/) {
    m_eventBit |= bits;
}

void CXEventManager::AddEvent3(uint32_t bits, int damage, int push, uint32_t dirAndPart) {
    m_eventBit |= bits;
    if (bits & kCharEventHit) {
        m_data->damage = damage;
        m_data->pushValue = push;
        m_data->attackDirAndPart = dirAndPart;
    }
}

void CXEventManager::AddEvent4(uint32_t bits, float y, int cycle, float dir) {
    m_eventBit |= bits;
    if (bits == kCharEventFallStart) {
        m_data->fallStartY = y;
        m_data->fallStartCycle = cycle;
        m_data->fallDir = dir;
    }
}

int CXEventManager::AddEventLanding(float y) {
    if (y - m_data->fallStartY > kHardLandingDrop) {
        m_eventBit |= kCharEventHardLanding;
        return 1;
    }
    m_eventBit |= kCharEventSoftLanding;
    return 0;
}

void CXEventManager::StartJumpUp(int cycle) {
    m_data->jumpCycle = cycle;
    m_data->jumpStep = 0;
}

void CXEventManager::ResetCycle(int n) {
    m_data->fallStartCycle -= n;
    m_data->jumpCycle -= n;
}

namespace {

// The fall curve n × (n + kFallCurveSlope) + kFallCurveStart, n steps after the fall began.
constexpr int kFallCurveSlope = 3;
constexpr int kFallCurveStart = 2;

}  // namespace

float CXEventManager::ManageEventFalling(int cycle) const {
    // In integers, so every point of the curve is a whole number of pixels below the start.
    const int n = cycle - m_data->fallStartCycle;
    return m_data->fallStartY + static_cast<float>(n * (n + kFallCurveSlope) + kFallCurveStart);
}

float CXEventManager::ManageEventJumpHigh(int cycle, float y) {
    const int step = m_data->jumpStep;
    if (step >= 0) {
        // A character without a jump table has nothing to rise by: its jump is over at once.
        const float rise = m_jumpArray ? m_jumpArray[step] : 0.0f;
        if (rise > 0) {
            m_data->jumpStep = step + 1;
            return -rise;
        }
        m_data->jumpStep = -1;
    }
    AddEvent4(kCharEventFallStart, y, cycle, 0);
    return kRiseOver;
}
