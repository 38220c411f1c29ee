/*
 * Picks a design resolution by comparing height / width with 3:4 and 1:2 first, and then the width
 * with 960 and 1280.
 */
#include "app/ScreenFitting.h"

#include <algorithm>

using engine::ResolutionPolicy;

std::optional<ScreenFitting::Fit> ScreenFitting::Compute(float width, float height) {
    const float ratio = height / width;

    // Taller than 4:3 (portrait included): the whole design area stays visible. Exactly 4:3
    // belongs to the wider screens below.
    if (ratio > 0.75f) {
        if (width > 1280) return Fit{{1280, 960}, ResolutionPolicy::ShowAll};
        if (width < 960) {
            if (ratio >= 1) return Fit{{960, 960}, ResolutionPolicy::ShowAll};
            // Keeps the screen's shape at width 960: 800 × 700 gives 960 × 840.
            return Fit{{960, height * 960 / width}, ResolutionPolicy::ShowAll};
        }
        return Fit{{width, std::min(height, 960.0f)}, ResolutionPolicy::ShowAll};
    }
    // The width plays no part for screens of 2:1 and wider.
    if (ratio <= 0.5f) return Fit{{1280, 640}, ResolutionPolicy::FixedHeight};
    if (width > 1280) return Fit{{1280, 960}, ResolutionPolicy::FixedWidth};
    if (width < 960) return Fit{{960, 640}, ResolutionPolicy::FixedWidth};
    return std::nullopt;
}
