#pragma once

#include <memory>

#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "engine/TextureFactory.h"
#include "engine/View.h"

namespace engine {

// The engine's services for one run. The platform (or a test) builds it with its own texture
// factory and audio player; game code reaches it through Engine::Get().
class Engine {
public:
    Engine(Size frameSize, FileUtils files, std::unique_ptr<TextureFactory> textures,
           std::unique_ptr<AudioPlayer> audio);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; null when none exists.
    static Engine* Get();

    View& GetView() { return m_view; }
    Director& GetDirector() { return *m_director; }
    FileUtils& GetFileUtils() { return m_files; }
    TextureCache& GetTextureCache() { return *m_textureCache; }
    AudioPlayer& GetAudio() { return *m_audio; }

private:
    View m_view;
    FileUtils m_files;
    std::unique_ptr<TextureFactory> m_textureFactory;
    std::unique_ptr<AudioPlayer> m_audio;
    std::unique_ptr<TextureCache> m_textureCache;
    std::unique_ptr<Director> m_director;
};

}  // namespace engine
