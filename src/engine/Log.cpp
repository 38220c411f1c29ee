/*
 * Formats messages and sends each line to stderr, the open log file and the capture, as far as
 * these are set. Write formats and passes on to WriteLine, and both share one process-wide state
 * with the functions that configure it.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct LogState {
    FILE* file = nullptr;
    bool toStderr = true;
    Log::Capture capture;
    std::string last;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the argument list it is given, so it gets a copy and the real
    // pass keeps args.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // One more than the measured length, for the terminating zero that vsnprintf writes.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    WriteLine(line);
}

void Log::WriteLine(const std::string& text) {
    LogState& state = State();
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (state.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (state.file) {
        std::fprintf(state.file, "%s\n", line.c_str());
        // Flushed per line so that a crash soon after does not lose it.
        std::fflush(state.file);
    }
    // Stored before the capture runs, so a capture that calls GetLastLine sees this line.
    state.last = line;
    if (state.capture) state.capture(line);
}

std::string Log::GetLastLine() {
    return State().last;
}

bool Log::OpenFile(const std::string& path) {
    // The earlier file is closed even if the new one then fails to open, leaving no log file.
    CloseFile();
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderrEnabled(bool enabled) {
    State().toStderr = enabled;
}

void Log::SetCapture(Capture capture) {
    State().capture = std::move(capture);
}

}  // namespace engine
