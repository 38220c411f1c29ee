#pragma once

#include <cstdint>
#include <memory>

#include "resource/CXFrameInfo.h"
#include "resource/MotionDelay.h"
#include "resource/S_MOTION_FRAME_OPTION.h"

class CXFrame;
struct MotionFrameDesc;

// One step of a motion: a frame of the action's sheet shown for a number of simulation steps,
// the move made when it becomes current and the attribute word the per-step rules read.
class CXMotionFrame {
public:
    // The duration of one simulation step as the data counts it.
    static constexpr float kSecondsPerStep = kMotionSecondsPerStep;

    CXMotionFrame() = default;
    ~CXMotionFrame();
    CXMotionFrame(const CXMotionFrame&) = delete;
    CXMotionFrame& operator=(const CXMotionFrame&) = delete;

    // Builds the frame from its parsed record (instead of a pointer into the file). delayBefore
    // is the previous frame's delay from start (0 for a motion's first frame). Returns the bytes
    // the record takes in the file, or -1 when a frame index lies outside the sheet or the delay
    // does not fit in steps.
    int InitData(const MotionFrameDesc& record, int delayBefore, const CXFrame* sheet);
    // Frees the option block.
    void ReleaseData();

    // Steps a frame of that many seconds lasts: truncated toward zero. False when the result
    // does not fit in an int (not a number, infinite or too large).
    static bool ConvertSecondsToDelay(float seconds, int* delay) {
        return ::ConvertSecondsToDelay(seconds, delay);
    }

    uint32_t GetAttr() const { return m_attr; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    int GetFrameIndex() const { return m_frameIndex; }
    const CXFrameInfo* GetFrameInfo() const { return m_frameInfo; }
    // Only valid when the option block has kFrameOptionSecondary.
    const CXFrameInfo* GetFrameInfo2() const { return m_option ? m_option->frameInfo2 : nullptr; }
    // Null when the frame has no option block.
    const S_MOTION_FRAME_OPTION* GetOption() const { return m_option.get(); }
    // Added to the owner's position (x times its facing) when the frame becomes current.
    float GetMoveX() const { return m_moveX; }
    float GetMoveY() const { return m_moveY; }
    // The frame's position from the motion's start, for jumps between frames.
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    // Steps this frame stays current.
    int GetDelay() const { return m_delay; }
    // This frame's delay plus those of every earlier frame of the motion.
    int GetDelayFromStart() const { return m_delayFromStart; }

private:
    int m_frameIndex = 0;
    float m_moveX = 0;
    float m_moveY = 0;
    float m_offsetX = 0;
    float m_offsetY = 0;
    int m_delay = 0;
    int m_delayFromStart = 0;
    const CXFrameInfo* m_frameInfo = nullptr;
    uint32_t m_attr = 0;
    std::unique_ptr<S_MOTION_FRAME_OPTION> m_option;
};
