#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <limits>

#include "engine/sdl/SdlTexture.h"

namespace engine {
namespace {

// Two triangles over the corners bottom-left, bottom-right, top-right, top-left.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr float kSubPixel = 1.0f / 256;

// Drawing space (y up, origin bottom-left of the game area) to target pixels (y down, origin
// top-left of the window, letter-box offsets included).
struct TargetMapping {
    Viewport viewport;
    float winHeight = 0;

    explicit TargetMapping(const View& view)
        : viewport(view.GetViewport()), winHeight(view.GetWinSize().height) {}

    SDL_FPoint operator()(Vec2 p) const {
        return {viewport.offsetX + p.x * viewport.scale,
                viewport.offsetY + (winHeight - p.y) * viewport.scale};
    }
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const View& view)
    : m_renderer(renderer), m_view(view) {}

void SdlRenderer::BeginFrame() {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(m_renderer);
}

void SdlRenderer::DrawTexturedQuad(const Texture& texture, const Rect& src, const Vec2 corners[4],
                                   Color4B tint) {
    const auto* sdlTexture = dynamic_cast<const SdlTexture*>(&texture);
    if (!sdlTexture || !sdlTexture->GetSdlTexture()) return;
    const float texWidth = static_cast<float>(sdlTexture->GetPixelsWide());
    const float texHeight = static_cast<float>(sdlTexture->GetPixelsHigh());
    if (texWidth <= 0 || texHeight <= 0) return;

    const float u0 = src.x / texWidth;
    const float u1 = (src.x + src.width) / texWidth;
    const float v0 = src.y / texHeight;  // the image's top edge
    const float v1 = (src.y + src.height) / texHeight;
    const SDL_FPoint texCoords[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};

    const TargetMapping map(m_view);
    const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {map(corners[i]), color, texCoords[i]};
    }
    // SDL's software renderer turns two triangles that form an exactly axis-aligned rectangle
    // into a plain rectangle copy, which keeps the texture's x axis along the screen's x: a
    // quarter-turned sprite would come out mirrored instead. When the image's bottom edge runs
    // vertically, moving one corner by a fraction of a pixel (far below the rasteriser's
    // precision) keeps the quad on the triangle path.
    if (vertices[0].position.x == vertices[1].position.x) {
        float& x = vertices[2].position.x;
        const float nudged = x + kSubPixel;
        x = nudged != x ? nudged : std::nextafter(x, std::numeric_limits<float>::infinity());
    }
    SDL_RenderGeometry(m_renderer, sdlTexture->GetSdlTexture(), vertices, 4, kQuadIndices, 6);
}

void SdlRenderer::FillQuad(const Vec2 corners[4], Color4B color) {
    const TargetMapping map(m_view);
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {map(corners[i]), sdlColor, {0, 0}};
    }
    // Untextured geometry blends with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, nullptr, vertices, 4, kQuadIndices, 6);
}

bool SdlRenderer::SaveScreenshot(const std::string& path, std::string* error) const {
    auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) {
        return fail("cannot query the target size");
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail("cannot allocate the screenshot");
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok) {
        fail("cannot read the target");
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        ok = fail(("cannot write " + path).c_str());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
