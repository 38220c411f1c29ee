#pragma once

#include <string>

#include "engine/Renderer.h"
#include "engine/View.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FPoint;
struct SDL_Vertex;

namespace engine {

// Draws through an SDL renderer (a window's or a software one over a surface). The renderer maps
// the game's pixel space onto the target itself with the view's current viewport, so the SDL
// renderer must keep its default viewport, scale and logical size.
//
// Upright quads (mirrored, scaled, tinted or translucent) become rectangle copies and upright
// fills rectangle fills: SDL's software renderer has fast, exact blitters for those, while its
// triangle rasteriser is slow and overflows on large triangles. Rotated rectangles go through
// SDL's rotated copy, which is exact at any size. Only a skewed quad is drawn as triangles, cut
// into cells small enough for the rasteriser. Quads wholly outside the target are dropped and
// no coordinate reaches SDL beyond a guard band around the target, so no position (huge,
// infinite or NaN) can make SDL read or write outside its buffers.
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
    // Maps corners to target pixels; false when the quad cannot be seen (not finite, or wholly
    // outside the target).
    bool MapVisible(const Vec2 corners[4], SDL_FPoint out[4]) const;
    void DrawTriangles(SDL_Texture* texture, const SDL_FPoint p[4], const SDL_FPoint uv[4],
                       Color4B color);

    SDL_Renderer* m_renderer;
    const View& m_view;
    float m_targetWidth = 0;
    float m_targetHeight = 0;
};

}  // namespace engine
