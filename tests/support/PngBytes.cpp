#include "support/PngBytes.h"

namespace testing_support {

std::vector<uint8_t> PngHeaderBytes(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto be32 = [&b](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(v >> shift));
    };
    be32(13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    be32(width);
    be32(height);
    b.insert(b.end(), {8, 6, 0, 0, 0});
    be32(0);  // the CRC, which the header check does not read
    return b;
}

}  // namespace testing_support
