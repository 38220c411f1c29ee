/*
 * Loads an action: reads its file, finds the sheet it draws from among those already loaded,
 * checks the parsed records against that sheet and only then builds the motions. The order
 * matters, because the frame indices cannot be judged until the sheet is known. Failures found
 * here are reported through the ByteReader at the offset of the field or record concerned.
 */
#include "resource/CXAction.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "format/ActionFile.h"
#include "format/AssetBytes.h"
#include "format/ByteReader.h"
#include "resource/FindByName.h"
#include "resource/MotionFrameOption.h"

namespace {

// The checks only the game can make, against the sheet found: every frame index names a frame
// of it and every delay fits in steps. Logs the first fault at its offset.
bool CheckAgainstSheet(ByteReader& r, const ActionFileDesc& desc, const CXFrame& sheet) {
    const int64_t frameCount = sheet.GetCountFrame();
    const auto outside = [frameCount](int64_t index) { return index < 0 || index >= frameCount; };
    const std::string ofSheet =
        " outside sheet " + sheet.GetName() + ".anf (" + std::to_string(frameCount) + " frames)";
    for (const MotionDesc& motion : desc.motions) {
        int64_t delayFromStart = 0;
        for (const MotionFrameDesc& frame : motion.frames) {
            if (outside(frame.frameIndex)) {
                return r.FailAt(frame.offset,
                                "frame index " + std::to_string(frame.frameIndex) + ofSheet);
            }
            // The second index counts only with its flag set, and its sign is ignored: -3 is
            // tested as frame 3. Widening before taking the absolute value keeps the lowest 32-bit
            // number from overflowing.
            if ((frame.optionFlags & kFrameOptionSecondary) &&
                outside(std::llabs(int64_t{frame.frameIndex2}))) {
                return r.FailAt(
                    frame.frameIndex2Offset,
                    "secondary frame index " + std::to_string(frame.frameIndex2) + ofSheet);
            }
            int delay = 0;
            const size_t secondsAt = frame.offset + 20;
            if (!CXMotionFrame::ConvertSecondsToDelay(frame.seconds, &delay)) {
                return r.FailAt(secondsAt, "duration " + std::to_string(frame.seconds) +
                                               " s has no step count");
            }
            // Tested after each frame, so every running sum fits an int, not just the last:
            // 2000000000 steps followed by 200000000 fail at the second frame.
            delayFromStart += delay;
            if (delayFromStart < INT32_MIN || delayFromStart > INT32_MAX) {
                return r.FailAt(secondsAt, "the motion's total delay overflows");
            }
        }
    }
    return true;
}

}  // namespace

CXAction::~CXAction() {
    ReleaseData();
}

int CXAction::InitData(const std::string& name, CXFrame* const* sheets, int count) {
    ReleaseData();
    const std::string fileName = name + ".act";
    const std::optional<std::vector<uint8_t>> bytes = ReadAssetOrLog(fileName);
    if (!bytes) return 0;
    ByteReader r(*bytes, fileName);
    ActionFileDesc desc;
    if (!ParseActionFile(r, &desc)) return 0;

    // Borrowed, not owned: ReleaseData only drops the pointer, so the sheet must outlive the
    // action.
    m_frame = FindFirstByName(sheets, count, desc.sheetName);
    if (!m_frame) {
        // The action name is left unread, as the set loader expects of a failed action.
        return r.FailAt(desc.sheetNameOffset,
                        "sheet " + desc.sheetName + " (" + desc.sheetName + ".anf) is not loaded");
    }
    m_name = std::move(desc.actionName);
    if (!CheckAgainstSheet(r, desc, *m_frame)) return 0;

    m_motions.reserve(desc.motions.size());
    for (const MotionDesc& record : desc.motions) {
        auto motion = std::make_unique<CXMotion>();
        const int used = motion->InitData(record, m_frame);
        // Stored before its result is tested, so a motion that failed to build stays in the list
        // until ReleaseData.
        m_motions.push_back(std::move(motion));
        if (used < 0) return r.FailAt(record.offset, "motion cannot be built");
    }
    return 1;
}

void CXAction::ReleaseData() {
    m_name.clear();
    m_motions.clear();
    m_frame = nullptr;
}
