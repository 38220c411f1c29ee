#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {

const TouchHandler& HandlerFor(const TouchHandlers& handlers, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return handlers.began;
        case TouchPhase::Moved:
            return handlers.moved;
        case TouchPhase::Ended:
            return handlers.ended;
        case TouchPhase::Cancelled:
            break;
    }
    return handlers.cancelled;
}

// An end may come with a last location of its own; it then counts as the touch's last move.
void MoveTo(Touch& touch, Vec2 location) {
    if (touch.location == location) return;
    touch.previousLocation = touch.location;
    touch.location = location;
}

}  // namespace

int TouchDispatcher::AddListener(Node* owner, TouchHandlers handlers) {
    const int id = m_nextListenerId++;
    m_listeners.push_back({id, owner, std::move(handlers)});
    ++m_generation;
    return id;
}

void TouchDispatcher::RemoveListener(int listenerId) {
    const size_t before = m_listeners.size();
    std::erase_if(m_listeners, [listenerId](const Listener& l) { return l.id == listenerId; });
    if (m_listeners.size() != before) ++m_generation;
}

void TouchDispatcher::RemoveListenersFor(const Node* owner) {
    const size_t before = m_listeners.size();
    std::erase_if(m_listeners, [owner](const Listener& l) { return l.owner == owner; });
    if (m_listeners.size() != before) ++m_generation;
}

void TouchDispatcher::RemoveAllListeners() {
    if (m_listeners.empty()) return;
    m_listeners.clear();
    ++m_generation;
}

size_t TouchDispatcher::GetListenerCount() const {
    return m_listeners.size();
}

void TouchDispatcher::HandleTouches(TouchPhase phase, const std::vector<RawTouch>& touches) {
    if (m_delivering) {
        m_queued.push_back({false, phase, touches});
        return;
    }
    Apply(phase, touches);
    RunQueuedCalls();
}

void TouchDispatcher::CancelAll() {
    if (m_delivering) {
        m_queued.push_back({true, TouchPhase::Cancelled, {}});
        return;
    }
    ApplyCancelAll();
    RunQueuedCalls();
}

void TouchDispatcher::RunQueuedCalls() {
    // A queued call's handlers may queue further calls; they run after it, in order.
    for (size_t i = 0; i < m_queued.size(); ++i) {
        const QueuedCall call = std::move(m_queued[i]);
        if (call.cancelAll) {
            ApplyCancelAll();
        } else {
            Apply(call.phase, call.touches);
        }
    }
    m_queued.clear();
}

int TouchDispatcher::AllocateTouchId() const {
    // With n live touches one of the ids 0 … n is free.
    std::vector<bool> used(m_live.size() + 1, false);
    for (const auto& [key, live] : m_live) {
        const auto id = static_cast<size_t>(live.touch.id);
        if (id < used.size()) used[id] = true;
    }
    const auto free = std::find(used.begin(), used.end(), false);
    return static_cast<int>(free - used.begin());
}

void TouchDispatcher::Apply(TouchPhase phase, const std::vector<RawTouch>& touches) {
    TouchList changed;
    switch (phase) {
        case TouchPhase::Began:
            for (const RawTouch& raw : touches) {
                if (m_live.contains(raw.key)) continue;
                const Touch touch{AllocateTouchId(), raw.location, raw.location, raw.location};
                LiveTouch& live = m_live[raw.key];
                live.touch = touch;
                live.silent = !m_enabled;
                if (!live.silent) changed.push_back(&live.touch);
            }
            Deliver(phase, changed);
            return;
        case TouchPhase::Moved: {
            std::vector<const LiveTouch*> seen;
            for (const RawTouch& raw : touches) {
                const auto it = m_live.find(raw.key);
                if (it == m_live.end()) continue;
                LiveTouch& live = it->second;
                if (std::find(seen.begin(), seen.end(), &live) != seen.end()) {
                    live.touch.location = raw.location;
                    continue;
                }
                seen.push_back(&live);
                live.touch.previousLocation = live.touch.location;
                live.touch.location = raw.location;
                if (!live.silent) changed.push_back(&live.touch);
            }
            Deliver(phase, changed);
            return;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            // Taken out of the live set before delivery, so their ids are free again and nothing
            // a handler does can reach them, but kept alive (node handles do not move their
            // element) so the pointers handed out at began stay valid during the call.
            std::vector<decltype(m_live)::node_type> finished;
            for (const RawTouch& raw : touches) {
                auto node = m_live.extract(raw.key);
                if (node.empty()) continue;
                MoveTo(node.mapped().touch, raw.location);
                if (!node.mapped().silent) changed.push_back(&node.mapped().touch);
                finished.push_back(std::move(node));
            }
            Deliver(phase, changed);
            return;
        }
    }
}

void TouchDispatcher::ApplyCancelAll() {
    std::vector<decltype(m_live)::node_type> finished;
    while (!m_live.empty())
        finished.push_back(m_live.extract(m_live.begin()));
    std::sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) {
        return a.mapped().touch.id < b.mapped().touch.id;
    });
    TouchList changed;
    for (const auto& node : finished) {
        if (!node.mapped().silent) changed.push_back(&node.mapped().touch);
    }
    Deliver(TouchPhase::Cancelled, changed);
}

void TouchDispatcher::Deliver(TouchPhase phase, const TouchList& touches) {
    if (touches.empty() || !m_enabled) return;
    m_delivering = true;
    // Listeners added by a handler of this delivery get ids above this one and wait.
    const int lastEligibleId = m_nextListenerId - 1;
    uint64_t generation = m_generation;
    int lastVisitedId = 0;
    for (size_t index = 0; m_enabled; ++index) {
        if (generation != m_generation) {
            // A handler changed the list: go on with the first listener after the last visited.
            generation = m_generation;
            const auto next =
                std::upper_bound(m_listeners.begin(), m_listeners.end(), lastVisitedId,
                                 [](int id, const Listener& listener) { return id < listener.id; });
            index = static_cast<size_t>(next - m_listeners.begin());
        }
        if (index >= m_listeners.size()) break;
        const Listener& listener = m_listeners[index];
        if (listener.id > lastEligibleId) break;
        lastVisitedId = listener.id;
        if (listener.owner && !listener.owner->IsRunning()) continue;
        const TouchHandler& slot = HandlerFor(listener.handlers, phase);
        if (!slot) continue;
        // Called through a copy: the handler may remove its own listener and so destroy slot.
        const TouchHandler handler = slot;
        handler(touches);
    }
    m_delivering = false;
}

}  // namespace engine
