#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/SharedTypes.h"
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
// Loading and the stored data live here.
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
    // The name it was loaded by ("<name>.xmm" and its side files); empty when not loaded.
    const std::string& GetName() const { return m_name; }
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

    // Geometry queries: areas, land, ceilings, walls and bars, and the size changes with shifts.
    // Lists are scanned in stored order and the first match wins unless said otherwise; all
    // coordinates are map units, y downward.

    // The new size; a shift that is not 0 moves every map object by it along that axis (the
    // geometry stays where it is).
    void SetWidth(float width, float shift);
    void SetHeight(float height, float shift);

    // The y at x of the line through the two points of line (extrapolated beyond them). A line
    // without width (x1 = x2) gives its y1.
    static float GetYCoordInLine(float x, const POS_RECT& line);
    static float GetYCoordInLine(float x, const POS_POINT& a, const POS_POINT& b);

    // The first area containing the point (edges inclusive), or null.
    const CXMapArea* SearchArea(const POS_POINT& p) const { return SearchArea(p.x, p.y); }
    const CXMapArea* SearchArea(float x, float y) const;
    // Its index, or -1.
    int SearchAreaIndex(const POS_POINT& p) const;
    // The hint when it is an area index whose area contains the point; otherwise as above.
    int SearchAreaIndex(const POS_POINT& p, int hint) const;
    // As SearchAreaIndex; when found, a point exactly on a left (top) edge moves 1 right (down),
    // on a right (bottom) edge 1 left (up). An area without width (height) moves it right (down).
    int SearchAreaIndexAdjust(POS_POINT* p) const;
    // The index of an area of this map, or -1 (also for null).
    int GetAreaIndex(const CXMapArea* area) const;
    // The index of an attribute of this map, or -1 (also for null).
    int GetMapAttrIndex(const CXMapAttr* attr) const;

    // Land queries look only at land lines (holes are never ground).
    // The first land line reached by the move from (fromX, fromY) to (toX, toY) from above: toX in
    // its x-range, toY not above it, fromY not below it at fromX. *depth (may be null) gets how
    // far toY lies below the line; untouched when none is found (-1).
    int SearchLand(float* depth, float fromX, float fromY, float toX, float toY) const;
    // The land line nearest below the point (at most the map height below it, on or under the
    // point; the first on ties), or null.
    const CXMapAttr* SearchLand(const POS_POINT& p) const;
    // The first land line whose x-range holds p.x or p.x + width and whose height at its own
    // middle lies between p.y and p.y + height (inclusive, either order); -1 if none.
    int SearchLand(const POS_POINT& p, float width, float height) const;
    // The first land line over p.x that is above the point or less than kGroundSnapDistance below
    // it (the line's height truncated first); -1 if none.
    int GetLandAttr(const POS_POINT& p) const;
    // The first land line whose first point's y lies in the area's y-range and whose x-range
    // overlaps the area's; null if none (or no area).
    const CXMapAttr* GetLandAttrInArea(const CXMapArea* area) const;
    // The first land line starting at the area's x1 (ending at its x2) whose first point's y lies
    // in the area's y-range; null if none.
    const CXMapAttr* GetLandAttrMeetAreaLeftEdge(const CXMapArea* area) const;
    const CXMapAttr* GetLandAttrMeetAreaRightEdge(const CXMapArea* area) const;

    // How far the rectangle has pushed up into a land line kCeilingThickness thick, measured at
    // its two vertical edges where they lie strictly inside a line's x-range: the deepest push,
    // 0 when none.
    float CheckMeetCeiling(const POS_RECT& rect) const;

    // Walls, in attribute order.
    // The first wall containing the point (edges inclusive), or null.
    const CXMapAttr* GetWallWithPoint(float x, float y) const;
    // Among the walls across the area's bottom - kWallSearchHeight: one containing x at once;
    // else the nearest whose x2 lies in [x - range, x] (direction < 0) or whose x1 lies in
    // [x, x + range] (direction >= 0), the first on ties; null if none or no such area.
    const CXMapAttr* GetWallWithArea(int areaIndex, float x, int direction, float range) const;
    // 1 when a wall spans both points' y and lies strictly between their x, else 0.
    int IsWallBetween(const POS_POINT& a, const POS_POINT& b) const;
    // 1 when the segment from a to b is blocked: by a wall strictly between them in x that spans
    // either end's y, or by a land line it crosses or touches; else 0. Holes never block.
    int IsWallOrLandBetween(const POS_POINT& a, const POS_POINT& b) const;

    // The first bar, not running an event pattern, that the hand grabs, or null; on success
    // *hand becomes the move from the hand to the bar's hand point. facing changes nothing.
    CXMapObj* IsGetHorizontalBarAtPos(POS_POINT* hand, float facing) const;
    // *point becomes the move from it to the bar's hand point now (the y part is returned), for
    // a character hanging on the bar; (0, 0) for no bar.
    float GetHorizontalBarPosHand(const CXMapObj* bar, POS_POINT* point) const;

    // Map objects and hammers: event-pattern stepping, trigger messages and the hammer swing.
    // Runs every active event pattern one step; one that has come back to its object's own
    // motion ends (SetActiveObjEventPattern(-1)).
    void ManageMapObj();
    // Makes map object mapObjIndex run event pattern eventPatternIndex
    // (CXMapObj::SetActiveObjEventPattern): a negative pattern index ends its running one, a
    // running one is poked. A map object index outside the map's objects does nothing.
    void SetTriggerMessage(int eventPatternIndex, int mapObjIndex);
    // One swing step of every hammer: each joint turns by the swing rule and takes its offset
    // from the hammer's table at the next step of the cycle; the head spins 5 degrees in the
    // swing's direction.
    void ProcessGroupMultiJointHammer();

    // Route planning between areas: a depth-first search over the area links that commits every
    // route reaching the goal (or a gateway where planning must start again) into the work
    // buffer (slots in map/RouteStoreSlot.h) and takes the cheapest; and the two land helpers
    // that movement and the attack formation use.

    // The cheapest route word (map/RouteWord.h) from fromArea to the area holding *to, the first
    // committed on ties. kRouteWordNone when fromArea or that area does not exist, when it is
    // kAreaAttrNoGoal, or when no route is found; kRouteWordSameArea when it is fromArea (only
    // *goalArea written). Otherwise writes *goalArea, *routeCount (the routes committed, at most
    // kRouteStoreMaxRoutes) and *dist (the winner's GetRouteDist). Without allLevels a link to
    // an area that is not higher is taken only where the two share a vertical edge.
    int MakeRoute(const POS_POINT* from, const POS_POINT* to, int fromArea, int* goalArea,
                  int* routeCount, float* dist, bool allLevels);
    // One step of that search, at area and depth 0 … kRouteMaxDepth, over a work buffer that
    // MakeRoute has prepared; flags (kRouteFlag*) bind the links taken from this area only.
    // Returns the kRouteResult* code of the last route it committed (or a deeper step did).
    int MakeRouteWithArea(int area, const CXMapArea* start, const CXMapArea* goal, int previousArea,
                          int depth, uint32_t flags, bool allLevels);
    // True when the area is on the search path at a depth from 0 to depth.
    bool IsPassedAreaRoute(int area, int depth) const;
    // The cost of walking the word from fromX in fromArea, then to toX: the horizontal distance,
    // kRouteReversalCost per turn, kRouteLevelDownCost / kRouteLevelUpCost per level change. The
    // walk stops on entering goalArea or an area of the kind's gateway (kRouteKind*), at a
    // missing link, and after the word's last choice.
    float GetRouteDist(int word, int fromArea, float fromX, int goalArea, float toX,
                       int kind) const;
    // The cliff point in the area (up to kCliffAreaMargin beyond its sides) nearest to p.x, the
    // later one in the attribute table on ties and none from a map width away; null if none.
    const CXMapAttr* GetCliffToJump(const POS_POINT* p, int area) const;
    // The walkable extent of the land line under p in the area: each end is the first wall at
    // an end point of the chain of linked lines (edge = wall = its near side) or the hole that
    // ends it (edge = its near side, wall = kLandEdgeNoWall*). False, writing nothing, for no
    // area, a kAreaAttrSpecial one, or a hole or nothing under p.
    bool GetLandEdge(const POS_POINT* p, const CXMapArea* area, float* leftEdge, float* rightEdge,
                     float* leftWall, float* rightWall) const;

private:
    int CountPlacementsOfType(int type) const;
    // Reads one of the optional files; 1 when it is absent or loaded, 0 on failure.
    int LoadRoutes(const std::string& fileName);
    int LoadPlacements(const std::string& fileName, const std::vector<CXObjTypeInMap>& types);
    int LoadTriggers(const std::string& fileName);

    SIZE_WH m_screenSize;
    std::string m_name;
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

    // Map objects and hammers: event-pattern stepping, trigger messages and the hammer swing.
    // The hammers' trap infos, built at the end of loading: every hammer's swing cycle is
    // simulated once. Returns 0 (one log line naming fileName and the group) when a hammer has
    // fewer than two objects.
    int InitGroupMultiJointHammer(const std::string& fileName);
    // One swing step of the joints first … head - 1 by the swing rule; direction reverses when
    // the joint above the head reaches its limit. Returns whether it did.
    bool SwingHammerJoints(int first, int head, float* direction, float step);
    // Every joint's offset for the current rotations, as its accumulated move.
    void SetHammerJointOffsets(int first, int head);

    // Route planning between areas.
    // Copies the word under construction one slot up; false, copying nothing, when the store
    // already holds kRouteStoreMaxRoutes routes.
    bool CommitRoute();
    // One end (0 left, 1 right) of the land chain through land, for GetLandEdge.
    void FindLandEnd(const CXMapAttr* land, int end, float* edge, float* wall) const;
};
