/*
 * Keeps timed callbacks keyed by target and name, and runs those that are due on each Update.
 * Removal only marks an entry dead and additions made during Update wait in m_added, so m_entries
 * keeps its size and order while callbacks run. Update then sweeps out the dead and merges the
 * additions.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::Entry* Scheduler::Find(const Node* target, const std::string& key) {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& e : *list) {
            if (!e.dead && e.target == target && e.key == key) return &e;
        }
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::Find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->Find(target, key);
}

void Scheduler::Schedule(Node* target, const std::string& key, ScheduleCallback callback,
                         float interval, unsigned repeat, float delay, bool paused) {
    // Scheduling an existing key replaces it: Find skips dead entries, so only the new one is seen
    // from here on.
    if (Entry* old = Find(target, key)) old->dead = true;
    Entry e;
    e.target = target;
    e.key = key;
    e.callback = std::move(callback);
    e.interval = interval;
    e.delay = delay;
    e.delayed = delay > 0;
    // Counts the calls after the first: 0 runs once, 2 runs three times.
    e.remaining = repeat;
    e.paused = paused;
    (m_updating ? m_added : m_entries).push_back(std::move(e));
}

void Scheduler::Unschedule(const Node* target, const std::string& key) {
    if (Entry* e = Find(target, key)) e->dead = true;
}

void Scheduler::UnscheduleAllFor(const Node* target) {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& e : *list) {
            if (e.target == target) e.dead = true;
        }
    }
}

bool Scheduler::IsScheduled(const Node* target, const std::string& key) const {
    return Find(target, key) != nullptr;
}

void Scheduler::PauseTarget(const Node* target) {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void Scheduler::ResumeTarget(const Node* target) {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

void Scheduler::Update(float dt) {
    m_updating = true;
    // Indexes, not iterators: callbacks may append to m_added, never to m_entries.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Tested when the entry's turn comes, so a callback can still stop or pause later ones in
        // this pass. Paused entries gain no time.
        if (m_entries[i].dead || m_entries[i].paused) continue;
        Entry& e = m_entries[i];
        e.elapsed += dt;
        // A delay replaces the interval for the first call only.
        if (e.delayed) {
            if (e.elapsed < e.delay) continue;
            e.delayed = false;
        } else if (e.interval > 0 && e.elapsed < e.interval) {
            continue;
        }
        const float elapsed = e.elapsed;
        // Time past the interval is not carried over: with interval 0.5 and steps of 0.3, the call
        // comes at 0.6 and counting restarts from 0.
        e.elapsed = 0;
        const bool last = e.remaining == 0;
        if (!last && e.remaining != kRepeatForever) --e.remaining;
        // Marked before the callback runs, so IsScheduled is already false inside it and it may
        // schedule the same key anew.
        if (last) e.dead = true;
        // Copy the callback: it may unschedule (and so replace) its own entry.
        ScheduleCallback callback = e.callback;
        callback(elapsed);
    }
    m_updating = false;
    std::erase_if(m_entries, [](const Entry& e) { return e.dead; });
    for (Entry& e : m_added) {
        // An entry added and removed within the same pass is dropped here without ever running.
        if (!e.dead) m_entries.push_back(std::move(e));
    }
    m_added.clear();
}

}  // namespace engine
