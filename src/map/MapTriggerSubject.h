#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// The negative values of a trigger's subject index (who may fire it) and object index (who
// receives its events). Indices of 0 and above are placement indices; a subject index below
// kTriggerSubjectEnemies lets nobody fire the trigger (kTriggerSubjectNobody is the one the
// tools write).
constexpr int32_t kTriggerSubjectAnyone = -1;
constexpr int32_t kTriggerSubjectHero = -2;
constexpr int32_t kTriggerSubjectEnemies = -3;  // which ones: kTriggerAttr*Enemy
constexpr int32_t kTriggerObjectFirer = -4;     // the character that fired the trigger
// Nobody fires it: only a chain or the stage rules turn it on.
constexpr int32_t kTriggerSubjectNobody = -5;

// For the tools: the values as stored (two's complement), with their names.
inline constexpr NamedBit kMapTriggerSubjectNames[] = {
    {static_cast<uint32_t>(kTriggerSubjectAnyone), "Anyone"},
    {static_cast<uint32_t>(kTriggerSubjectHero), "Hero"},
    {static_cast<uint32_t>(kTriggerSubjectEnemies), "Enemies"},
    {static_cast<uint32_t>(kTriggerObjectFirer), "Firer"},
    {static_cast<uint32_t>(kTriggerSubjectNobody), "Nobody"},
};
