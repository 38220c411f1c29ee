#pragma once

#include <cstdint>

#include "character/S_EVENT_DATA.h"

// The events a character has pending in the current step, raised by commands, physics, damage
// and movement and consumed by the character's pattern links, with what the jump, the fall and
// the last hit left behind.
class CXEventManager {
public:
    // A fall dropping more than this far is a hard landing.
    static constexpr float kHardLandingDrop = 240.0f;

    CXEventManager() = default;
    CXEventManager(const CXEventManager&) = delete;
    CXEventManager& operator=(const CXEventManager&) = delete;

    void AddEvent1(uint32_t bits) { m_eventBit |= bits; }
    // The value is not kept.
    void AddEvent2(uint32_t bits, int value);
    // A hit among the bits stores its damage, push value and blow flags.
    void AddEvent3(uint32_t bits, int damage, int push, uint32_t dirAndPart);
    // Exactly the fall-start event stores where, when and which way the fall began.
    void AddEvent4(uint32_t bits, float y, int cycle, float dir);
    // Raises the hard landing and returns 1 when the fall from its start y to y was deeper than
    // kHardLandingDrop; else raises the soft landing and returns 0.
    int AddEventLanding(float y);

    void DelEvent(uint32_t bits) { m_eventBit &= ~bits; }
    void DelEventExcept(uint32_t bits) { m_eventBit &= bits; }
    void ClearEventBit() { m_eventBit = 0; }
    uint32_t AndEventBit(uint32_t mask) { return m_eventBit &= mask; }
    uint32_t GetEventBit() const { return m_eventBit; }
    uint32_t GetEventBit(uint32_t mask) const { return m_eventBit & mask; }

    void StartJumpUp(int cycle);
    // The y on the fall curve at cycle.
    float ManageEventFalling(int cycle) const;
    // The rise of this cycle (negative), or kRiseOver after beginning the fall at y.
    float ManageEventJumpHigh(int cycle, float y);
    static constexpr float kRiseOver = 100.0f;
    // Shifts the stored cycles back when the world's step counter wraps.
    void ResetCycle(int n);

    const S_EVENT_DATA* GetEventData() const { return m_data; }
    int GetJumpCycle() const { return m_data->jumpCycle; }
    int GetJumpStep() const { return m_data->jumpStep; }
    int GetFallStartCycle() const { return m_data->fallStartCycle; }
    float GetPosYAtFallingStart() const { return m_data->fallStartY; }
    float GetFallingDir() const { return m_data->fallDir; }
    int GetDamage() const { return m_data->damage; }
    int GetPushValue() const { return m_data->pushValue; }
    uint32_t GetAttackDirAndPart() const { return m_data->attackDirAndPart; }
    // The world's table of upward steps, one per cycle, ending with 0; not owned.
    void SetJumpArray(const float* jumpArray) { m_jumpArray = jumpArray; }
    const float* GetJumpArray() const { return m_jumpArray; }

private:
    S_EVENT_DATA* m_data = &m_eventData;
    uint32_t m_eventBit = 0;
    S_EVENT_DATA m_eventData;
    const float* m_jumpArray = nullptr;
};
