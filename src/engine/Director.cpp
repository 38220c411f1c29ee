/*
 * Holds the running scene and moves to a requested one at a frame's start, either at once or
 * through a fade. A request waits in m_pending; a fade moves it to m_incoming and, at the
 * midpoint, to m_running. Scenes left behind go into the release pool with removed nodes, which
 * MainLoop empties at the end of the frame.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/View.h"

namespace engine {

Director::Director(View& view) : m_view(view) {}

Director::~Director() {
    Purge();
}

Size Director::GetWinSize() const {
    return m_view.GetWinSize();
}

void Director::RunWithScene(std::unique_ptr<Scene> scene) {
    m_pending = std::move(scene);
    m_pendingFade = 0;
    m_pendingIsFirst = true;
}

// A null scene is ignored, and a negative time counts as 0, an immediate change. A second request
// before the next frame replaces the first, whose scene is destroyed without ever being entered.
void Director::ReplaceScene(std::unique_ptr<Scene> scene, float fadeSeconds, Color3B fadeColor) {
    if (!scene) return;
    m_pending = std::move(scene);
    m_pendingFade = std::max(0.0f, fadeSeconds);
    m_pendingColor = fadeColor;
    m_pendingIsFirst = false;
}

void Director::ReleaseLater(std::unique_ptr<Node> node) {
    if (node) m_releasePool.push_back(std::move(node));
}

void Director::ApplyPendingScene() {
    if (!m_pending) return;
    if (m_fade.active) {
        // A new request during a fade: finish the current one at once, then start the next.
        if (!m_fade.swapped) SwapToIncoming();
        m_fade = Fade{};
        if (m_running) m_running->OnEnterTransitionDidFinish();
    }
    // The immediate path: the old scene exits before the new one enters, but is cleaned up only
    // afterwards and lives on in the pool until the frame ends.
    if (m_pendingIsFirst || m_pendingFade <= 0 || !m_running) {
        std::unique_ptr<Scene> old = std::move(m_running);
        if (old) old->OnExit();
        m_running = std::move(m_pending);
        m_running->OnEnter();
        m_running->OnEnterTransitionDidFinish();
        if (old) {
            old->Cleanup();
            ReleaseLater(std::move(old));
        }
        return;
    }
    m_incoming = std::move(m_pending);
    m_fade = Fade{};
    m_fade.active = true;
    m_fade.duration = m_pendingFade;
    m_fade.color = m_pendingColor;
    // Touches must not reach a scene that is being left.
    m_touches.CancelAll();
}

// Leaves OnEnterTransitionDidFinish to the callers, which send it once the fade is over or cut
// short.
void Director::SwapToIncoming() {
    std::unique_ptr<Scene> old = std::move(m_running);
    if (old) old->OnExit();
    m_running = std::move(m_incoming);
    m_running->OnEnter();
    if (old) {
        old->Cleanup();
        ReleaseLater(std::move(old));
    }
    m_fade.swapped = true;
}

void Director::AdvanceFade(float dt) {
    if (!m_fade.active) return;
    m_fade.elapsed += dt;
    // With a duration of 1 s the swap comes at 0.5 s and the end at 1 s. One long step can pass
    // both, so the end is tested after the swap in the same call.
    if (!m_fade.swapped && m_fade.elapsed >= m_fade.duration / 2) SwapToIncoming();
    if (m_fade.swapped && m_fade.elapsed >= m_fade.duration) {
        m_fade = Fade{};
        m_running->OnEnterTransitionDidFinish();
    }
}

void Director::MainLoop(float dt, Renderer* renderer) {
    if (!m_animating) return;
    ++m_frames;
    ApplyPendingScene();
    m_scheduler.Update(dt);
    AdvanceFade(dt);
    if (renderer) DrawScene(*renderer);
    // Emptied last, so a node removed during a scheduled call stays valid for the rest of that
    // call and for drawing.
    m_releasePool.clear();
}

void Director::DrawScene(Renderer& renderer) {
    renderer.BeginFrame();
    if (m_running) m_running->Visit(renderer, Affine{});
    if (m_fade.active && m_fade.duration > 0) {
        // Dark at the midpoint, clear at both ends.
        const float half = m_fade.duration / 2;
        // For a 1 s fade, half is 0.5: at 0.25 s cover is 0.5 and rising, at 0.75 s it is 1 - 0.25
        // / 0.5 = 0.5 and falling. Either gives alpha 128.
        float cover = m_fade.swapped ? 1 - (m_fade.elapsed - half) / half : m_fade.elapsed / half;
        cover = std::clamp(cover, 0.0f, 1.0f);
        const Size s = GetWinSize();
        const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
        renderer.FillQuad(corners, {m_fade.color.r, m_fade.color.g, m_fade.color.b,
                                    static_cast<uint8_t>(cover * 255 + 0.5f)});
    }
    renderer.EndFrame();
}

// Only the running scene was entered, so only it gets OnExit and Cleanup. A second call finds
// nothing left, which matters because the destructor calls this again.
void Director::Purge() {
    if (m_running) {
        m_running->OnExit();
        m_running->Cleanup();
    }
    m_running.reset();
    m_incoming.reset();
    m_pending.reset();
    m_fade = Fade{};
    m_releasePool.clear();
}

void Director::EndWithError(std::string message) {
    // HasError tests for a non-empty text, so an empty message would hide the failure.
    if (message.empty()) message = "unknown error";
    if (m_error.empty()) m_error = std::move(message);
    m_ended = true;
}

}  // namespace engine
