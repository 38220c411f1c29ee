#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/FileUtils.h"
#include "engine/TextureFactory.h"

namespace engine {

// Textures by asset name, decoded once and shared by every sprite that uses them.
class TextureCache {
public:
    TextureCache(TextureFactory& factory, const FileUtils& files);

    // The texture of a packaged PNG, or null (with a log line) when it is missing or does not
    // decode.
    std::shared_ptr<Texture> AddImage(const std::string& assetName);
    // Drops the cache's reference; sprites still using the texture keep it alive.
    void RemoveTexture(const std::string& assetName);
    // Drops every texture no sprite uses any more.
    void RemoveUnusedTextures();
    size_t GetCachedCount() const { return m_textures.size(); }

    TextureFactory& GetFactory() { return m_factory; }

private:
    TextureFactory& m_factory;
    const FileUtils& m_files;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

}  // namespace engine
