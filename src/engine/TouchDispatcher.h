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
// touch-device finger another); the game sees small stable ids, the lowest free one from 0,
// reused only after a touch ends.
//
// A touch's pointer is the same from began to ended or cancelled, so listeners may keep it as
// the finger's handle; it must not be dereferenced after its end has been delivered.
//
// Removing listeners or switching delivery off inside a handler takes effect at once: no later
// handler of the same delivery runs. A listener added inside a handler waits for the next
// delivery. Touch events or CancelAll issued from inside a handler are carried out after the
// current delivery has finished, so every listener sees one delivery whole before the next.
//
// While delivery is off the touches are still tracked but nothing is delivered:
// - a touch that began while delivery was off stays silent for its whole life: its moves and
//   its end are never delivered, even after delivery is back on, so no listener sees a touch
//   whose beginning it was not shown;
// - a touch that began while delivery was on is delivered again from its next change after
//   delivery is back on; changes made while off are lost, but its locations keep up (the first
//   move delivered afterwards has the last tracked location as its previous location). An end
//   made while off is never delivered, and a handle kept for that touch may later compare equal
//   to a new touch's.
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
    // Began for a key that is already live and any other phase for a key that is not live are
    // ignored. A key given twice in one moved call is delivered once: at its last location, with
    // its location before the call as its previous location.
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
    struct LiveTouch {
        Touch touch;
        bool silent = false;  // began while delivery was off
    };
    struct QueuedCall {
        bool cancelAll = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<RawTouch> touches;
    };
    int AllocateTouchId() const;
    void Apply(TouchPhase phase, const std::vector<RawTouch>& touches);
    void ApplyCancelAll();
    void RunQueuedCalls();
    void Deliver(TouchPhase phase, const TouchList& touches);

    std::vector<Listener> m_listeners;  // in registration order, so ids ascend
    std::map<uint64_t, LiveTouch> m_live;
    std::vector<QueuedCall> m_queued;
    int m_nextListenerId = 1;
    uint64_t m_generation = 0;  // changes whenever m_listeners does
    bool m_delivering = false;
    bool m_enabled = true;
};

}  // namespace engine
