#pragma once

#include <cstdint>

struct S_CHARACTER_INFO;

// Places in the attack formation (S_INFO_IN_ATTACK_FORMATION::place).
constexpr int8_t kFormationPlaceNone = 0;
constexpr int8_t kFormationPlaceReserve = 1;
constexpr int8_t kFormationPlaceLeft = 2;
constexpr int8_t kFormationPlaceRight = 3;
constexpr int8_t kFormationPlaceLeftPast = 4;   // left member now standing right of the hero
constexpr int8_t kFormationPlaceRightPast = 5;  // right member now standing left of the hero
constexpr int8_t kFormationPlaceSwap = 6;       // marked to swap with the member ahead

// A fighter's place in the attack formation; the hero's record holds the ends of his land.
struct S_INFO_IN_ATTACK_FORMATION {
    static constexpr float kNoWallLeft = -100000;
    static constexpr float kNoWallRight = 100000;

    int8_t place = kFormationPlaceNone;
    int index = 0;                       // in its queue, 0 = front
    S_CHARACTER_INFO* ahead = nullptr;   // the member one place nearer to the hero
    S_CHARACTER_INFO* behind = nullptr;  // the member one place further out
    float slotX = 0;                     // where the member should stand
    float leftEdge = 0;                  // hero: the ends of his land
    float rightEdge = 0;
    float leftWall = kNoWallLeft;  // hero: the edge when a wall bounds the land there
    float rightWall = kNoWallRight;
    uint8_t crowded = 0;  // too little room behind the member
};
