#include "engine/sdl/SdlTextureFactory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

#include "engine/sdl/SdlTexture.h"

namespace engine {
namespace {

// SDL_image initialises per process and its init calls do not stack, so it is done once and
// left for the process's end.
bool EnsurePngDecoder(std::string* error) {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!ready && error) *error = std::string("PNG decoder unavailable: ") + IMG_GetError();
    return ready;
}

std::unique_ptr<Texture> Fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
}

}  // namespace

SdlTextureFactory::SdlTextureFactory(SDL_Renderer* renderer) : m_renderer(renderer) {}

std::unique_ptr<Texture> SdlTextureFactory::CreateFromPng(const uint8_t* bytes, size_t size,
                                                          std::string* error) {
    if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "no PNG data";
        return nullptr;
    }
    if (!EnsurePngDecoder(error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return Fail(error, "cannot read PNG bytes");
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return Fail(error, "PNG decode failed");
    // ARGB8888 is the format SDL's software blitters are specialised for (the offscreen target
    // uses it too), and every GPU renderer takes it as it is.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!surface) return Fail(error, "PNG conversion failed");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return Fail(error, "texture creation failed");
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(texture, width, height);
}

}  // namespace engine
