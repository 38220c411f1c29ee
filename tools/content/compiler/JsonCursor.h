#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "base/NamedBit.h"
#include "content/Json.h"

namespace content {

// A position inside one source file's JSON: the value, the file it came from and the path to
// it ("patterns.Walk.links[2].target"). Every accessor that finds the wrong thing throws a
// ContentError naming all three, so compiler stages read sources without checking by hand.
class JsonCursor {
public:
    JsonCursor(const Json& value, std::string file, std::string path = "");
    // The cursor keeps a pointer to the value: a temporary (or a value of another JSON type,
    // which would be converted into one) would leave it dangling.
    JsonCursor(Json&& value, std::string file, std::string path = "") = delete;
    JsonCursor(const nlohmann::json& value, std::string file, std::string path = "") = delete;

    const Json& Value() const { return *m_value; }
    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path; }

    bool IsObject() const { return m_value->is_object(); }
    bool IsArray() const { return m_value->is_array(); }
    bool Has(const std::string& key) const;

    // A required member; fails when it is missing or this is not an object.
    JsonCursor operator[](const std::string& key) const;
    // A member that may be absent.
    std::optional<JsonCursor> Optional(const std::string& key) const;
    // An element of an array.
    JsonCursor operator[](size_t index) const;
    // Elements of an array (fails when this is not an array), or members of an object.
    size_t Size() const;
    // For objects: the members in the file's order.
    std::vector<std::pair<std::string, JsonCursor>> Members() const;
    std::vector<JsonCursor> Elements() const;

    std::string String() const;
    // A name of 1 to 63 bytes (the binary formats store at most 63).
    std::string Name() const;
    bool Bool() const;
    int32_t Int() const;
    // An integer within [low, high].
    int32_t Int(int32_t low, int32_t high) const;
    uint32_t UInt() const;
    float Float() const;
    // An attribute word: names from the table, raw numbers where no name exists.
    uint32_t Bits(std::span<const NamedBit> names) const;

    // Defaults for optional members.
    int32_t IntOr(const std::string& key, int32_t fallback) const;
    float FloatOr(const std::string& key, float fallback) const;
    bool BoolOr(const std::string& key, bool fallback) const;
    std::string StringOr(const std::string& key, const std::string& fallback) const;
    uint32_t BitsOr(const std::string& key, std::span<const NamedBit> names,
                    uint32_t fallback = 0) const;

    // Fails at the first member whose key is not among known (a misspelt key must not fall back
    // to a default silently); the message lists the known keys. Fails unless this is an object.
    // "note" is allowed on every object: authors leave remarks for the next author there.
    void AllowOnly(std::initializer_list<const char*> known) const;

    // Throws a ContentError at this position.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    const Json* m_value;
    std::string m_file;
    std::string m_path;
};

}  // namespace content
