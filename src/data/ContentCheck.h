#pragma once

#include <optional>
#include <set>
#include <string>

#include "format/ContentManifest.h"

namespace engine {
class FileUtils;
}

// Checks the packaged files of a resource set against the content manifest before the set is
// loaded, so a damaged, cut or replaced file is named as such rather than taken silently or
// blamed on the file that refers to it. Each problem is one log line naming the file, as the
// loaders' lines do:
// - missing: "N.act: missing (packaged: 300 bytes)";
// - short: "N.act: short (100 of 300 bytes)";
// - changed: "N.act: changed (300 bytes, checksum C; packaged: 300 bytes, checksum P)".
// These fail the check. A file the manifest does not list is loaded unchecked with a warning,
// so an author can drop one in by hand; so is every file when there is no manifest (one warning
// naming it). Nothing is logged for a file that neither the manifest lists nor exists.
class ContentCheck {
public:
    // Reads the manifest again when it changed (or on first use), so a pack rebuilt while the
    // game runs is checked against its own list. Called before each set is checked.
    void Refresh(const engine::FileUtils& files);
    // Sheets: N.anf and the textures the manifest lists for it (N00.png, N01.png, …).
    bool CheckSheet(const engine::FileUtils& files, const std::string& name);
    // A file that must be there, such as N.act or Menu.xoi.
    bool CheckFile(const engine::FileUtils& files, const std::string& fileName);
    // N.xmm, and its optional companions (.xor, .xom, .xtg) where they were packaged or are
    // present. Without a manifest, each absent companion is logged ("N.xtg: not present; the
    // map has no triggers").
    bool CheckMap(const engine::FileUtils& files, const std::string& name);

private:
    bool Check(const engine::FileUtils& files, const std::string& fileName);

    bool m_refreshed = false;
    std::optional<std::string> m_manifestText;  // as last read; none when there was no file
    std::optional<ContentManifest> m_manifest;  // none: nothing to check against
    std::set<std::string> m_checked;            // files found whole, not read again
};
