#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/art/Canvas.h"

namespace content {

// PNG bytes of an RGBA image: 8 bits per channel, straight alpha, no time or text chunks, so
// the same pixels always give the same bytes. Throws std::runtime_error when libpng fails.
std::vector<uint8_t> EncodePng(const Canvas& image);
// Writes EncodePng's bytes; throws std::runtime_error naming the path when it cannot.
void WritePngFile(const Canvas& image, const std::string& path);

}  // namespace content
