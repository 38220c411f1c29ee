/*
 * Turns one map's JSON into index-based tables and hands them over as binary outputs. Compile
 * first collects the names, so that a reference may point at an element further down the file, and
 * then runs the readers in a fixed order. Later steps use what earlier ones left behind:
 * placements need the object-type list and the routes, triggers need the event pattern names of
 * the objects, and the texture warnings need the texture lists gathered with the objects. Errors
 * throw through the cursor and end the compilation, while warnings only inspect the finished
 * tables.
 */
#include "content/compiler/MapStageCompiler.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>

#include "content/Json.h"
#include "content/compiler/PatternStageEvents.h"
#include "data/ResourceSetNames.h"
#include "map/MapAreaAttr.h"
#include "map/MapAttrId.h"
#include "map/MapObjGroupFlag.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjInMapAttr.h"

namespace content {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// Supplies the noun for error messages; a kind without wording of its own reads as "map
// attribute".
const char* AttrKindWords(uint32_t id) {
    switch (id) {
        case kMapAttrLand:
            return "land line";
        case kMapAttrWall:
            return "wall";
        case kMapAttrCliff:
            return "cliff point";
        case kMapAttrHole:
            return "hole";
        default:
            return "map attribute";
    }
}

// Tells which kinds may be the target of a "left" or "right" link. A cliff point may hold such
// links itself but cannot be the neighbour of anything.
bool JoinsLandChain(uint32_t id) {
    return id == kMapAttrLand || id == kMapAttrHole;
}

// The table's bit field holds the kind's id here, not a mask to combine. The known names are
// gathered during the search, so when no entry matches the message can list the whole table.
uint8_t ReadAttrKind(const JsonCursor& at) {
    const std::string name = at.String();
    std::string known;
    for (const NamedBit& kind : kMapAttrIdNames) {
        if (name == kind.name) return static_cast<uint8_t>(kind.bit);
        known += std::string(known.empty() ? "" : ", ") + kind.name;
    }
    at.Fail("unknown kind \"" + name + "\" (known: " + known + ")");
}

// The keyword of a trigger's subject.
int32_t ReadSubject(const JsonCursor& at) {
    const std::string name = at.String();
    if (name == "Anyone") return kTriggerSubjectAnyone;
    if (name == "Hero") return kTriggerSubjectHero;
    if (name == "Enemies") return kTriggerSubjectEnemies;
    if (name == "Nobody") return kTriggerSubjectNobody;
    at.Fail(
        "expected Anyone, Hero, Enemies or Nobody (a placement is named with "
        "\"subjectPlacement\")");
}

// The bounds are inclusive, so a point exactly on the wall's edge counts as held. The test relies
// on x1 <= x2 and y1 <= y2, which ReadGeometry enforces for walls.
bool WallHolds(const MapAttrDesc& wall, int32_t x, int32_t y) {
    return wall.id == kMapAttrWall && wall.x1 <= x && x <= wall.x2 && wall.y1 <= y && y <= wall.y2;
}

}  // namespace

// The file name without its extension is the map's name; it selects the load rules and names the
// outputs. m_loadRules is built from m_mapName, so the class must declare m_mapName first.
MapStageCompiler::MapStageCompiler(CompileContext& context, const std::filesystem::path& file)
    : m_context(context),
      m_root(context.Root(file)),
      m_mapName(file.stem().string()),
      m_loadRules(MapLoadRules(m_mapName)) {}

void MapStageCompiler::Compile() {
    m_root.AllowOnly({"width", "height", "playType", "objectTypes", "geometry", "areas", "objects",
                      "groups", "pointLists", "routes", "placements", "triggers"});
    m_map.width = m_root["width"].Int(1, kIntMax);
    m_map.height = m_root["height"].Int(1, kIntMax);
    // Without the key the descriptor keeps its own default play type.
    if (auto playType = m_root.Optional("playType")) m_map.playType = playType->UInt();

    CollectNames();
    ReadObjectTypeList();
    ReadGeometry();
    ReadAreas();
    ReadObjects();
    ReadGroups();
    ReadPointLists();
    ReadRoutes();
    ReadPlacements();
    ReadTriggers();
    // The checks wait until the tables are complete, because a later element can settle an earlier
    // one: the last area in the file may be the one that links to the first.
    WarnAboutUnreachedAreas();
    WarnAboutOpenLandEnds();
    WarnAboutTextures();
    AddOutputs();
}

// Lets callers loop over a top-level list without asking whether it is there: an absent key gives
// a cursor on an empty array, still labelled with the key for messages. A key that is present but
// holds no array, null included, fails.
JsonCursor MapStageCompiler::List(const std::string& key) const {
    // Static because the returned cursor keeps a pointer to this value after the function has
    // ended.
    static const Json kNone = Json::array();
    if (auto list = m_root.Optional(key)) {
        if (!list->IsArray()) list->Fail("expected an array");
        return *list;
    }
    return JsonCursor(kNone, m_root.File(), key);
}

SourcePoint MapStageCompiler::OffsetOr(const JsonCursor& element, const std::string& key) const {
    auto at = element.Optional(key);
    return at ? ReadPoint(*at) : SourcePoint{};
}

// The readers use what Find returns as an index into the tables they fill, so each of them must
// append exactly one entry per element, in file order. Groups and point lists are left out because
// no other element refers to them by name here.
void MapStageCompiler::CollectNames() {
    const std::pair<const char*, NameIndex*> kinds[] = {
        {"geometry", &m_geometryNames},    {"areas", &m_areaNames},
        {"objects", &m_objectNames},       {"routes", &m_routeNames},
        {"placements", &m_placementNames}, {"triggers", &m_triggerNames},
    };
    for (const auto& [key, names] : kinds) {
        for (const JsonCursor& element : List(key).Elements())
            names->Add(element);
    }
}

// Settles which object-type list the placements are compiled against and leaves it in
// m_objectTypes. A list named by the load rules takes precedence, a differing "objectTypes" in the
// source is an error, and "Stage" serves when neither names one.
void MapStageCompiler::ReadObjectTypeList() {
    // The list the game reads the placements with, when some way of loading the map reads one.
    std::string loaded;
    // A map without load rules has nothing to contradict its lists, so they count as read.
    bool anyReads = m_loadRules.empty();
    for (const MapLoadRule& rule : m_loadRules) {
        // A rule with an empty objectTypes describes a way of loading the map that reads no such
        // list; it neither sets the name nor makes the lists count as read.
        if (rule.objectTypes.empty()) continue;
        loaded = rule.objectTypes;
        anyReads = true;
    }
    const auto given = m_root.Optional("objectTypes");
    std::string name = loaded.empty() ? "Stage" : loaded;
    if (given) {
        name = given->Name();
        if (!loaded.empty() && name != loaded) {
            given->Fail("the game loads " + m_mapName + " with " + loaded + ".xoi");
        }
    }
    // Routes and triggers are tested along with the placements although only placements look up
    // types. Empty lists pass, so a map loaded without a type list may still spell them out as [].
    for (const char* key : {"routes", "placements", "triggers"}) {
        const JsonCursor list = List(key);
        if (list.Size() > 0 && !anyReads) {
            list.Fail("the game loads " + m_mapName +
                      " without an object-type list, so its routes, placements and triggers "
                      "are never read");
        }
    }
    const JsonCursor placements = List("placements");
    // m_objectTypes stays unset in this case, which holds because ReadPlacements runs over the
    // same empty list and never dereferences it.
    if (placements.Size() == 0) return;
    // The cursor passed along gives the lookup a source position: the "objectTypes" entry if the
    // author wrote one, otherwise the placements that need the list.
    m_objectTypes = &m_context.GetSymbols().ObjectTypeList(name, given ? *given : placements);
}

// Works in two passes. The first stores kind and coordinates of every element; the second resolves
// "left" and "right", whose checks need the kind of the target even when it stands later in the
// file.
void MapStageCompiler::ReadGeometry() {
    const std::vector<JsonCursor> elements = List("geometry").Elements();
    for (const JsonCursor& g : elements) {
        MapAttrDesc a;
        a.id = ReadAttrKind(g["kind"]);
        // A cliff point is a single position, so only x1 and y1 are filled and the second corner
        // keeps its default.
        if (a.id == kMapAttrCliff) {
            g.AllowOnly({"name", "kind", "at", "left", "right"});
            const SourcePoint p = ReadPoint(g["at"]);
            a.x1 = p.x;
            a.y1 = p.y;
        } else {
            if (a.id == kMapAttrWall) {
                // Leaving out "left" and "right" makes them unknown keys on a wall, so the second
                // pass finds no links to resolve for walls.
                g.AllowOnly({"name", "kind", "from", "to"});
            } else {
                g.AllowOnly({"name", "kind", "from", "to", "left", "right"});
            }
            const SourcePoint from = ReadPoint(g["from"]);
            const SourcePoint to = ReadPoint(g["to"]);
            a.x1 = from.x;
            a.y1 = from.y;
            a.x2 = to.x;
            a.y2 = to.y;
            // The ground and wall queries take x1 <= x2 (and a wall's y1 <= y2) for granted.
            const bool ordered =
                a.id == kMapAttrLand || a.id == kMapAttrHole || a.id == kMapAttrWall;
            // Equal x values pass, so a vertical wall is fine; running from x 200 to x 100 is
            // refused, not swapped, since swapping would also exchange the meaning of the two
            // ends.
            if (ordered && a.x1 > a.x2) {
                g["to"].Fail(std::string("a ") + AttrKindWords(a.id) +
                             " runs from left to right: \"to\" is left of \"from\"");
            }
            // y grows downwards, so the top has the smaller value: from y 40 to y 10 fails, from y
            // 10 to y 40 passes.
            if (a.id == kMapAttrWall && a.y1 > a.y2) {
                g["to"].Fail("a wall runs from its top down: \"to\" is above \"from\"");
            }
        }
        m_map.attrs.push_back(a);
    }
    // Neighbours, once every kind is known.
    for (size_t i = 0; i < elements.size(); ++i) {
        for (const char* side : {"left", "right"}) {
            const auto at = elements[i].Optional(side);
            if (!at) continue;
            const int target = m_geometryNames.Find(*at);
            if (static_cast<size_t>(target) == i) at->Fail("cannot be its own neighbour");
            const uint32_t id = m_map.attrs[static_cast<size_t>(target)].id;
            // Stricter than the test below and therefore placed first: a hole may join a land
            // chain, but it cannot be the neighbour of a cliff point.
            if (m_map.attrs[i].id == kMapAttrCliff && id != kMapAttrLand) {
                at->Fail(m_geometryNames.Label(target) + " is a " + AttrKindWords(id) +
                         "; a cliff point joins the land line whose end it sits on");
            }
            if (!JoinsLandChain(id)) {
                at->Fail(m_geometryNames.Label(target) + " is a " + AttrKindWords(id) +
                         "; only land lines and holes join a land chain");
            }
            // "left" is stored in link0 and "right" in link1. Only this element is changed: if
            // line A names B as its right neighbour, B still needs its own "left" to point back at
            // A.
            int32_t& link =
                std::string(side) == "left" ? m_map.attrs[i].link0 : m_map.attrs[i].link1;
            link = target;
        }
        // One explicit side is enough to switch the automatic search off, so an author's choice is
        // not completed or overridden by matching coordinates.
        if (m_map.attrs[i].id == kMapAttrCliff && !elements[i].Has("left") &&
            !elements[i].Has("right")) {
            LinkCliffToItsLand(static_cast<int>(i));
        }
    }
}

// The movement climbs a cliff point facing right when it has no left link, so the link must
// say on which side the land lies: a land line ending at the point is its left neighbour, one
// starting there its right neighbour.
void MapStageCompiler::LinkCliffToItsLand(int index) {
    MapAttrDesc& cliff = m_map.attrs[static_cast<size_t>(index)];
    // Coordinates must match exactly, and the first fitting land line in file order wins on each
    // side because a link that is already set is skipped. With land from (0,100) to (50,100) and a
    // cliff point at (50,100), the land's second end matches and becomes link0.
    for (size_t k = 0; k < m_map.attrs.size(); ++k) {
        const MapAttrDesc& land = m_map.attrs[k];
        if (land.id != kMapAttrLand) continue;
        if (cliff.link0 < 0 && land.x2 == cliff.x1 && land.y2 == cliff.y1) {
            cliff.link0 = static_cast<int32_t>(k);
        }
        if (cliff.link1 < 0 && land.x1 == cliff.x1 && land.y1 == cliff.y1) {
            cliff.link1 = static_cast<int32_t>(k);
        }
    }
    // A negative link means no neighbour. Both being negative is only worth a warning, because the
    // map still compiles and the point has a defined climbing direction.
    if (cliff.link0 < 0 && cliff.link1 < 0) {
        m_context.GetDiagnostics().Warn(
            m_root.File(), "geometry[" + std::to_string(index) + "]",
            "cliff point " + m_geometryNames.Label(index) +
                " sits on the end of no land line, so it is climbed facing right; give "
                "\"left\" or \"right\" to say where its land lies");
    }
}

void MapStageCompiler::ReadAreas() {
    for (const JsonCursor& a : List("areas").Elements()) {
        a.AllowOnly({"name", "rect", "level", "attributes", "links"});
        // Taken before the area is appended, so it equals the index the area is about to get and
        // can be compared with the link targets.
        const int self = static_cast<int>(m_map.areas.size());
        MapAreaDesc area;
        const SourceRect r = ReadRect(a["rect"]);
        area.x1 = r.x1;
        area.y1 = r.y1;
        area.x2 = r.x2;
        area.y2 = r.y2;
        area.level = a.IntOr("level", 0);
        const uint32_t attr = a.BitsOr("attributes", kAreaAttrNames);
        // The attribute word has 32 bits but is stored in one byte: 0x100 would be cut to 0
        // without this test. Indexing "attributes" cannot fail here, since an absent key gives 0
        // and never gets this far.
        if (attr > 0xFF) a["attributes"].Fail("area attributes are one byte");
        area.attr = static_cast<uint8_t>(attr);
        if (auto links = a.Optional("links")) {
            const std::vector<JsonCursor> names = links->Elements();
            // The descriptor has a fixed number of link slots. Slots beyond the given names keep
            // their default, and the check for unreached areas skips negative ones as empty.
            if (names.size() > area.links.size()) {
                links->Fail("an area links to at most " + std::to_string(area.links.size()) +
                            " areas");
            }
            for (size_t k = 0; k < names.size(); ++k) {
                const int target = m_areaNames.Find(names[k]);
                if (target == self) names[k].Fail("an area cannot link to itself");
                // Only the slots filled so far are searched: for the third link, k is 2 and slots
                // 0 and 1 are compared. Searching further would compare against defaults.
                if (std::find(area.links.begin(), area.links.begin() + static_cast<long>(k),
                              target) != area.links.begin() + static_cast<long>(k)) {
                    names[k].Fail("links to " + m_areaNames.Label(target) + " twice");
                }
                area.links[k] = target;
            }
        }
        m_map.areas.push_back(area);
    }
}

// Returns the action's index in this map's own action table, adding the action and its sheet on
// first use. Two objects with the same action share one entry, and two actions on the same sheet
// share one sheet name.
int32_t MapStageCompiler::LocalAction(const JsonCursor& at) {
    const Symbols& symbols = m_context.GetSymbols();
    const std::string name = at.Name();
    const ActionSymbols& action = symbols.Action(name, at);
    // The action and its sheet must be available under every rule, because one compiled map serves
    // all the ways of loading it. Without rules nothing is checked.
    for (const MapLoadRule& rule : m_loadRules) {
        if (!IsListed(rule.actions, name)) {
            at.Fail(rule.what + " does not load action \"" + name + "\" with " + m_mapName);
        }
        if (!IsListed(rule.sheets, action.sheet)) {
            at.Fail(rule.what + " does not load sheet \"" + action.sheet + "\" (of action \"" +
                    name + "\") with " + m_mapName);
        }
    }
    if (auto it = m_localActions.find(name); it != m_localActions.end()) return it->second;
    const SheetSymbols& sheet = symbols.Sheet(action.sheet, at);
    auto sheetIt = m_localSheets.find(sheet.name);
    // The new sheet's index is the table size before the name is appended. The first action gets
    // action 0 and sheet 0; a second action on that sheet gets action 1 and again sheet 0.
    if (sheetIt == m_localSheets.end()) {
        sheetIt =
            m_localSheets.emplace(sheet.name, static_cast<int>(m_map.sheetNames.size())).first;
        m_map.sheetNames.push_back(sheet.name);
    }
    const int32_t index = static_cast<int32_t>(m_map.actionNames.size());
    m_map.actionNames.push_back({action.name, sheetIt->second, 0});
    m_localActions.emplace(name, index);
    return index;
}

// Fills three lists in step: the object itself, the textures it shows and the names of its event
// patterns. All three are indexed by the object's position, so they must grow together at the end
// of the loop body.
void MapStageCompiler::ReadObjects() {
    const Symbols& symbols = m_context.GetSymbols();
    for (const JsonCursor& o : List("objects").Elements()) {
        o.AllowOnly({"name", "action", "motion", "at", "level", "scrollPercent", "scale", "scaleX",
                     "scaleY", "fitWidth", "fitHeight", "flip", "patternMotions", "eventPatterns"});
        MapObjDesc obj;
        obj.actionIndex = LocalAction(o["action"]);
        const std::string action = o["action"].Name();
        obj.motionIndex = symbols.Motion(action, o["motion"].Name(), o["motion"]);
        std::vector<std::string> textures;
        // Gathers the texture files behind a motion's frames for the later warnings; nothing of
        // this goes into the map file. Duplicates are dropped and the order of first use is kept,
        // so the front entry is the texture of the first frame added.
        const auto addTextures = [&symbols, &textures](const JsonCursor& actionAt, int motion) {
            const ActionSymbols& a = symbols.Action(actionAt.Name(), actionAt);
            const SheetSymbols& sheet = symbols.Sheet(a.sheet, actionAt);
            const MotionSymbols& m = a.motions[static_cast<size_t>(motion)];
            std::vector<int> frames = m.sheetFrames;
            // A motion without sheet frames counts as showing frame 0. This keeps the list from
            // being empty, which the warnings rely on when they take its front.
            if (frames.empty()) frames.push_back(0);
            for (int frame : frames) {
                // Sixteen bytes hold even the longest int of 11 characters, ".png" and the
                // terminating zero. Texture 3 becomes "03.png".
                char suffix[16];
                std::snprintf(suffix, sizeof suffix, "%02d.png", sheet.TextureOf(frame));
                const std::string texture = sheet.name + suffix;
                if (std::find(textures.begin(), textures.end(), texture) == textures.end()) {
                    textures.push_back(texture);
                }
            }
        };
        // The object's own motion goes before its pattern motions, so the front of the list is the
        // texture the object starts on.
        addTextures(o["action"], obj.motionIndex);
        const SourcePoint p = ReadPoint(o["at"]);
        obj.x = p.x;
        obj.y = p.y;
        if (auto level = o.Optional("level")) {
            // The range is checked before the cast, and both limits fit into the signed byte.
            obj.level = static_cast<int8_t>(level->Int(kMapObjMinLevel, kMapObjMaxLevel));
        }
        obj.scrollPercent = o.IntOr("scrollPercent", 100);

        if (o.Has("scale") && (o.Has("scaleX") || o.Has("scaleY"))) {
            o["scale"].Fail("give either scale or scaleX and scaleY");
        }
        // Reads one scale key and refuses values above kMapObjFitScale, because the game takes
        // those as a request to fit the screen. The limit itself is still an ordinary scale.
        const auto scale = [&o](const char* key, float fallback) {
            const auto at = o.Optional(key);
            if (!at) return fallback;
            const float v = at->Float();
            if (v > kMapObjFitScale) {
                at->Fail(
                    "must be at most 10; larger values stretch the object to the screen "
                    "(fitWidth, fitHeight)");
            }
            return v;
        };
        // "scale" feeds both axes as their fallback. With "scale" 2 both become 2; with only
        // "scaleX" 3, the shared value is 1 and the result is 3 by 1.
        const float both = scale("scale", 1);
        obj.scaleX = scale("scaleX", both);
        obj.scaleY = scale("scaleY", both);
        // Any scale above the limit asks the game to stretch the object to the screen.
        if (o.BoolOr("fitWidth", false)) {
            if (o.Has("scaleX")) o["scaleX"].Fail("the screen width sets it (fitWidth)");
            // Twice the limit is clearly above it, and the reader refuses such values from the
            // source, so only the fit keys produce one. A plain "scale" may stay beside "fitWidth"
            // and then sets the height alone.
            obj.scaleX = 2 * kMapObjFitScale;
        }
        if (o.BoolOr("fitHeight", false)) {
            if (o.Has("scaleY")) o["scaleY"].Fail("the screen height sets it (fitHeight)");
            obj.scaleY = 2 * kMapObjFitScale;
        }
        // Mirroring is kept as a separate sign, so scaleX does not have to carry it.
        obj.flipX = o.BoolOr("flip", false) ? -1.0f : 1.0f;

        if (auto motions = o.Optional("patternMotions")) {
            for (const JsonCursor& m : motions->Elements()) {
                m.AllowOnly({"action", "motion", "startFrame"});
                MapObjPatternMotionDesc entry;
                entry.actionIndex = LocalAction(m["action"]);
                const std::string mAction = m["action"].Name();
                entry.motionIndex = symbols.Motion(mAction, m["motion"].Name(), m["motion"]);
                addTextures(m["action"], entry.motionIndex);
                // The motion is fetched again for its frame labels and frame count, which the
                // index alone does not give.
                const MotionSymbols& motion = symbols.Action(mAction, m["action"])
                                                  .motions[static_cast<size_t>(entry.motionIndex)];
                if (auto start = m.Optional("startFrame")) {
                    // A string is looked up as a frame label, anything else must be a frame
                    // number. For a motion of 12 frames the numbers 0 to 11 are accepted.
                    if (start->Value().is_string()) {
                        const std::string label = start->String();
                        auto it = motion.frames.find(label);
                        if (it == motion.frames.end()) {
                            start->Fail("no frame labelled \"" + label + "\" in motion " +
                                        motion.name);
                        }
                        entry.startFrame = it->second;
                    } else {
                        entry.startFrame = start->Int(0, motion.frameCount - 1);
                    }
                }
                obj.patternMotions.push_back(entry);
            }
        }

        std::map<std::string, int> patternNames;
        if (auto patterns = o.Optional("eventPatterns")) {
            for (const JsonCursor& e : patterns->Elements()) {
                e.AllowOnly({"name", "patternSet", "pattern", "offset"});
                const JsonCursor setAt = e["patternSet"];
                const std::string setName = setAt.Name();
                const PatternSetSymbols& set = symbols.PatternSet(setName, setAt);
                // A rule whose patternSets is unset places no limit on pattern sets; a rule that
                // has a list must contain this one.
                for (const MapLoadRule& rule : m_loadRules) {
                    if (rule.patternSets && !IsListed(*rule.patternSets, setName)) {
                        setAt.Fail(rule.what + " does not load pattern set \"" + setName +
                                   "\" with " + m_mapName);
                    }
                }
                const std::string pattern = e["pattern"].Name();
                MapObjEventPatternDesc entry;
                entry.patternCode = set.code;
                entry.startPatternIndex = symbols.Pattern(setName, pattern, e["pattern"]);
                const SourcePoint offset = OffsetOr(e, "offset");
                entry.offsetX = offset.x;
                entry.offsetY = offset.y;
                // The pattern's own name serves when no "name" is given. An object that uses the
                // same pattern twice therefore has to name at least one of them.
                const std::string name = e.Has("name") ? e["name"].Name() : pattern;
                // Maps the name to the position the entry is about to take in this object's list;
                // ReadTriggers later turns "mapObjectPattern" into that number.
                if (!patternNames.emplace(name, static_cast<int>(obj.eventPatterns.size()))
                         .second) {
                    (e.Has("name") ? e["name"] : e["pattern"])
                        .Fail("this object already has an event pattern named \"" + name +
                              "\"; give one of them another \"name\"");
                }
                obj.eventPatterns.push_back(entry);
            }
        }
        // Added even when the object has no event patterns, since skipping one would shift the
        // names of all objects after it.
        m_eventPatternNames.push_back(std::move(patternNames));
        m_objectTextures.push_back(std::move(textures));
        m_map.objects.push_back(std::move(obj));
    }
}

// A group is stored as a range from its first to its last object, not as a list, which is why the
// source must name consecutive objects in ascending order.
void MapStageCompiler::ReadGroups() {
    for (const JsonCursor& g : List("groups").Elements()) {
        g.AllowOnly({"name", "flags", "members", "speed", "cycle"});
        MapGroupDesc group;
        group.flags = g["flags"].Bits(kMapObjGroupFlagNames);
        const JsonCursor membersAt = g["members"];
        const std::vector<JsonCursor> members = membersAt.Elements();
        // Must come before the first member is looked up, which would read past an empty list.
        if (members.empty()) membersAt.Fail("a group needs at least one member");
        group.firstObject = m_objectNames.Find(members[0]);
        for (size_t k = 1; k < members.size(); ++k) {
            // If the first member is object 4, the member at k = 2 must be object 6. When that
            // number lies beyond the last object there is no label to show, so the message falls
            // back to general words.
            const int expected = group.firstObject + static_cast<int>(k);
            if (m_objectNames.Find(members[k]) != expected) {
                members[k].Fail(
                    "the members must be consecutive map objects in file order; "
                    "this one must be " +
                    (expected < m_objectNames.Count() ? m_objectNames.Label(expected)
                                                      : "a further map object"));
            }
        }
        // Inclusive: three members starting at object 4 end at 4 + 3 - 1 = 6.
        group.lastObject = group.firstObject + static_cast<int32_t>(members.size()) - 1;
        if (group.flags & kGroupHammer) {
            if (members.size() < 2) {
                membersAt.Fail("a hammer needs at least one joint above its head");
            }
            if (g.Has("speed")) {
                g["speed"].Fail("a hammer takes no speed: the game sets its swing direction");
            }
        }
        // For a hammer this is 0 in every case, because a "speed" key has been refused above.
        group.speed = g.IntOr("speed", 0);
        group.cycle = g.IntOr("cycle", 0);
        m_map.groups.push_back(group);
    }
}

// The lists are stored by position alone. "name" is an accepted key, but it is not read here and
// does not reach the table.
void MapStageCompiler::ReadPointLists() {
    for (const JsonCursor& l : List("pointLists").Elements()) {
        l.AllowOnly({"name", "points"});
        MapPointListDesc list;
        for (const JsonCursor& p : l["points"].Elements()) {
            const SourcePoint point = ReadPoint(p);
            list.points.push_back({point.x, point.y});
        }
        m_map.pointLists.push_back(std::move(list));
    }
}

// A route without spots is accepted here and becomes an error only when a placement uses it. The
// routes must be filled before ReadPlacements, which counts their spots.
void MapStageCompiler::ReadRoutes() {
    for (const JsonCursor& r : List("routes").Elements()) {
        r.AllowOnly({"name", "spots"});
        MapRouteDesc route;
        for (const JsonCursor& s : r["spots"].Elements()) {
            const SourcePoint spot = ReadPoint(s);
            route.spots.push_back({spot.x, spot.y});
        }
        m_routes.routes.push_back(std::move(route));
    }
}

void MapStageCompiler::ReadPlacements() {
    const Symbols& symbols = m_context.GetSymbols();
    for (const JsonCursor& p : List("placements").Elements()) {
        p.AllowOnly({"name", "type", "at", "facing", "route", "startSpot", "startPattern"});
        MapPlacementDesc placement;
        const JsonCursor typeAt = p["type"];
        const std::string typeName = typeAt.Name();
        // The map leads from the type's name to its index. That index is stored in the placement
        // and also selects the type's entry when a start pattern is given.
        const auto type = m_objectTypes->types.find(typeName);
        if (type == m_objectTypes->types.end()) {
            typeAt.Fail("no type named \"" + typeName + "\" in object-type list " +
                        m_objectTypes->name);
        }
        placement.objTypeIndex = type->second;
        const SourcePoint at = ReadPoint(p["at"]);
        placement.x = at.x;
        placement.y = at.y;
        if (auto facing = p.Optional("facing")) {
            const std::string side = facing->String();
            // "Right" is the default and sets no attribute; any word other than the two is an
            // error, so a misspelling cannot pass as facing right.
            if (side == "Left") {
                placement.attr = kObjInMapAttrFaceLeft;
            } else if (side != "Right") {
                facing->Fail("expected \"Left\" or \"Right\"");
            }
        }
        if (auto route = p.Optional("route")) {
            placement.linkedRoute = m_routeNames.Find(*route);
            const int spots = static_cast<int>(
                m_routes.routes[static_cast<size_t>(placement.linkedRoute)].spots.size());
            if (spots == 0) {
                route->Fail("patrol route " + m_routeNames.Label(placement.linkedRoute) +
                            " has no spots");
            }
            // The spot is a zero-based index into the route: with 4 spots, 0 to 3 are valid. The
            // empty route has been refused before, so the upper bound is never negative.
            if (auto spot = p.Optional("startSpot")) placement.startSpot = spot->Int(0, spots - 1);
        } else if (p.Has("startSpot")) {
            p["startSpot"].Fail("a start spot needs a patrol route (\"route\")");
        }
        if (auto start = p.Optional("startPattern")) {
            const ObjectTypeSymbols& t = m_objectTypes->entries[static_cast<size_t>(type->second)];
            // Pattern names are resolved in the pattern set of the placement's type, so the same
            // name can stand for different indices in two types.
            placement.startPatternIndex = symbols.Pattern(t.patternSet, start->Name(), *start);
        }
        m_placements.placements.push_back(placement);
    }
}

void MapStageCompiler::ReadTriggers() {
    for (const JsonCursor& t : List("triggers").Elements()) {
        t.AllowOnly({"name", "attributes", "zone", "subject", "subjectPlacement", "object",
                     "objectPlacement", "events", "mapObject", "mapObjectPattern", "chain"});
        // The index this trigger will get when it is appended at the end of the loop; the chain
        // check compares against it.
        const int self = static_cast<int>(m_triggers.triggers.size());
        MapTriggerDesc trigger;
        trigger.attr = t.BitsOr("attributes", kMapTriggerAttrNames);

        const JsonCursor zoneAt = t["zone"];
        const SourceRect zone = ReadRect(zoneAt);
        // The game keeps half the extent on each side of the centre.
        if ((zone.x2 - zone.x1) % 2 != 0) zoneAt.Fail("the zone's width must be even");
        // An odd extent cannot be split into two equal whole halves: 61 would keep 30 on each side
        // and lose one unit.
        if ((zone.y2 - zone.y1) % 2 != 0) zoneAt.Fail("the zone's height must be even");
        // A zone from x 100 to x 160 is 60 wide and gets its centre at 100 + 30 = 130, so half the
        // width on each side gives back 100 and 160.
        trigger.centerX = zone.x1 + (zone.x2 - zone.x1) / 2;
        trigger.centerY = zone.y1 + (zone.y2 - zone.y1) / 2;
        trigger.width = zone.x2 - zone.x1;
        trigger.height = zone.y2 - zone.y1;

        // One field holds either a placement's index or the constant of a keyword, so the source
        // uses two keys to keep a placement named "Hero" apart from the keyword. One of the two is
        // required: without "subjectPlacement", a missing "subject" fails.
        if (auto placement = t.Optional("subjectPlacement")) {
            if (t.Has("subject")) placement->Fail("give either subject or subjectPlacement");
            trigger.subjectIndex = m_placementNames.Find(*placement);
        } else {
            trigger.subjectIndex = ReadSubject(t["subject"]);
        }

        // Unlike the subject, the receiver may be left out, for instance when a trigger only acts
        // on a map object. The flag remembers this for the check on events, which need somebody to
        // receive them.
        bool hasReceiver = true;
        if (auto placement = t.Optional("objectPlacement")) {
            if (t.Has("object")) placement->Fail("give either object or objectPlacement");
            trigger.objectIndex = m_placementNames.Find(*placement);
        } else if (auto object = t.Optional("object")) {
            if (object->String() != "Firer") {
                object->Fail("expected \"Firer\" (a placement is named with \"objectPlacement\")");
            }
            trigger.objectIndex = kTriggerObjectFirer;
        } else {
            hasReceiver = false;
        }
        if (auto events = t.Optional("events")) {
            if (!hasReceiver) events->Fail("nobody receives them: give object or objectPlacement");
            // The event bits are kept in a signed field. The cast preserves the bit pattern, so a
            // word with the highest bit set is stored as a negative number.
            trigger.value1 = static_cast<int32_t>(events->Bits(kPatternEventNames));
        }

        if (auto mapObject = t.Optional("mapObject")) {
            trigger.objectMapObjIndex = m_objectNames.Find(*mapObject);
            // ReadObjects stored one name table per map object in the same order, so the object's
            // index finds its own table.
            const auto& names = m_eventPatternNames[static_cast<size_t>(trigger.objectMapObjIndex)];
            if (names.empty()) {
                mapObject->Fail("map object " + m_objectNames.Label(trigger.objectMapObjIndex) +
                                " has no event patterns");
            }
            // Without this key value2 keeps the descriptor's default. A name is translated to its
            // position among the object's event patterns.
            if (auto pattern = t.Optional("mapObjectPattern")) {
                if (pattern->Value().is_string()) {
                    const std::string name = pattern->String();
                    auto it = names.find(name);
                    if (it == names.end()) {
                        pattern->Fail("map object " +
                                      m_objectNames.Label(trigger.objectMapObjIndex) +
                                      " has no event pattern named \"" + name + "\"");
                    }
                    trigger.value2 = it->second;
                } else {
                    // A negative number ends the object's running event pattern.
                    trigger.value2 = pattern->Int();
                    // Names are unique within an object, so the table's size is the number of its
                    // patterns. With 3 patterns, 0 to 2 and the negative numbers pass and 3 fails.
                    if (trigger.value2 >= static_cast<int32_t>(names.size())) {
                        pattern->Fail("map object " +
                                      m_objectNames.Label(trigger.objectMapObjIndex) + " has " +
                                      std::to_string(names.size()) +
                                      " event patterns; a negative number ends the running one");
                    }
                }
            }
        } else if (t.Has("mapObjectPattern")) {
            t["mapObjectPattern"].Fail("needs a map object (\"mapObject\")");
        }

        if (auto chain = t.Optional("chain")) {
            // The target may stand later in the file, since the names were collected before any
            // trigger was read.
            trigger.objectTriggerIndex = m_triggerNames.Find(*chain);
            if (trigger.objectTriggerIndex == self) chain->Fail("a trigger cannot chain to itself");
        }
        m_triggers.triggers.push_back(trigger);
    }
}

// Marks each area that some link points at and warns about the unmarked rest. Links run one way:
// if area 0 links to area 1 and nothing links back, area 0 is the one reported.
void MapStageCompiler::WarnAboutUnreachedAreas() {
    const size_t count = m_map.areas.size();
    // A lone area needs no way in.
    if (count < 2) return;
    std::vector<bool> reached(count, false);
    for (const MapAreaDesc& a : m_map.areas) {
        for (int32_t link : a.links) {
            if (link >= 0) reached[static_cast<size_t>(link)] = true;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        // An area that can never be a goal is only ever left.
        if (reached[i] || (m_map.areas[i].attr & kAreaAttrNoGoal)) continue;
        m_context.GetDiagnostics().Warn(m_root.File(), "areas[" + std::to_string(i) + "]",
                                        "no other area links to area " +
                                            m_areaNames.Label(static_cast<int>(i)) +
                                            ", so no route leads into it");
    }
}

// An end counts as closed when it has a neighbour link or lies within a wall. A hole counts
// through its link only, not through its position.
void MapStageCompiler::WarnAboutOpenLandEnds() {
    const auto closedByWall = [this](int32_t x, int32_t y) {
        return std::any_of(m_map.attrs.begin(), m_map.attrs.end(),
                           [x, y](const MapAttrDesc& a) { return WallHolds(a, x, y); });
    };
    for (size_t i = 0; i < m_map.attrs.size(); ++i) {
        const MapAttrDesc& a = m_map.attrs[i];
        if (a.id != kMapAttrLand) continue;
        // The left end is the first point with link0, the right end the second point with link1.
        // This holds because ReadGeometry refuses land lines that run from right to left.
        const bool leftOpen = a.link0 < 0 && !closedByWall(a.x1, a.y1);
        const bool rightOpen = a.link1 < 0 && !closedByWall(a.x2, a.y2);
        if (!leftOpen && !rightOpen) continue;
        const std::string ends = leftOpen && rightOpen ? "both ends"
                                 : leftOpen            ? "the left end"
                                                       : "the right end";
        m_context.GetDiagnostics().Warn(
            m_root.File(), "geometry[" + std::to_string(i) + "]",
            ends + " of land line " + m_geometryNames.Label(static_cast<int>(i)) +
                (leftOpen && rightOpen ? " meet" : " meets") +
                " no neighbour, wall or hole, so the walkable edge there is unknown");
    }
}

// Picks the check that fits how the game draws this map: the first menu map in two batches split
// at level 0, the other menu maps with a limited number of textures, and the rest over a single
// texture.
void MapStageCompiler::WarnAboutTextures() {
    if (m_mapName == kMenuMapNames[0]) {
        WarnAboutBatch(0, kMapObjMaxLevel, "the objects of levels 0 to 100");
        WarnAboutBatch(kMapObjMinLevel, -1, "the objects of levels -100 to -1");
        return;
    }
    // The first menu map has already returned, so a match here is one of the others.
    if (std::find(std::begin(kMenuMapNames), std::end(kMenuMapNames),
                  std::string_view(m_mapName)) != std::end(kMenuMapNames)) {
        // The select screens make one batch per texture, and no more than this.
        constexpr size_t kMostBatches = 3;
        std::vector<std::string> seen;
        for (size_t i = 0; i < m_objectTextures.size(); ++i) {
            // Only the texture an object starts on is counted here; further textures of its
            // motions are not.
            const std::string& texture = m_objectTextures[i].front();
            if (std::find(seen.begin(), seen.end(), texture) != seen.end()) continue;
            seen.push_back(texture);
            // The first three different textures pass. The fourth gives the warning and ends the
            // search, so a map gets at most one of these.
            if (seen.size() <= kMostBatches) continue;
            m_context.GetDiagnostics().Warn(
                m_root.File(), "objects[" + std::to_string(i) + "]",
                "map object " + m_objectNames.Label(static_cast<int>(i)) + " starts on " + texture +
                    ", a fourth texture; the select screens draw map objects from at " +
                    "most three");
            return;
        }
        return;
    }
    WarnAboutBatch(kMapObjMinLevel, kMapObjMaxLevel, "every map object");
}

// The first object within the level range decides the batch's texture. An object is a stray if it
// starts on another texture or shows more than one, which can include that first object itself.
void MapStageCompiler::WarnAboutBatch(int minLevel, int maxLevel, const std::string& what) {
    std::string batch;
    int first = -1;
    std::vector<int> strays;
    for (size_t i = 0; i < m_objectTextures.size(); ++i) {
        const int level = m_map.objects[i].level;
        if (level < minLevel || level > maxLevel) continue;
        const std::vector<std::string>& textures = m_objectTextures[i];
        // An empty string means that no object in the range has been met yet; real texture names
        // end in ".png" and are never empty.
        if (batch.empty()) {
            batch = textures.front();
            first = static_cast<int>(i);
        }
        if (textures.size() > 1 || textures.front() != batch) strays.push_back(static_cast<int>(i));
    }
    // All strays are reported in one warning placed at the first of them; the others appear only
    // as a number.
    if (strays.empty()) return;
    const int stray = strays.front();
    std::string others;
    // At least one texture differs from the batch's: a stray has either several distinct textures
    // or a single one that is not the batch's.
    for (const std::string& t : m_objectTextures[static_cast<size_t>(stray)]) {
        if (t != batch) others += (others.empty() ? "" : ", ") + t;
    }
    // The stray named in the message is not counted again: with 3 strays the text reads "(and 2
    // more objects)".
    const std::string more =
        strays.size() > 1 ? " (and " + std::to_string(strays.size() - 1) + " more objects)" : "";
    m_context.GetDiagnostics().Warn(m_root.File(), "objects[" + std::to_string(stray) + "]",
                                    "the game draws " + what + " of " + m_mapName +
                                        " over one texture, " + batch + " (that of map object " +
                                        m_objectNames.Label(first) + "), but map object " +
                                        m_objectNames.Label(stray) + more + " shows frames on " +
                                        others + ", which would not be drawn");
}

// Runs last, so a source that fails in any reader adds none of its files. The binary formats are
// written from the finished tables in one go.
void MapStageCompiler::AddOutputs() {
    m_context.AddOutput(m_mapName + ".xmm", WriteMapFile(m_map), m_root);
    if (!m_routes.routes.empty()) {
        m_context.AddOutput(m_mapName + ".xor", WriteMapRouteFile(m_routes), m_root);
    }
    if (!m_placements.placements.empty()) {
        m_context.AddOutput(m_mapName + ".xom", WriteMapPlacementFile(m_placements), m_root);
    }
    if (!m_triggers.triggers.empty()) {
        m_context.AddOutput(m_mapName + ".xtg", WriteMapTriggerFile(m_triggers), m_root);
    }
}

}  // namespace content
