#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/ByteReader.h"

// An action file (.act): an 8-byte header, the motion count, the name of the frame sheet the
// action draws from, the action name and the motions with their motion frames.

// One motion-frame record: 29 bytes plus the option parts its flags name.
struct MotionFrameDesc {
    int32_t frameIndex = 0;  // into the action's sheet
    int32_t moveX = 0;       // moves the owner when the frame becomes current
    int32_t moveY = 0;
    int32_t offsetX = 0;  // position from the motion's start
    int32_t offsetY = 0;
    float seconds = 0;  // duration
    uint32_t attr = 0;  // motion-frame attribute word
    uint8_t optionFlags = 0;
    std::array<uint32_t, 4> optionValues = {};  // flag 0x80
    uint8_t soundByte = 0;                      // flag 0x40
    int32_t soundNumber = 0;                    // flag 0x40
    int32_t frameIndex2 = 0;                    // flag 0x01: signed, the sign is the draw order
    int32_t offsetX2 = 0;                       // flag 0x01
    int32_t offsetY2 = 0;                       // flag 0x01

    size_t offset = 0;             // where the record starts (not written)
    size_t frameIndex2Offset = 0;  // where frameIndex2 lies, when present (not written)

    // Every field takes part, the recorded offsets included.
    friend bool operator==(const MotionFrameDesc&, const MotionFrameDesc&) = default;
};

struct MotionDesc {
    std::string name;   // not used by the game; at most 255 bytes (longer ones are cut)
    uint32_t attr = 0;  // motion attribute word
    std::vector<MotionFrameDesc> frames;  // at least one

    size_t offset = 0;  // where the record starts (not written)

    friend bool operator==(const MotionDesc&, const MotionDesc&) = default;
};

struct ActionFileDesc {
    std::array<uint8_t, 8> header = {};  // kept as it stands; the game does not read it
    std::string sheetName;               // the sheet's stored name
    std::string actionName;
    // A stored motion count below 1 parses as no motions.
    std::vector<MotionDesc> motions;

    size_t sheetNameOffset = 0;  // where the sheet name's length lies (not written)

    friend bool operator==(const ActionFileDesc&, const ActionFileDesc&) = default;
};

constexpr size_t kMotionFrameRecordMinSize = 29;
// A motion record with an empty name and no frames.
constexpr size_t kMotionRecordMinSize = 1 + 1 + 4 + 4;

// Bytes a motion-frame record with these option flags takes.
size_t MotionFrameRecordSize(uint8_t optionFlags);
// Bytes a motion record takes, its frames included.
size_t MotionRecordSize(const MotionDesc& motion);

// Fails (one log line) on truncation, a sheet or action name of 64 bytes or more and a motion
// with fewer than one frame. Option flag bits other than 0x80, 0x40 and 0x01 add no part.
bool ParseActionFile(ByteReader& r, ActionFileDesc* out);
std::vector<uint8_t> WriteActionFile(const ActionFileDesc& desc);
