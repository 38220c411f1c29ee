#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlRenderer.h"

// A software renderer drawing into an RGBA surface, as the offscreen mode draws, and an engine
// over the built-in assets drawing into it, with a writable folder under the temporary
// directory. Destroyed in reverse: the engine (and every texture) before the renderer.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height, const std::string& writableName);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Ok() const { return m_renderer != nullptr; }
    engine::Engine& Engine() { return *m_engine; }
    engine::SdlRenderer& Renderer() { return *m_renderer; }
    const std::string& Writable() const { return m_writable; }

private:
    std::string m_writable;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::SdlRenderer> m_renderer;
};
