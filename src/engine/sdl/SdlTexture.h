#pragma once

#include "engine/Texture.h"

struct SDL_Texture;

namespace engine {

// A texture living in an SDL renderer. It owns the SDL texture and must be destroyed before the
// renderer that created it.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int GetPixelsWide() const override { return m_width; }
    int GetPixelsHigh() const override { return m_height; }
    SDL_Texture* GetSdlTexture() const { return m_texture; }

private:
    SDL_Texture* m_texture;
    int m_width;
    int m_height;
};

}  // namespace engine
