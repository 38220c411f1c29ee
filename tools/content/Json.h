#pragma once

#include <nlohmann/json.hpp>

namespace content {

// Sources are read with their keys in file order: an author's order of patterns, areas or
// motions is meaningful (it becomes their index), and messages list members as written.
using Json = nlohmann::ordered_json;

}  // namespace content
