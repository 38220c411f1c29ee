#pragma once

#include <cstddef>

#include "engine/Renderer.h"

namespace engine {

// Draws nothing and counts what it was asked to draw (tests, headless measuring).
class NullRenderer : public Renderer {
public:
    void BeginFrame() override { ++frames; }
    void EndFrame() override {}
    void DrawTexturedQuad(const Texture&, const Rect&, const Vec2[4], Color4B) override { ++quads; }
    void FillQuad(const Vec2[4], Color4B) override { ++fills; }

    size_t frames = 0;
    size_t quads = 0;
    size_t fills = 0;
};

}  // namespace engine
