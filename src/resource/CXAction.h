#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resource/CXFrame.h"
#include "resource/CXMotion.h"

// A named group of motions drawn from one frame sheet. Patterns, routes and map objects refer to
// its motions by index.
class CXAction {
public:
    CXAction() = default;
    ~CXAction();
    CXAction(const CXAction&) = delete;
    CXAction& operator=(const CXAction&) = delete;

    // Loads "<name>.act". Its sheet is the first of the count loaded sheets whose stored name
    // equals the one in the file. Returns 1 on success, 0 on failure (logged); what was built
    // before a failure stays until ReleaseData.
    int InitData(const std::string& name, CXFrame* const* sheets, int count);
    // Frees the name and the motions. Safe at any time, also twice.
    void ReleaseData();

    // The action name stored in the file (what pattern sets match).
    const std::string& GetName() const { return m_name; }
    const CXFrame* GetFrame() const { return m_frame; }
    int GetCountMotion() const { return static_cast<int>(m_motions.size()); }
    // Not range-tested: callers pass indices the loaders have checked.
    const CXMotion* GetMotion(int index) const {
        return m_motions[static_cast<size_t>(index)].get();
    }

private:
    std::string m_name;
    const CXFrame* m_frame = nullptr;
    std::vector<std::unique_ptr<CXMotion>> m_motions;
};
