#pragma once

#include <string>

// The first loaded resource of that name: a later file names an earlier one, and names match
// byte for byte (a stored name may hold any bytes, so no C-string comparison). Null entries are
// skipped; `accept` narrows the match (an action of a given sheet, say). Null when none matches.
template <typename T, typename Accept>
T* FindFirstByName(T* const* items, int count, const std::string& name, Accept accept) {
    for (int i = 0; i < count; ++i) {
        if (items[i] && items[i]->GetName() == name && accept(*items[i])) return items[i];
    }
    return nullptr;
}

template <typename T>
T* FindFirstByName(T* const* items, int count, const std::string& name) {
    return FindFirstByName(items, count, name, [](const T&) { return true; });
}
