/*
 * Builds a placed map object from its parsed record, checking each index against the loaded lists,
 * then plays its motion and switches it to and from its event patterns. InitData must succeed
 * before anything else is called, because stepping and the frame getters use m_motion without a
 * null test. Plain and masked stepping share the frame index, step counter, delay and accumulated
 * move. While m_activeEventPattern is set, the getters answer from that pattern, but the object's
 * own frame state is kept and shows again when the pattern ends.
 */
#include "map/CXMapObj.h"

#include <string>

#include "base/RectRules.h"
#include "format/ByteReader.h"
#include "format/MapFile.h"
#include "map/MapObjAttr.h"
#include "map/MapObjEvent.h"
#include "resource/CXAction.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/S_FRAME_INFO.h"

namespace {

// The motion an (action index, motion index) pair of the record names in the local action
// list; null after failing report at offset.
const CXMotion* ResolveMotion(CXAction* const* actions, int actionCount, int actionIndex,
                              int motionIndex, const char* what, size_t offset,
                              ByteReader& report) {
    // The order of the tests matters: the action index must be proven before actions is read, and
    // the action must be known before its motion count can be asked.
    if (actionIndex < 0 || actionIndex >= actionCount) {
        report.FailAt(offset, std::string(what) + ": action index " + std::to_string(actionIndex) +
                                  " outside the " + std::to_string(actionCount) +
                                  " actions of the map");
        return nullptr;
    }
    const CXAction* action = actions[actionIndex];
    if (motionIndex < 0 || motionIndex >= action->GetCountMotion()) {
        report.FailAt(offset, std::string(what) + ": motion index " + std::to_string(motionIndex) +
                                  " outside the " + std::to_string(action->GetCountMotion()) +
                                  " motions of " + action->GetName() + ".act");
        return nullptr;
    }
    const CXMotion* motion = action->GetMotion(motionIndex);
    // Callers read frame 0 of the returned motion without testing, so a motion without frames has
    // to fail here.
    if (motion->GetCountMotionFrame() < 1) {
        report.FailAt(offset, std::string(what) + ": motion " + std::to_string(motionIndex) +
                                  " of " + action->GetName() + ".act has no frames");
        return nullptr;
    }
    return motion;
}

// The scale that stretches a frame extent to the screen extent; the 4 pixels are the frame's
// transparent border.
bool FitScale(float screen, float frame, float* scale) {
    // An extent of 4 or less leaves nothing to divide by, and scale then keeps its old value.
    // Otherwise a frame 104 wide on a screen of 800 gives 800 / 100 = 8.
    if (frame - 4 <= 0) return false;
    *scale = screen / (frame - 4);
    return true;
}

// The index is written on every path, so a caller reads 0 and not a stale value when there is no
// secondary frame.
const CXFrameInfo* SecondFrameOf(const CXMotionFrame* frame, int* index) {
    *index = 0;
    const S_MOTION_FRAME_OPTION* option = frame->GetOption();
    if (!option || !(option->flags & kFrameOptionSecondary)) return nullptr;
    *index = option->frameIndex2;
    return option->frameInfo2;
}

}  // namespace

CXMapObj::~CXMapObj() {
    ReleaseData();
}

void CXMapObj::ReleaseData() {
    // This pointer does not own its pattern; it points at an element of m_eventPatterns and would
    // dangle once that list is cleared.
    m_activeEventPattern = nullptr;
    m_eventPatterns.clear();
    m_patternMotions.clear();
}

int CXMapObj::InitData(const MapObjDesc& record, CXFrame* const* /*sheets*/, int /*sheetCount*/,
                       CXAction* const* actions, int actionCount, CXPatternMgr* const* patternSets,
                       int patternSetCount, SIZE_WH screenSize, ByteReader& report) {
    // Dropping the old lists first lets the same object be initialised again. A failure further
    // down returns at once and leaves the object partly filled.
    ReleaseData();
    m_motion = ResolveMotion(actions, actionCount, record.actionIndex, record.motionIndex,
                             "map object", record.offset, report);
    if (!m_motion) return -1;
    const CXMotionFrame* first = m_motion->GetMotionFrame(0);
    m_curFrame = first->GetFrameInfo();
    m_curDelay = first->GetDelay();
    m_curFrameIndex = 0;
    m_curPatternMotion = -1;
    m_stepCount = 0;
    m_move = {};
    m_rotation = 0;
    m_attr = 0;
    if (m_motion->GetAttr(kMotionAttrBonusLevelFrame)) m_attr |= kMapObjAttrBonusFrame;

    m_pos = {static_cast<float>(record.x), static_cast<float>(record.y)};
    m_level = record.level;
    // The record holds a percentage: 50 becomes 0.5, so the object moves half as far as the map.
    m_scroll = static_cast<float>(record.scrollPercent) / 100;
    m_scaleX = record.scaleX;
    m_scaleY = record.scaleY;
    m_flipX = record.flipX;
    const SIZE_WH* frameSize = m_curFrame->GetSize();
    // A scale above the threshold is a request to fit and not a factor. FitScale replaces it with
    // the real factor, after which only the attribute bit tells that the width was fitted.
    if (m_scaleX > kMapObjFitScale) {
        if (!FitScale(screenSize.width, frameSize->width, &m_scaleX)) {
            report.FailAt(record.offset, "map object: frame " +
                                             std::to_string(first->GetFrameIndex()) +
                                             " too narrow to stretch to the screen");
            return -1;
        }
        m_attr |= kMapObjAttrFitWidth;
    }
    if (m_scaleY > kMapObjFitScale) {
        if (!FitScale(screenSize.height, frameSize->height, &m_scaleY)) {
            report.FailAt(record.offset, "map object: frame " +
                                             std::to_string(first->GetFrameIndex()) +
                                             " too low to stretch to the screen");
            return -1;
        }
        m_attr |= kMapObjAttrFitHeight;
    }

    m_patternMotions.reserve(record.patternMotions.size());
    for (const MapObjPatternMotionDesc& m : record.patternMotions) {
        S_MAP_OBJ_PATTERN_MOTION entry;
        entry.motion = ResolveMotion(actions, actionCount, m.actionIndex, m.motionIndex,
                                     "pattern motion", m.offset, report);
        if (!entry.motion) return -1;
        // The start frame is tested against the entry's own motion, not m_motion, so it can lie
        // beyond the end of the motion that stepping plays.
        if (m.startFrame < 0 || m.startFrame >= entry.motion->GetCountMotionFrame()) {
            report.FailAt(m.offset, "pattern motion: start frame " + std::to_string(m.startFrame) +
                                        " outside the " +
                                        std::to_string(entry.motion->GetCountMotionFrame()) +
                                        " frames of its motion");
            return -1;
        }
        entry.action = actions[m.actionIndex];
        entry.startFrame = m.startFrame;
        entry.extra = m.extra;
        entry.extraX = static_cast<float>(m.extraX);
        entry.extraY = static_cast<float>(m.extraY);
        m_patternMotions.push_back(entry);
    }
    // This overrides the frame index and delay set above, while m_curFrame still holds frame 0 of
    // m_motion.
    if (!m_patternMotions.empty()) SetCurMotionInfo(0, m_patternMotions[0].startFrame);

    // Previews load without pattern sets: their objects never run event patterns.
    if (patternSetCount > 0) {
        m_eventPatterns.reserve(record.eventPatterns.size());
        for (const MapObjEventPatternDesc& e : record.eventPatterns) {
            auto pattern = std::make_unique<CXMapObjEventPattern>();
            if (pattern->InitData(e, patternSets, patternSetCount, report) < 0) return -1;
            m_eventPatterns.push_back(std::move(pattern));
        }
    }
    // The size follows the record's counts, so event patterns are included even when none were
    // built.
    return static_cast<int>(kMapObjRecordMinSize +
                            kMapObjPatternMotionSize * record.patternMotions.size() +
                            kMapObjEventPatternSize * record.eventPatterns.size());
}

// The entry and frame are not tested here; InitData passes values it has already checked. The step
// counter is left as it is.
void CXMapObj::SetCurMotionInfo(int entry, int frame) {
    m_curPatternMotion = entry;
    m_curFrameIndex = frame;
    m_curDelay =
        m_patternMotions[static_cast<size_t>(entry)].motion->GetMotionFrame(frame)->GetDelay();
}

const CXFrameInfo* CXMapObj::GetFrameInfo(int index) const {
    return m_motion->GetMotionFrame(index)->GetFrameInfo();
}

// Index, step counter and accumulated move are left to the callers, which treat them differently.
void CXMapObj::TakeFrame(int index) {
    const CXMotionFrame* frame = m_motion->GetMotionFrame(index);
    m_curFrame = frame->GetFrameInfo();
    m_curDelay = frame->GetDelay();
}

void CXMapObj::SetNext() {
    // A frame of delay 0 (or less) is never left; the counter rests so it cannot overflow.
    if (m_curDelay <= 0) return;
    // With a delay of 3, two calls only count and the third moves on.
    if (++m_stepCount != m_curDelay) return;
    m_stepCount = 0;
    ++m_curFrameIndex;
    if (m_curFrameIndex < m_motion->GetCountMotionFrame()) {
        const CXMotionFrame* frame = m_motion->GetMotionFrame(m_curFrameIndex);
        // The move added belongs to the frame being entered. On the wrap below, the move becomes
        // zero and frame 0 adds none.
        AddMove(frame->GetMoveX() * m_flipX, frame->GetMoveY());
    } else {
        m_curFrameIndex = 0;
        InitMove();
    }
    TakeFrame(m_curFrameIndex);
}

void CXMapObj::SetNext(uint32_t mask) {
    const int count = m_motion->GetCountMotionFrame();
    const int start = m_curFrameIndex;
    int index = start;
    // One loop at most: from a frame inside the motion that ends back on it. (A pattern motion's
    // start frame may lie beyond the motion; the bound keeps that from looping for ever.)
    for (int n = 0; n < count; ++n) {
        // With 4 frames, a start at 2 and only frame 1 matching, the index runs 3, 0 (move reset),
        // 1 and stops.
        if (++index >= count) {
            index = 0;
            InitMove();
        }
        if (index == start || m_motion->GetMotionFrame(index)->GetAttr(mask)) break;
    }
    m_curFrameIndex = index;
    m_stepCount = 0;
    const CXMotionFrame* frame = m_motion->GetMotionFrame(index);
    // Moves of frames passed over are never added, but the frame landed on adds its own, even
    // frame 0 straight after a reset.
    AddMove(frame->GetMoveX() * m_flipX, frame->GetMoveY());
    TakeFrame(index);
}

// Resting on frame 0 means no longer stepping. A later frame with a delay of 0 or less also holds
// the object, since plain stepping never leaves it.
void CXMapObj::SetNextToInit() {
    if (m_curFrameIndex > 0) SetNext();
}

const CXMotionFrame* CXMapObj::GetCurMotionFrame() const {
    if (m_activeEventPattern) return m_activeEventPattern->GetCurMotionFrame();
    const bool inMotion = m_curFrameIndex < m_motion->GetCountMotionFrame();
    return m_motion->GetMotionFrame(inMotion ? m_curFrameIndex : 0);
}

const CXFrameInfo* CXMapObj::GetFrameInfo() const {
    if (m_activeEventPattern) return m_activeEventPattern->GetCurFrameInfo();
    return m_curFrame;
}

const CXFrameInfo* CXMapObj::GetSecondFrameInfo() const {
    int index = 0;
    return GetSecondFrameInfo(&index);
}

const CXFrameInfo* CXMapObj::GetSecondFrameInfo(int* index) const {
    if (m_activeEventPattern) return m_activeEventPattern->GetCurSecondFrameInfo(index);
    return SecondFrameOf(m_motion->GetMotionFrame(0), index);
}

void CXMapObj::SetActiveObjEventPattern(int index) {
    if (index < 0) {
        // The pattern is ended while the pointer still reaches it; the pattern itself stays in
        // m_eventPatterns and can be started again.
        if (m_activeEventPattern) m_activeEventPattern->End();
        m_activeEventPattern = nullptr;
        InitMove();
        return;
    }
    if (m_activeEventPattern) {
        m_activeEventPattern->AddEvent(kMapObjEventPoke);
        return;
    }
    if (index >= GetCountEventPattern()) return;
    m_activeEventPattern = m_eventPatterns[static_cast<size_t>(index)].get();
    m_activeEventPattern->Start();
    // Clearing first keeps moves gathered by the motion out of the pattern's offsets.
    InitMove();
    AddMove(m_activeEventPattern->GetOffsetX(), m_activeEventPattern->GetOffsetY());
}

bool CXMapObj::IsCharCrashEvent() const {
    return !m_eventPatterns.empty() && m_motion->GetAttr(kMotionAttrContactEvents) != 0;
}

// IsCharCrashEvent is not consulted here, so a contact returns 1 even when the object has no event
// pattern to start.
int CXMapObj::CheckMapObjCharCrashEvent(const POS_POINT* pos, const S_FRAME_INFO* frameInfo) {
    const POS_RECT own = PlaceFrameRect(m_curFrame->GetFrameInfo()->crashRect, m_pos);
    if (!IsRectOverlap(own, PlaceFrameRect(frameInfo->crashRect, *pos))) return 0;
    SetActiveObjEventPattern(0);
    // Starting a pattern does not poke it, so the event is added here. The pointer is still null
    // when the object has no event patterns.
    if (m_activeEventPattern) m_activeEventPattern->AddEvent(kMapObjEventPoke);
    return 1;
}
