#pragma once

#include <cstdint>

#include "base/NamedBit.h"

// Add option bits of a pattern link: read when the link is taken, or when an attack lands that
// the link brought the attacker into.
constexpr uint32_t kLinkAddDamageEighth = 0x00080000;    // damage up by one eighth
constexpr uint32_t kLinkAddReserveAttack = 0x00200000;   // taking it reserves the next attack
constexpr uint32_t kLinkAddHalveToughness = 0x00400000;  // the victim's toughness is halved
// A quarter more knock-back plus one; the victim's toughness down by one sixteenth.
constexpr uint32_t kLinkAddKnockBack = 0x01000000;
// Damage up by one half; with the bonus-score route bit, a score bonus.
constexpr uint32_t kLinkAddDamageHalf = 0x02000000;

inline constexpr NamedBit kLinkAddOptionNames[] = {
    {kLinkAddDamageEighth, "DamageEighth"},     {kLinkAddReserveAttack, "ReserveAttack"},
    {kLinkAddHalveToughness, "HalveToughness"}, {kLinkAddKnockBack, "KnockBack"},
    {kLinkAddDamageHalf, "DamageHalf"},
};
