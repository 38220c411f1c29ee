#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// The smallest bytes a PNG header check accepts: the signature and an IHDR chunk of the given
// size (RGBA, 8 bits). Enough for the header-only texture factory the test engine uses.
std::vector<uint8_t> PngHeaderBytes(uint32_t width, uint32_t height);

}  // namespace testing_support
