#pragma once

#include <cstddef>
#include <vector>

#include "base/SharedTypes.h"

struct MapRouteDesc;

// A patrol route: the spots an enemy walks between, back and forth.
class CXObjInMapRoute {
public:
    // Builds the route from its parsed record (instead of a pointer into the file); returns the
    // bytes the record takes: 8 plus 8 per spot.
    int InitData(const MapRouteDesc& record);
    void ReleaseData() { m_spots.clear(); }

    int GetCountSpot() const { return static_cast<int>(m_spots.size()); }
    // Not range-tested: the map has checked the placements' start spots.
    const POS_POINT* GetPosSpot(int index) const { return &m_spots[static_cast<size_t>(index)]; }

private:
    std::vector<POS_POINT> m_spots;
};
