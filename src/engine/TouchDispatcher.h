#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class Node;

using TouchList = std::vector<const Touch*>;
using TouchHandler = std::function<void(const TouchList& touches)>;

// The four all-at-once handlers. Each call delivers every touch that changed in that phase.
struct TouchHandlers {
    TouchHandler began;
    TouchHandler moved;
    TouchHandler ended;
    TouchHandler cancelled;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Keeps the live touches and delivers their changes to the listeners whose owner node is in the
// running scene. Platform fingers are identified by any 64-bit key (the mouse is one key, each
// touch-device finger another); the game sees small stable ids, reused only after a touch ends.
// Removing listeners or switching delivery off inside a handler takes effect at once: no later
// handler of the same delivery runs.
class TouchDispatcher {
public:
    int AddListener(Node* owner, TouchHandlers handlers);
    void RemoveListener(int listenerId);
    void RemoveListenersFor(const Node* owner);
    void RemoveAllListeners();
    size_t GetListenerCount() const;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // Platform side. Locations are in view pixels (the platform has already undone the fitting).
    struct RawTouch {
        uint64_t key = 0;
        Vec2 location;
    };
    void HandleTouches(TouchPhase phase, const std::vector<RawTouch>& touches);
    // Cancels every live touch (the window lost focus, the scene changed under a finger).
    void CancelAll();

    size_t GetLiveTouchCount() const { return m_live.size(); }

private:
    struct Listener {
        int id = 0;
        Node* owner = nullptr;
        TouchHandlers handlers;
    };
    int AllocateTouchId() const;
    void Deliver(TouchPhase phase, const TouchList& touches);

    std::vector<Listener> m_listeners;
    std::map<uint64_t, Touch> m_live;
    int m_nextListenerId = 1;
    uint64_t m_generation = 0;
    bool m_enabled = true;
};

}  // namespace engine
