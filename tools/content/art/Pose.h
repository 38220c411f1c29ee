#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/art/Vec2.h"

namespace content {

// One picture of a figure. Figures are always drawn facing right; the game mirrors them.
//
// Angles are degrees by joint name, each relative to the parent joint's frame; positive turns
// counter-clockwise on the screen, so for a figure facing right a hanging limb swings forward
// (hip_f: 80 is a high front kick, shoulder_f: 90 an arm held straight out) and an upright part
// tilts back (spine: -15 leans the upper body forward). Joints not named stay at rest.
struct Pose {
    // What the frame is, which decides its attack rect.
    enum class Role {
        None,    // attack rect all zero
        Attack,  // the drawn bounds of the striking parts
        Ledge,   // hangs on a ledge: the hand's drawn bounds, (x1, y2) its lower back corner
        Bar,     // hangs on a bar: (x2, y2) is the hand's grip point
    };

    std::string name;  // for messages
    std::map<std::string, float> angles;
    Vec2 root;  // the pelvis in figure space
    // The origin in figure space instead of the one found from the feet (for frames of one
    // motion that must share a reference point, e.g. a jump that rises off the ground).
    std::optional<float> originX;
    std::optional<float> originY;
    // Props to show; the style's defaults when absent.
    std::optional<std::vector<std::string>> props;
    Role role = Role::None;
    // Attack: the parts, tagged shapes ("foot_f") or props whose drawn bounds make the rect.
    std::vector<std::string> strike;
    // Ledge and bar: the hand, a tag ("hand_f" or "hand_b").
    std::string hand = "hand_f";

    // {"angles": {...}, "root": [x, y], "origin": [x or null, y or null], "props": [...],
    //  "attack": ["leg_f"] | "ledge": "hand_f" | "bar": "hand_b"}  ("ledge"/"bar" may be true
    // for the front hand). Names are checked when the pose is painted.
    static Pose FromJson(const nlohmann::json& source, const std::string& file,
                         const std::string& path);
};

}  // namespace content
