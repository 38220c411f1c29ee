#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sdl/SdlTexture.h"

namespace engine {
namespace {

// Below a thousandth of a pixel two corners count as aligned: far finer than any sampling.
constexpr float kAxisTolerance = 1.0f / 1024;
// SDL's triangle rasteriser overflows its fixed-point edge functions on triangles a couple of
// thousand pixels across; cells of this size keep every triangle far inside its range.
constexpr float kTriangleCell = 128;
constexpr int kMaxCellsPerSide = 64;
// A rotated copy scales the source into a temporary image of the destination's size first, so
// no side may be larger than the biggest target a window can have.
constexpr float kMaxRotatedSide = 16384;

struct Bounds {
    float minX, minY, maxX, maxY;
};

Bounds BoundsOf(const SDL_FPoint p[4]) {
    Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, p[i].x);
        b.maxX = std::max(b.maxX, p[i].x);
        b.minY = std::min(b.minY, p[i].y);
        b.maxY = std::max(b.maxY, p[i].y);
    }
    return b;
}

SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// Whether the four corners (in order) form a parallelogram, the shape every affine transform
// of a rectangle has.
bool IsParallelogram(const SDL_FPoint p[4]) {
    const float dx = p[2].x - (p[1].x + p[3].x - p[0].x);
    const float dy = p[2].y - (p[1].y + p[3].y - p[0].y);
    const Bounds b = BoundsOf(p);
    const float tolerance =
        kAxisTolerance * std::max(1.0f, std::max(b.maxX - b.minX, b.maxY - b.minY));
    return std::abs(dx) <= tolerance && std::abs(dy) <= tolerance;
}

// Crops one axis of a rectangle copy to [lo, hi] when it reaches beyond, moving the source
// edge by whole texels so the texel-to-pixel mapping of what stays is unchanged. A single
// texel spanning more than the band is finally clamped itself: it shows one colour there.
// flipped: the source runs against the destination's direction on this axis.
bool CropAxis(float lo, float hi, bool flipped, float* dstPos, float* dstLen, int* srcPos,
              int* srcLen) {
    if (*dstPos >= lo && *dstPos + *dstLen <= hi) return true;
    const double perTexel = static_cast<double>(*dstLen) / *srcLen;
    const double cutLow = std::max(0.0, (lo - static_cast<double>(*dstPos)) / perTexel);
    const double cutHigh = std::max(0.0, (static_cast<double>(*dstPos) + *dstLen - hi) / perTexel);
    const int texelsLow = static_cast<int>(std::min<double>(std::floor(cutLow), *srcLen));
    const int texelsHigh = static_cast<int>(std::min<double>(std::floor(cutHigh), *srcLen));
    if (texelsLow + texelsHigh >= *srcLen) return false;
    double pos = *dstPos + texelsLow * perTexel;
    double end = *dstPos + *dstLen - texelsHigh * perTexel;
    *srcPos += flipped ? texelsHigh : texelsLow;
    *srcLen -= texelsLow + texelsHigh;
    pos = std::max<double>(pos, lo);
    end = std::min<double>(end, hi);
    if (end <= pos) return false;
    *dstPos = static_cast<float>(pos);
    *dstLen = static_cast<float>(end - pos);
    return true;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const View& view)
    : m_renderer(renderer), m_view(view) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_targetWidth = static_cast<float>(w);
    m_targetHeight = static_cast<float>(h);
}

void SdlRenderer::BeginFrame() {
    // The target may have been resized since the last frame.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_targetWidth = static_cast<float>(w);
    m_targetHeight = static_cast<float>(h);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::EndFrame() {
    SDL_RenderPresent(m_renderer);
}

bool SdlRenderer::MapVisible(const Vec2 corners[4], SDL_FPoint out[4]) const {
    // Drawing space (y up, origin bottom-left of the game area) to target pixels (y down,
    // origin top-left of the window, letter-box offsets included).
    const Viewport v = m_view.GetViewport();
    const float winHeight = m_view.GetWinSize().height;
    for (int i = 0; i < 4; ++i) {
        out[i] = {v.offsetX + corners[i].x * v.scale,
                  v.offsetY + (winHeight - corners[i].y) * v.scale};
        if (!std::isfinite(out[i].x) || !std::isfinite(out[i].y)) return false;
    }
    const Bounds b = BoundsOf(out);
    return b.maxX > 0 && b.minX < m_targetWidth && b.maxY > 0 && b.minY < m_targetHeight;
}

void SdlRenderer::DrawTexturedQuad(const Texture& texture, const Rect& src, const Vec2 corners[4],
                                   Color4B tint) {
    const auto* sdlTexture = dynamic_cast<const SdlTexture*>(&texture);
    if (!sdlTexture || !sdlTexture->GetSdlTexture() || tint.a == 0) return;
    const int texWidth = sdlTexture->GetPixelsWide();
    const int texHeight = sdlTexture->GetPixelsHigh();
    if (texWidth <= 0 || texHeight <= 0) return;
    SDL_FPoint p[4];
    if (!MapVisible(corners, p)) return;

    // The source in whole texels, inside the texture.
    if (!std::isfinite(src.x) || !std::isfinite(src.y) || !std::isfinite(src.width) ||
        !std::isfinite(src.height)) {
        return;
    }
    const float sx0 = std::clamp(std::round(src.x), 0.0f, static_cast<float>(texWidth));
    const float sy0 = std::clamp(std::round(src.y), 0.0f, static_cast<float>(texHeight));
    const float sx1 = std::clamp(std::round(src.x + src.width), 0.0f, static_cast<float>(texWidth));
    const float sy1 =
        std::clamp(std::round(src.y + src.height), 0.0f, static_cast<float>(texHeight));
    SDL_Rect srcRect{static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(sx1 - sx0),
                     static_cast<int>(sy1 - sy0)};
    if (srcRect.w <= 0 || srcRect.h <= 0) return;

    SDL_Texture* tex = sdlTexture->GetSdlTexture();
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);

    // u runs along the image's x axis, v from its bottom edge to its top edge, in target pixels
    // (y down).
    const SDL_FPoint u = Sub(p[1], p[0]);
    const SDL_FPoint v = Sub(p[3], p[0]);
    const bool parallelogram = IsParallelogram(p);
    if (parallelogram && std::abs(u.y) <= kAxisTolerance && std::abs(v.x) <= kAxisTolerance) {
        const bool flipX = u.x < 0;
        const bool flipY = v.y > 0;  // the image's top is drawn below its bottom
        SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::abs(u.x),
                      std::abs(v.y)};
        if (dst.w <= 0 || dst.h <= 0) return;
        // A guard band one target wide around the target: anything beyond is cropped away.
        const float guard = std::max(m_targetWidth, m_targetHeight);
        if (!CropAxis(-guard, m_targetWidth + guard, flipX, &dst.x, &dst.w, &srcRect.x,
                      &srcRect.w) ||
            !CropAxis(-guard, m_targetHeight + guard, flipY, &dst.y, &dst.h, &srcRect.y,
                      &srcRect.h)) {
            return;
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(m_renderer, tex, &srcRect, &dst);
        } else {
            SDL_RenderCopyExF(m_renderer, tex, &srcRect, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    const float width = std::hypot(u.x, u.y);
    const float height = std::hypot(v.x, v.y);
    const bool rectangle =
        parallelogram && std::abs(u.x * v.x + u.y * v.y) <= kAxisTolerance * width * height;
    if (rectangle && width > 0 && height > 0 && width <= kMaxRotatedSide &&
        height <= kMaxRotatedSide) {
        // SDL rotates the destination rectangle clockwise (y down) about its centre; a mirrored
        // image is the vertically flipped one, turned by the angle of its x axis.
        const double angle = std::atan2(u.y, u.x) * 180.0 / M_PI;
        const bool mirrored = u.x * v.y - u.y * v.x > 0;
        const SDL_FPoint centre{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
        const SDL_FRect dst{centre.x - width / 2, centre.y - height / 2, width, height};
        SDL_RenderCopyExF(m_renderer, tex, &srcRect, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }

    const float u0 = static_cast<float>(srcRect.x) / static_cast<float>(texWidth);
    const float u1 = static_cast<float>(srcRect.x + srcRect.w) / static_cast<float>(texWidth);
    const float v0 = static_cast<float>(srcRect.y) / static_cast<float>(texHeight);
    const float v1 = static_cast<float>(srcRect.y + srcRect.h) / static_cast<float>(texHeight);
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    DrawTriangles(tex, p, uv, tint);
}

void SdlRenderer::FillQuad(const Vec2 corners[4], Color4B color) {
    if (color.a == 0) return;
    SDL_FPoint p[4];
    if (!MapVisible(corners, p)) return;
    const Bounds b = BoundsOf(p);
    const bool upright = IsParallelogram(p) && ((std::abs(p[0].y - p[1].y) <= kAxisTolerance &&
                                                 std::abs(p[0].x - p[3].x) <= kAxisTolerance) ||
                                                (std::abs(p[0].x - p[1].x) <= kAxisTolerance &&
                                                 std::abs(p[0].y - p[3].y) <= kAxisTolerance));
    if (upright) {
        // A fill cut to the target is the same fill.
        const float x0 = std::max(b.minX, 0.0f);
        const float y0 = std::max(b.minY, 0.0f);
        const float x1 = std::min(b.maxX, m_targetWidth);
        const float y1 = std::min(b.maxY, m_targetHeight);
        const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    const SDL_FPoint uv[4] = {};
    DrawTriangles(nullptr, p, uv, color);
}

void SdlRenderer::DrawTriangles(SDL_Texture* texture, const SDL_FPoint p[4], const SDL_FPoint uv[4],
                                Color4B color) {
    // Positions are held inside a guard band first: a skewed quad reaching that far is a fault
    // somewhere, and a bent picture of it is better than a crash.
    const float guard = std::max(m_targetWidth, m_targetHeight);
    SDL_FPoint q[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = {std::clamp(p[i].x, -guard, m_targetWidth + guard),
                std::clamp(p[i].y, -guard, m_targetHeight + guard)};
    }
    const Bounds b = BoundsOf(q);
    const float extent = std::max(b.maxX - b.minX, b.maxY - b.minY);
    const int cells =
        std::clamp(static_cast<int>(std::ceil(extent / kTriangleCell)), 1, kMaxCellsPerSide);

    // A grid over the quad, corners interpolated bilinearly (exact for a parallelogram).
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>((cells + 1) * (cells + 1)));
    for (int j = 0; j <= cells; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(cells);
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(cells);
            auto lerp = [s, t](const SDL_FPoint c[4]) {
                const float bottomX = c[0].x + (c[1].x - c[0].x) * s;
                const float bottomY = c[0].y + (c[1].y - c[0].y) * s;
                const float topX = c[3].x + (c[2].x - c[3].x) * s;
                const float topY = c[3].y + (c[2].y - c[3].y) * s;
                return SDL_FPoint{bottomX + (topX - bottomX) * t, bottomY + (topY - bottomY) * t};
            };
            vertices.push_back({lerp(q), sdlColor, lerp(uv)});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(cells * cells * 6));
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const int a = j * row + i;
            indices.insert(indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    // Untextured geometry blends with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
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
