#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "content/compiler/JsonCursor.h"

namespace content {

// Small readers shared by the map and object-type stages.

struct SourcePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// [x, y] in map units.
SourcePoint ReadPoint(const JsonCursor& at);

struct SourceRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// [x1, y1, x2, y2] with x1 <= x2 and y1 <= y2.
SourceRect ReadRect(const JsonCursor& at);

// The names of one kind of thing in a source ("area", "placement"), by index. Things need no
// name unless something refers to them; every name is unique within its kind.
class NameIndex {
public:
    explicit NameIndex(std::string kind) : m_kind(std::move(kind)) {}

    // Registers the element's optional "name"; fails when the name is already taken.
    void Add(const JsonCursor& element);
    // The index of the thing the name at `at` refers to; fails when there is none.
    int Find(const JsonCursor& at) const;
    // Its name, or "<kind> <index>" when it has none.
    std::string Label(int index) const;
    int Count() const { return static_cast<int>(m_names.size()); }

private:
    std::string m_kind;
    std::map<std::string, int> m_indices;
    std::vector<std::string> m_names;
};

}  // namespace content
