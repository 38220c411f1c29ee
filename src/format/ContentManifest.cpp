/*
 * Computes CRC-32 checksums and converts the manifest between its map and its text form. Writing
 * walks the ordered map, which gives the lines their name order; parsing splits each line at its
 * first two spaces and hands the leading fields to strict digit parsers.
 */
#include "format/ContentManifest.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace {

// Works out the effect of each byte value over eight single-bit steps once, so ContentCrc32 can
// handle a whole byte with one lookup.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Accepts exactly eight digits in lower case, as the writer prints them; on failure *out is left
// alone.
bool ParseHex32(const std::string& text, uint32_t* out) {
    if (text.size() != 8) return false;
    uint32_t value = 0;
    for (const char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else {
            return false;
        }
        value = value << 4 | digit;
    }
    *out = value;
    return true;
}

bool ParseSize(const std::string& text, uint64_t* out) {
    // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so the sum cannot
    // overflow.
    if (text.empty() || text.size() > 19) return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    *out = value;
    return true;
}

}  // namespace

uint32_t ContentCrc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // Starting from all ones makes leading zero bytes change the result. Empty input ends as 0,
    // since the final inversion undoes the start value.
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

ContentManifestEntry MakeContentManifestEntry(std::span<const uint8_t> bytes) {
    return {bytes.size(), ContentCrc32(bytes)};
}

std::string WriteContentManifest(const ContentManifest& manifest) {
    std::string text;
    for (const auto& [name, entry] : manifest) {
        // The longest text is 8 + 1 + 20 + 1 characters plus the terminator, 31 bytes.
        char fields[48];
        std::snprintf(fields, sizeof(fields), "%08" PRIx32 " %" PRIu64 " ", entry.crc32,
                      entry.size);
        text += fields;
        text += name;
        text += '\n';
    }
    return text;
}

bool ParseContentManifest(const std::string& text, ContentManifest* out, std::string* error,
                          bool* isChecked) {
    out->clear();
    if (isChecked) *isChecked = true;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty()) continue;
        const size_t first = line.find(' ');
        if (first == std::string::npos) {
            // A bare name: the list an older compiler kept.
            (*out)[line] = ContentManifestEntry{};
            // A single bare name marks the whole manifest as unchecked.
            if (isChecked) *isChecked = false;
            continue;
        }
        // Spaces after the second belong to the name: "0000000a 12 my file" gives size 12 and the
        // name "my file". If a name occurs twice, the later line wins.
        const size_t second = line.find(' ', first + 1);
        ContentManifestEntry entry;
        if (second == std::string::npos || second + 1 >= line.size() ||
            !ParseHex32(line.substr(0, first), &entry.crc32) ||
            !ParseSize(line.substr(first + 1, second - first - 1), &entry.size)) {
            if (error) {
                *error = "line " + std::to_string(lineNumber) +
                         ": not \"checksum size name\": " + line.substr(0, 80);
            }
            out->clear();
            return false;
        }
        (*out)[line.substr(second + 1)] = entry;
    }
    return true;
}
