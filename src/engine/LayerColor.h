#pragma once

#include "engine/Layer.h"

namespace engine {

// A layer that fills its content size with one colour.
class LayerColor : public Layer {
public:
    explicit LayerColor(Color4B color);
    void SetFillColor(Color4B color) { m_fill = color; }
    Color4B GetFillColor() const { return m_fill; }

protected:
    void Draw(Renderer& renderer, const Affine& transform) override;

private:
    Color4B m_fill;
};

}  // namespace engine
