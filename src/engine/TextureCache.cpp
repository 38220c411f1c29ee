/*
 * Loads textures by asset name and keeps one shared copy of each. AddImage reads, decodes, names
 * and stores a texture on the first request, then returns the stored one until it is removed.
 */
#include "engine/TextureCache.h"

#include "engine/Log.h"

namespace engine {

TextureCache::TextureCache(TextureFactory& factory, const FileUtils& files)
    : m_factory(factory), m_files(files) {}

std::shared_ptr<Texture> TextureCache::AddImage(const std::string& assetName) {
    if (const auto it = m_textures.find(assetName); it != m_textures.end()) return it->second;

    // Failures are not cached: a later call tries the file again.
    const std::optional<std::vector<uint8_t>> bytes = m_files.ReadAsset(assetName);
    if (!bytes) {
        Log::Write("texture %s: cannot read %s", assetName.c_str(),
                   m_files.GetAssetPath(assetName).c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Texture> decoded =
        m_factory.CreateFromPng(bytes->data(), bytes->size(), &error);
    if (!decoded) {
        Log::Write("texture %s: cannot decode %s: %s", assetName.c_str(),
                   m_files.GetAssetPath(assetName).c_str(),
                   error.empty() ? "decoder failed" : error.c_str());
        return nullptr;
    }
    std::shared_ptr<Texture> texture = std::move(decoded);
    texture->SetName(assetName);
    m_textures.emplace(assetName, texture);
    return texture;
}

void TextureCache::RemoveTexture(const std::string& assetName) {
    // If sprites still hold the removed texture, a later AddImage of the name decodes a second,
    // distinct object beside it.
    m_textures.erase(assetName);
}

void TextureCache::RemoveUnusedTextures() {
    // A count of 1 means the map holds the sole reference, so nothing outside the cache loses its
    // texture.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
