#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Types.h"

namespace engine {

class Renderer;
class View;

// Runs one scene at a time and the frame loop's game side: scheduling, scene changes through
// fades, drawing.
//
// A fade to a new scene darkens the old one to the fade colour in the first half and reveals the
// new one in the second. At the midpoint the old scene is left (OnExit), the new one is entered
// (OnEnter) and becomes the running scene; at the end the new scene gets
// OnEnterTransitionDidFinish. The old scene is destroyed after the new one has been entered.
// A requested change takes effect at the start of the next frame.
class Director {
public:
    explicit Director(View& view);
    ~Director();

    // The first scene: entered at the start of the next frame, no fade.
    void RunWithScene(std::unique_ptr<Scene> scene);
    void ReplaceScene(std::unique_ptr<Scene> scene, float fadeSeconds,
                      Color3B fadeColor = {0, 0, 0});

    // The scene whose content is live: the old one until a fade's midpoint, the new one after.
    Scene* GetRunningScene() const { return m_running.get(); }
    bool IsInTransition() const { return m_fade.active; }

    // The game's pixel space after screen fitting.
    Size GetWinSize() const;
    View& GetView() { return m_view; }

    Scheduler& GetScheduler() { return m_scheduler; }
    TouchDispatcher& GetTouchDispatcher() { return m_touches; }

    // The frame loop: while stopped, MainLoop neither advances nor draws.
    void StopAnimation() { m_animating = false; }
    void StartAnimation() { m_animating = true; }
    bool IsAnimating() const { return m_animating; }

    // Ask the platform to end the run; it leaves the running scene and stops its loop.
    void End() { m_ended = true; }
    bool IsEnded() const { return m_ended; }
    // Ends the run as a failure the player must be told about: offscreen the process exits 1 at
    // once; in a window the message stays on screen until the player closes the game. The first
    // failure is kept.
    void EndWithError(std::string message);
    const std::string& GetError() const { return m_error; }
    bool HasError() const { return !m_error.empty(); }

    // One display frame: pending scene change, scheduled calls, fade progress, destruction of
    // removed nodes, then drawing when a renderer is given.
    void MainLoop(float dt, Renderer* renderer);
    void DrawScene(Renderer& renderer);

    // Leaves and destroys every scene (at shutdown).
    void Purge();

    // Nodes removed from the graph wait here until the end of the frame.
    void ReleaseLater(std::unique_ptr<Node> node);
    size_t GetFrameCount() const { return m_frames; }

private:
    struct Fade {
        bool active = false;
        bool swapped = false;
        float duration = 0;
        float elapsed = 0;
        Color3B color;
    };
    void ApplyPendingScene();
    void AdvanceFade(float dt);
    void SwapToIncoming();

    View& m_view;
    Scheduler m_scheduler;
    TouchDispatcher m_touches;
    std::unique_ptr<Scene> m_running;
    std::unique_ptr<Scene> m_incoming;  // being faded to, not entered before the midpoint
    std::unique_ptr<Scene> m_pending;   // requested, applied at the next frame
    float m_pendingFade = 0;
    Color3B m_pendingColor;
    bool m_pendingIsFirst = false;
    Fade m_fade;
    std::vector<std::unique_ptr<Node>> m_releasePool;
    bool m_animating = true;
    bool m_ended = false;
    std::string m_error;
    size_t m_frames = 0;
};

}  // namespace engine
