/*
 * Fills a character placement from its parsed record and links it to its object type.
 */
#include "map/CXObjInMap.h"

#include "format/MapPlacementFile.h"
#include "map/CXObjTypeInMap.h"

int CXObjInMap::InitData(const MapPlacementDesc& record, const CXObjTypeInMap* types,
                         int typeCount) {
    // Checked before any member is written, so a rejected record leaves the placement unchanged.
    if (record.objTypeIndex < 0 || record.objTypeIndex >= typeCount) return -1;
    // Points into the caller's list, which must outlive this placement.
    m_objType = &types[record.objTypeIndex];
    m_pos = {static_cast<float>(record.x), static_cast<float>(record.y)};
    m_attr = static_cast<int8_t>(record.attr);
    m_routeLinked = record.linkedRoute;
    m_startSpot = record.startSpot;
    m_startPatternIndex = record.startPatternIndex;
    return static_cast<int>(kMapPlacementRecordSize);
}
