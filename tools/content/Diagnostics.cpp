/*
 * Builds the text of content errors and collected warnings, both of which take their location
 * prefix from FormatLocation.
 */
#include "content/Diagnostics.h"

#include <cstdio>

namespace content {

std::string FormatLocation(const std::string& file, const std::string& path) {
    return path.empty() ? file : file + ": " + path;
}

// The base class is initialised first, so the message is built from the strings before they are
// moved into the members.
ContentError::ContentError(std::string file, std::string path, std::string reason)
    : std::runtime_error(FormatLocation(file, path) + ": " + reason),
      m_file(std::move(file)),
      m_path(std::move(path)),
      m_reason(std::move(reason)) {}

void Diagnostics::Warn(const std::string& file, const std::string& path,
                       const std::string& reason) {
    m_warnings.push_back(FormatLocation(file, path) + ": warning: " + reason);
}

void Diagnostics::Print(std::FILE* out) const {
    for (const std::string& w : m_warnings)
        std::fprintf(out, "%s\n", w.c_str());
}

}  // namespace content
