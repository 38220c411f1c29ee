#pragma once

#include <cstdint>

// Trigger state bits (CXMapTrigger::GetState), written by the world.
// Fired in the current step; the stage turns off every trigger that is on without it.
constexpr uint8_t kTriggerStateFired = 0x80;
// A one-shot trigger that has turned on once: its attribute word is 0 from then on, and no
// chain turns it on again.
constexpr uint8_t kTriggerStateSpent = 0x01;
