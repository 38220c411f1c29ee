#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "resource/CXMotionFrame.h"

class CXFrame;
struct MotionDesc;

// An ordered list of motion frames with the attribute word the rules read for the whole motion.
class CXMotion {
public:
    CXMotion() = default;
    ~CXMotion();
    CXMotion(const CXMotion&) = delete;
    CXMotion& operator=(const CXMotion&) = delete;

    // Builds the motion from its parsed record (instead of a pointer into the file). Returns the
    // bytes the record takes in the file, or -1 when it has no frames or a frame fails; the
    // frames built before the failure stay until ReleaseData.
    int InitData(const MotionDesc& record, const CXFrame* sheet);
    void ReleaseData();

    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    int GetCountMotionFrame() const { return static_cast<int>(m_frames.size()); }
    // Not range-tested: callers pass indices the loaders have checked.
    const CXMotionFrame* GetMotionFrame(int index) const {
        return m_frames[static_cast<size_t>(index)].get();
    }

private:
    uint32_t m_attr = 0;
    std::vector<std::unique_ptr<CXMotionFrame>> m_frames;
};
