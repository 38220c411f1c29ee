#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "resource/CXAttackRoute.h"
#include "resource/CXPattern.h"

class CXAction;
class CXFrame;

// A pattern set: the behaviour graph of one kind of character or animated object, identified by
// its pattern code. Loaded after the sheets and actions of its resource set, which it refers to
// by name; its patterns, links and routes are shared read-only by everything that plays them.
class CXPatternMgr {
public:
    // The log line of a made attack route whose pattern plays no attack motion.
    static constexpr const char* kAttackMotionFailLine = "Error Set Attack Motion Fail!";

    CXPatternMgr() = default;
    ~CXPatternMgr();
    CXPatternMgr(const CXPatternMgr&) = delete;
    CXPatternMgr& operator=(const CXPatternMgr&) = delete;

    // Loads "<name>.pts" against the loaded sheets and actions. The set's sheet is the first
    // sheet whose stored name equals the file's (none is no error); its action list holds the
    // actions its file names, in file order, skipping names no loaded action has. Returns 1 on
    // success, 0 on failure (one log line); what was built stays until ReleaseData.
    int InitData(const std::string& name, CXFrame* const* sheets, int sheetCount,
                 CXAction* const* actions, int actionCount);
    // Deletes the made attack routes, then the patterns. Safe at any time, also twice.
    void ReleaseData();

    uint32_t GetPatternCode() const { return m_patternCode; }
    // The name it was loaded by (the file is the name with ".pts"); empty when not loaded.
    const std::string& GetName() const { return m_name; }
    // Indices are not range-tested.
    int GetCountPattern() const { return m_countPattern; }
    const CXPattern* GetPattern(int index) const { return &m_patterns[static_cast<size_t>(index)]; }
    // Null when no loaded sheet has the name the file gives.
    const CXFrame* GetXFrame() const { return m_frame; }
    float GetAverageCrashWidth() const { return m_averageCrashWidth; }
    int GetCountMadeAttackRoute() const { return m_countMadeAttackRoute; }
    // Writable: a fighter fills in step 0 of the made route it commits to.
    CXAttackRoute* GetMadeAttackRoute(int index) {
        return &m_madeAttackRoutes[static_cast<size_t>(index)];
    }
    const CXAttackRoute* GetMadeAttackRoute(int index) const {
        return &m_madeAttackRoutes[static_cast<size_t>(index)];
    }

private:
    uint32_t m_patternCode = 0;
    std::string m_name;
    int m_countPattern = 0;
    std::unique_ptr<CXPattern[]> m_patterns;
    int m_countMadeAttackRoute = 0;
    std::unique_ptr<CXAttackRoute[]> m_madeAttackRoutes;
    const CXFrame* m_frame = nullptr;
    float m_averageCrashWidth = 0;
};
