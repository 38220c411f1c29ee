/*
 * Builds a motion's frames in order, handing each one the running delay of those before it, and
 * stops at the first frame that fails.
 */
#include "resource/CXMotion.h"

#include "format/ActionFile.h"

CXMotion::~CXMotion() {
    ReleaseData();
}

int CXMotion::InitData(const MotionDesc& record, const CXFrame* sheet) {
    ReleaseData();
    m_attr = record.attr;
    if (record.frames.empty()) return -1;
    m_frames.reserve(record.frames.size());
    int delayFromStart = 0;
    for (const MotionFrameDesc& frameRecord : record.frames) {
        auto frame = std::make_unique<CXMotionFrame>();
        const int used = frame->InitData(frameRecord, delayFromStart, sheet);
        if (used < 0) return -1;
        // Delays of 3, 0 and 5 steps give delays from start of 3, 3 and 8.
        delayFromStart = frame->GetDelayFromStart();
        m_frames.push_back(std::move(frame));
    }
    return static_cast<int>(MotionRecordSize(record));
}

void CXMotion::ReleaseData() {
    m_frames.clear();
}
