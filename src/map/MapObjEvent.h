#pragma once

#include <cstdint>

// Event bits and values a map object's event patterns answer, in the event-bit encoding of the
// pattern sets' link trigger bits.

// Sent to a running event pattern when its object is touched, grabbed or triggered again.
constexpr uint32_t kMapObjEventPoke = 0x00400000;

// The event-pattern number a trigger sends when it turns off. It names no pattern, so an idle
// object stays idle, while a running pattern is poked as by any other start.
constexpr int kMapObjEventPatternOff = 0x00800000;
