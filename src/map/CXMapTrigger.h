#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

struct MapTriggerDesc;

// A trigger: a zone that a subject fires by standing or overlapping in it, and what it then acts
// on (a character, a map object, another trigger). The world evaluates it; the map keeps its
// data and its on/off and state bits.
class CXMapTrigger {
public:
    // The zone as stored: its centre and half sizes.
    struct Zone {
        float centerX = 0;
        float centerY = 0;
        float halfWidth = 0;
        float halfHeight = 0;
    };

    static constexpr int kUnset = -10000;

    // Builds the trigger from its parsed record (instead of a pointer into the file); returns the
    // 44 bytes the record takes.
    int InitData(const MapTriggerDesc& record);

    const Zone* GetZone() const { return &m_zone; }
    // What the zone covers: centre minus to centre plus the half sizes, edges included.
    POS_RECT GetZoneRect() const {
        return {m_zone.centerX - m_zone.halfWidth, m_zone.centerY - m_zone.halfHeight,
                m_zone.centerX + m_zone.halfWidth, m_zone.centerY + m_zone.halfHeight};
    }
    uint32_t GetAttr() const { return m_attr; }
    void SetAttr(uint32_t value) { m_attr = value; }
    int GetValue1() const { return m_value1; }
    int GetValue2() const { return m_value2; }
    int GetSubjectIndex() const { return m_subjectIndex; }
    int GetObjectIndex() const { return m_objectIndex; }
    int GetObjectMapObjIndex() const { return m_objectMapObjIndex; }
    int GetObjectTriggerIndex() const { return m_objectTriggerIndex; }

    void TurnOn(uint8_t flag) { m_on = flag; }
    uint8_t GetTurnOn() const { return m_on; }
    void SetState(uint8_t bits) { m_state = static_cast<uint8_t>(m_state | bits); }
    void UnsetState(uint8_t bits) { m_state = static_cast<uint8_t>(m_state & ~bits); }
    uint8_t GetState(uint8_t mask) const { return static_cast<uint8_t>(m_state & mask); }

private:
    Zone m_zone;
    uint32_t m_attr = static_cast<uint32_t>(kUnset);
    int m_value1 = kUnset;
    int m_value2 = kUnset;
    int m_subjectIndex = kUnset;
    int m_objectIndex = kUnset;
    int m_objectMapObjIndex = kUnset;
    int m_objectTriggerIndex = kUnset;
    uint8_t m_on = 0;
    uint8_t m_state = 0;
};
