#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A rectangle of a texture. Its position is its centre (anchor 0.5, 0.5); flipped X mirrors it
// horizontally about that centre. Colour tints it and opacity fades it.
class Sprite : public Node {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect textureRect);

    // A sprite showing a whole packaged image; null (logged) when the image cannot be loaded.
    static std::unique_ptr<Sprite> Create(const std::string& assetName);
    static std::unique_ptr<Sprite> CreateWithTexture(std::shared_ptr<Texture> texture);
    static std::unique_ptr<Sprite> CreateWithTexture(std::shared_ptr<Texture> texture, Rect rect);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    // Draws from another texture; the texture rect stays as it is until it is set too.
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
    // Shows another part of the texture. untrimmedSize becomes the content size (the frame's
    // full size before any transparent border was trimmed); the rectangle is centred in it.
    void SetTextureRect(Rect rect, Size untrimmedSize);
    void SetTextureRect(Rect rect) { SetTextureRect(rect, {rect.width, rect.height}); }
    Rect GetTextureRect() const { return m_rect; }

    void SetFlippedX(bool flipped) { m_flippedX = flipped; }
    bool IsFlippedX() const { return m_flippedX; }

protected:
    void Draw(Renderer& renderer, const Affine& transform) override;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    bool m_flippedX = false;
};

}  // namespace engine
