#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

// The list of every file the content compiler packaged, with its size and checksum, so the game
// can tell a damaged, cut or replaced file from the one that was built. A text file, one line
// per file in name order: the CRC-32 as eight hex digits, the size in bytes and the name,
// separated by single spaces (the name last, so nothing in it can be mistaken for a field).
inline constexpr const char* kContentManifestName = ".content-manifest";

struct ContentManifestEntry {
    uint64_t size = 0;
    uint32_t crc32 = 0;
    bool operator==(const ContentManifestEntry&) const = default;
};

using ContentManifest = std::map<std::string, ContentManifestEntry>;

// CRC-32 (the polynomial of zip and PNG) of bytes.
uint32_t ContentCrc32(std::span<const uint8_t> bytes);

ContentManifestEntry MakeContentManifestEntry(std::span<const uint8_t> bytes);
std::string WriteContentManifest(const ContentManifest& manifest);
// Replaces *out with the manifest in text. A line that is not "crc size name" fails the parse
// with *error naming its line number and what was wrong. A line of a bare name (a manifest from
// before checksums) is kept with size and checksum unknown: isChecked is then false.
bool ParseContentManifest(const std::string& text, ContentManifest* out, std::string* error,
                          bool* isChecked = nullptr);
