#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/ByteReader.h"

namespace testing_support {

// Cuts bytes at every length short of whole (0 … size − 1) and hands each cut to load as an
// exactly sized copy, so that a read past its end is caught by the address sanitizer. Every cut
// must fail (load returns false) and log exactly one line, one that names the file and the
// offset: "FILE: offset …".
void ExpectEveryTruncationFails(const std::string& file, const std::vector<uint8_t>& bytes,
                                const std::function<bool(const std::vector<uint8_t>& cut)>& load);

// The same for a file-format parser: each cut is read under the file's name.
template <class Desc>
void ExpectEveryTruncationFails(const std::string& file, const std::vector<uint8_t>& bytes,
                                bool (*parse)(ByteReader&, Desc*)) {
    ExpectEveryTruncationFails(file, bytes, [&](const std::vector<uint8_t>& cut) {
        ByteReader r(cut, file);
        Desc out;
        return parse(r, &out);
    });
}

}  // namespace testing_support
