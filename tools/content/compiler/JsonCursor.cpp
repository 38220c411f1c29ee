/*
 * Walks a parsed JSON tree for the compiler stages and turns its values into checked C++ types.
 * Stepping to a member or element returns a new cursor into the same tree with a longer path, so
 * the tree must outlive the cursors made from it. The typed readers test the JSON type before
 * converting and report a mismatch through Fail. The readers ending in Or go through Optional, so
 * the fallback applies only when the key is absent: a member that is present still has to pass the
 * typed reader.
 */
#include "content/compiler/JsonCursor.h"

#include <cmath>
#include <limits>

#include "content/Diagnostics.h"
#include "content/NamedBits.h"

namespace content {
namespace {

// Signed, unsigned and floating numbers share the default case, since the messages need no finer
// split.
const char* TypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        default:
            return "a number";
    }
}

}  // namespace

JsonCursor::JsonCursor(const Json& value, std::string file, std::string path)
    : m_value(&value), m_file(std::move(file)), m_path(std::move(path)) {}

void JsonCursor::Fail(const std::string& reason) const {
    throw ContentError(m_file, m_path, reason);
}

bool JsonCursor::Has(const std::string& key) const {
    return m_value->is_object() && m_value->contains(key);
}

JsonCursor JsonCursor::operator[](const std::string& key) const {
    if (!m_value->is_object()) Fail(std::string("expected an object, found ") + TypeName(*m_value));
    auto it = m_value->find(key);
    // The path is extended before the lookup is judged, so a missing member is reported under its
    // own name: key "rect" at "areas[2]" gives "areas[2].rect". At the root the key stands alone,
    // without a leading dot.
    const std::string path = m_path.empty() ? key : m_path + "." + key;
    if (it == m_value->end()) throw ContentError(m_file, path, "missing");
    return JsonCursor(*it, m_file, path);
}

// Has is false for anything but an object, so a cursor on another type yields nullopt here instead
// of an error.
std::optional<JsonCursor> JsonCursor::Optional(const std::string& key) const {
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

JsonCursor JsonCursor::operator[](size_t index) const {
    if (!m_value->is_array()) Fail(std::string("expected an array, found ") + TypeName(*m_value));
    const std::string path = m_path + "[" + std::to_string(index) + "]";
    if (index >= m_value->size()) throw ContentError(m_file, path, "missing");
    return JsonCursor((*m_value)[index], m_file, path);
}

size_t JsonCursor::Size() const {
    if (!m_value->is_array() && !m_value->is_object()) {
        Fail(std::string("expected an array, found ") + TypeName(*m_value));
    }
    return m_value->size();
}

std::vector<std::pair<std::string, JsonCursor>> JsonCursor::Members() const {
    if (!m_value->is_object()) Fail(std::string("expected an object, found ") + TypeName(*m_value));
    std::vector<std::pair<std::string, JsonCursor>> out;
    for (auto it = m_value->begin(); it != m_value->end(); ++it) {
        out.emplace_back(it.key(), JsonCursor(it.value(), m_file,
                                              m_path.empty() ? it.key() : m_path + "." + it.key()));
    }
    return out;
}

std::vector<JsonCursor> JsonCursor::Elements() const {
    const size_t n = Size();
    // Size also accepts objects, so arrays need this test of their own.
    if (!m_value->is_array()) Fail(std::string("expected an array, found ") + TypeName(*m_value));
    std::vector<JsonCursor> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back((*this)[i]);
    return out;
}

// Members fails for a non-object and hands over cursors that carry their own paths, so the error
// points at the unknown key and not at its parent.
void JsonCursor::AllowOnly(std::initializer_list<const char*> known) const {
    for (const auto& [key, value] : Members()) {
        bool found = key == "note";
        for (const char* k : known)
            found = found || key == k;
        if (found) continue;
        std::string list;
        for (const char* k : known)
            list += (list.empty() ? "" : ", ") + std::string(k);
        value.Fail("unknown key (known: " + list + ")");
    }
}

std::string JsonCursor::String() const {
    if (!m_value->is_string()) Fail(std::string("expected a string, found ") + TypeName(*m_value));
    return m_value->get<std::string>();
}

std::string JsonCursor::Name() const {
    std::string s = String();
    // The limit counts bytes, not characters: a two-byte UTF-8 letter uses up two of the 63.
    if (s.empty() || s.size() > 63) Fail("a name must have 1 to 63 bytes");
    return s;
}

bool JsonCursor::Bool() const {
    if (!m_value->is_boolean())
        Fail(std::string("expected true or false, found ") + TypeName(*m_value));
    return m_value->get<bool>();
}

int32_t JsonCursor::Int() const {
    return Int(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t JsonCursor::Int(int32_t low, int32_t high) const {
    if (!m_value->is_number_integer()) {
        Fail(std::string("expected an integer, found ") + TypeName(*m_value));
    }
    // The range is compared in floating point because a cast to a narrower integer could wrap:
    // 4294967295 must stay above the int32_t range and fail, not turn into -1.
    const auto v = m_value->is_number_unsigned()
                       ? static_cast<long double>(m_value->get<uint64_t>())
                       : static_cast<long double>(m_value->get<int64_t>());
    if (v < low || v > high) {
        Fail("must be between " + std::to_string(low) + " and " + std::to_string(high));
    }
    return static_cast<int32_t>(v);
}

uint32_t JsonCursor::UInt() const {
    if (!m_value->is_number_integer()) {
        Fail(std::string("expected an integer, found ") + TypeName(*m_value));
    }
    // The parser stores non-negative integers as unsigned, so a negative one skips this block and
    // fails below, as does 4294967296.
    if (m_value->is_number_unsigned()) {
        const uint64_t v = m_value->get<uint64_t>();
        if (v <= 0xFFFFFFFFull) return static_cast<uint32_t>(v);
    }
    Fail("must be between 0 and 4294967295");
}

float JsonCursor::Float() const {
    if (!m_value->is_number()) Fail(std::string("expected a number, found ") + TypeName(*m_value));
    const double v = m_value->get<double>();
    // Checked as a double before narrowing: 1e39 is finite as a double but exceeds the largest
    // float, about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        Fail("must be a finite number");
    }
    return static_cast<float>(v);
}

uint32_t JsonCursor::Bits(std::span<const NamedBit> names) const {
    return BitsFromJson(*m_value, names, m_file, m_path);
}

int32_t JsonCursor::IntOr(const std::string& key, int32_t fallback) const {
    auto c = Optional(key);
    return c ? c->Int() : fallback;
}

float JsonCursor::FloatOr(const std::string& key, float fallback) const {
    auto c = Optional(key);
    return c ? c->Float() : fallback;
}

bool JsonCursor::BoolOr(const std::string& key, bool fallback) const {
    auto c = Optional(key);
    return c ? c->Bool() : fallback;
}

std::string JsonCursor::StringOr(const std::string& key, const std::string& fallback) const {
    auto c = Optional(key);
    return c ? c->String() : fallback;
}

uint32_t JsonCursor::BitsOr(const std::string& key, std::span<const NamedBit> names,
                            uint32_t fallback) const {
    auto c = Optional(key);
    return c ? c->Bits(names) : fallback;
}

}  // namespace content
