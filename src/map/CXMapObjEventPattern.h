#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

class ByteReader;
class CXFrameInfo;
class CXMotion;
class CXMotionFrame;
class CXPattern;
class CXPatternLink;
class CXPatternMgr;
struct MapObjEventPatternDesc;
struct S_PATTERN_LINK_INFO_FRAME;

// A small behaviour graph from a pattern set that takes over a map object's animation when
// something happens to it, and hands it back when it ends. It plays its pattern's motion one
// frame per step (frame delays do not count) and moves the object through the object's
// accumulated move; pending events pick the link it leaves by.
class CXMapObjEventPattern {
public:
    // Builds the event pattern from its parsed record (instead of a pointer into the file): its
    // pattern set is the first of the given sets with the record's pattern code. Returns the 16
    // bytes the record takes, or -1 (logged through report at the record's offset) when no set
    // has that code or the start pattern index lies outside the set.
    int InitData(const MapObjEventPatternDesc& record, CXPatternMgr* const* patternSets,
                 int patternSetCount, ByteReader& report);

    // Back to the start pattern, its link 0 and that link's first entry, at frame 0. Pending
    // events are kept.
    void Start();
    // Nothing runs until the next Start.
    void End();
    void AddEvent(uint32_t bits) { m_pendingEvents |= bits; }
    // One step: takes the first link (from link 1 on) that the pending events fire, then either
    // plays on one frame, adding its move to move, or switches as the current link entry says.
    // Returns 1 while running, 0 when the pattern has come back to the object's own motion
    // through a link to itself (the caller ends it) or is not running at all.
    int ManageEvent(POS_POINT* move, const CXMotion* ownMotion);

    // Null while not running.
    const CXMotionFrame* GetCurMotionFrame() const;
    const CXFrameInfo* GetCurFrameInfo() const;
    // The current motion frame's secondary frame; null when it has none (or nothing runs).
    // index gets its stored, signed index (negative: drawn in front), 0 when there is none.
    const CXFrameInfo* GetCurSecondFrameInfo() const;
    const CXFrameInfo* GetCurSecondFrameInfo(int* index) const;

    // Added to the object's accumulated move when the pattern starts.
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    const CXPatternMgr* GetPatternMgr() const { return m_patternMgr; }
    const CXPattern* GetStartPattern() const { return m_startPattern; }
    uint32_t GetPendingEvents() const { return m_pendingEvents; }
    // Null while not running.
    const CXPattern* GetCurPattern() const { return m_curPattern; }
    // Null when the pattern has no links, respectively that link no entries.
    const CXPatternLink* GetCurLink() const { return m_curLink; }
    const S_PATTERN_LINK_INFO_FRAME* GetCurLinkEntry() const { return m_curLinkEntry; }
    int GetCurFrameIndex() const { return m_curFrameIndex; }

private:
    // Makes pattern current with its link 0 and that link's first entry.
    void TakePattern(const CXPattern* pattern);

    float m_offsetX = 0;
    float m_offsetY = 0;
    const CXPatternMgr* m_patternMgr = nullptr;
    const CXPattern* m_startPattern = nullptr;
    uint32_t m_pendingEvents = 0;
    const CXPattern* m_curPattern = nullptr;
    const CXPatternLink* m_curLink = nullptr;
    const S_PATTERN_LINK_INFO_FRAME* m_curLinkEntry = nullptr;
    int m_curFrameIndex = 0;
};
