#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resource/S_ROUTE_LINK_INFO.h"

class ByteReader;
class CXMotion;
class PatternSetActionList;
struct PatternSetAvoidRouteDesc;

// A precomputed chain of pattern links that takes a fighter out of the way of an attack: where
// it stands when the evasion is judged, the span it sweeps, how long it takes, and which side's
// attacker it evades (derived from the avoid motion).
class CXAvoidRoute {
public:
    CXAvoidRoute() = default;
    ~CXAvoidRoute();
    CXAvoidRoute(const CXAvoidRoute&) = delete;
    CXAvoidRoute& operator=(const CXAvoidRoute&) = delete;

    // Builds the route from its parsed record (instead of a pointer into the file). Returns the
    // bytes the record takes (40 + 8 × steps), or -1 when its action or motion index lies outside
    // the loaded actions (logged through report).
    int InitData(const PatternSetAvoidRouteDesc& record, const PatternSetActionList& actions,
                 ByteReader& report);
    void ReleaseData();

    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    int GetCycleToAvoid() const { return m_cycleToAvoid; }
    // Where the owner stands when the evasion is judged, from the route's start along its facing.
    float GetXOffset() const { return m_xOffset; }
    float GetYOffset() const { return m_yOffset; }
    float GetXRangeFrom() const { return m_xRangeFrom; }
    float GetXRangeTo() const { return m_xRangeTo; }
    const CXMotion* GetAvoidMotion() const { return m_avoidMotion; }
    int GetCountLinkInfo() const { return m_countLinkInfo; }
    // Not range-tested.
    const S_ROUTE_LINK_INFO* GetRouteLinkInfo(int step) const {
        return &m_routeLinks[static_cast<size_t>(step)];
    }

private:
    float m_xOffset = 0;
    float m_yOffset = 0;
    float m_xRangeFrom = 0;
    float m_xRangeTo = 0;
    uint32_t m_attr = 0;
    int m_cycleToAvoid = 0;
    const CXMotion* m_avoidMotion = nullptr;
    int m_countLinkInfo = 0;
    std::vector<S_ROUTE_LINK_INFO> m_routeLinks;
};
