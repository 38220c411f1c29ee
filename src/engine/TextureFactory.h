#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Texture.h"

namespace engine {

// Turns the bytes of a PNG file into a texture. Returns null and fills error on failure.
class TextureFactory {
public:
    virtual ~TextureFactory() = default;
    virtual std::unique_ptr<Texture> CreateFromPng(const uint8_t* bytes, size_t size,
                                                   std::string* error) = 0;
};

}  // namespace engine
