/*
 * Answers which sheets, actions, pattern sets and object-type list are loaded together with a map,
 * by looking the map's name up in the resource name tables. MapLoadRules yields one rule for each
 * group of tables that lists the map, while ObjectTypePatternSets starts from an object-type list
 * instead. The joined lists hold views of the table strings rather than copies.
 */
#include "content/compiler/MapStageResourceSets.h"

#include <algorithm>
#include <span>

#include "data/ResourceSetNames.h"

namespace content {
namespace {

using Names = std::vector<std::string_view>;

// The manager hands a map the common items followed by the set's own.
Names Join(std::span<const char* const> common, std::span<const char* const> own) {
    Names out(common.begin(), common.end());
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

// The object-type list as the sources name it: its file name without ".xoi".
std::string ListName(std::string_view fileName) {
    // Cuts at the last dot, so "a.b.xoi" gives "a.b". Without a dot rfind yields npos and the
    // whole name is kept.
    return std::string(fileName.substr(0, fileName.rfind('.')));
}

bool In(std::span<const char* const> names, const std::string& name) {
    return std::find(names.begin(), names.end(), std::string_view(name)) != names.end();
}

MapLoadRule GameRule(bool withObjectTypes) {
    return {"the game set", Join(kCommonFrameNames, kGameFrameNames),
            Join(kCommonActionNames, kGameActionNames),
            Join(kCommonPatternNames, kGamePatternNames),
            withObjectTypes ? ListName(kStageObjTypeFileName) : std::string()};
}

}  // namespace

bool IsListed(const std::vector<std::string_view>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), std::string_view(name)) != names.end();
}

std::vector<MapLoadRule> MapLoadRules(const std::string& mapName) {
    std::vector<MapLoadRule> rules;
    if (In(kMenuMapNames, mapName)) {
        rules.push_back({"the menu set", Join(kCommonFrameNames, kMenuFrameNames),
                         Join(kCommonActionNames, kMenuActionNames),
                         Join(kCommonPatternNames, kMenuPatternNames),
                         ListName(kMenuObjTypeFileName)});
    }
    // Entries 0 and 1 of the game lists are the background and the result map, loaded without
    // an object-type list; the rest are played.
    const auto inGameList = [&mapName](std::span<const char* const> names, bool* played) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == mapName) {
                *played = i >= 2;
                return true;
            }
        }
        return false;
    };
    bool played = false;
    // The test stops at the first list that holds the map, so at most one game rule is added, and
    // a map in both lists takes its played flag from the stage-mode list.
    if (inGameList(kStageModeMapNames, &played) || inGameList(kMapModeMapNames, &played)) {
        rules.push_back(GameRule(played));
    }
    if (In(kPreviewMapNames, mapName)) {
        // The preview lists are used without the common names. The nullopt says that no pattern
        // sets are loaded at all, which a caller can tell apart from an empty list.
        rules.push_back({"the map-select preview",
                         Names(std::begin(kPreviewFrameNames), std::end(kPreviewFrameNames)),
                         Names(std::begin(kPreviewActionNames), std::end(kPreviewActionNames)),
                         std::nullopt, ""});
    }
    return rules;
}

std::optional<std::vector<std::string_view>> ObjectTypePatternSets(const std::string& listName) {
    if (listName == ListName(kMenuObjTypeFileName)) {
        return Join(kCommonPatternNames, kMenuPatternNames);
    }
    if (listName == ListName(kStageObjTypeFileName)) {
        return Join(kCommonPatternNames, kGamePatternNames);
    }
    return std::nullopt;
}

}  // namespace content
