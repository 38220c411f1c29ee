/*
 * Turns a text of touch events into a list sorted by frame and plays it into a TouchDispatcher.
 * Parsing goes line by line, splitting fields and checking their values, and the first bad line
 * rejects the whole text. Parse fills m_events and resets m_next, the cursor that DeliverFrame
 * moves forward as it hands over batches. Frames should therefore be asked for in ascending order,
 * since delivered events do not come again until another successful Parse.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

// The carriage return counts as a blank, so lines ending in CRLF parse like those ending in LF.
constexpr std::string_view kBlanks = " \t\r";

// Splits a line into blank-separated tokens as it is read, so each error can name its field.
class FieldReader {
public:
    // Holds a view and hands out views into the same text, so the line must outlive the reader and
    // its tokens.
    explicit FieldReader(std::string_view line) : m_rest(line) {}

    bool Next(std::string_view* token) {
        const size_t start = m_rest.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) {
            m_rest = {};
            return false;
        }
        m_rest.remove_prefix(start);
        // At the last token no blank follows and the search gives npos, which min turns into the
        // rest of the line.
        const size_t end = std::min(m_rest.find_first_of(kBlanks), m_rest.size());
        *token = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return true;
    }

private:
    std::string_view m_rest;
};

// The match is exact and case-sensitive. On a miss phase is left as it was.
bool ParsePhase(std::string_view token, TouchPhase* phase) {
    struct Name {
        std::string_view text;
        TouchPhase phase;
    };
    static constexpr Name kNames[] = {{"began", TouchPhase::Began},
                                      {"moved", TouchPhase::Moved},
                                      {"ended", TouchPhase::Ended},
                                      {"cancelled", TouchPhase::Cancelled}};
    for (const Name& name : kNames) {
        if (token == name.text) {
            *phase = name.phase;
            return true;
        }
    }
    return false;
}

// Parses the whole token as an integer; reason is set on failure.
bool ParseCount(std::string_view token, std::string_view field, long long max, long long* value,
                std::string* reason) {
    long long parsed = 0;
    // from_chars skips no blanks and takes no leading '+'. It stops at the first character that
    // does not fit, so "12x" parses as 12 with end short of the token, which the second check
    // below rejects.
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        *reason = std::string(field) + " out of range: " + std::string(token);
        return false;
    }
    if (ec != std::errc() || end != token.data() + token.size()) {
        *reason = std::string(field) + " is not a whole number: " + std::string(token);
        return false;
    }
    if (parsed < 0) {
        *reason = "negative " + std::string(field) + ": " + std::string(token);
        return false;
    }
    if (parsed > max) {
        *reason = std::string(field) + " out of range: " + std::string(token);
        return false;
    }
    *value = parsed;
    return true;
}

// from_chars accepts "inf" and "nan", hence the isfinite test. A value too large for a float, such
// as 1e99, is also reported as not a number. Negative coordinates pass.
bool ParseCoordinate(std::string_view token, std::string_view field, float* value,
                     std::string* reason) {
    float parsed = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(parsed)) {
        *reason = std::string(field) + " is not a number: " + std::string(token);
        return false;
    }
    *value = parsed;
    return true;
}

// One event line; reason is set on failure.
bool ParseEvent(std::string_view line, InputEvent* event, std::string* reason) {
    FieldReader fields(line);
    std::string_view token;
    long long number = 0;

    if (!fields.Next(&token)) {
        *reason = "missing frame";
        return false;
    }
    if (!ParseCount(token, "frame", std::numeric_limits<long long>::max(), &number, reason))
        return false;
    event->frame = static_cast<size_t>(number);

    if (!fields.Next(&token)) {
        *reason = "missing phase";
        return false;
    }
    if (!ParsePhase(token, &event->phase)) {
        *reason = "unknown phase \"" + std::string(token) +
                  "\" (expected began, moved, ended or cancelled)";
        return false;
    }

    if (!fields.Next(&token)) {
        *reason = "missing finger id";
        return false;
    }
    // The limit makes the narrowing to int below lossless.
    if (!ParseCount(token, "finger id", std::numeric_limits<int>::max(), &number, reason))
        return false;
    event->finger = static_cast<int>(number);

    if (!fields.Next(&token)) {
        *reason = "missing x";
        return false;
    }
    if (!ParseCoordinate(token, "x", &event->location.x, reason)) return false;
    if (!fields.Next(&token)) {
        *reason = "missing y";
        return false;
    }
    if (!ParseCoordinate(token, "y", &event->location.y, reason)) return false;

    // A sixth field is an error, which also rules out a trailing '#' comment on an event line.
    if (fields.Next(&token)) {
        *reason = "unexpected \"" + std::string(token) + "\" after y";
        return false;
    }
    return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string* error) {
    // Events gather in a local list and replace m_events after the last line has parsed, so a
    // failure leaves both the old events and the cursor alone.
    std::vector<InputEvent> events;
    std::string_view rest(text);
    size_t lineNumber = 0;
    while (!rest.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text.
        ++lineNumber;
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // A last line without a newline takes the whole rest and so ends the loop.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);

        const size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#') continue;
        InputEvent event;
        std::string reason;
        if (!ParseEvent(line, &event, &reason)) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        events.push_back(event);
    }
    // Stability keeps file order within a frame, so a began listed before its ended on the same
    // frame is still delivered first.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    m_events = std::move(events);
    m_next = 0;
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on the output stream, not bad on in, so it loads as a script
    // without events.
    if (in.bad()) {
        if (error) *error = "cannot read";
        return false;
    }
    return Parse(text.str(), error);
}

// A batch breaks wherever frame or phase changes between neighbours. If frame 3 lists began 0,
// began 1, moved 0, the dispatcher gets two calls: one began with two touches, then one moved.
// Late events keep their own batches: asked for frame 5 with events at 2 and 5 pending, it
// delivers those of 2 first.
void InputScript::DeliverFrame(size_t frame, TouchDispatcher& dispatcher) {
    std::vector<TouchDispatcher::RawTouch> batch;
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const InputEvent& first = m_events[m_next];
        batch.clear();
        while (m_next < m_events.size() && m_events[m_next].frame == first.frame &&
               m_events[m_next].phase == first.phase) {
            const InputEvent& event = m_events[m_next++];
            batch.push_back({static_cast<uint64_t>(event.finger), event.location});
        }
        dispatcher.HandleTouches(first.phase, batch);
    }
}

}  // namespace engine
