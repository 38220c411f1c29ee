#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "base/NamedBit.h"

namespace content {

// Attribute and event words as authors and the inspector see them: an array of bit names, with
// raw numbers ("0x00000100" or 256) for bits that have no name.

// The word as an array: names in table order, then each unnamed set bit as a hex string.
nlohmann::json BitsToJson(uint32_t word, std::span<const NamedBit> names);

// Reads a word written as an array of names and numbers, a single name, or a number. A name
// that is not in the table fails with a ContentError naming file and path.
uint32_t BitsFromJson(const nlohmann::json& value, std::span<const NamedBit> names,
                      const std::string& file, const std::string& path);
uint32_t BitsFromJson(const nlohmann::ordered_json& value, std::span<const NamedBit> names,
                      const std::string& file, const std::string& path);

// "0x0000ABCD".
std::string HexWord(uint32_t word);

}  // namespace content
