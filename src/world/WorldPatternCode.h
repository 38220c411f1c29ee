#pragma once

#include <cstdint>

// Pattern codes the world recognises its interface and menu objects by.
constexpr uint32_t kPatternCodePinLeft = 12;   // interface object pinned 80 from the left edge
constexpr uint32_t kPatternCodePinRight = 14;  // pinned 80 from the right edge
constexpr uint32_t kPatternCodeAttackButton = 10001;  // attack button; placed facing left: left
constexpr uint32_t kPatternCodeMoveToMarker = 10010;  // the mark shown where a move goes
constexpr uint32_t kPatternCodeBottomMenu = 10100;    // item of the bottom menu cascade
