#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resource/CXAttackRoute.h"
#include "resource/CXAvoidRoute.h"
#include "resource/CXPatternLink.h"
#include "resource/S_MADE_ATTACK_ROUTE_LINK.h"

class ByteReader;
class CXAction;
class CXMotion;
class PatternSetActionList;
struct PatternSetPatternDesc;

// One behaviour of a pattern set: the motion it plays, the events it listens to, the links that
// leave it, and the attack and avoid routes the fighting logic plans from it.
class CXPattern {
public:
    CXPattern() = default;
    ~CXPattern();
    CXPattern(const CXPattern&) = delete;
    CXPattern& operator=(const CXPattern&) = delete;

    // Builds the pattern from its parsed record (instead of a pointer into the file); index is
    // its place in the set. Shared link infos are resolved after all links are built and the
    // damage links collected. Returns the bytes the record takes, or -1 when a link or route
    // fails or an index lies outside the loaded data (logged through report).
    int InitData(int index, const PatternSetPatternDesc& record,
                 const PatternSetActionList& actions, ByteReader& report);
    // Frees the damage link list, the links, both route orders, the attack routes, the made-route
    // links and the avoid routes. Safe at any time, also twice.
    void ReleaseData();

    int GetIndex() const { return m_index; }
    const std::string& GetName() const { return m_name; }
    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    int GetCountEvent() const { return m_eventCount; }
    // Event n of the pattern's list is bit 0x80000000 >> n.
    uint32_t GetEventBit() const { return m_eventBit; }
    const CXAction* GetAction() const { return m_action; }
    const CXMotion* GetMotion() const { return m_motion; }
    // 0 unless the attribute word asks for the values.
    int GetAttackValue() const { return m_attackValue; }
    int GetPushValue() const { return m_pushValue; }

    // Indices below are not range-tested.
    int GetCountLink() const { return m_countLink; }
    const CXPatternLink* GetLink(int index) const { return &m_links[static_cast<size_t>(index)]; }
    // That entry of the link's info.
    const S_PATTERN_LINK_INFO_FRAME* GetLinkInfoFrame(int link, int entry) const;
    // The links whose event terms attribute marks them as damage links, in link order.
    int GetCountLinkDamage() const { return m_countLinkDamage; }
    const CXPatternLink* GetLinkDamage(int index) const {
        return m_linkDamage[static_cast<size_t>(index)];
    }
    int GetCountAttackRoute() const { return m_countAttackRoute; }
    // The first this-many routes in file order are tried first.
    int GetCountExAttackRoute() const { return m_countExAttackRoute; }
    const CXAttackRoute* GetAttackRoute(int index) const { return GetAttackRoute(index, 0); }
    // Order 0 is the file order, order 1 the second order.
    const CXAttackRoute* GetAttackRoute(int index, int order) const {
        return m_attackRouteOrder[static_cast<size_t>(order)][static_cast<size_t>(index)];
    }
    int GetCountAttackRouteLinkMade() const { return m_countMadeRouteLink; }
    const S_MADE_ATTACK_ROUTE_LINK* GetMadeAttackRouteLink(int index) const {
        return &m_madeRouteLinks[static_cast<size_t>(index)];
    }
    int GetCountAvoidRoute() const { return m_countAvoidRoute; }
    const CXAvoidRoute* GetAvoidRoute(int index) const {
        return &m_avoidRoutes[static_cast<size_t>(index)];
    }

private:
    int m_index = 0;
    std::string m_name;
    uint32_t m_attr = 0;
    int m_eventCount = 0;
    uint32_t m_eventBit = 0;
    const CXAction* m_action = nullptr;
    const CXMotion* m_motion = nullptr;
    int m_attackValue = 0;
    int m_pushValue = 0;
    int m_countLink = 0;
    std::unique_ptr<CXPatternLink[]> m_links;
    int m_countAttackRoute = 0;
    int m_countExAttackRoute = 0;
    std::unique_ptr<CXAttackRoute[]> m_attackRoutes;
    std::array<std::vector<const CXAttackRoute*>, 2> m_attackRouteOrder;
    int m_countMadeRouteLink = 0;
    std::vector<S_MADE_ATTACK_ROUTE_LINK> m_madeRouteLinks;
    int m_countAvoidRoute = 0;
    std::unique_ptr<CXAvoidRoute[]> m_avoidRoutes;
    int m_countLinkDamage = 0;
    std::vector<const CXPatternLink*> m_linkDamage;
};
