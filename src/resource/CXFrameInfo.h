#pragma once

#include <memory>

#include "base/SharedTypes.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "resource/S_CRASH_INFO.h"
#include "resource/S_FRAME_INFO.h"

struct FrameSheetFrameDesc;

// One frame of a sheet: a rectangle of one of the sheet's textures and the geometry the game
// logic reads for that picture. Frames never change after loading.
class CXFrameInfo {
public:
    // Size of a frame-info record without its crash rows.
    static constexpr int kRecordHeaderSize = 84;

    CXFrameInfo() = default;
    ~CXFrameInfo();
    CXFrameInfo(const CXFrameInfo&) = delete;
    CXFrameInfo& operator=(const CXFrameInfo&) = delete;

    // Builds the frame from its parsed record (instead of a pointer into the file) and returns
    // the bytes that record takes in the file (84 + crash rows). The texture belongs to the sheet;
    // the frame shares it so the sprites it makes can hold it too.
    int InitData(const FrameSheetFrameDesc& record, std::shared_ptr<engine::Texture> texture);
    void ReleaseData();

    const std::shared_ptr<engine::Texture>& GetTexture() const { return m_texture; }
    // The frame's rectangle on its texture: x, y, width, height in texture pixels.
    engine::Rect GetTextureRect() const { return m_textureRect; }
    const S_FRAME_INFO* GetFrameInfo() const { return &m_frameInfo; }
    const S_CRASH_INFO* GetCrashInfo() const { return &m_crashInfo; }
    const SIZE_WH* GetSize() const { return &m_size; }
    // Where the sprite's centre lies from the origin, for a thing facing right.
    float GetDistOriginToCenterX() const { return m_distOriginToCenterX; }
    float GetDistOriginToCenterY() const { return m_distOriginToCenterY; }

    // A new sprite showing this frame.
    std::unique_ptr<engine::Sprite> CreateSprite() const;
    // Switches a sprite of the same texture to this frame. Only the rect origin is compared, so
    // the engine is called only when the picture really moves on the texture. Frames are never
    // stored rotated: rotated is accepted for the callers' sake and must be false.
    void SetSpriteTextureRect(engine::Sprite* sprite, bool rotated) const;
    // Switches any sprite to this frame, texture included.
    void SetSpriteTextureAndRect(engine::Sprite* sprite) const;
    // The right-hand part of the frame, fraction (0 to 1) of its width, for gauges. *shift gets
    // the x shift, (w - w * fraction) / 2, that keeps the gauge's fixed end in place.
    std::unique_ptr<engine::Sprite> GetSpriteForGauge(float fraction, float* shift) const;
    void SetSpriteTextureRectForGauge(engine::Sprite* sprite, float fraction, float* shift) const;

private:
    engine::Rect GaugeRect(float fraction, float* shift) const;

    std::shared_ptr<engine::Texture> m_texture;
    engine::Rect m_textureRect;
    S_FRAME_INFO m_frameInfo;
    S_CRASH_INFO m_crashInfo;
    float m_distOriginToCenterX = 0;
    float m_distOriginToCenterY = 0;
    SIZE_WH m_size;
};
