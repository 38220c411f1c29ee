/*
 * Converts single numbers, number lists and bit words into the JSON leaves from which the dump
 * converters build their records. The overloads taking a braced list forward to the span
 * overloads, so the rule for an element stands in one place. Floats pass through FloatToJson,
 * which leaves the non-finite ones to DoubleToJson.
 */
#include "content/dump/JsonValues.h"

#include <charconv>
#include <cmath>

#include "content/NamedBits.h"
#include "resource/PatternEventMask.h"

namespace content {

OrderedJson FloatToJson(float value) {
    if (!std::isfinite(value)) return DoubleToJson(value);
    // The JSON number is a double: going through the float's own shortest form keeps 0.1f from
    // printing as 0.10000000149011612.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, shortest);
    // When the text cannot be written, read or narrowed back to the same float, the widened value
    // is used, which is exact though longer.
    if (written.ec != std::errc() || read.ec != std::errc() ||
        static_cast<float>(shortest) != value) {
        shortest = value;
    }
    return shortest;
}

OrderedJson DoubleToJson(double value) {
    // nlohmann prints a non-finite number as null, so strings keep the three cases apart.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

OrderedJson FloatsToJson(std::initializer_list<float> values) {
    return FloatsToJson(std::span<const float>(values.begin(), values.size()));
}

OrderedJson FloatsToJson(std::span<const float> values) {
    OrderedJson out = OrderedJson::array();
    for (const float v : values)
        out.push_back(FloatToJson(v));
    return out;
}

OrderedJson IntsToJson(std::initializer_list<int32_t> values) {
    return IntsToJson(std::span<const int32_t>(values.begin(), values.size()));
}

OrderedJson IntsToJson(std::span<const int32_t> values) {
    OrderedJson out = OrderedJson::array();
    for (const int32_t v : values)
        out.push_back(v);
    return out;
}

OrderedJson BytesToJson(std::span<const uint8_t> bytes) {
    OrderedJson out = OrderedJson::array();
    for (const uint8_t b : bytes)
        out.push_back(b);
    return out;
}

// An empty span counts as all zero, so a caller that hides zero bytes hides it too.
bool AllZero(std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

OrderedJson BitsToOrderedJson(uint32_t word, std::span<const NamedBit> names) {
    return OrderedJson(BitsToJson(word, names));
}

OrderedJson ValueToJson(int32_t value, std::span<const NamedBit> names) {
    // The whole value must match, not one bit. A negative value is compared as its unsigned
    // pattern, so -1 matches an entry of 0xFFFFFFFF. The first match wins.
    for (const NamedBit& n : names) {
        if (n.bit == static_cast<uint32_t>(value)) return n.name;
    }
    return value;
}

OrderedJson EventBitsToJson(uint32_t bits) {
    OrderedJson out = OrderedJson::array();
    for (const int32_t n : PatternEventNumbers(bits))
        out.push_back(n);
    return out;
}

}  // namespace content
