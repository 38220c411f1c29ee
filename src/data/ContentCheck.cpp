/*
 * Compares packaged files with the sizes and checksums of the content manifest before they are
 * loaded. Refresh must run first, since it alone fills m_manifest; until then, or when the
 * manifest is missing, unreadable or without checksums, files pass unchecked. CheckSheet and
 * CheckMap turn a base name into file names and CheckFile takes one as given, all ending in Check.
 * Files that pass are remembered until the manifest text changes.
 */
#include "data/ContentCheck.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

std::string Hex(uint32_t value) {
    char text[12];
    // Zero-padded to eight digits, so 0x1a2b gives "00001a2b"; with the terminator that takes 9 of
    // the 12 bytes.
    std::snprintf(text, sizeof(text), "%08" PRIx32, value);
    return text;
}

}  // namespace

void ContentCheck::Refresh(const engine::FileUtils& files) {
    const auto bytes = files.ReadAsset(kContentManifestName);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    // m_refreshed keeps a first call without a manifest from passing as "unchanged", as
    // m_manifestText starts out empty too. Presence is compared before the text, so the optional
    // is only dereferenced when it holds a value.
    if (m_refreshed && bytes.has_value() == m_manifestText.has_value() &&
        (!bytes || text == *m_manifestText)) {
        return;
    }
    const bool first = !m_refreshed;
    m_refreshed = true;
    m_manifestText = bytes ? std::optional<std::string>(text) : std::nullopt;
    m_manifest.reset();
    // Earlier passes were measured against the old list, so they no longer count.
    m_checked.clear();
    const std::string path = files.GetAssetPath(kContentManifestName);
    ContentManifest manifest;
    std::string error;
    bool isChecked = true;
    if (!bytes) {
        // Said once per run, not at every set.
        if (first) {
            engine::Log::Write("%s: missing; the packaged files are loaded unchecked",
                               path.c_str());
        }
    } else if (!ParseContentManifest(text, &manifest, &error, &isChecked)) {
        engine::Log::Write("%s: %s; the packaged files are loaded unchecked", path.c_str(),
                           error.c_str());
    } else if (!isChecked) {
        engine::Log::Write(
            "%s: no checksums (an older build); the packaged files are loaded "
            "unchecked",
            path.c_str());
    } else {
        // Reached only with a parsed list that has checksums; the other branches leave m_manifest
        // empty, which Check reads as "accept everything".
        m_manifest = std::move(manifest);
    }
}

bool ContentCheck::Check(const engine::FileUtils& files, const std::string& fileName) {
    // Only passes are remembered, so a file that failed is read and logged again at the next
    // check.
    if (!m_manifest || m_checked.contains(fileName)) return true;
    const auto listed = m_manifest->find(fileName);
    if (listed == m_manifest->end()) {
        // One that is not there at all is the loader's to report, or an optional one.
        if (files.IsAssetPresent(fileName)) {
            engine::Log::Write("%s: not in the content manifest; loaded unchecked",
                               fileName.c_str());
        }
        return true;
    }
    const ContentManifestEntry& packaged = listed->second;
    const std::optional<std::vector<uint8_t>> bytes = files.ReadAsset(fileName);
    if (!bytes) {
        engine::Log::Write("%s: missing (packaged: %" PRIu64 " bytes)", fileName.c_str(),
                           packaged.size);
        return false;
    }
    const ContentManifestEntry found = MakeContentManifestEntry(*bytes);
    // Tested before the full comparison so that a cut file, say 100 of 300 bytes, is reported as
    // short. A longer file, or one of equal size with another checksum, falls through to
    // "changed".
    if (found.size < packaged.size) {
        engine::Log::Write("%s: short (%" PRIu64 " of %" PRIu64 " bytes)", fileName.c_str(),
                           found.size, packaged.size);
        return false;
    }
    if (found != packaged) {
        engine::Log::WriteLine(fileName + ": changed (" + std::to_string(found.size) +
                               " bytes, checksum " + Hex(found.crc32) +
                               "; packaged: " + std::to_string(packaged.size) +
                               " bytes, checksum " + Hex(packaged.crc32) + ")");
        return false;
    }
    m_checked.insert(fileName);
    return true;
}

bool ContentCheck::CheckFile(const engine::FileUtils& files, const std::string& fileName) {
    return Check(files, fileName);
}

bool ContentCheck::CheckSheet(const engine::FileUtils& files, const std::string& name) {
    bool ok = Check(files, name + ".anf");
    if (!m_manifest) return ok;
    // The textures are N followed by two digits; the manifest knows how many were packaged.
    for (const auto& [fileName, entry] : *m_manifest) {
        // For "M1", "M100.png" matches: 8 characters are 2 + 6, with two digits after the name.
        // The length test comes first and keeps both digit indices inside the string.
        if (fileName.size() == name.size() + 6 && fileName.starts_with(name) &&
            fileName.ends_with(".png") &&
            std::isdigit(static_cast<unsigned char>(fileName[name.size()])) &&
            std::isdigit(static_cast<unsigned char>(fileName[name.size() + 1]))) {
            // Check stands left of && so that it still runs after a failure and every damaged
            // texture gets its own log line.
            ok = Check(files, fileName) && ok;
        }
    }
    return ok;
}

bool ContentCheck::CheckMap(const engine::FileUtils& files, const std::string& name) {
    bool ok = Check(files, name + ".xmm");
    const std::pair<const char*, const char*> companions[] = {
        {".xor", "patrol routes"}, {".xom", "placed characters"}, {".xtg", "triggers"}};
    for (const auto& [extension, what] : companions) {
        const std::string fileName = name + extension;
        ok = Check(files, fileName) && ok;
        // With a manifest, a companion it does not list was never built, and one it lists has
        // just been checked. Without one, an absent companion may be a lost file: the map then
        // has none of what it would hold, which is worth a line.
        if (!m_manifest && !files.IsAssetPresent(fileName)) {
            engine::Log::Write("%s: not present; the map has no %s", fileName.c_str(), what);
        }
    }
    return ok;
}
