#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// One way the game loads a map: the sheets, actions and pattern sets it matches the map's names
// against, and the object-type list it reads the placements with. A map file only refers to
// what is loaded with it; a name that is not loaded is skipped at load and every later index of
// its list moves up, so the compiler refuses such names instead.
struct MapLoadRule {
    std::string what;  // for messages: "the game set"
    std::vector<std::string_view> sheets;
    std::vector<std::string_view> actions;
    // Absent when the map is loaded without pattern sets (its objects then get no event
    // patterns).
    std::optional<std::vector<std::string_view>> patternSets;
    // Empty when the map is loaded without an object-type list (no routes, placements or
    // triggers are read).
    std::string objectTypes;
};

// Every way the game loads the map of that name; empty for a name no resource set lists.
std::vector<MapLoadRule> MapLoadRules(const std::string& mapName);

// The pattern sets the characters of maps loaded with that object-type list are made from;
// absent for a list no resource set uses.
std::optional<std::vector<std::string_view>> ObjectTypePatternSets(const std::string& listName);

// Whether name is one of names.
bool IsListed(const std::vector<std::string_view>& names, const std::string& name);

}  // namespace content
