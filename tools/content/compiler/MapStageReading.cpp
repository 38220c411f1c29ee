/*
 * Turns JSON points, rectangles and optional names into plain values and indices, and fails at the
 * source position when the shape is wrong. NameIndex numbers elements in the order Add sees them,
 * so a name must have been added before Find can resolve a reference to it.
 */
#include "content/compiler/MapStageReading.h"

#include <algorithm>

namespace content {

SourcePoint ReadPoint(const JsonCursor& at) {
    if (!at.IsArray() || at.Size() != 2) at.Fail("expected a point [x, y]");
    return {at[0].Int(), at[1].Int()};
}

SourceRect ReadRect(const JsonCursor& at) {
    if (!at.IsArray() || at.Size() != 4) at.Fail("expected a rectangle [x1, y1, x2, y2]");
    const SourceRect r{at[0].Int(), at[1].Int(), at[2].Int(), at[3].Int()};
    if (r.x1 > r.x2) at.Fail("x1 is right of x2");
    if (r.y1 > r.y2) at.Fail("y1 is below y2");
    return r;
}

void NameIndex::Add(const JsonCursor& element) {
    std::string name;
    if (auto at = element.Optional("name")) {
        name = at->Name();
        // Count() is still the size before the push below, so it is this element's own index.
        // Unnamed elements take up an index too.
        if (!m_indices.emplace(name, Count()).second) {
            at->Fail("a " + m_kind + " named \"" + name + "\" is defined twice");
        }
    }
    m_names.push_back(std::move(name));
}

int NameIndex::Find(const JsonCursor& at) const {
    const std::string name = at.Name();
    auto it = m_indices.find(name);
    if (it == m_indices.end()) at.Fail("no " + m_kind + " named \"" + name + "\"");
    return it->second;
}

std::string NameIndex::Label(int index) const {
    const std::string& name = m_names[static_cast<size_t>(index)];
    return name.empty() ? m_kind + " " + std::to_string(index) : "\"" + name + "\"";
}

}  // namespace content
