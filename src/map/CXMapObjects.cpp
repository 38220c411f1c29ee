// CXMap is implemented across several files, one per concern; this one steps the map objects'
// event patterns and passes trigger messages to them.
#include "map/CXMap.h"

void CXMap::ManageMapObj() {
    for (const auto& obj : m_mapObjs) {
        CXMapObjEventPattern* pattern = obj->GetActiveObjEventPattern();
        if (!pattern) continue;
        if (pattern->ManageEvent(obj->GetCurMove(), obj->GetMotion()) == 0) {
            obj->SetActiveObjEventPattern(-1);
        }
    }
}

void CXMap::SetTriggerMessage(int eventPatternIndex, int mapObjIndex) {
    if (mapObjIndex < 0 || mapObjIndex >= GetCountMapObj()) return;
    m_mapObjs[static_cast<size_t>(mapObjIndex)]->SetActiveObjEventPattern(eventPatternIndex);
}
