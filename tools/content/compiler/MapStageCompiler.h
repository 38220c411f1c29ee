#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/compiler/CompileContext.h"
#include "content/compiler/MapStageReading.h"
#include "content/compiler/MapStageResourceSets.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"

namespace content {

// Compiles one map source (content/maps/NAME.json) into NAME.xmm and, when the map has them,
// NAME.xor (patrol routes), NAME.xom (placements) and NAME.xtg (triggers). Every reference is a
// name resolved here; names may refer forward, so all names are collected before anything is
// read.
class MapStageCompiler {
public:
    MapStageCompiler(CompileContext& context, const std::filesystem::path& file);

    void Compile();

private:
    void CollectNames();
    void ReadObjectTypeList();
    void ReadGeometry();
    void LinkCliffToItsLand(int index);
    void ReadAreas();
    void ReadObjects();
    void ReadGroups();
    void ReadPointLists();
    void ReadRoutes();
    void ReadPlacements();
    void ReadTriggers();
    void WarnAboutUnreachedAreas();
    void WarnAboutOpenLandEnds();
    void WarnAboutTextures();
    // One drawing batch: the objects of a level range, drawn over the texture of the first.
    void WarnAboutBatch(int minLevel, int maxLevel, const std::string& what);
    void AddOutputs();

    // The index of the action in the map's own action list, added on first use together with
    // its sheet; fails when a way the game loads the map does not load that action.
    int32_t LocalAction(const JsonCursor& at);
    // [x, y] offsets that default to 0.
    SourcePoint OffsetOr(const JsonCursor& element, const std::string& key) const;
    JsonCursor List(const std::string& key) const;

    CompileContext& m_context;
    JsonCursor m_root;
    std::string m_mapName;
    std::vector<MapLoadRule> m_loadRules;
    // Empty when the map has no placements.
    const ObjectTypeListSymbols* m_objectTypes = nullptr;

    NameIndex m_geometryNames{"map attribute"};
    NameIndex m_areaNames{"area"};
    NameIndex m_objectNames{"map object"};
    NameIndex m_routeNames{"patrol route"};
    NameIndex m_placementNames{"placement"};
    NameIndex m_triggerNames{"trigger"};
    // Per map object: its event patterns by name.
    std::vector<std::map<std::string, int>> m_eventPatternNames;
    // Per map object: the textures ("M100.png") of the frames its motions show, first frame's
    // first.
    std::vector<std::vector<std::string>> m_objectTextures;
    std::map<std::string, int> m_localSheets;
    std::map<std::string, int> m_localActions;

    MapFileDesc m_map;
    MapRouteFileDesc m_routes;
    MapPlacementFileDesc m_placements;
    MapTriggerFileDesc m_triggers;
};

}  // namespace content
