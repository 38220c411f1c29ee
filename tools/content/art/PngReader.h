#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "content/art/Canvas.h"

namespace content {

// Decodes any PNG into 8-bit RGBA with straight alpha. Throws std::runtime_error when the
// bytes are not a PNG libpng can read.
Canvas DecodePng(std::span<const uint8_t> bytes);
// Throws std::runtime_error naming the path when it cannot read or decode it.
Canvas ReadPngFile(const std::string& path);

}  // namespace content
