#pragma once

#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

// Draws into the game's pixel space: x to the right, y upward, origin at the bottom-left of the
// fitted game area. The platform maps that space onto the window (letter-boxing when needed).
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame, clearing the whole window (letter-box bars included) to black.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;

    // Draws the texture rectangle src (texture pixels, origin top-left, y down) onto the
    // quadrilateral corners, given in drawing space in the order bottom-left, bottom-right,
    // top-right, top-left of the image as it appears unmirrored. tint multiplies every texel;
    // tint.a is the opacity.
    virtual void DrawTexturedQuad(const Texture& texture, const Rect& src, const Vec2 corners[4],
                                  Color4B tint) = 0;

    // Fills a quadrilateral (same corner order) with a colour, blended by its alpha.
    virtual void FillQuad(const Vec2 corners[4], Color4B color) = 0;
};

}  // namespace engine
