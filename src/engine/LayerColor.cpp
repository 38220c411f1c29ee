/*
 * Fills the layer's content rectangle, carried through its transform, with one colour.
 */
#include "engine/LayerColor.h"

#include "engine/Renderer.h"

namespace engine {

LayerColor::LayerColor(Color4B color) : m_fill(color) {}

void LayerColor::Draw(Renderer& renderer, const Affine& transform) {
    const Size size = GetContentSize();
    const Vec2 corners[4] = {transform.Apply({0, 0}), transform.Apply({size.width, 0}),
                             transform.Apply({size.width, size.height}),
                             transform.Apply({0, size.height})};
    Color4B color = m_fill;
    // Opacity scales the fill's own alpha: 200 at opacity 128 gives 100, rounded down.
    color.a = static_cast<uint8_t>(color.a * GetOpacity() / 255);
    renderer.FillQuad(corners, color);
}

}  // namespace engine
