#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Event terms attribute bits of a pattern link (one byte): when the link fires at once instead
// of waiting for its switch frame.
// Damage link: listed in the pattern's damage links; fired with the damage event it switches at
// once and starts the damage reaction.
constexpr uint8_t kLinkTermsDamage = 0x20;
constexpr uint8_t kLinkTermsAtOnceOnEvent2 = 0x40;  // at once when the events include 0x2
constexpr uint8_t kLinkTermsAtOnceOnAttack = 0x80;  // at once on the attack event 0x8

inline constexpr NamedBit kLinkTermsAttrNames[] = {
    {kLinkTermsDamage, "Damage"},
    {kLinkTermsAtOnceOnEvent2, "AtOnceOnEvent2"},
    {kLinkTermsAtOnceOnAttack, "AtOnceOnAttack"},
};
