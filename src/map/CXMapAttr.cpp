/*
 * Fills an attribute from its parsed record, with the id deciding which coordinates are copied.
 */
#include "map/CXMapAttr.h"

#include "format/MapFile.h"
#include "map/MapAttrId.h"

int CXMapAttr::InitData(const MapAttrDesc& record) {
    m_id = record.id;
    // Resets x2 and y2, which the cliff case below never assigns.
    m_rect = POS_RECT{};
    m_rect.x1 = static_cast<float>(record.x1);
    m_rect.y1 = static_cast<float>(record.y1);
    if (record.id != kMapAttrCliff) {
        m_rect.x2 = static_cast<float>(record.x2);
        m_rect.y2 = static_cast<float>(record.y2);
    }
    m_link0 = record.link0;
    m_link1 = record.link1;
    return static_cast<int>(MapAttrRecordSize(record.id));
}
