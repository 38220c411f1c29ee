/*
 * Rebuilds a patrol route's spots from its parsed record, replacing earlier ones.
 */
#include "map/CXObjInMapRoute.h"

#include "format/MapRouteFile.h"

int CXObjInMapRoute::InitData(const MapRouteDesc& record) {
    m_spots.clear();
    m_spots.reserve(record.spots.size());
    for (const MapRouteSpotDesc& s : record.spots) {
        m_spots.push_back({static_cast<float>(s.x), static_cast<float>(s.y)});
    }
    // The size grows with the spot count.
    return static_cast<int>(kMapRouteMinSize + kMapRouteSpotSize * m_spots.size());
}
