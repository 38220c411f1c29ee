#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

struct MapAreaDesc;

// A rectangle in which characters stand and move, with its level and up to four linked areas
// that route planning walks between.
class CXMapArea {
public:
    static constexpr int kLinkCount = 4;

    // Builds the area from its parsed record (instead of a pointer into the file); returns the 37
    // bytes the record takes.
    int InitData(const MapAreaDesc& record);

    // The attribute byte is signed: kAreaAttrSpecial also makes it negative.
    int8_t GetAttr() const { return m_attr; }
    int GetLevel() const { return m_level; }
    const POS_RECT* GetRect() const { return &m_rect; }
    // How many of the four links are not negative.
    int GetCountLink() const { return m_linkCount; }
    // Link 0 to 3: an area index, negative for none.
    int GetLinkArea(int link) const { return m_links[link]; }
    // All edges inclusive.
    bool IsPointInArea(const POS_POINT& p) const { return IsPointInArea(p.x, p.y); }
    bool IsPointInArea(float x, float y) const {
        return m_rect.x1 <= x && x <= m_rect.x2 && m_rect.y1 <= y && y <= m_rect.y2;
    }

private:
    POS_RECT m_rect;
    int8_t m_attr = 0;
    int m_level = 0;
    uint8_t m_linkCount = 0;
    int m_links[kLinkCount] = {-1, -1, -1, -1};
};
