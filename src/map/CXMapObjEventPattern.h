#pragma once

#include <cstdint>

class ByteReader;
class CXPattern;
class CXPatternLink;
class CXPatternMgr;
struct MapObjEventPatternDesc;
struct S_PATTERN_LINK_INFO_FRAME;

// A small behaviour graph from a pattern set that takes over a map object's animation when
// something happens to it, and hands it back when it ends.
//
// This class holds what the map file gives and what running needs; running it (Start, End,
// AddEvent, ManageEvent and the current-frame queries) belongs to the map-object stepping and
// is not here yet.
class CXMapObjEventPattern {
public:
    // Builds the event pattern from its parsed record (instead of a pointer into the file): its
    // pattern set is the first of the given sets with the record's pattern code. Returns the 16
    // bytes the record takes, or -1 (logged through report at the record's offset) when no set
    // has that code or the start pattern index lies outside the set.
    int InitData(const MapObjEventPatternDesc& record, CXPatternMgr* const* patternSets,
                 int patternSetCount, ByteReader& report);

    // Added to the object's accumulated move when the pattern starts.
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    const CXPatternMgr* GetPatternMgr() const { return m_patternMgr; }
    const CXPattern* GetStartPattern() const { return m_startPattern; }

private:
    float m_offsetX = 0;
    float m_offsetY = 0;
    const CXPatternMgr* m_patternMgr = nullptr;
    const CXPattern* m_startPattern = nullptr;
    int m_pendingEvents = 0;
    const CXPattern* m_curPattern = nullptr;
    const CXPatternLink* m_curLink = nullptr;
    const S_PATTERN_LINK_INFO_FRAME* m_curLinkEntry = nullptr;
    int m_curFrameIndex = 0;
};
