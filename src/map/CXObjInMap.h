#pragma once

#include <cstdint>

#include "base/SharedTypes.h"

class CXObjTypeInMap;
struct MapPlacementDesc;

// A character placement: which object type starts where, facing which way, on which patrol
// route and in which pattern of its type's pattern set.
class CXObjInMap {
public:
    // Builds the placement from its parsed record (instead of a pointer into the file) and the
    // object-type list it indexes. Returns the 25 bytes the record takes, or -1 when its object
    // type index lies outside the list.
    int InitData(const MapPlacementDesc& record, const CXObjTypeInMap* types, int typeCount);

    const POS_POINT* GetPos() const { return &m_pos; }
    const CXObjTypeInMap* GetObjTypeInMap() const { return m_objType; }
    // Signed: kObjInMapAttrFaceLeft also makes it negative.
    int8_t GetAttr() const { return m_attr; }
    // Patrol route index; negative for none.
    int GetRouteLinked() const { return m_routeLinked; }
    int GetStartSpot() const { return m_startSpot; }
    int GetStartPatternIndex() const { return m_startPatternIndex; }

private:
    POS_POINT m_pos;
    const CXObjTypeInMap* m_objType = nullptr;
    int8_t m_attr = 0;
    int m_routeLinked = -1;
    int m_startSpot = 0;
    int m_startPatternIndex = 0;
};
