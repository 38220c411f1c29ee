/*
 * Draws a rectangle of a shared texture as one quad. The static factories return null when there
 * is no engine or no texture, and the constructor makes the content size match the rectangle.
 * SetTextureRect replaces both together, and Draw derives the corners from that pair.
 */
#include "engine/Sprite.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect textureRect)
    : m_texture(std::move(texture)), m_rect(textureRect) {
    SetAnchorPoint({0.5f, 0.5f});
    SetContentSize({textureRect.width, textureRect.height});
}

std::unique_ptr<Sprite> Sprite::Create(const std::string& assetName) {
    Engine* engine = Engine::Get();
    if (!engine) return nullptr;
    return CreateWithTexture(engine->GetTextureCache().AddImage(assetName));
}

std::unique_ptr<Sprite> Sprite::CreateWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // The size is read before the pointer is moved into the new sprite, because the move leaves
    // texture null.
    const Rect whole{0, 0, static_cast<float>(texture->GetPixelsWide()),
                     static_cast<float>(texture->GetPixelsHigh())};
    return std::make_unique<Sprite>(std::move(texture), whole);
}

std::unique_ptr<Sprite> Sprite::CreateWithTexture(std::shared_ptr<Texture> texture, Rect rect) {
    if (!texture) return nullptr;
    return std::make_unique<Sprite>(std::move(texture), rect);
}

void Sprite::SetTextureRect(Rect rect, Size untrimmedSize) {
    m_rect = rect;
    SetContentSize(untrimmedSize);
}

void Sprite::Draw(Renderer& renderer, const Affine& transform) {
    if (!m_texture || m_rect.width <= 0 || m_rect.height <= 0) return;
    // The texture rectangle sits centred in the (possibly larger) untrimmed content box.
    const Size box = GetContentSize();
    float x0 = (box.width - m_rect.width) / 2;
    float x1 = x0 + m_rect.width;
    const float y0 = (box.height - m_rect.height) / 2;
    const float y1 = y0 + m_rect.height;
    if (m_flippedX) {
        // Swapping the edges mirrors the image while the texture rectangle stays unchanged: in a
        // box 100 wide, a 60 wide rectangle has edges 20 and 80, which become 80 and 20.
        x0 = box.width - x0;
        x1 = box.width - x1;
    }
    const Vec2 corners[4] = {transform.Apply({x0, y0}), transform.Apply({x1, y0}),
                             transform.Apply({x1, y1}), transform.Apply({x0, y1})};
    const Color3B c = GetColor();
    renderer.DrawTexturedQuad(*m_texture, m_rect, corners, {c.r, c.g, c.b, GetOpacity()});
}

}  // namespace engine
