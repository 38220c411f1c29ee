/*
 * Holds an SDL texture with its given size and destroys it, unless null, on destruction.
 */
#include "engine/sdl/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height)
    : m_texture(texture), m_width(width), m_height(height) {}

SdlTexture::~SdlTexture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
}

}  // namespace engine
