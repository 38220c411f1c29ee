/*
 * Converts 32-bit words to and from JSON, using a table of bit names. Writing prefers names and
 * falls back to hex strings for the bits left over; reading accepts both forms and ORs the
 * elements together, so a word written here reads back unchanged with the same table. The two
 * public readers differ only in their JSON type and share the templates.
 */
#include "content/NamedBits.h"

#include <cstdio>

#include "content/Diagnostics.h"

namespace content {
namespace {

// A value out of range, a fraction or a malformed string falls through its branch to the single
// throw at the end.
template <class JsonT>
uint32_t NumberFromJson(const JsonT& value, const std::string& file, const std::string& path) {
    if (value.is_number_unsigned()) {
        const auto n = value.template get<uint64_t>();
        if (n <= 0xFFFFFFFFull) return static_cast<uint32_t>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.template get<int64_t>();
        if (n >= 0 && n <= 0xFFFFFFFFll) return static_cast<uint32_t>(n);
    } else if (value.is_string()) {
        const std::string& s = value.template get_ref<const std::string&>();
        // Allows one to eight digits after the prefix, so the shifts below cannot push a digit out
        // of 32 bits. "0x1F" gives 1, then 1 << 4 | 15 = 31.
        if (s.size() > 2 && s.size() <= 10 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            uint32_t n = 0;
            bool ok = true;
            for (size_t i = 2; i < s.size() && ok; ++i) {
                const char c = s[i];
                uint32_t digit = 0;
                if (c >= '0' && c <= '9') {
                    digit = static_cast<uint32_t>(c - '0');
                } else if (c >= 'a' && c <= 'f') {
                    digit = static_cast<uint32_t>(c - 'a' + 10);
                } else if (c >= 'A' && c <= 'F') {
                    digit = static_cast<uint32_t>(c - 'A' + 10);
                } else {
                    ok = false;
                }
                n = n << 4 | digit;
            }
            if (ok) return n;
        }
    }
    throw ContentError(file, path, "expected a 32-bit unsigned number or a hex string");
}

template <class JsonT>
uint32_t OneFromJson(const JsonT& value, std::span<const NamedBit> names, const std::string& file,
                     const std::string& path) {
    if (value.is_string()) {
        const std::string& s = value.template get_ref<const std::string&>();
        for (const NamedBit& b : names) {
            if (s == b.name) return b.bit;
        }
        // Only strings with a hex prefix go on to the number parser; any other is taken for a
        // misspelt name, and the error lists the valid ones.
        if (s.rfind("0x", 0) != 0 && s.rfind("0X", 0) != 0) {
            std::string known;
            for (const NamedBit& b : names)
                known += (known.empty() ? "" : ", ") + std::string(b.name);
            throw ContentError(file, path, "unknown name \"" + s + "\" (known: " + known + ")");
        }
    }
    return NumberFromJson(value, file, path);
}

}  // namespace

std::string HexWord(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

nlohmann::json BitsToJson(uint32_t word, std::span<const NamedBit> names) {
    nlohmann::json out = nlohmann::json::array();
    uint32_t rest = word;
    // Whether a name fits is judged on the whole word, but it must also cover a bit not yet
    // written. For word 0x7 with A = 0x3 listed before B = 0x1, A is written, B adds nothing and
    // is skipped, and 0x00000004 follows as hex.
    for (const NamedBit& b : names) {
        // A name may stand for several bits; it applies only when all of them are set.
        if (b.bit != 0 && (word & b.bit) == b.bit && (rest & b.bit) != 0) {
            out.push_back(b.name);
            rest &= ~b.bit;
        }
    }
    for (int i = 31; i >= 0; --i) {
        const uint32_t bit = 1u << i;
        if (rest & bit) out.push_back(HexWord(bit));
    }
    return out;
}

// An empty array gives 0 and repeated names do no harm. The element's index joins the path, as in
// flags[2], so an error points at the exact entry; an array inside the array is rejected.
template <class JsonT>
uint32_t WordFromJson(const JsonT& value, std::span<const NamedBit> names, const std::string& file,
                      const std::string& path) {
    if (!value.is_array()) return OneFromJson(value, names, file, path);
    uint32_t word = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        word |= OneFromJson(value[i], names, file, path + "[" + std::to_string(i) + "]");
    }
    return word;
}

uint32_t BitsFromJson(const nlohmann::json& value, std::span<const NamedBit> names,
                      const std::string& file, const std::string& path) {
    return WordFromJson(value, names, file, path);
}

uint32_t BitsFromJson(const nlohmann::ordered_json& value, std::span<const NamedBit> names,
                      const std::string& file, const std::string& path) {
    return WordFromJson(value, names, file, path);
}

}  // namespace content
