#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/art/Rgba.h"
#include "content/art/Vec2.h"

namespace content {

// Small typed readers for the figure sources. Each throws a ContentError naming the file and
// the JSON path (path.key) when a value has the wrong type.

std::string ReadString(const nlohmann::json& object, const std::string& key,
                       const std::string& file, const std::string& path);
float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback,
                const std::string& file, const std::string& path);
bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback,
              const std::string& file, const std::string& path);
// [x, y]
Vec2 ReadVec2(const nlohmann::json& object, const std::string& key, Vec2 fallback,
              const std::string& file, const std::string& path);
Vec2 ToVec2(const nlohmann::json& value, const std::string& file, const std::string& path);
// [[x, y], ...] with at least minimum points.
std::vector<Vec2> ToPoints(const nlohmann::json& value, size_t minimum, const std::string& file,
                           const std::string& path);
Rgba ToColour(const nlohmann::json& value, const std::string& file, const std::string& path);

// "*" in name replaced by the side ("b" or "f"); names without it, or an empty side, unchanged.
std::string SideName(const std::string& name, const std::string& side);

}  // namespace content
