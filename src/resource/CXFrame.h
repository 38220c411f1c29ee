#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "resource/CXFrameInfo.h"

// A frame sheet: the sprite atlas of one kind of thing, its PNG textures and its frames. Loaded
// once with its resource set and shared read-only by every action, pattern, map object and
// character that uses its frames.
class CXFrame {
public:
    CXFrame() = default;
    ~CXFrame();
    CXFrame(const CXFrame&) = delete;
    CXFrame& operator=(const CXFrame&) = delete;

    // Loads "<name>.anf" and its textures "<name>00.png", "<name>01.png", ... Returns 1 on
    // success, 0 on failure (logged); what was built before a failure stays until ReleaseData.
    int InitData(const std::string& name);
    // Frees the frames, then the textures. Safe at any time, also twice.
    void ReleaseData();

    // The sheet name stored in the file (what actions and pattern sets match).
    const std::string& GetName() const { return m_name; }
    int GetCountTexture() const { return static_cast<int>(m_textures.size()); }
    // The play and menu scenes build one sprite batch per texture.
    const std::shared_ptr<engine::Texture>& GetTexture(int index) const {
        return m_textures[static_cast<size_t>(index)];
    }
    int GetCountFrame() const { return static_cast<int>(m_frames.size()); }
    // Not range-tested: callers pass indices the loaders have checked.
    const CXFrameInfo* GetXFrameInfo(int index) const {
        return m_frames[static_cast<size_t>(index)].get();
    }

private:
    std::string m_name;
    std::vector<std::shared_ptr<engine::Texture>> m_textures;
    std::vector<std::unique_ptr<CXFrameInfo>> m_frames;
};
