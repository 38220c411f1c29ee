#pragma once

#include <memory>
#include <vector>

// One kind of loaded resource of a resource set (its sheets, its actions or its pattern sets),
// owned in load order. The loaders and the world take such arrays as (pointer array, count), so
// the plain pointers are kept beside the owners.
template <typename T>
class ResourceArray {
public:
    ResourceArray() = default;
    ~ResourceArray() { Release(); }
    ResourceArray(const ResourceArray&) = delete;
    ResourceArray& operator=(const ResourceArray&) = delete;

    // A new, empty item at the end; it counts as present even before it has loaded.
    T* Add() {
        m_owned.push_back(std::make_unique<T>());
        m_items.push_back(m_owned.back().get());
        return m_items.back();
    }
    // Frees the items in load order. Safe at any time, also twice.
    void Release() {
        for (std::unique_ptr<T>& item : m_owned)
            item.reset();
        m_owned.clear();
        m_items.clear();
        m_complete = false;
    }

    // Set once every item of a load has succeeded; a partly loaded array is present but not
    // complete, and is loaded again from the start when asked.
    void SetComplete() { m_complete = true; }
    bool IsComplete() const { return m_complete; }

    T* const* Data() const { return m_items.data(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Null outside the array.
    T* Get(int index) const {
        return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)] : nullptr;
    }
    const std::vector<T*>& Items() const { return m_items; }

private:
    std::vector<std::unique_ptr<T>> m_owned;
    std::vector<T*> m_items;
    bool m_complete = false;
};
