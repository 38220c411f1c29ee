#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Node;

using ScheduleCallback = std::function<void(float dt)>;

// Per-frame and delayed calls, keyed by (target node, name). A target's calls run only while the
// target is in the running scene: they are paused when it leaves and resumed when it enters.
// Callbacks may schedule and unschedule anything, their own entry included.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Calls callback every interval seconds (every frame when interval is 0) with the seconds
    // since its previous call, first after delay, repeat + 1 times in all (forever by default).
    // Scheduling an existing key replaces that entry.
    void Schedule(Node* target, const std::string& key, ScheduleCallback callback,
                  float interval = 0, unsigned repeat = kRepeatForever, float delay = 0,
                  bool paused = false);
    void Unschedule(const Node* target, const std::string& key);
    void UnscheduleAllFor(const Node* target);
    bool IsScheduled(const Node* target, const std::string& key) const;

    void PauseTarget(const Node* target);
    void ResumeTarget(const Node* target);

    // Advances every entry by dt seconds.
    void Update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        ScheduleCallback callback;
        float interval = 0;
        float delay = 0;
        float elapsed = 0;
        unsigned remaining = kRepeatForever;
        bool paused = false;
        bool dead = false;
        bool delayed = false;
    };
    Entry* Find(const Node* target, const std::string& key);
    const Entry* Find(const Node* target, const std::string& key) const;

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;  // scheduled while Update runs; merged after it
    bool m_updating = false;
};

}  // namespace engine
