#pragma once

#include "engine/TextureFactory.h"

struct SDL_Renderer;

namespace engine {

// Decodes PNG bytes with SDL_image into textures of one SDL renderer, alpha-blended and
// linearly filtered. The renderer must outlive the factory and every texture it made.
class SdlTextureFactory : public TextureFactory {
public:
    explicit SdlTextureFactory(SDL_Renderer* renderer);

    std::unique_ptr<Texture> CreateFromPng(const uint8_t* bytes, size_t size,
                                           std::string* error) override;

private:
    SDL_Renderer* m_renderer;
};

}  // namespace engine
