/*
 * Sets up a memory surface, a software renderer drawing into it, then an engine and sprite
 * renderer that share it, and releases them in the opposite order.
 */
#include "OffscreenTarget.h"

#include <filesystem>

#include "engine/RecordingAudioPlayer.h"
#include "engine/sdl/SdlTextureFactory.h"

OffscreenTarget::OffscreenTarget(int width, int height, const std::string& writableName)
    : m_writable((std::filesystem::temp_directory_path() / writableName).string()) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    // Also reached when the surface failed; m_renderer stays null, so Ok() is false and Engine()
    // must not be used.
    if (!m_sdl) return;
    std::error_code ec;
    std::filesystem::create_directories(m_writable, ec);
    m_engine = std::make_unique<engine::Engine>(
        engine::Size{static_cast<float>(width), static_cast<float>(height)},
        engine::FileUtils(SIDESTRIKE_ASSETS_DIR, m_writable),
        std::make_unique<engine::SdlTextureFactory>(m_sdl),
        std::make_unique<engine::RecordingAudioPlayer>());
    m_renderer = std::make_unique<engine::SdlRenderer>(m_sdl, m_engine->GetView());
}

OffscreenTarget::~OffscreenTarget() {
    // Members are destroyed only after this body, so without these resets the engine would outlive
    // m_sdl.
    m_renderer.reset();
    m_engine.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}
