/*
 * Holds what one compiler run shares between its stages. Stages list their sources with SourcesIn,
 * read them through Root, which parses each file once and keeps it, and hand finished bytes to
 * AddOutput. Those bytes stay in memory under their file name, where later stages can read them
 * back and the build command finds them at the end.
 */
#include "content/compiler/CompileContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace content {

CompileContext::CompileContext(std::filesystem::path sourceDir, Diagnostics& diagnostics)
    : m_sourceDir(std::move(sourceDir)), m_diagnostics(diagnostics) {}

std::vector<std::filesystem::path> CompileContext::SourcesIn(const std::string& folder) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    const std::filesystem::path dir = m_sourceDir / folder;
    // A missing folder gives an empty list, so a stage without sources simply has nothing to do.
    // Subfolders are not searched.
    if (!std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string CompileContext::DisplayName(const std::filesystem::path& file) const {
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(file, m_sourceDir, ec);
    // A source folder given with a trailing slash has an empty last part, and "content" stands in
    // for it.
    const std::string base = m_sourceDir.filename().string();
    if (ec || relative.empty()) return file.string();
    return (std::filesystem::path(base.empty() ? "content" : base) / relative).generic_string();
}

const Json& CompileContext::LoadJson(const std::filesystem::path& file) {
    const std::string key = file.string();
    // std::map never moves its entries, so a returned reference stays good while further files are
    // loaded.
    if (auto it = m_loaded.find(key); it != m_loaded.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(DisplayName(file), "", "cannot read");
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    try {
        json = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        // The parser reports a byte offset; authors want a line and a column.
        const std::string s = text.str();
        const size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, s.size());
        const size_t line = 1 + static_cast<size_t>(std::count(s.begin(), s.begin() + at, '\n'));
        const size_t lineStart = s.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
        throw ContentError(DisplayName(file), "",
                           "JSON syntax error at line " + std::to_string(line) + ", column " +
                               std::to_string(column));
    }
    return m_loaded.emplace(key, std::move(json)).first->second;
}

JsonCursor CompileContext::Root(const std::filesystem::path& file) {
    return JsonCursor(LoadJson(file), DisplayName(file));
}

void CompileContext::AddOutput(const std::string& name, std::vector<uint8_t> bytes,
                               const JsonCursor& at) {
    if (!m_outputs.emplace(name, std::move(bytes)).second) {
        at.Fail("the output file " + name + " is produced twice");
    }
}

}  // namespace content
