/*
 * Builds one step of a motion from its parsed record, checking its frame index against the sheet
 * and turning seconds into simulation steps. The caller passes in the delay reached so far, and
 * the new total is stored here for the next frame to build on. Frame infos are pointers into the
 * sheet, so the sheet must outlive this object; only the option block is owned.
 */
#include "resource/CXMotionFrame.h"

#include <cmath>
#include <cstdlib>

#include "format/ActionFile.h"
#include "resource/CXFrame.h"
#include "resource/MotionFrameOption.h"

namespace {

// Whether index, or its absolute value, names a frame of the sheet (no overflow on INT_MIN).
bool IsFrameOf(const CXFrame* sheet, int64_t index) {
    return index >= 0 && index < sheet->GetCountFrame();
}

}  // namespace

CXMotionFrame::~CXMotionFrame() {
    ReleaseData();
}

int CXMotionFrame::InitData(const MotionFrameDesc& record, int delayBefore, const CXFrame* sheet) {
    ReleaseData();
    if (!IsFrameOf(sheet, record.frameIndex)) return -1;
    int delay = 0;
    if (!ConvertSecondsToDelay(record.seconds, &delay)) return -1;
    // Summed in 64 bits, so a total too large for an int is rejected instead of overflowing.
    const int64_t delayFromStart = int64_t{delayBefore} + delay;
    if (delayFromStart < INT32_MIN || delayFromStart > INT32_MAX) return -1;

    m_frameIndex = record.frameIndex;
    m_moveX = static_cast<float>(record.moveX);
    m_moveY = static_cast<float>(record.moveY);
    m_offsetX = static_cast<float>(record.offsetX);
    m_offsetY = static_cast<float>(record.offsetY);
    m_delay = delay;
    m_delayFromStart = static_cast<int>(delayFromStart);
    m_frameInfo = sheet->GetXFrameInfo(record.frameIndex);
    m_attr = record.attr;
    // Without option flags no block is allocated, and GetOption returns null.
    if (record.optionFlags != 0) {
        auto option = std::make_unique<S_MOTION_FRAME_OPTION>();
        option->flags = record.optionFlags;
        if (record.optionFlags & kFrameOptionQuietInAir) {
            for (int i = 0; i < 4; ++i)
                option->values[i] = record.optionValues[i];
        }
        if (record.optionFlags & kFrameOptionSound) {
            option->soundByte = record.soundByte;
            option->soundNumber = record.soundNumber;
        }
        if (record.optionFlags & kFrameOptionSecondary) {
            // The index may be negative: -5 selects the info of frame 5, while frameIndex2 below
            // keeps the -5 and so its sign. Widening comes first because the absolute value of
            // INT_MIN does not fit in an int.
            const int64_t index2 = std::llabs(int64_t{record.frameIndex2});
            if (!IsFrameOf(sheet, index2)) return -1;
            option->frameInfo2 = sheet->GetXFrameInfo(static_cast<int>(index2));
            option->frameIndex2 = record.frameIndex2;
            option->offsetX2 = static_cast<float>(record.offsetX2);
            option->offsetY2 = static_cast<float>(record.offsetY2);
        }
        // Attached only once complete, so a bad second index leaves the frame without an option
        // block.
        m_option = std::move(option);
    }
    return static_cast<int>(MotionFrameRecordSize(record.optionFlags));
}

void CXMotionFrame::ReleaseData() {
    m_option.reset();
}
