#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>

#include "base/NamedBit.h"

namespace content {

// The converters build ordered objects: a reader meets the fields in the order of the record.
using OrderedJson = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float; non-finite values, which JSON has no
// number for, as "inf", "-inf" or "nan".
OrderedJson FloatToJson(float value);
OrderedJson DoubleToJson(double value);
OrderedJson FloatsToJson(std::initializer_list<float> values);
OrderedJson FloatsToJson(std::span<const float> values);
OrderedJson IntsToJson(std::initializer_list<int32_t> values);
OrderedJson IntsToJson(std::span<const int32_t> values);
OrderedJson BytesToJson(std::span<const uint8_t> bytes);
bool AllZero(std::span<const uint8_t> bytes);

// An attribute word as the array of its bit names (see BitsToJson).
OrderedJson BitsToOrderedJson(uint32_t word, std::span<const NamedBit> names);
// A value of a table of values rather than bits (a kind, an id): its name, or the number when
// the table has none for it.
OrderedJson ValueToJson(int32_t value, std::span<const NamedBit> names);
// Event bits as the event numbers a pattern lists (number n is bit 0x80000000 >> n), ascending.
OrderedJson EventBitsToJson(uint32_t bits);

}  // namespace content
