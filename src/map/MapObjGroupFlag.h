#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Map-object group flags: the kind of a group and, for result-map groups, when it is shown.
constexpr uint32_t kGroupHammer = 0x00020000;  // multi-joint hammer; the last object is the head
constexpr uint32_t kGroupEmblem = 0x00040000;  // moving emblem group; read, never acted on
constexpr uint32_t kGroupTrain = 0x08000000;   // moves by its speed each step, restarts each cycle
constexpr uint32_t kGroupTrainToLeft = 0x80000000;    // with kGroupTrain: moves toward -x
constexpr uint32_t kGroupTrainToRight = 0x40000000;   // with kGroupTrain: moves toward +x
constexpr uint32_t kGroupResultByCycle = 0x04000000;  // result-map group chosen by its cycle
// Result-map groups slid in under the stage result's conditions.
constexpr uint32_t kGroupResultMapMode = 0x00080000;   // map mode ended; also the result digits
constexpr uint32_t kGroupResultTimeOver = 0x00200000;  // stage mode: time ran out
constexpr uint32_t kGroupResultRecord = 0x00400000;    // a new record
constexpr uint32_t kGroupResultFailed = 0x00800000;    // stage mode: the stage failed
constexpr uint32_t kGroupResultCleared = 0x01000000;   // stage mode: the stage was cleared
constexpr uint32_t kGroupResultBoard = 0x02000000;     // its last object is the result object

inline constexpr NamedBit kMapObjGroupFlagNames[] = {
    {kGroupHammer, "Hammer"},
    {kGroupEmblem, "Emblem"},
    {kGroupTrain, "Train"},
    {kGroupTrainToLeft, "TrainToLeft"},
    {kGroupTrainToRight, "TrainToRight"},
    {kGroupResultByCycle, "ResultByCycle"},
    {kGroupResultMapMode, "ResultMapMode"},
    {kGroupResultTimeOver, "ResultTimeOver"},
    {kGroupResultRecord, "ResultRecord"},
    {kGroupResultFailed, "ResultFailed"},
    {kGroupResultCleared, "ResultCleared"},
    {kGroupResultBoard, "ResultBoard"},
};
