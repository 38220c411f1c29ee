#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/SharedTypes.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/CXMapObj.h"
#include "map/CXMapTrigger.h"
#include "map/CXObjInMap.h"
#include "map/CXObjInMapRoute.h"
#include "map/CXObjTypeInMap.h"
#include "map/S_MAP_OBJ_GROUP.h"
#include "map/S_MAP_OBJ_GROUP_TRAP_INFO.h"
#include "map/S_MAP_POINT_LIST.h"

class CXAction;
class CXFrame;
class CXPatternMgr;

// One playing field: its size and geometry (attributes and areas), its map objects and groups,
// and for maps loaded with an object-type list, the character placements, their patrol routes
// and the triggers. Stage maps, menu maps, previews, the background and the result map are all
// maps. A map refers to the sheets, actions, pattern sets and object types loaded before it and
// never reads them while it is released.
//
// Loading and the stored data live here. Still to come with the map-logic work: the size changes
// with shifts (SetWidth, SetHeight), the geometry queries, route planning, the hammer groups'
// trap infos (built at the end of loading) and their swing, map-object stepping (ManageMapObj)
// and SetTriggerMessage. The route-planning work buffer and the trap-info list they use are
// already held.
class CXMap {
public:
    // Slots of the route-planning work buffer (4232 bytes).
    static constexpr int kRouteWorkSlots = 1058;
    static constexpr float kHammerSwingStep = 2.0f;

    CXMap() = default;
    ~CXMap();
    CXMap(const CXMap&) = delete;
    CXMap& operator=(const CXMap&) = delete;

    // Loads "<name>.xmm" and, when an object-type list is given (objTypes not null, possibly
    // empty), those of "<name>.xor", "<name>.xom" and "<name>.xtg" that exist. Names in the map
    // file are matched against the loaded sheets and actions; map objects get their event
    // patterns only when pattern sets are given. Returns 1 on success, 0 on failure (one log line
    // naming the file and the offset); what was built stays until ReleaseData.
    int InitData(const std::string& name, CXFrame* const* sheets, int sheetCount,
                 CXAction* const* actions, int actionCount, CXPatternMgr* const* patternSets,
                 int patternSetCount, const std::vector<CXObjTypeInMap>* objTypes,
                 SIZE_WH screenSize);
    // Frees everything (trap infos, work buffer, attributes, land list, marked-area list, areas,
    // bar list, level order, map objects, groups, point lists, routes, placements, triggers);
    // every count is 0 afterwards. Safe at any time, also twice.
    void ReleaseData();

    // Rebuilds the drawing order: levels from 100 down to -100, object order within a level.
    int MakeMapObjArrWithLevel();

    // The design size given at load.
    SIZE_WH GetScreenSize() const { return m_screenSize; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    uint32_t GetPlayType() const { return m_playType; }

    // Indices below are not range-tested unless said otherwise.
    int GetCountMapAttr() const { return static_cast<int>(m_attrs.size()); }
    CXMapAttr* GetMapAttr(int index) { return &m_attrs[static_cast<size_t>(index)]; }
    const CXMapAttr* GetMapAttr(int index) const { return &m_attrs[static_cast<size_t>(index)]; }
    // Land lines and holes, in attribute order.
    int GetCountLandList() const { return static_cast<int>(m_landList.size()); }
    int GetLandListAttrIndex(int index) const { return m_landList[static_cast<size_t>(index)]; }

    int GetCountArea() const { return static_cast<int>(m_areas.size()); }
    // A negative index gives none.
    const CXMapArea* GetArea(int index) const {
        return index < 0 ? nullptr : &m_areas[static_cast<size_t>(index)];
    }
    // Areas with kAreaAttrMarked, in area order.
    int GetCountMarkedArea() const { return static_cast<int>(m_markedAreas.size()); }
    int GetMarkedAreaIndex(int index) const { return m_markedAreas[static_cast<size_t>(index)]; }

    int GetCountMapObj() const { return static_cast<int>(m_mapObjs.size()); }
    CXMapObj* GetMapObj(int index) const { return m_mapObjs[static_cast<size_t>(index)].get(); }
    // Valid after MakeMapObjArrWithLevel.
    CXMapObj* GetMapObjLevelOrder(int index) const {
        return m_levelOrder[static_cast<size_t>(index)];
    }
    int GetCountMapObjLevelOrder() const { return static_cast<int>(m_levelOrder.size()); }
    // Horizontal bars: objects whose motion starts on a kFrameAttrBarGrab frame, object order.
    int GetCountBar() const { return static_cast<int>(m_barList.size()); }
    CXMapObj* GetBar(int index) const { return m_barList[static_cast<size_t>(index)]; }

    int GetCountMapObjGroup() const { return static_cast<int>(m_groups.size()); }
    S_MAP_OBJ_GROUP* GetMapObjGroup(int index) { return &m_groups[static_cast<size_t>(index)]; }
    const S_MAP_OBJ_GROUP* GetMapObjGroup(int index) const {
        return &m_groups[static_cast<size_t>(index)];
    }
    int GetCountPointList() const { return static_cast<int>(m_pointLists.size()); }
    const S_MAP_POINT_LIST* GetPointList(int index) const {
        return &m_pointLists[static_cast<size_t>(index)];
    }

    int GetCountRouteToPatrol() const { return static_cast<int>(m_routes.size()); }
    const CXObjInMapRoute* GetRouteToPatrol(int index) const {
        return &m_routes[static_cast<size_t>(index)];
    }
    int GetCountObjInMap() const { return static_cast<int>(m_objsInMap.size()); }
    const CXObjInMap* GetObjInMap(int index) const {
        return &m_objsInMap[static_cast<size_t>(index)];
    }
    int GetCountTrigger() const { return static_cast<int>(m_triggers.size()); }
    CXMapTrigger* GetTrigger(int index) { return &m_triggers[static_cast<size_t>(index)]; }
    const CXMapTrigger* GetTrigger(int index) const {
        return &m_triggers[static_cast<size_t>(index)];
    }
    // Placements whose object type is an interface object, respectively a menu object.
    int GetCountInterfaceObj() const;
    int GetCountMenuObj() const;

    int GetCountTrap() const { return static_cast<int>(m_trapInfos.size()); }
    S_MAP_OBJ_GROUP_TRAP_INFO* GetTrapInfo(int index) {
        return &m_trapInfos[static_cast<size_t>(index)];
    }
    const S_MAP_OBJ_GROUP_TRAP_INFO* GetTrapInfo(int index) const {
        return &m_trapInfos[static_cast<size_t>(index)];
    }
    float GetHammerSwingStep() const { return m_hammerSwingStep; }
    // Null when the map has no areas.
    int32_t* GetRouteWork() { return m_routeWork.empty() ? nullptr : m_routeWork.data(); }

private:
    int CountPlacementsOfType(int type) const;
    // Reads one of the optional files; 1 when it is absent or loaded, 0 on failure.
    int LoadRoutes(const std::string& fileName);
    int LoadPlacements(const std::string& fileName, const std::vector<CXObjTypeInMap>& types);
    int LoadTriggers(const std::string& fileName);

    SIZE_WH m_screenSize;
    float m_width = 0;
    float m_height = 0;
    uint32_t m_playType = 0;
    std::vector<CXMapAttr> m_attrs;
    std::vector<int> m_landList;
    std::vector<CXMapArea> m_areas;
    std::vector<int> m_markedAreas;
    std::vector<std::unique_ptr<CXMapObj>> m_mapObjs;
    std::vector<CXMapObj*> m_levelOrder;
    std::vector<CXMapObj*> m_barList;
    std::vector<S_MAP_OBJ_GROUP> m_groups;
    std::vector<S_MAP_POINT_LIST> m_pointLists;
    std::vector<CXObjInMapRoute> m_routes;
    std::vector<CXObjInMap> m_objsInMap;
    std::vector<CXMapTrigger> m_triggers;
    std::vector<int32_t> m_routeWork;
    float m_hammerSwingStep = kHammerSwingStep;
    std::vector<S_MAP_OBJ_GROUP_TRAP_INFO> m_trapInfos;
};
