#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// Owners of SDL's handles, so every way out of a set-up or a run frees what was made, in the
// reverse order of making it.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// SDL's library state: initialised by the constructor when it can be, quit by the destructor.
class SdlSession {
public:
    explicit SdlSession(Uint32 subsystems) : m_ok(SDL_Init(subsystems) == 0) {}
    ~SdlSession() {
        if (m_ok) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

}  // namespace engine
