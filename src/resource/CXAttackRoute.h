#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resource/S_ROUTE_LINK_INFO.h"

class ByteReader;
class CXMotion;
class PatternSetActionList;
struct PatternSetAttackRouteDesc;
struct PatternSetMadeAttackRouteDesc;

// A precomputed chain of pattern links that takes a fighter from its pattern to an attack, with
// what the planner needs to judge it without playing it: where the owner stands at the attack,
// how far the route sweeps, how long it takes and which frames of the attack motion strike.
// Ordinary routes live in their pattern; made routes are stored once per set, and their step 0
// is written by the fighter that commits to them.
class CXAttackRoute {
public:
    CXAttackRoute() = default;
    ~CXAttackRoute();
    CXAttackRoute(const CXAttackRoute&) = delete;
    CXAttackRoute& operator=(const CXAttackRoute&) = delete;

    // Builds an ordinary route from its parsed record (instead of a pointer into the file).
    // Returns the bytes the record takes (64 + 8 × steps), or -1 when its action or motion index
    // or its judged frames lie outside the loaded data (logged through report).
    int InitData(const PatternSetAttackRouteDesc& record, const PatternSetActionList& actions,
                 ByteReader& report);
    // Builds a made route from its parsed record. Returns the bytes the record takes
    // (44 + 12 × (steps − 1)); step 0 is left for the fighter. The set then gives it its motion.
    int InitDataMadeAttackRoute(const PatternSetMadeAttackRouteDesc& record);
    // Stores the motion; 0 when it is no attack motion (the motion is kept all the same),
    // otherwise derives kAttackRouteAttrBehind and yields 1.
    int SetAttackMotion(const CXMotion* motion);
    void ReleaseData();

    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    int GetCycleToAttack() const { return m_cycleToAttack; }
    int GetAttackMotionFrameIndex() const { return m_attackMotionFrameIndex; }
    int GetCountAttackMotionFrame() const { return m_countAttackMotionFrame; }
    // Where the owner stands at the attack, from the route's start along its facing.
    float GetXOffset() const { return m_xOffset; }
    float GetYOffset() const { return m_yOffset; }
    // The x span the route sweeps, from its start along its facing.
    float GetXRangeFrom() const { return m_xRangeFrom; }
    float GetXRangeTo() const { return m_xRangeTo; }
    float GetAdjustAddFW() const { return m_adjustAddFW; }
    float GetAdjustAddBW() const { return m_adjustAddBW; }
    int GetAttackPatternIndex() const { return m_attackPatternIndex; }
    const CXMotion* GetAttackMotion() const { return m_attackMotion; }
    uint32_t GetAttackLinkOption() const { return m_attackLinkOption; }
    int GetCountLinkInfo() const { return m_countLinkInfo; }
    // Not range-tested. Writable: a fighter fills in step 0 of a made route it chooses.
    S_ROUTE_LINK_INFO* GetRouteLinkInfo(int step) {
        return &m_routeLinks[static_cast<size_t>(step)];
    }
    const S_ROUTE_LINK_INFO* GetRouteLinkInfo(int step) const {
        return &m_routeLinks[static_cast<size_t>(step)];
    }

private:
    void DeriveBehind();

    float m_xOffset = 0;
    float m_yOffset = 0;
    float m_xRangeFrom = 0;
    float m_xRangeTo = 0;
    uint32_t m_attr = 0;
    int m_cycleToAttack = 0;
    int m_attackMotionFrameIndex = 0;
    int m_countAttackMotionFrame = 0;
    float m_adjustAddFW = 0;
    float m_adjustAddBW = 0;
    int m_attackPatternIndex = 0;
    const CXMotion* m_attackMotion = nullptr;
    uint32_t m_attackLinkOption = 0;
    int m_countLinkInfo = 0;
    std::vector<S_ROUTE_LINK_INFO> m_routeLinks;
};
