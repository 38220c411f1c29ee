/*
 * Builds one link of a pattern from its parsed record. A link either owns its info, made here with
 * its motion and frame entries, or borrows that of another link, in which case the info pointer
 * stays null until CXPattern sets it after all links are built. Readers go through that one
 * pointer in both cases, while a separate owning pointer decides who frees the info.
 */
#include "resource/CXPatternLink.h"

#include <string>

#include "format/ByteReader.h"
#include "format/PatternSetFile.h"
#include "resource/CXMotion.h"
#include "resource/PatternSetActionList.h"

CXPatternLink::~CXPatternLink() {
    ReleaseData();
}

int CXPatternLink::InitData(const PatternSetLinkDesc& record, const PatternSetActionList& actions,
                            ByteReader& report) {
    ReleaseData();
    m_sharedInfoIndex = record.sharedInfoIndex;
    m_orEventTerms = record.orEventTerms;
    m_eventTermsAttr = record.eventTermsAttr;
    m_eventTriggerBit = record.eventTriggerBits;
    m_addOption = record.addOption;
    if (record.HasOwnInfo()) {
        auto info = std::make_unique<S_PATTERN_LINK_INFO>();
        // The file position of the action index goes along for the error report.
        info->motion =
            actions.ResolveMotion(report, record.actionIndex, record.motionIndex,
                                  record.offset + kPtsLinkActionIndexAt, "link", &info->action);
        if (!info->motion) return -1;
        info->targetPatternIndex = record.targetPatternIndex;
        info->entryCount = static_cast<int>(record.entries.size());
        info->entries.reserve(record.entries.size());
        // Target frames are checked against the link's own motion, the one being switched to, not
        // the motion of the pattern the link leaves.
        const int frames = info->motion->GetCountMotionFrame();
        int first = 0;
        for (const PatternSetLinkEntryDesc& e : record.entries) {
            // The owner continues at this frame of the link's motion without a range test.
            if (e.targetFrame < 0 || e.targetFrame >= frames) {
                report.FailAt(e.offset + kPtsLinkEntryTargetFrameAt,
                              "link entry: target frame " + std::to_string(e.targetFrame) +
                                  " is outside the link motion's " + std::to_string(frames) +
                                  " frames");
                return -1;
            }
            S_PATTERN_LINK_INFO_FRAME frame;
            // The record stores only the last frame of each range; the first follows from the
            // entry before. Last frames of 3 and 7 give the ranges 0 to 3 and 4 to 7.
            frame.firstSourceFrame = first;
            frame.lastSourceFrame = e.lastSourceFrame;
            frame.switchFrame = e.switchFrame;
            frame.targetFrame = e.targetFrame;
            frame.xOffset = static_cast<float>(e.xOffset);
            frame.yOffset = static_cast<float>(e.yOffset);
            info->entries.push_back(frame);
            // Wraps like the stored int would; the ranges of such an entry are empty anyway.
            first = static_cast<int>(static_cast<uint32_t>(e.lastSourceFrame) + 1u);
        }
        // Handed over only when every entry has passed, so a failed link has no info at all.
        m_ownInfo = std::move(info);
        m_linkInfo = m_ownInfo.get();
    }
    return static_cast<int>(PtsLinkRecordSize(record));
}

// A borrowed info is merely forgotten here; its owner frees it.
void CXPatternLink::ReleaseData() {
    m_linkInfo = nullptr;
    m_ownInfo.reset();
}
