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
