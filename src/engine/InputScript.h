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
    // Parses text; on failure returns false, sets error to "line N: reason" and keeps the events
    // it had. Events may be listed out of frame order; they are delivered by frame, ties in file
    // order.
    bool Parse(const std::string& text, std::string* error);
    // As Parse; the error ("line N: reason", "cannot open") leaves naming the file to the caller.
    bool LoadFile(const std::string& path, std::string* error);
    const std::vector<InputEvent>& GetEvents() const { return m_events; }

    // Delivers the events due at this frame, after those of earlier frames not yet delivered (a
    // caller that skipped a frame loses no began or ended). Events that follow one another with
    // the same frame and phase go in one call, the finger number being the platform key.
    void DeliverFrame(size_t frame, TouchDispatcher& dispatcher);

private:
    std::vector<InputEvent> m_events;  // sorted by frame, stable
    size_t m_next = 0;
};

}  // namespace engine
