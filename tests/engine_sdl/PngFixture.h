#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace engine::test {

// PNG bytes of a w×h image whose pixel (x, y) (top-left origin) is pixel(x, y); empty when
// encoding fails.
inline std::vector<uint8_t> EncodePng(int w, int h,
                                      const std::function<Color4B(int x, int y)>& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const Color4B c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // A small image never compresses to more than its raw size plus the format's overhead.
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4 * 2 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
    const Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (!ok || size <= 0) return {};
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

inline std::vector<uint8_t> SolidPng(int w, int h, Color4B color) {
    return EncodePng(w, h, [color](int, int) { return color; });
}

}  // namespace engine::test
