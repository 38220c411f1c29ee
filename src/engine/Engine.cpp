/*
 * Builds the engine's parts in dependency order, publishes the single instance through Get, and
 * takes the parts down in a fixed order.
 */
#include "engine/Engine.h"

#include <cassert>

namespace engine {
namespace {
Engine* gEngine = nullptr;
}

Engine::Engine(Size frameSize, FileUtils files, std::unique_ptr<TextureFactory> textures,
               std::unique_ptr<AudioPlayer> audio)
    : m_view(frameSize),
      m_files(std::move(files)),
      m_textureFactory(std::move(textures)),
      m_audio(std::move(audio)) {
    assert(gEngine == nullptr && "one engine at a time");
    gEngine = this;
    m_textureCache = std::make_unique<TextureCache>(*m_textureFactory, m_files);
    m_director = std::make_unique<Director>(m_view);
}

Engine::~Engine() {
    // Scenes are left while Get still returns this engine and the texture cache and audio player
    // still exist, so their exit code can use them.
    m_director->Purge();
    // From here on nodes destroyed by anyone must not reach back into this engine.
    gEngine = nullptr;
    m_director.reset();
    m_textureCache.reset();
    if (m_audio) m_audio->End();
}

Engine* Engine::Get() {
    return gEngine;
}

}  // namespace engine
