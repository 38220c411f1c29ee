#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Collects the debug log's lines for the lifetime of the object and keeps stderr quiet.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    // Whether some line contains text.
    bool Contains(const std::string& text) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

}  // namespace testing_support
