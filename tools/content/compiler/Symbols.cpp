/*
 * Stores the names the compiler's stages define and turns them back into the indexes that later
 * stages need. Adding goes through AddUnique and lookup by name through FindNamed, so duplicates
 * and unknown names are reported alike for all kinds, at the cursor the caller passes. The Find
 * functions of the symbol structs return -1 for a missing name; the Symbols methods built on them
 * turn that into an error. Something must be added before it is looked up.
 */
#include "content/compiler/Symbols.h"

#include "content/compiler/JsonCursor.h"

namespace content {
namespace {

template <class Map, class T>
void AddUnique(Map& map, const std::string& kind, T value, const JsonCursor& at) {
    // Copied before the value is moved, as the name is needed both as the key and, after the move,
    // for the message.
    const std::string name = value.name;
    if (!map.emplace(name, std::move(value)).second) {
        at.Fail("a " + kind + " named \"" + name + "\" is defined twice");
    }
}

template <class Map>
const typename Map::mapped_type& FindNamed(const Map& map, const std::string& kind,
                                           const std::string& name, const JsonCursor& at) {
    auto it = map.find(name);
    if (it == map.end()) at.Fail("no " + kind + " named \"" + name + "\"");
    // A reference into the map. std::map does not move its elements, so it stays valid while
    // further symbols are added.
    return it->second;
}

}  // namespace

int SheetSymbols::TextureOf(int frame) const {
    const size_t at = static_cast<size_t>(frame);
    // The sign is tested as well as the size, because a negative frame turns into a huge size_t.
    // Any index without an entry gives texture 0.
    return frame >= 0 && at < frameTextures.size() ? frameTextures[at] : 0;
}

int ActionSymbols::FindMotion(const std::string& motion) const {
    for (size_t i = 0; i < motions.size(); ++i) {
        // If two motions share a name, the earlier one is found.
        if (motions[i].name == motion) return static_cast<int>(i);
    }
    return -1;
}

int PatternSetSymbols::FindPattern(const std::string& pattern) const {
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].name == pattern) return static_cast<int>(i);
    }
    return -1;
}

void Symbols::AddSheet(SheetSymbols sheet, const JsonCursor& at) {
    AddUnique(m_sheets, "sheet", std::move(sheet), at);
}

void Symbols::AddAction(ActionSymbols action, const JsonCursor& at) {
    AddUnique(m_actions, "action", std::move(action), at);
}

void Symbols::AddPatternSet(PatternSetSymbols set, const JsonCursor& at) {
    // The map is keyed by name only, so a code used twice has to be searched for. This runs before
    // the name check: a set that repeats both name and code is reported for its code.
    for (const auto& [name, other] : m_patternSets) {
        if (other.code == set.code) {
            at.Fail("pattern code " + std::to_string(set.code) + " is already used by \"" + name +
                    "\"");
        }
    }
    AddUnique(m_patternSets, "pattern set", std::move(set), at);
}

void Symbols::AddObjectTypeList(ObjectTypeListSymbols list, const JsonCursor& at) {
    AddUnique(m_objectTypeLists, "object-type list", std::move(list), at);
}

const SheetSymbols& Symbols::Sheet(const std::string& name, const JsonCursor& at) const {
    return FindNamed(m_sheets, "sheet", name, at);
}

const ActionSymbols& Symbols::Action(const std::string& name, const JsonCursor& at) const {
    return FindNamed(m_actions, "action", name, at);
}

const PatternSetSymbols& Symbols::PatternSet(const std::string& name, const JsonCursor& at) const {
    return FindNamed(m_patternSets, "pattern set", name, at);
}

const PatternSetSymbols& Symbols::PatternSetWithCode(uint32_t code, const JsonCursor& at) const {
    for (const auto& [name, set] : m_patternSets) {
        // AddPatternSet keeps codes unique, so the first match is the only one.
        if (set.code == code) return set;
    }
    at.Fail("no pattern set with code " + std::to_string(code));
}

const ObjectTypeListSymbols& Symbols::ObjectTypeList(const std::string& name,
                                                     const JsonCursor& at) const {
    return FindNamed(m_objectTypeLists, "object-type list", name, at);
}

int Symbols::Frame(const std::string& sheet, const std::string& frame, const JsonCursor& at) const {
    // Fails here if the sheet is unknown, so the message below is only about the frame.
    const SheetSymbols& s = Sheet(sheet, at);
    auto it = s.frames.find(frame);
    if (it == s.frames.end()) at.Fail("no frame named \"" + frame + "\" in sheet " + sheet);
    return it->second;
}

int Symbols::Motion(const std::string& action, const std::string& motion,
                    const JsonCursor& at) const {
    // An unknown action fails inside Action; the -1 of an unknown motion is caught on the next
    // line and never reaches the caller.
    const int index = Action(action, at).FindMotion(motion);
    if (index < 0) at.Fail("no motion named \"" + motion + "\" in action " + action);
    return index;
}

int Symbols::Pattern(const std::string& set, const std::string& pattern,
                     const JsonCursor& at) const {
    const int index = PatternSet(set, at).FindPattern(pattern);
    if (index < 0) at.Fail("no pattern named \"" + pattern + "\" in pattern set " + set);
    return index;
}

}  // namespace content
