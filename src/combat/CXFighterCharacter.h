#pragma once

#include <cstdint>

#include "base/SharedTypes.h"
#include "character/CXSmartCharacter.h"

// The character that fights: the hero and every enemy. For now it carries what the world needs
// of it (placement, roles, movement, the main menu's parade); the fighting logic itself (the
// fight record, action plans and forecasts, following attack and avoid routes, attack reserve
// and counters) is added by the combat work.
class CXFighterCharacter : public CXSmartCharacter {
public:
    CXFighterCharacter() = default;

    // The main menu sends a figure that has walked off back to the end of the parade: pattern 0
    // of its set at point, frame 0 from cycle, facing right and walking right, tinted with the
    // given colour, active (and entered when the pattern is in play and the point in the map).
    // The hit points stay as they are.
    void ReEnterMenuParade(const POS_POINT& point, int cycle, uint8_t r, uint8_t g, uint8_t b);
};
