/*
 * Fills an attack route from one of two record kinds. An ordinary record names its attack motion,
 * so InitData resolves it, checks the judged frames and derives the behind bit in one go. A made
 * record is read without a motion: InitDataMadeAttackRoute copies the plain values, and a later
 * SetAttackMotion supplies the motion and derives the bit. Both start with ReleaseData, so steps
 * from an earlier fill do not linger.
 */
#include "resource/CXAttackRoute.h"

#include <string>

#include "format/ByteReader.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/CXMotion.h"
#include "resource/MotionAttr.h"
#include "resource/PatternSetActionList.h"

CXAttackRoute::~CXAttackRoute() {
    ReleaseData();
}

int CXAttackRoute::InitData(const PatternSetAttackRouteDesc& record,
                            const PatternSetActionList& actions, ByteReader& report) {
    ReleaseData();
    m_attr = record.attr;
    m_cycleToAttack = record.cycleToAttack;
    m_attackMotionFrameIndex = record.attackMotionFrameIndex;
    m_countAttackMotionFrame = record.attackMotionFrameCount;
    m_xOffset = static_cast<float>(record.xOffset);
    m_yOffset = static_cast<float>(record.yOffset);
    m_adjustAddFW = static_cast<float>(record.adjustAddFW);
    m_adjustAddBW = static_cast<float>(record.adjustAddBW);
    m_xRangeFrom = static_cast<float>(record.xRangeFrom);
    m_xRangeTo = static_cast<float>(record.xRangeTo);
    m_attackMotion =
        actions.ResolveMotion(report, record.actionIndex, record.motionIndex,
                              record.offset + kPtsAttackRouteActionIndexAt, "attack route");
    // Links are copied last, so a route that fails here or at the frame check has plain values set
    // but no steps.
    if (!m_attackMotion) return -1;
    // The planner reads the judged frames without range tests.
    const int64_t frames = m_attackMotion->GetCountMotionFrame();
    const int64_t first = m_attackMotionFrameIndex;
    const int64_t count = m_countAttackMotionFrame;
    // The sum is taken in 64 bits so that it cannot overflow. With 5 frames, 3 + 2 passes and 3 +
    // 3 does not; the first index must name a real frame even when the count is 0, so a motion
    // without frames is refused.
    if (first < 0 || first >= frames || count < 0 || first + count > frames) {
        report.FailAt(record.offset + kPtsAttackRouteFrameIndexAt,
                      "attack route: judged frames " + std::to_string(first) + " + " +
                          std::to_string(count) + " lie outside the attack motion's " +
                          std::to_string(frames) + " frames");
        return -1;
    }
    DeriveBehind();
    m_attackPatternIndex = record.attackPatternIndex;
    m_attackLinkOption = record.attackLinkOption;
    m_countLinkInfo = static_cast<int>(record.routeLinks.size());
    m_routeLinks.reserve(record.routeLinks.size());
    for (const PatternSetRouteLinkDesc& step : record.routeLinks) {
        m_routeLinks.push_back({step.linkIndex, step.entryIndex});
    }
    return static_cast<int>(PtsAttackRouteRecordSize(record));
}

int CXAttackRoute::InitDataMadeAttackRoute(const PatternSetMadeAttackRouteDesc& record) {
    ReleaseData();
    m_attr = record.attr | kAttackRouteAttrMade;
    m_cycleToAttack = record.cycleToAttack;
    m_attackMotionFrameIndex = record.attackMotionFrameIndex;
    m_xOffset = static_cast<float>(record.xOffset);
    m_yOffset = static_cast<float>(record.yOffset);
    m_xRangeFrom = static_cast<float>(record.xRangeFrom);
    m_xRangeTo = static_cast<float>(record.xRangeTo);
    m_attackPatternIndex = record.attackPatternIndex;
    m_attackLinkOption = record.attackLinkOption;
    // Step 0 is the fighter's to fill in; the file holds the steps after it.
    m_countLinkInfo = static_cast<int>(record.routeLinks.size() + 1);
    // Three links in the file give four slots, with file link 0 landing in slot 1. ReleaseData
    // emptied the vector, so slot 0 starts value-initialised rather than holding an old step.
    m_routeLinks.resize(record.routeLinks.size() + 1);
    for (size_t k = 0; k < record.routeLinks.size(); ++k) {
        m_routeLinks[k + 1] = {record.routeLinks[k].linkIndex, record.routeLinks[k].entryIndex};
    }
    return static_cast<int>(PtsMadeAttackRouteRecordSize(record));
}

int CXAttackRoute::SetAttackMotion(const CXMotion* motion) {
    m_attackMotion = motion;
    // Null is tested first, as DeriveBehind reads the motion unguarded.
    if (!motion || !motion->GetAttr(kMotionAttrAttackMask)) return 0;
    DeriveBehind();
    return 1;
}

void CXAttackRoute::DeriveBehind() {
    // A mirrored route with a forward strike, or a plain route with a backward one, hits behind.
    const bool mirrored = (m_attr & kAttackRouteAttrMirrored) != 0;
    const bool backward = m_attackMotion->GetAttr(kMotionAttrAttackBackward) != 0;
    // Mirrored and backward together cancel out, so the strike lands in front and the bit is not
    // added.
    if (mirrored != backward) m_attr |= kAttackRouteAttrBehind;
}

void CXAttackRoute::ReleaseData() {
    m_routeLinks.clear();
    m_countLinkInfo = 0;
}
