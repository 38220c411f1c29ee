#pragma once

#include "engine/TextureFactory.h"

namespace engine {

// A texture factory without a renderer: it checks the PNG signature and header and keeps only
// the image's size. Game logic and tests that never draw use it.
class PngHeaderTextureFactory : public TextureFactory {
public:
    std::unique_ptr<Texture> CreateFromPng(const uint8_t* bytes, size_t size,
                                           std::string* error) override;
};

}  // namespace engine
