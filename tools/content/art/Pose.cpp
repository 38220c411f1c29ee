/*
 * Reads one pose from JSON: joint angles, root offset, an optional fixed origin, props, and at
 * most one role that decides what the attack rect means. Only the JSON types and the choice of
 * role are checked here. Joint, part and prop names are kept as plain strings, since no
 * FigureStyle is at hand to check them against.
 */
#include "content/art/Pose.h"

#include "content/Diagnostics.h"
#include "content/art/JsonRead.h"

namespace content {

namespace {

// Accepts a single name as shorthand for a list of one, so "arm_f" and ["arm_f"] read the same. An
// empty array gives an empty list, which the caller may refuse.
std::vector<std::string> ReadNames(const nlohmann::json& value, const std::string& file,
                                   const std::string& path) {
    if (value.is_string()) return {value.get<std::string>()};
    if (!value.is_array()) throw ContentError(file, path, "expected a name or an array of names");
    std::vector<std::string> names;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            throw ContentError(file, path + "[" + std::to_string(i) + "]", "expected a name");
        names.push_back(value[i].get<std::string>());
    }
    return names;
}

}  // namespace

Pose Pose::FromJson(const nlohmann::json& source, const std::string& file,
                    const std::string& path) {
    if (!source.is_object()) throw ContentError(file, path, "expected an object");
    Pose pose;
    // The JSON path stands in as the name for a pose that gives none.
    pose.name = path;
    if (source.contains("name")) pose.name = ReadString(source, "name", file, path);
    if (source.contains("angles")) {
        const nlohmann::json& angles = source["angles"];
        if (!angles.is_object()) throw ContentError(file, path + ".angles", "expected an object");
        for (const auto& [joint, value] : angles.items()) {
            if (!value.is_number())
                throw ContentError(file, path + ".angles." + joint, "expected degrees");
            pose.angles[joint] = value.get<float>();
        }
    }
    pose.root = ReadVec2(source, "root", Vec2{}, file, path);
    if (source.contains("origin")) {
        const nlohmann::json& o = source["origin"];
        const std::string at = path + ".origin";
        if (!o.is_array() || o.size() != 2) throw ContentError(file, at, "expected [x, y]");
        for (int i = 0; i < 2; ++i) {
            // A null leaves that axis unset: [null, 40] fixes only y, and x keeps its default.
            if (o[i].is_null()) continue;
            if (!o[i].is_number()) throw ContentError(file, at, "expected numbers or null");
            (i == 0 ? pose.originX : pose.originY) = o[i].get<float>();
        }
    }
    if (source.contains("props")) pose.props = ReadNames(source["props"], file, path + ".props");

    // Counts the roles found, because each one overwrites pose.role and a clash would otherwise go
    // unnoticed.
    int roles = 0;
    if (source.contains("attack")) {
        pose.role = Role::Attack;
        pose.strike = ReadNames(source["attack"], file, path + ".attack");
        // Only an empty array gets this far; a single string always yields one name.
        if (pose.strike.empty())
            throw ContentError(file, path + ".attack", "name the striking parts");
        ++roles;
    }
    for (const auto& [key, role] : {std::pair{"ledge", Role::Ledge}, std::pair{"bar", Role::Bar}}) {
        if (!source.contains(key)) continue;
        const nlohmann::json& v = source[key];
        pose.role = role;
        // A string names the hand, while true selects the role and keeps the pose's default hand.
        // False is refused; a pose without the role leaves the key out.
        if (v.is_string()) {
            pose.hand = v.get<std::string>();
        } else if (!v.is_boolean() || !v.get<bool>()) {
            throw ContentError(file, path + "." + key, "expected a hand (\"hand_f\") or true");
        }
        ++roles;
    }
    // Checked after all three keys, so a pose with both "attack" and "bar" counts two and is
    // refused.
    if (roles > 1)
        throw ContentError(file, path,
                           "a frame is an attack, a ledge or a bar frame, not several: all three "
                           "use the attack rect");
    return pose;
}

}  // namespace content
