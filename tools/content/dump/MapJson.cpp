/*
 * Builds the JSON for a map's four files: the map itself, its routes, its placements and its
 * triggers. Each public function walks the tables of its parsed description, hands records to the
 * helpers or writes them in place, and moves the finished arrays into the root object. Keys come
 * out in the order they are assigned, so moving a line changes the printed layout. References to
 * other tables are printed as stored and not resolved; the "index" of a record is its position in
 * its own table.
 */
#include "content/dump/MapJson.h"

#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjInMapAttr.h"

namespace content {
namespace {

// The id is looked up as one whole value, unlike the attr word of an area, which is split into
// bits.
OrderedJson MapAttrToJson(const MapAttrDesc& a, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["id"] = ValueToJson(a.id, kMapAttrIdNames);
    out["p1"] = IntsToJson({a.x1, a.y1});
    // A cliff has no p2 key at all, so whoever reads the JSON has to look at the id before
    // expecting a second point.
    if (a.id != kMapAttrCliff) out["p2"] = IntsToJson({a.x2, a.y2});
    out["links"] = IntsToJson({a.link0, a.link1});
    return out;
}

OrderedJson AreaToJson(const MapAreaDesc& a, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["attr"] = BitsToOrderedJson(a.attr, kAreaAttrNames);
    out["level"] = a.level;
    out["rect"] = IntsToJson({a.x1, a.y1, a.x2, a.y2});
    out["links"] = IntsToJson(a.links);
    return out;
}

OrderedJson MapObjToJson(const MapObjDesc& o, size_t index) {
    OrderedJson out;
    out["index"] = index;
    // Shown only when set, so a missing key means 0; the same goes for the unused2 bytes below.
    if (o.unused != 0) out["unused"] = o.unused;
    out["action"] = o.actionIndex;
    out["motion"] = o.motionIndex;
    out["position"] = IntsToJson({o.x, o.y});
    // The cast settles the JSON type as an integer whatever type the field is declared with.
    out["level"] = static_cast<int>(o.level);
    out["scrollPercent"] = o.scrollPercent;
    out["scale"] = FloatsToJson({o.scaleX, o.scaleY});
    out["flipX"] = FloatToJson(o.flipX);
    if (!AllZero(o.unused2)) out["unused2"] = BytesToJson(o.unused2);
    // This list and the event patterns are written even when empty, so both keys are present for
    // each object.
    OrderedJson motions = OrderedJson::array();
    for (const MapObjPatternMotionDesc& m : o.patternMotions) {
        OrderedJson motion;
        motion["action"] = m.actionIndex;
        motion["motion"] = m.motionIndex;
        motion["startFrame"] = m.startFrame;
        motion["extra"] = IntsToJson({m.extra, m.extraX, m.extraY});
        motions.push_back(std::move(motion));
    }
    out["patternMotions"] = std::move(motions);
    OrderedJson events = OrderedJson::array();
    for (const MapObjEventPatternDesc& e : o.eventPatterns) {
        OrderedJson event;
        event["patternCode"] = e.patternCode;
        event["startPattern"] = e.startPatternIndex;
        event["offset"] = IntsToJson({e.offsetX, e.offsetY});
        events.push_back(std::move(event));
    }
    out["eventPatterns"] = std::move(events);
    return out;
}

OrderedJson GroupToJson(const MapGroupDesc& g, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["flags"] = BitsToOrderedJson(g.flags, kMapObjGroupFlagNames);
    // The first and last object index as a pair, not the list of members: a group with 3 and 7
    // reads [3, 7].
    out["objects"] = IntsToJson({g.firstObject, g.lastObject});
    out["speed"] = g.speed;
    out["cycle"] = g.cycle;
    return out;
}

OrderedJson PointsToJson(const std::vector<MapPointDesc>& points) {
    OrderedJson out = OrderedJson::array();
    for (const MapPointDesc& p : points)
        out.push_back(IntsToJson({p.x, p.y}));
    return out;
}

// A subject is a placement index or one of the named negative values; so is an object, whose
// only named value is the firer.
OrderedJson TriggerPartyToJson(int32_t index, bool subject) {
    // The flag picks the set of special values before the name table is asked. That table serves
    // both sides, so looking an object up directly could print a name that applies only to a
    // subject; this way an object value other than the firer stays a number.
    const bool named = subject ? (index == kTriggerSubjectAnyone || index == kTriggerSubjectHero ||
                                  index == kTriggerSubjectEnemies || index == kTriggerSubjectNobody)
                               : index == kTriggerObjectFirer;
    return named ? ValueToJson(index, kMapTriggerSubjectNames) : OrderedJson(index);
}

}  // namespace

// The indexed tables follow one pattern: fill a local array, passing each helper the position
// along with the record, then move the array in, which saves copying the whole tree.
OrderedJson MapToJson(const MapFileDesc& desc) {
    OrderedJson out;
    out["width"] = desc.width;
    out["height"] = desc.height;
    out["playType"] = desc.playType;
    out["sheets"] = desc.sheetNames;
    OrderedJson actions = OrderedJson::array();
    // Actions and point lists get no index key; their place in the array is the index.
    for (const MapActionNameDesc& a : desc.actionNames) {
        OrderedJson action;
        action["name"] = a.name;
        action["sheet"] = a.sheetIndex;
        actions.push_back(std::move(action));
    }
    out["actions"] = std::move(actions);
    // Printed only when it has entries, just as the two reserved counts below are printed only
    // when not zero.
    if (!desc.skippedTable.empty()) out["skippedTable"] = IntsToJson(desc.skippedTable);
    OrderedJson attrs = OrderedJson::array();
    for (size_t i = 0; i < desc.attrs.size(); ++i)
        attrs.push_back(MapAttrToJson(desc.attrs[i], i));
    out["attrs"] = std::move(attrs);
    if (desc.reservedCount1 != 0) out["reservedCount1"] = desc.reservedCount1;
    if (desc.reservedCount2 != 0) out["reservedCount2"] = desc.reservedCount2;
    OrderedJson areas = OrderedJson::array();
    for (size_t i = 0; i < desc.areas.size(); ++i)
        areas.push_back(AreaToJson(desc.areas[i], i));
    out["areas"] = std::move(areas);
    OrderedJson objects = OrderedJson::array();
    for (size_t i = 0; i < desc.objects.size(); ++i)
        objects.push_back(MapObjToJson(desc.objects[i], i));
    out["objects"] = std::move(objects);
    OrderedJson groups = OrderedJson::array();
    for (size_t i = 0; i < desc.groups.size(); ++i)
        groups.push_back(GroupToJson(desc.groups[i], i));
    out["groups"] = std::move(groups);
    OrderedJson lists = OrderedJson::array();
    for (const MapPointListDesc& l : desc.pointLists) {
        OrderedJson list;
        if (l.unused != 0) list["unused"] = l.unused;
        list["points"] = PointsToJson(l.points);
        lists.push_back(std::move(list));
    }
    out["pointLists"] = std::move(lists);
    return out;
}

// The routes are wrapped in an object so that the root has named members, as for the other map
// files.
OrderedJson MapRoutesToJson(const MapRouteFileDesc& desc) {
    OrderedJson routes = OrderedJson::array();
    for (size_t i = 0; i < desc.routes.size(); ++i) {
        const MapRouteDesc& r = desc.routes[i];
        OrderedJson route;
        route["index"] = i;
        if (r.unused != 0) route["unused"] = r.unused;
        OrderedJson spots = OrderedJson::array();
        for (const MapRouteSpotDesc& s : r.spots)
            spots.push_back(IntsToJson({s.x, s.y}));
        route["spots"] = std::move(spots);
        routes.push_back(std::move(route));
    }
    OrderedJson out;
    out["routes"] = std::move(routes);
    return out;
}

OrderedJson MapPlacementsToJson(const MapPlacementFileDesc& desc) {
    OrderedJson placements = OrderedJson::array();
    for (size_t i = 0; i < desc.placements.size(); ++i) {
        const MapPlacementDesc& p = desc.placements[i];
        OrderedJson placement;
        placement["index"] = i;
        // Object type and route stay numbers, as this function is given neither the type list nor
        // the route file.
        placement["objType"] = p.objTypeIndex;
        placement["attr"] = BitsToOrderedJson(p.attr, kObjInMapAttrNames);
        placement["position"] = IntsToJson({p.x, p.y});
        placement["route"] = p.linkedRoute;
        placement["startSpot"] = p.startSpot;
        placement["startPattern"] = p.startPatternIndex;
        placements.push_back(std::move(placement));
    }
    OrderedJson out;
    out["placements"] = std::move(placements);
    return out;
}

OrderedJson MapTriggersToJson(const MapTriggerFileDesc& desc) {
    OrderedJson triggers = OrderedJson::array();
    for (size_t i = 0; i < desc.triggers.size(); ++i) {
        const MapTriggerDesc& t = desc.triggers[i];
        OrderedJson trigger;
        trigger["index"] = i;
        trigger["attr"] = BitsToOrderedJson(t.attr, kMapTriggerAttrNames);
        // The signed field is cast so that the bit pattern carries over, top bit included. With
        // number n at bit 0x80000000 >> n, a stored -1073741824 is 0xC0000000 and prints as [0,
        // 1].
        trigger["value1"] = EventBitsToJson(static_cast<uint32_t>(t.value1));
        trigger["value2"] = t.value2;
        trigger["center"] = IntsToJson({t.centerX, t.centerY});
        trigger["size"] = IntsToJson({t.width, t.height});
        trigger["subject"] = TriggerPartyToJson(t.subjectIndex, true);
        trigger["object"] = TriggerPartyToJson(t.objectIndex, false);
        trigger["objectMapObj"] = t.objectMapObjIndex;
        trigger["objectTrigger"] = t.objectTriggerIndex;
        triggers.push_back(std::move(trigger));
    }
    OrderedJson out;
    out["triggers"] = std::move(triggers);
    return out;
}

}  // namespace content
