#pragma once

#include <string>
#include <vector>

#include "engine/TouchDispatcher.h"
#include "engine/Types.h"

namespace engine {

// A recorded touch session for offscreen runs: one event per line,
//   FRAME PHASE ID X Y
// FRAME is the display frame (from 0) before whose update the event is delivered, PHASE one of
// began, moved, ended, cancelled, ID a non-negative finger number, X and Y view pixels (origin
// top-left, y down). Blank lines and lines starting with '#' are ignored. Events of one frame
// and phase are delivered together, in file order.
struct InputEvent {
    size_t frame = 0;
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    Vec2 location;
};

class InputScript {
public:
    // Parses text; on failure returns false and sets error to "line N: reason".
    bool Parse(const std::string& text, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);
    const std::vector<InputEvent>& GetEvents() const { return m_events; }

    // Delivers the events due at this frame.
    void DeliverFrame(size_t frame, TouchDispatcher& dispatcher);

private:
    std::vector<InputEvent> m_events;  // sorted by frame, stable
    size_t m_next = 0;
};

}  // namespace engine
