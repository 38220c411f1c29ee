/*
 * Fetches whole packaged files through the engine singleton; the optional variant asks first
 * whether the asset is present, so the logging read runs only for a file that is there.
 */
#include "format/AssetBytes.h"

#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

std::optional<std::vector<uint8_t>> ReadAssetOrLog(const std::string& fileName) {
    auto bytes = engine::Engine::Get()->GetFileUtils().ReadAsset(fileName);
    if (!bytes) engine::Log::WriteLine(fileName + ": cannot read");
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadOptionalAsset(const std::string& fileName, bool* ok) {
    *ok = true;
    if (!engine::Engine::Get()->GetFileUtils().IsAssetPresent(fileName)) return std::nullopt;
    auto bytes = ReadAssetOrLog(fileName);
    *ok = bytes.has_value();
    return bytes;
}
