/*
 * Builds a node tied to one texture from the engine's cache and refuses children that do not draw
 * from it. Sprites from CreateSprite share the node's texture, so they pass AcceptsChild.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Engine.h"

namespace engine {

SpriteBatchNode::SpriteBatchNode(std::shared_ptr<Texture> texture, size_t capacity)
    : m_texture(std::move(texture)), m_capacity(capacity) {}

std::unique_ptr<SpriteBatchNode> SpriteBatchNode::Create(const std::string& assetName,
                                                         size_t capacity) {
    Engine* engine = Engine::Get();
    if (!engine) return nullptr;
    std::shared_ptr<Texture> texture = engine->GetTextureCache().AddImage(assetName);
    if (!texture) return nullptr;
    return std::make_unique<SpriteBatchNode>(std::move(texture), capacity);
}

std::unique_ptr<Sprite> SpriteBatchNode::CreateSprite(Rect rect) const {
    return std::make_unique<Sprite>(m_texture, rect);
}

bool SpriteBatchNode::AcceptsChild(const Node& child) const {
    // A batch draws one texture; a sprite of another texture would silently draw wrong.
    const auto* sprite = dynamic_cast<const Sprite*>(&child);
    // Textures are compared by pointer, so an equal image held in a separate Texture object is
    // refused, as is a child that is not a Sprite.
    return sprite && sprite->GetTexture() == m_texture;
}

}  // namespace engine
