#pragma once

#include <string>

#include "engine/Renderer.h"
#include "engine/View.h"

struct SDL_Renderer;

namespace engine {

// Draws through an SDL renderer (a window's or a software one over a surface). The renderer maps
// the game's pixel space onto the target itself with the view's current viewport, so the SDL
// renderer must keep its default viewport, scale and logical size. Quads go through
// SDL_RenderGeometry, so rotated, mirrored and unevenly scaled sprites are drawn exactly.
class SdlRenderer : public Renderer {
public:
    // Neither the SDL renderer nor the view is owned; both must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, const View& view);

    void BeginFrame() override;
    void EndFrame() override;
    void DrawTexturedQuad(const Texture& texture, const Rect& src, const Vec2 corners[4],
                          Color4B tint) override;
    void FillQuad(const Vec2 corners[4], Color4B color) override;

    // Writes what the target holds now as an RGBA PNG. A software renderer's surface keeps the
    // frame after EndFrame; a window renderer's back buffer is undefined once presented, so
    // there it must be read before EndFrame.
    bool SaveScreenshot(const std::string& path, std::string* error) const;

    SDL_Renderer* GetSdlRenderer() const { return m_renderer; }

private:
    SDL_Renderer* m_renderer;
    const View& m_view;
};

}  // namespace engine
