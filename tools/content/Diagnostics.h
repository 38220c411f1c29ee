#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// A fault in a content source: the source file, where in it (a JSON path such as
// "patterns.Walk.links[2].target", or empty) and why. Printed as "file: path: reason".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, std::string reason);
    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_file;
    std::string m_path;
    std::string m_reason;
};

// Warnings about data that builds but is probably not what the author meant.
class Diagnostics {
public:
    void Warn(const std::string& file, const std::string& path, const std::string& reason);
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    // Each warning as "file: path: warning: reason", one per line.
    void Print(std::FILE* out) const;

private:
    std::vector<std::string> m_warnings;
};

std::string FormatLocation(const std::string& file, const std::string& path);

}  // namespace content
