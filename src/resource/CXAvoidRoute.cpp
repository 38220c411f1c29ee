/*
 * Turns a parsed avoid-route record into the route that planning code queries. InitData copies the
 * cycle, offsets and x range, resolves the motion through the action list, then folds what that
 * motion can evade into the route's own attribute word, so readers of GetAttr need not look at the
 * motion. The links are copied last, so a route whose motion does not resolve has none.
 */
#include "resource/CXAvoidRoute.h"

#include "format/PatternSetFile.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/CXMotion.h"
#include "resource/MotionAttr.h"
#include "resource/PatternSetActionList.h"

CXAvoidRoute::~CXAvoidRoute() {
    ReleaseData();
}

int CXAvoidRoute::InitData(const PatternSetAvoidRouteDesc& record,
                           const PatternSetActionList& actions, ByteReader& report) {
    ReleaseData();
    m_attr = record.attr;
    m_cycleToAvoid = record.cycleToAvoid;
    m_xOffset = static_cast<float>(record.xOffset);
    m_yOffset = static_cast<float>(record.yOffset);
    m_xRangeFrom = static_cast<float>(record.xRangeFrom);
    m_xRangeTo = static_cast<float>(record.xRangeTo);
    m_avoidMotion =
        actions.ResolveMotion(report, record.actionIndex, record.motionIndex,
                              record.offset + kPtsAvoidRouteActionIndexAt, "avoid route");
    if (!m_avoidMotion) return -1;
    // The motion's two senses are read along the route's direction, so a mirrored route swaps
    // which one evades an attacker behind.
    const bool mirrored = (m_attr & kAvoidRouteAttrMirrored) != 0;
    const uint32_t behindSense = mirrored ? kMotionAttrAvoidFront : kMotionAttrAvoidBehind;
    const uint32_t frontSense = mirrored ? kMotionAttrAvoidBehind : kMotionAttrAvoidFront;
    // Bits are only added to the record's word, so one already set there stays set. On a mirrored
    // route, a motion with only kMotionAttrAvoidFront yields kAvoidRouteAttrBehind.
    if (m_avoidMotion->GetAttr(behindSense)) m_attr |= kAvoidRouteAttrBehind;
    if (m_avoidMotion->GetAttr(frontSense)) m_attr |= kAvoidRouteAttrFront;
    if (m_avoidMotion->GetAttr(kMotionAttrRollWithRock)) m_attr |= kAvoidRouteAttrRollWithRock;
    m_countLinkInfo = static_cast<int>(record.routeLinks.size());
    m_routeLinks.reserve(record.routeLinks.size());
    for (const PatternSetRouteLinkDesc& step : record.routeLinks) {
        m_routeLinks.push_back({step.linkIndex, step.entryIndex});
    }
    return static_cast<int>(PtsAvoidRouteRecordSize(record));
}

// The motion is not owned, so only the links are dropped.
void CXAvoidRoute::ReleaseData() {
    m_routeLinks.clear();
    m_countLinkInfo = 0;
}
