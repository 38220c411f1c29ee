#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/ByteReader.h"

// The three files the game writes into its writable directory: the options, the stage clear
// information and the map records. Each description mirrors its file field by field (switches
// as the int32 words stored); the game's own records are built from them by the file manager.
//
// A saved file is the player's, not packaged data: a damaged one must still give the player
// whatever it holds. So the parsers never throw a file away. A file cut short yields every
// value it holds whole, stops at the first one it lacks and fails the reader with one log line
// ("FILE: offset N: short (L of E bytes) ..."); a count beyond what the layout allows is clamped
// with one log line and the parse goes on.

inline constexpr const char* kOptionFileName = "FS.fop";
inline constexpr const char* kStageClearFileName = "stgClr.fss";
inline constexpr const char* kMapRecordFileName = "mRcd.fms";

// FS.fop: the options, 124 bytes; the gaps between the fields are written as zeros.
inline constexpr size_t kOptionFileSize = 124;

struct OptionFileDesc {
    int32_t soundOn = 0;  // non-zero: on
    float volume = 0;
    float volumeCopy = 0;
    int32_t backgroundShown = 0;  // non-zero: shown
    float viewScale = 0;
    float attackButtonScale = 0;
    float leftButtonX = 0;
    float leftButtonY = 0;
    float rightButtonX = 0;
    float rightButtonY = 0;
    int32_t buttonsFollowTouch = 0;
};

// Reads the options over *out: every field the file holds replaces the one in *out and the
// others keep what *out held, so the caller puts its defaults there first (they depend on the
// window). Bytes past the 124 are ignored. False when the file was short.
bool ParseOptionFile(ByteReader& r, OptionFileDesc* out);
std::vector<uint8_t> WriteOptionFile(const OptionFileDesc& desc);

// stgClr.fss: the reached count N, then the clear time of stages 1 … N (seconds).
inline constexpr int32_t kStageCount = 18;
inline constexpr size_t kStageClearFileMaxSize = 4 + 4 * kStageCount;

struct StageClearFileDesc {
    int32_t reachedCount = 0;
    std::vector<int32_t> clearTimes;  // stage s at index s − 1
};

// Replaces *out with the file's content. A count outside 0 … kStageCount is clamped into it
// (one log line). A short file leaves clearTimes with only the times it holds whole, fewer than
// the count. False when the file was short.
bool ParseStageClearFile(ByteReader& r, StageClearFileDesc* out);
// The count, then every entry of clearTimes: whatever the description holds, so a test can
// also build files the game would never write.
std::vector<uint8_t> WriteStageClearFile(const StageClearFileDesc& desc);

// mRcd.fms: the record count, a format mark (a double) and the record size, then the records.
inline constexpr int32_t kMapRecordCount = 5;
inline constexpr double kMapRecordFormatMark = 1.02;
inline constexpr int32_t kMapRecordSize = 12;
inline constexpr size_t kMapRecordFileSize = 16 + kMapRecordSize * kMapRecordCount;

struct MapRecordFileRecord {
    int32_t mapIndex = 0;
    int32_t playType = -1;     // −1: not known yet
    int32_t recordValue = -1;  // −1: no record
};

struct MapRecordFileDesc {
    int32_t recordCount = 0;
    double formatMark = kMapRecordFormatMark;  // read but not checked
    int32_t recordSize = kMapRecordSize;       // read but not checked: records are 12 bytes
    std::vector<MapRecordFileRecord> records;
};

// Replaces *out with the file's content. A count outside 0 … kMapRecordCount is clamped into
// it (one log line). A short file leaves only the records it reaches; the last one may be cut
// short, and the fields it lacks keep an empty record's values (its own position as map index,
// no play type, no record). False when the file was short.
bool ParseMapRecordFile(ByteReader& r, MapRecordFileDesc* out);
// The header fields, then every entry of records.
std::vector<uint8_t> WriteMapRecordFile(const MapRecordFileDesc& desc);
