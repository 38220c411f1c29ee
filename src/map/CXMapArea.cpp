/*
 * Turns a parsed area record into float bounds, a signed attribute and link slots.
 */
#include "map/CXMapArea.h"

#include "format/MapFile.h"

int CXMapArea::InitData(const MapAreaDesc& record) {
    m_rect = {static_cast<float>(record.x1), static_cast<float>(record.y1),
              static_cast<float>(record.x2), static_cast<float>(record.y2)};
    m_attr = static_cast<int8_t>(record.attr);
    m_level = record.level;
    m_linkCount = 0;
    // Gaps stay in place: links 4, -1, 0, -1 give a count of 2.
    for (int i = 0; i < kLinkCount; ++i) {
        m_links[i] = record.links[static_cast<size_t>(i)];
        if (m_links[i] >= 0) ++m_linkCount;
    }
    return static_cast<int>(kMapAreaRecordSize);
}
