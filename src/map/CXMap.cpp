/*
 * Loads one map into memory and answers a few counting queries about it. InitData reads the .xmm
 * file, resolves the sheet and action names it lists against the resources passed in, and builds
 * attributes, areas, map objects, groups and point lists. Given object types, it goes on to the
 * optional .xor, .xom and .xtg files for routes, placements and triggers, in that order because
 * each is checked against what was loaded before it. Loaders return 0 on failure. The object lists
 * hold bare pointers into m_mapObjs, which owns the objects, so they are valid only until
 * ReleaseData.
 */
#include "map/CXMap.h"

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "format/AssetBytes.h"
#include "format/ByteReader.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/ObjTypeKind.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/FindByName.h"
#include "resource/MotionFrameAttr.h"

namespace {

// Clears v and gives its memory back.
template <class T>
void Free(std::vector<T>& v) {
    // clear() alone would keep the capacity; here the old buffer moves into the temporary and dies
    // with it at the end of the statement.
    std::vector<T>().swap(v);
}

// Builds the text for a rejected index: "placement 3: linked route", 7, 5 and "patrol routes" give
// "placement 3: linked route 7 outside the 5 patrol routes".
std::string OutsideOf(const std::string& what, int index, size_t count, const char* table) {
    return what + " " + std::to_string(index) + " outside the " + std::to_string(count) + " " +
           table;
}

}  // namespace

CXMap::~CXMap() {
    ReleaseData();
}

// Brings the map back to its empty state; it may run on an empty or half-loaded map and more than
// once. m_barList and m_levelOrder go before m_mapObjs, so no list is left pointing at destroyed
// objects. m_screenSize stays, since InitData overwrites it.
void CXMap::ReleaseData() {
    Free(m_trapInfos);
    Free(m_routeWork);
    Free(m_attrs);
    Free(m_landList);
    Free(m_markedAreas);
    Free(m_areas);
    Free(m_barList);
    Free(m_levelOrder);
    Free(m_mapObjs);
    Free(m_groups);
    Free(m_pointLists);
    Free(m_routes);
    Free(m_objsInMap);
    Free(m_triggers);
    m_name.clear();
    m_width = 0;
    m_height = 0;
    m_playType = 0;
}

// Returns 0 as soon as a step fails and leaves whatever was loaded by then in place until the next
// ReleaseData, so a map that returned 0 is incomplete. A null objTypes loads the .xmm part alone.
int CXMap::InitData(const std::string& name, CXFrame* const* sheets, int sheetCount,
                    CXAction* const* actions, int actionCount, CXPatternMgr* const* patternSets,
                    int patternSetCount, const std::vector<CXObjTypeInMap>* objTypes,
                    SIZE_WH screenSize) {
    // Most lists below grow by push_back, so a reload without this would append to the previous
    // map's entries.
    ReleaseData();
    m_name = name;
    m_screenSize = screenSize;
    const std::string fileName = name + ".xmm";
    const auto bytes = ReadAssetOrLog(fileName);
    if (!bytes) return 0;
    ByteReader r(*bytes, fileName);
    MapFileDesc desc;
    if (!ParseMapFile(r, &desc)) return 0;

    // The map's own sheet and action lists, which its objects index. Names that match nothing
    // loaded are skipped, so later entries move up.
    std::vector<CXFrame*> localSheets;
    for (const std::string& sheetName : desc.sheetNames) {
        if (CXFrame* sheet = FindFirstByName(sheets, sheetCount, sheetName))
            localSheets.push_back(sheet);
    }
    std::vector<CXAction*> localActions;
    for (const MapActionNameDesc& a : desc.actionNames) {
        // The index counts in the shortened list: with sheets A, B, C stored and B not loaded, C
        // is entry 1 and an action with sheet index 2 is skipped.
        if (a.sheetIndex < 0 || static_cast<size_t>(a.sheetIndex) >= localSheets.size()) continue;
        const CXFrame* sheet = localSheets[static_cast<size_t>(a.sheetIndex)];
        // The name alone is not enough: the action must also use this very sheet, compared by
        // pointer, so equally named actions of other sheets don't match.
        CXAction* action =
            FindFirstByName(actions, actionCount, a.name,
                            [sheet](const CXAction& x) { return x.GetFrame() == sheet; });
        if (action) localActions.push_back(action);
    }

    m_width = static_cast<float>(desc.width);
    m_height = static_cast<float>(desc.height);
    m_playType = desc.playType;

    m_attrs.resize(desc.attrs.size());
    for (size_t i = 0; i < desc.attrs.size(); ++i) {
        m_attrs[i].InitData(desc.attrs[i]);
        const int id = m_attrs[i].GetID();
        // Holds indices into m_attrs, in file order; holes are listed together with land.
        if (id == kMapAttrLand || id == kMapAttrHole) m_landList.push_back(static_cast<int>(i));
    }

    m_areas.resize(desc.areas.size());
    for (size_t i = 0; i < desc.areas.size(); ++i) {
        m_areas[i].InitData(desc.areas[i]);
        if (m_areas[i].GetAttr() & kAreaAttrMarked) m_markedAreas.push_back(static_cast<int>(i));
    }
    // A map without areas keeps this work buffer empty.
    if (!m_areas.empty()) m_routeWork.assign(kRouteWorkSlots, 0);

    m_mapObjs.reserve(desc.objects.size());
    for (const MapObjDesc& o : desc.objects) {
        m_mapObjs.push_back(std::make_unique<CXMapObj>());
        if (m_mapObjs.back()->InitData(o, localSheets.data(), static_cast<int>(localSheets.size()),
                                       localActions.data(), static_cast<int>(localActions.size()),
                                       patternSets, patternSetCount, screenSize, r) < 0)
            return 0;
    }
    // Collects the objects whose first motion frame has the bar-grab attribute; later frames are
    // not looked at. This relies on every object having a motion with a frame 0 once its InitData
    // has succeeded.
    for (const auto& obj : m_mapObjs) {
        if (obj->GetMotion()->GetMotionFrame(0)->GetAttr(kFrameAttrBarGrab)) {
            m_barList.push_back(obj.get());
        }
    }

    m_groups.reserve(desc.groups.size());
    for (const MapGroupDesc& g : desc.groups) {
        S_MAP_OBJ_GROUP group;
        group.flags = g.flags;
        group.firstObject = g.firstObject;
        group.lastObject = g.lastObject;
        // A hammer's speed field is its swing direction, which always starts the same way.
        group.speed = (g.flags & kGroupHammer) ? 1.0f : static_cast<float>(g.speed);
        group.cycle = g.cycle;
        m_groups.push_back(group);
    }
    m_pointLists.reserve(desc.pointLists.size());
    for (const MapPointListDesc& l : desc.pointLists) {
        S_MAP_POINT_LIST list;
        list.unused = l.unused;
        for (const MapPointDesc& p : l.points) {
            list.points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        }
        m_pointLists.push_back(std::move(list));
    }

    if (objTypes) {
        // The order matters: placements are checked against m_routes, and triggers against
        // m_objsInMap and m_mapObjs. The first failure keeps the remaining files from being read.
        if (!LoadRoutes(name + ".xor") || !LoadPlacements(name + ".xom", *objTypes) ||
            !LoadTriggers(name + ".xtg"))
            return 0;
    }
    // Runs last, when objects and groups are complete, and its result becomes the result of the
    // whole load.
    return InitGroupMultiJointHammer(fileName);
}

int CXMap::LoadRoutes(const std::string& fileName) {
    bool ok = true;
    const auto bytes = ReadOptionalAsset(fileName, &ok);
    // No bytes with ok still true counts as success and leaves the map without routes; only a
    // cleared ok fails the load.
    if (!bytes) return ok ? 1 : 0;
    ByteReader r(*bytes, fileName);
    MapRouteFileDesc desc;
    if (!ParseMapRouteFile(r, &desc)) return 0;
    m_routes.resize(desc.routes.size());
    for (size_t i = 0; i < desc.routes.size(); ++i)
        m_routes[i].InitData(desc.routes[i]);
    return 1;
}

int CXMap::LoadPlacements(const std::string& fileName, const std::vector<CXObjTypeInMap>& types) {
    bool ok = true;
    const auto bytes = ReadOptionalAsset(fileName, &ok);
    if (!bytes) return ok ? 1 : 0;
    ByteReader r(*bytes, fileName);
    MapPlacementFileDesc desc;
    if (!ParseMapPlacementFile(r, &desc)) return 0;
    m_objsInMap.resize(desc.placements.size());
    for (size_t i = 0; i < desc.placements.size(); ++i) {
        const MapPlacementDesc& p = desc.placements[i];
        const std::string what = "placement " + std::to_string(i) + ": ";
        if (m_objsInMap[i].InitData(p, types.data(), static_cast<int>(types.size())) < 0) {
            return r.FailAt(p.offset, OutsideOf(what + "object type index", p.objTypeIndex,
                                                types.size(), "object types"));
        }
        // A negative index means the placement follows no route, so its start spot is not checked
        // either.
        if (p.linkedRoute < 0) continue;
        if (static_cast<size_t>(p.linkedRoute) >= m_routes.size()) {
            return r.FailAt(p.offset, OutsideOf(what + "linked route", p.linkedRoute,
                                                m_routes.size(), "patrol routes"));
        }
        const CXObjInMapRoute& route = m_routes[static_cast<size_t>(p.linkedRoute)];
        // With 4 spots, 0 to 3 pass and 4 is rejected; a route without spots rejects every start
        // spot.
        if (p.startSpot < 0 || p.startSpot >= route.GetCountSpot()) {
            return r.FailAt(p.offset,
                            OutsideOf(what + "start spot", p.startSpot,
                                      static_cast<size_t>(route.GetCountSpot()),
                                      ("spots of route " + std::to_string(p.linkedRoute)).c_str()));
        }
    }
    return 1;
}

int CXMap::LoadTriggers(const std::string& fileName) {
    bool ok = true;
    const auto bytes = ReadOptionalAsset(fileName, &ok);
    if (!bytes) return ok ? 1 : 0;
    ByteReader r(*bytes, fileName);
    MapTriggerFileDesc desc;
    if (!ParseMapTriggerFile(r, &desc)) return 0;
    m_triggers.resize(desc.triggers.size());
    for (size_t i = 0; i < desc.triggers.size(); ++i) {
        const MapTriggerDesc& t = desc.triggers[i];
        const std::string what = "trigger " + std::to_string(i) + ": ";
        // Negative indices pass all three checks here; others must name a loaded entry. With 3
        // placements, -1 and 2 pass and 3 is rejected, and without a placement file every
        // non-negative subject or object index is.
        if (t.subjectIndex >= 0 && static_cast<size_t>(t.subjectIndex) >= m_objsInMap.size()) {
            return r.FailAt(t.offset, OutsideOf(what + "subject index", t.subjectIndex,
                                                m_objsInMap.size(), "placements"));
        }
        if (t.objectIndex >= 0 && static_cast<size_t>(t.objectIndex) >= m_objsInMap.size()) {
            return r.FailAt(t.offset, OutsideOf(what + "object index", t.objectIndex,
                                                m_objsInMap.size(), "placements"));
        }
        if (t.objectMapObjIndex >= 0 &&
            static_cast<size_t>(t.objectMapObjIndex) >= m_mapObjs.size()) {
            return r.FailAt(t.offset,
                            OutsideOf(what + "object map object index", t.objectMapObjIndex,
                                      m_mapObjs.size(), "map objects"));
        }
        m_triggers[i].InitData(t);
    }
    return 1;
}

// Lists the objects from the highest level down, keeping file order within a level: levels 1, 2, 2
// give the second, third, then first object. A level outside the two limits leaves its object out.
// InitData empties this list, so it has to be rebuilt after each load.
int CXMap::MakeMapObjArrWithLevel() {
    m_levelOrder.clear();
    m_levelOrder.reserve(m_mapObjs.size());
    for (int level = kMapObjMaxLevel; level >= kMapObjMinLevel; --level) {
        for (const auto& obj : m_mapObjs) {
            if (obj->GetLevel() == level) m_levelOrder.push_back(obj.get());
        }
    }
    return 1;
}

// Counts by walking all placements on every call; the result is 0 for a map loaded without object
// types or without a placement file.
int CXMap::CountPlacementsOfType(int type) const {
    int count = 0;
    for (const CXObjInMap& o : m_objsInMap) {
        if (o.GetObjTypeInMap()->GetType() == type) ++count;
    }
    return count;
}

int CXMap::GetCountInterfaceObj() const {
    return CountPlacementsOfType(kObjTypeInterface);
}

int CXMap::GetCountMenuObj() const {
    return CountPlacementsOfType(kObjTypeMenu);
}
