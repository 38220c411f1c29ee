#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A packaged file read whole, or one log line naming it when it cannot be read.
std::optional<std::vector<uint8_t>> ReadAssetOrLog(const std::string& fileName);

// A packaged file that may be absent: absent is no error and no log line. Null when it is
// absent or cannot be read; *ok is false only when it is there but cannot be read (logged).
std::optional<std::vector<uint8_t>> ReadOptionalAsset(const std::string& fileName, bool* ok);
