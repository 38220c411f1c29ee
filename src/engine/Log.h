#pragma once

#include <functional>
#include <string>

namespace engine {

// The debug log: one line per call, to stderr and, when opened, to a log file. Tests can add a
// capture to read what was logged.
class Log {
public:
    // printf-style; a trailing newline is added when missing.
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void WriteLine(const std::string& line);

    // Also writes every later line to this file (appending). Returns false when it cannot open.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Lines go to stderr unless this is switched off (tests keep their output quiet).
    static void SetStderrEnabled(bool enabled);

    // The last line written, or "" before any. A failure further up can show the reason a
    // loader logged without every loader passing it back.
    static std::string GetLastLine();

    using Capture = std::function<void(const std::string& line)>;
    // Replaces the capture; an empty function removes it.
    static void SetCapture(Capture capture);
};

}  // namespace engine
