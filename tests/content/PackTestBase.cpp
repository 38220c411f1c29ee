/*
 * Loads the named resources in the order of their dependencies and finds them again by a linear
 * search that returns null when the name is unknown.
 */
#include "content/PackTestBase.h"

#include "data/CXFileManager.h"

void PackTestBase::LoadPack(std::span<const char* const> sheets,
                            std::span<const char* const> actions,
                            std::span<const char* const> patternSets) {
    // Actions are resolved against the loaded sheets, and pattern sets against both, so the order
    // is fixed. A failed step leaves this function only, and no set names are recorded.
    ASSERT_EQ(CXFileManager::LoadFrame(&m_sheets, sheets), 1);
    ASSERT_EQ(CXFileManager::LoadAction(&m_actions, actions, m_sheets.Items()), 1);
    ASSERT_EQ(CXFileManager::LoadPattern(&m_sets, patternSets, m_sheets.Items(), m_actions.Items()),
              1);
    m_setNames.assign(patternSets.begin(), patternSets.end());
}

const CXFrame* PackTestBase::Sheet(const std::string& name) const {
    for (const CXFrame* s : m_sheets.Items()) {
        if (s->GetName() == name) return s;
    }
    return nullptr;
}

const CXAction* PackTestBase::Action(const std::string& name) const {
    for (const CXAction* a : m_actions.Items()) {
        if (a->GetName() == name) return a;
    }
    return nullptr;
}

const CXPatternMgr* PackTestBase::Set(const std::string& name) const {
    for (size_t i = 0; i < m_setNames.size(); ++i) {
        // Names and sets are matched by position in the list given to LoadPack.
        if (name == m_setNames[i]) return m_sets.Get(static_cast<int>(i));
    }
    return nullptr;
}
