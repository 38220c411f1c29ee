/*
 * Copies a parsed trigger record into the trigger, turning the stored centre and full size into a
 * float centre with half sizes.
 */
#include "map/CXMapTrigger.h"

#include "format/MapTriggerFile.h"

int CXMapTrigger::InitData(const MapTriggerDesc& record) {
    m_zone.centerX = static_cast<float>(record.centerX);
    m_zone.centerY = static_cast<float>(record.centerY);
    // Halved as the stored integers are, before they become floats.
    m_zone.halfWidth = static_cast<float>(record.width / 2);
    // A stored height of 45 gives 22, not 22.5, so the zone then spans 44.
    m_zone.halfHeight = static_cast<float>(record.height / 2);
    m_attr = record.attr;
    m_value1 = record.value1;
    m_value2 = record.value2;
    m_subjectIndex = record.subjectIndex;
    m_objectIndex = record.objectIndex;
    m_objectMapObjIndex = record.objectMapObjIndex;
    m_objectTriggerIndex = record.objectTriggerIndex;
    return static_cast<int>(kMapTriggerRecordSize);
}
