#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace content {

// An 8-bit colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    friend bool operator==(Rgba, Rgba) = default;
};

// "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
std::optional<Rgba> ParseHexColor(const std::string& text);

// The colour part way from a to b (t = 0 gives a, 1 gives b); alpha is a's.
Rgba MixColor(Rgba a, Rgba b, float t);

}  // namespace content
