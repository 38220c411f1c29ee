#pragma once

#include <memory>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

// A node whose children are sprites of one texture, drawn together. The capacity is what it
// reserves; more children than that are still accepted.
class SpriteBatchNode : public Node {
public:
    SpriteBatchNode(std::shared_ptr<Texture> texture, size_t capacity);
    static std::unique_ptr<SpriteBatchNode> Create(const std::string& assetName, size_t capacity);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    size_t GetCapacity() const { return m_capacity; }
    // A new sprite of this batch's texture (not yet added).
    std::unique_ptr<Sprite> CreateSprite(Rect rect) const;

protected:
    bool AcceptsChild(const Node& child) const override;

private:
    std::shared_ptr<Texture> m_texture;
    size_t m_capacity;
};

}  // namespace engine
