/*
 * Checks and converts single JSON values for the figure and pose readers. The Read functions look
 * up a key and extend the path with it for error messages, while the To functions convert a value
 * the caller already holds. Apart from ReadString, which requires its key, the Read functions
 * return the caller's fallback when the key is absent.
 */
#include "content/art/JsonRead.h"

#include "content/Diagnostics.h"

namespace content {

std::string ReadString(const nlohmann::json& object, const std::string& key,
                       const std::string& file, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw ContentError(file, path + "." + key, "expected a string");
    return it->get<std::string>();
}

// The fallback covers only an absent key. A key that is present with null or a string still
// throws.
float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback,
                const std::string& file, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw ContentError(file, path + "." + key, "expected a number");
    return it->get<float>();
}

bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback,
              const std::string& file, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw ContentError(file, path + "." + key, "expected true or false");
    return it->get<bool>();
}

// Requires exactly two numbers, so [1, 2, 3] is refused rather than cut short. Integers are
// accepted and converted to float.
Vec2 ToVec2(const nlohmann::json& value, const std::string& file, const std::string& path) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw ContentError(file, path, "expected [x, y]");
    return Vec2{value[0].get<float>(), value[1].get<float>()};
}

Vec2 ReadVec2(const nlohmann::json& object, const std::string& key, Vec2 fallback,
              const std::string& file, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    return ToVec2(*it, file, path + "." + key);
}

// The minimum is only a lower bound; a caller with an upper limit checks that itself. Each point's
// index goes into the path, so a bad third point is reported at "[2]".
std::vector<Vec2> ToPoints(const nlohmann::json& value, size_t minimum, const std::string& file,
                           const std::string& path) {
    if (!value.is_array() || value.size() < minimum)
        throw ContentError(file, path,
                           "expected an array of at least " + std::to_string(minimum) + " points");
    std::vector<Vec2> points;
    for (size_t i = 0; i < value.size(); ++i)
        points.push_back(ToVec2(value[i], file, path + "[" + std::to_string(i) + "]"));
    return points;
}

// A value that is not a string and a string that does not parse both end at the same error.
Rgba ToColour(const nlohmann::json& value, const std::string& file, const std::string& path) {
    if (value.is_string()) {
        if (const auto c = ParseHexColor(value.get<std::string>())) return *c;
    }
    throw ContentError(file, path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// Replaces only the first star: "arm_*" with side "f" gives "arm_f". With an empty side the star
// stays in the name.
std::string SideName(const std::string& name, const std::string& side) {
    const size_t star = name.find('*');
    if (star == std::string::npos || side.empty()) return name;
    return name.substr(0, star) + side + name.substr(star + 1);
}

}  // namespace content
