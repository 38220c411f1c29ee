#include "resource/CXFrame.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "format/AssetBytes.h"
#include "format/ByteReader.h"
#include "format/FrameSheetFile.h"

CXFrame::~CXFrame() {
    ReleaseData();
}

int CXFrame::InitData(const std::string& name) {
    ReleaseData();
    engine::Engine* engine = engine::Engine::Get();
    const std::string fileName = name + ".anf";
    const std::optional<std::vector<uint8_t>> bytes = ReadAssetOrLog(fileName);
    if (!bytes) return 0;
    ByteReader r(*bytes, fileName);
    FrameSheetDesc desc;
    // The parser already refuses a texture count below 1 and texture indices outside the sheet.
    if (!ParseFrameSheetFile(r, &desc)) return 0;
    m_name = std::move(desc.name);

    // Textures are appended as they decode, so a count in the file that no texture files back
    // never allocates more than what exists.
    for (int32_t i = 0; i < desc.textureCount; ++i) {
        char suffix[24];
        std::snprintf(suffix, sizeof(suffix), "%02d.png", static_cast<int>(i));
        std::shared_ptr<engine::Texture> texture =
            engine->GetTextureCache().AddImage(name + suffix);
        if (!texture) return 0;  // the cache has logged which image failed
        m_textures.push_back(std::move(texture));
    }

    m_frames.reserve(desc.frames.size());
    for (const FrameSheetFrameDesc& record : desc.frames) {
        auto info = std::make_unique<CXFrameInfo>();
        info->InitData(record, m_textures[static_cast<size_t>(record.textureIndex)]);
        m_frames.push_back(std::move(info));
    }
    return 1;
}

void CXFrame::ReleaseData() {
    m_name.clear();
    m_frames.clear();
    m_textures.clear();
}
