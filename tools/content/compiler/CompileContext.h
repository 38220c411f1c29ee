#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/Diagnostics.h"
#include "content/compiler/JsonCursor.h"
#include "content/compiler/Symbols.h"

namespace content {

// One run of the compiler: where the sources are, what earlier stages defined, the files
// produced so far and the warnings.
class CompileContext {
public:
    CompileContext(std::filesystem::path sourceDir, Diagnostics& diagnostics);

    const std::filesystem::path& SourceDir() const { return m_sourceDir; }
    // The *.json files of a source folder ("sheets", "actions", "patterns", …), sorted by name,
    // so output never depends on the order the file system lists them in.
    std::vector<std::filesystem::path> SourcesIn(const std::string& folder) const;
    // The file as authors name it in messages: "content/patterns/X.json".
    std::string DisplayName(const std::filesystem::path& file) const;
    // Parses a source; a syntax error fails with the file, line and column.
    const Json& LoadJson(const std::filesystem::path& file);
    // The parsed source at its root, for reading with the right file name.
    JsonCursor Root(const std::filesystem::path& file);

    // A file for the assets directory. Two stages producing the same name is an error.
    void AddOutput(const std::string& name, std::vector<uint8_t> bytes, const JsonCursor& at);
    const std::map<std::string, std::vector<uint8_t>>& Outputs() const { return m_outputs; }

    Symbols& GetSymbols() { return m_symbols; }
    Diagnostics& GetDiagnostics() { return m_diagnostics; }

private:
    std::filesystem::path m_sourceDir;
    Diagnostics& m_diagnostics;
    Symbols m_symbols;
    std::map<std::string, Json> m_loaded;
    std::map<std::string, std::vector<uint8_t>> m_outputs;
};

}  // namespace content
