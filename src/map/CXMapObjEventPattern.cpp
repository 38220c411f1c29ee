/*
 * Plays patterns from a pattern set on behalf of a map object, one motion frame per step. InitData
 * resolves the pattern set and start pattern, Start makes that pattern current, and each
 * ManageEvent call then advances the frame or follows a link into another pattern. Pending event
 * bits collect between steps and are used up by the next running step. The current pattern pointer
 * doubles as the running flag: while it is null, stepping does nothing and the frame getters
 * return null.
 */
#include "map/CXMapObjEventPattern.h"

#include <string>

#include "format/ByteReader.h"
#include "format/MapFile.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameOption.h"

namespace {

// An or-link fires on any of its trigger bits, an and-link on all of them. An and-link without
// trigger bits never fires: it would otherwise take over on whatever event came.
bool IsLinkFired(const CXPatternLink* link, uint32_t pending) {
    // With trigger bits 0b110 and pending 0b010, an or-link fires, while an and-link needs both
    // bits pending in the same step.
    const uint32_t trigger = link->GetEventTriggerBit();
    if (link->GetOrEventTerms() != 0) return (pending & trigger) != 0;
    return trigger != 0 && (pending & trigger) == trigger;
}

const S_PATTERN_LINK_INFO_FRAME* FirstEntry(const CXPatternLink* link) {
    if (!link) return nullptr;
    const S_PATTERN_LINK_INFO* info = link->GetPatternLinkInfo();
    return info->entries.empty() ? nullptr : &info->entries[0];
}

// The data always brings an event pattern to a switch before its motion ends; should it not,
// the motion plays on from its first frame instead of reading past its end.
int FrameInMotion(int index, const CXMotion* motion) {
    // In a motion of 10 frames, index 9 stays 9 and index 10 becomes 0.
    return index >= 0 && index < motion->GetCountMotionFrame() ? index : 0;
}

}  // namespace

int CXMapObjEventPattern::InitData(const MapObjEventPatternDesc& record,
                                   CXPatternMgr* const* patternSets, int patternSetCount,
                                   ByteReader& report) {
    *this = CXMapObjEventPattern{};
    m_offsetX = static_cast<float>(record.offsetX);
    m_offsetY = static_cast<float>(record.offsetY);
    // The loop condition stops at the first match, so of two sets sharing a code the one earlier
    // in the array is used.
    for (int i = 0; i < patternSetCount && !m_patternMgr; ++i) {
        if (patternSets[i]->GetPatternCode() == record.patternCode) m_patternMgr = patternSets[i];
    }
    if (!m_patternMgr) {
        // The code is meant for one of these files; which one changed only they can tell.
        std::string loaded;
        for (int i = 0; i < patternSetCount; ++i) {
            loaded += (i ? ", " : "") + patternSets[i]->GetName() + ".pts " +
                      std::to_string(patternSets[i]->GetPatternCode());
        }
        report.FailAt(record.offset, "event pattern: pattern code " +
                                         std::to_string(record.patternCode) +
                                         " matches no loaded pattern set (" +
                                         (loaded.empty() ? "none loaded" : loaded) + ")");
        return -1;
    }
    const int count = m_patternMgr->GetCountPattern();
    // A set without patterns has count 0 and so rejects every index, including 0.
    if (record.startPatternIndex < 0 || record.startPatternIndex >= count) {
        report.FailAt(record.offset, "event pattern: start pattern " +
                                         std::to_string(record.startPatternIndex) +
                                         " outside the " + std::to_string(count) + " patterns of " +
                                         m_patternMgr->GetName() + ".pts (code " +
                                         std::to_string(record.patternCode) + ")");
        return -1;
    }
    m_startPattern = m_patternMgr->GetPattern(record.startPatternIndex);
    return static_cast<int>(kMapObjEventPatternSize);
}

// Leaves the frame index alone: Start sets it to 0, ManageEvent to the link entry's target frame.
void CXMapObjEventPattern::TakePattern(const CXPattern* pattern) {
    m_curPattern = pattern;
    m_curLink = pattern->GetCountLink() > 0 ? pattern->GetLink(0) : nullptr;
    m_curLinkEntry = FirstEntry(m_curLink);
}

// Needs a successful InitData first, because TakePattern dereferences the start pattern without a
// null test.
void CXMapObjEventPattern::Start() {
    TakePattern(m_startPattern);
    m_curFrameIndex = 0;
}

// Clearing the pattern is enough to stop; link, entry, frame index and pending events keep their
// last values.
void CXMapObjEventPattern::End() {
    m_curPattern = nullptr;
}

int CXMapObjEventPattern::ManageEvent(POS_POINT* move, const CXMotion* ownMotion) {
    // Returning before the event block keeps events pending while nothing runs, so they can still
    // pick a link on the first step after Start.
    if (!m_curPattern) return 0;
    if (m_pendingEvents != 0) {
        // Link 0 is the pattern's own continuation: events never choose it.
        for (int i = 1; i < m_curPattern->GetCountLink(); ++i) {
            // The lowest-numbered link that fires wins, since the loop breaks after it.
            const CXPatternLink* link = m_curPattern->GetLink(i);
            if (!IsLinkFired(link, m_pendingEvents)) continue;
            m_curLink = link;
            for (const S_PATTERN_LINK_INFO_FRAME& entry : link->GetPatternLinkInfo()->entries) {
                // Takes the first entry whose source range has not ended yet. With ranges ending
                // at 4 and 9, frame 3 takes the first entry and frame 6 the second.
                if (entry.lastSourceFrame >= m_curFrameIndex) {
                    m_curLinkEntry = &entry;
                    break;
                }
            }
            break;
        }
        // Cleared even when no link fired: an event counts for one running step and is not saved
        // for a later pattern.
        m_pendingEvents = 0;
    }

    const CXMotion* motion = m_curPattern->GetMotion();
    const S_PATTERN_LINK_INFO_FRAME* entry = m_curLinkEntry;
    bool due = false;
    if (entry) {
        // A switch frame inside the motion must be hit exactly; one at or past its end means any
        // frame of the source range will do. In a 10-frame motion, switch frame 7 waits for frame
        // 7, while 10 with range 2 to 5 switches as soon as the frame is within 2 to 5.
        due = entry->switchFrame < motion->GetCountMotionFrame()
                  ? m_curFrameIndex == entry->switchFrame
                  : entry->firstSourceFrame <= m_curFrameIndex &&
                        m_curFrameIndex <= entry->lastSourceFrame;
    }
    if (!due) {
        // Advances first, so the move added belongs to the frame being entered, not the one being
        // left.
        m_curFrameIndex = FrameInMotion(m_curFrameIndex + 1, motion);
        const CXMotionFrame* frame = motion->GetMotionFrame(m_curFrameIndex);
        move->x += frame->GetMoveX();
        move->y += frame->GetMoveY();
        return 1;
    }

    m_curFrameIndex = entry->targetFrame;
    // Read before TakePattern below replaces the current link with the new pattern's link 0.
    const int target = m_curLink->GetPatternLinkInfo()->targetPatternIndex;
    // Back on the object's own motion through a link to itself: the object takes over again.
    if (ownMotion == motion && target == m_curPattern->GetIndex()) return 0;
    // A switching step moves the object by the entry's offset alone; the move of the frame it
    // lands on is not added.
    move->x += entry->xOffset;
    move->y += entry->yOffset;
    TakePattern(m_patternMgr->GetPattern(target));
    // The target frame can only be checked once the new pattern, and with it the new motion, is
    // current.
    m_curFrameIndex = FrameInMotion(m_curFrameIndex, m_curPattern->GetMotion());
    return 1;
}

const CXMotionFrame* CXMapObjEventPattern::GetCurMotionFrame() const {
    return m_curPattern ? m_curPattern->GetMotion()->GetMotionFrame(m_curFrameIndex) : nullptr;
}

const CXFrameInfo* CXMapObjEventPattern::GetCurFrameInfo() const {
    const CXMotionFrame* frame = GetCurMotionFrame();
    return frame ? frame->GetFrameInfo() : nullptr;
}

const CXFrameInfo* CXMapObjEventPattern::GetCurSecondFrameInfo() const {
    int index = 0;
    return GetCurSecondFrameInfo(&index);
}

const CXFrameInfo* CXMapObjEventPattern::GetCurSecondFrameInfo(int* index) const {
    *index = 0;
    const CXMotionFrame* frame = GetCurMotionFrame();
    if (!frame) return nullptr;
    const S_MOTION_FRAME_OPTION* option = frame->GetOption();
    // An index of 0 can also be a stored value, so callers tell "no secondary frame" by the null
    // result.
    if (!option || !(option->flags & kFrameOptionSecondary)) return nullptr;
    *index = option->frameIndex2;
    return option->frameInfo2;
}
