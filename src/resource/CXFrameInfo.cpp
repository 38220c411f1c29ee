/*
 * Copies one frame's texture rectangle, origin, logic rectangles and crash rows out of a parsed
 * record, then uses the texture and rectangle to make or update sprites. InitData must run first,
 * since the sprite methods read what it stored. Both gauge methods cut the rectangle through one
 * helper, so a new gauge sprite and an updated one show the same part for the same fraction.
 */
#include "resource/CXFrameInfo.h"

#include <cassert>

#include "format/FrameSheetFile.h"

CXFrameInfo::~CXFrameInfo() {
    ReleaseData();
}

int CXFrameInfo::InitData(const FrameSheetFrameDesc& record,
                          std::shared_ptr<engine::Texture> texture) {
    ReleaseData();
    m_texture = std::move(texture);
    m_textureRect = {record.rectX, record.rectY, record.width, record.height};
    // The floats are taken by position: two for the origin, then four for each of the three
    // rectangles, 14 in all.
    const std::array<float, 14>& v = record.frameInfo;
    m_frameInfo.originX = v[0];
    m_frameInfo.originY = v[1];
    m_frameInfo.attackRect = {v[2], v[3], v[4], v[5]};
    m_frameInfo.feetRect = {v[6], v[7], v[8], v[9]};
    m_frameInfo.crashRect = {v[10], v[11], v[12], v[13]};
    m_crashInfo.cellWidth = record.crashCellWidth;
    m_crashInfo.cellHeight = record.crashCellHeight;
    m_crashInfo.rowCount = static_cast<int>(record.crashRows.size());
    m_crashInfo.rows = record.crashRows;
    // A frame 64 wide with originX 20 gives 32 - 20 = 12: the centre lies 12 to the right of the
    // origin.
    m_distOriginToCenterX = record.width / 2 - m_frameInfo.originX;
    m_distOriginToCenterY = record.height / 2 - m_frameInfo.originY;
    m_size = {record.width, record.height};
    return kRecordHeaderSize + m_crashInfo.rowCount;
}

// Also drops the frame's share of its texture, so a released sheet lets its textures go.
void CXFrameInfo::ReleaseData() {
    // clear() alone would keep the capacity, so shrink_to_fit asks for the memory back.
    m_crashInfo.rows.clear();
    m_crashInfo.rows.shrink_to_fit();
    m_crashInfo.rowCount = 0;
    m_texture.reset();
}

std::unique_ptr<engine::Sprite> CXFrameInfo::CreateSprite() const {
    return engine::Sprite::CreateWithTexture(m_texture, m_textureRect);
}

void CXFrameInfo::SetSpriteTextureRect(engine::Sprite* sprite, bool rotated) const {
    assert(!rotated && "frames are never stored rotated");
    (void)rotated;
    const engine::Rect current = sprite->GetTextureRect();
    if (current.x == m_textureRect.x && current.y == m_textureRect.y) return;
    sprite->SetTextureRect(m_textureRect, {m_size.width, m_size.height});
}

void CXFrameInfo::SetSpriteTextureAndRect(engine::Sprite* sprite) const {
    sprite->SetTexture(m_texture);
    sprite->SetTextureRect(m_textureRect, {m_size.width, m_size.height});
}

// With w 100 and fraction 0.25, cut is 25: the rect starts 75 into the frame and *shift becomes
// 37.5. A null shift is skipped.
engine::Rect CXFrameInfo::GaugeRect(float fraction, float* shift) const {
    const float w = m_textureRect.width;
    const float cut = w * fraction;
    if (shift) *shift = (w - cut) / 2;
    return {m_textureRect.x + w - cut, m_textureRect.y, cut, m_textureRect.height};
}

std::unique_ptr<engine::Sprite> CXFrameInfo::GetSpriteForGauge(float fraction, float* shift) const {
    return engine::Sprite::CreateWithTexture(m_texture, GaugeRect(fraction, shift));
}

void CXFrameInfo::SetSpriteTextureRectForGauge(engine::Sprite* sprite, float fraction,
                                               float* shift) const {
    const engine::Rect rect = GaugeRect(fraction, shift);
    sprite->SetTextureRect(rect, {rect.width, rect.height});
}
