/*
 * Assembles a pattern from its parsed record: motion and event bits first, then links, attack
 * routes, made-route links and avoid routes. The links and routes live in arrays allocated once at
 * full size, and the damage list, route orders and made-route links hold plain pointers into them,
 * so those arrays must not be reallocated while the pattern is in use. A failing step returns -1
 * at once and leaves what was built so far until ReleaseData.
 */
#include "resource/CXPattern.h"

#include "format/ByteReader.h"
#include "format/PatternSetFile.h"
#include "resource/LinkTermsAttr.h"
#include "resource/PatternAttr.h"
#include "resource/PatternEventMask.h"
#include "resource/PatternSetActionList.h"

CXPattern::~CXPattern() {
    ReleaseData();
}

int CXPattern::InitData(int index, const PatternSetPatternDesc& record,
                        const PatternSetActionList& actions, ByteReader& report) {
    ReleaseData();
    m_index = index;
    m_name = record.name;
    m_attr = record.attr;
    // Without one of these bits both values stay at the 0 set by ReleaseData.
    if (m_attr & kPatternAttrValuesMask) {
        m_attackValue = record.attackValue;
        m_pushValue = record.pushValue;
    }
    m_motion = actions.ResolveMotion(report, record.actionIndex, record.motionIndex,
                                     record.actionIndexOffset, "pattern " + std::to_string(index),
                                     &m_action);
    if (!m_motion) return -1;
    m_eventCount = static_cast<int>(record.eventNumbers.size());
    // The bits are ORed together, which relies on ReleaseData having zeroed the mask. Events 0 and
    // 3 give 0x80000000 | 0x10000000 = 0x90000000.
    for (const int32_t n : record.eventNumbers)
        m_eventBit |= PatternEventMaskBit(n);

    m_countLink = static_cast<int>(record.links.size());
    m_links = std::make_unique<CXPatternLink[]>(record.links.size());
    for (size_t i = 0; i < record.links.size(); ++i) {
        if (m_links[i].InitData(record.links[i], actions, report) < 0) return -1;
    }
    // The parser has made sure every shared index names a link that carries its own info, so
    // each info has exactly one owner and is freed once.
    for (size_t i = 0; i < record.links.size(); ++i) {
        const int x = m_links[i].GetSharedInfoIndex();
        if (x >= 0)
            m_links[i].SetPatternLinkInfo(m_links[static_cast<size_t>(x)].GetPatternLinkInfo());
    }
    for (size_t i = 0; i < record.links.size(); ++i) {
        if (m_links[i].GetEventTermsAttr() & kLinkTermsDamage) m_linkDamage.push_back(&m_links[i]);
    }
    m_countLinkDamage = static_cast<int>(m_linkDamage.size());

    m_countAttackRoute = static_cast<int>(record.attackRoutes.size());
    m_countExAttackRoute = record.exAttackRouteCount;
    m_attackRoutes = std::make_unique<CXAttackRoute[]>(record.attackRoutes.size());
    for (size_t i = 0; i < record.attackRoutes.size(); ++i) {
        if (m_attackRoutes[i].InitData(record.attackRoutes[i], actions, report) < 0) return -1;
        m_attackRouteOrder[0].push_back(&m_attackRoutes[i]);
    }
    // Order 1 holds just the routes listed here, in this sequence: a list of 2, 0, 1 makes
    // GetAttackRoute(0, 1) return the third route of the file. Both orders point at the same route
    // objects.
    for (const int32_t i : record.secondOrder) {
        m_attackRouteOrder[1].push_back(&m_attackRoutes[static_cast<size_t>(i)]);
    }

    m_countMadeRouteLink = static_cast<int>(record.madeRouteLinks.size());
    for (const PatternSetMadeRouteLinkDesc& m : record.madeRouteLinks) {
        // Stores the link's address beside its index, so the link array has to exist by now.
        m_madeRouteLinks.push_back(
            {0, m.madeAttackRouteIndex, m.linkIndex, &m_links[static_cast<size_t>(m.linkIndex)]});
    }

    m_countAvoidRoute = static_cast<int>(record.avoidRoutes.size());
    m_avoidRoutes = std::make_unique<CXAvoidRoute[]>(record.avoidRoutes.size());
    for (size_t i = 0; i < record.avoidRoutes.size(); ++i) {
        if (m_avoidRoutes[i].InitData(record.avoidRoutes[i], actions, report) < 0) return -1;
    }
    return static_cast<int>(PtsPatternRecordSize(record));
}

// Works alike for own and shared infos, since the link's info pointer covers both; it must have
// been set, as nothing is tested for null.
const S_PATTERN_LINK_INFO_FRAME* CXPattern::GetLinkInfoFrame(int link, int entry) const {
    return &GetLink(link)->GetPatternLinkInfo()->entries[static_cast<size_t>(entry)];
}

// InitData depends on this full reset when a pattern is loaded again: the lists are appended to
// and the event mask is ORed into, so leftovers would mix with the new data. The index alone is
// kept.
void CXPattern::ReleaseData() {
    m_linkDamage.clear();
    m_countLinkDamage = 0;
    m_links.reset();
    m_countLink = 0;
    m_attackRouteOrder[0].clear();
    m_attackRouteOrder[1].clear();
    m_attackRoutes.reset();
    m_countAttackRoute = 0;
    m_countExAttackRoute = 0;
    m_madeRouteLinks.clear();
    m_countMadeRouteLink = 0;
    m_avoidRoutes.reset();
    m_countAvoidRoute = 0;
    m_name.clear();
    m_attr = 0;
    m_eventCount = 0;
    m_eventBit = 0;
    m_action = nullptr;
    m_motion = nullptr;
    m_attackValue = 0;
    m_pushValue = 0;
}
