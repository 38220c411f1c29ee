/*
 * Collects log lines in a vector while stderr output is off.
 */
#include "support/LogCapture.h"

#include "engine/Log.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::SetStderrEnabled(false);
    engine::Log::SetCapture([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() {
    // The callback holds this, so it is removed before the object's lines are destroyed.
    engine::Log::SetCapture({});
    engine::Log::SetStderrEnabled(true);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
