#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "map/CXMapObjEventPattern.h"
#include "map/S_MAP_OBJ_PATTERN_MOTION.h"

namespace engine {
class Sprite;
}
class ByteReader;
class CXAction;
class CXFrame;
class CXFrameInfo;
class CXMotion;
class CXMotionFrame;
class CXPatternMgr;
struct MapObjDesc;
struct S_FRAME_INFO;

// A placed, animated picture of a map: scenery, moving platforms, bars, hammer joints, trains,
// emblems. It plays one motion in a loop and can carry event patterns that take over its
// animation: while one is active, the current frame is the event pattern's. The scenes step the
// motion when they draw; the map steps the active event pattern once per simulation step.
class CXMapObj {
public:
    static constexpr int kSpriteSlotCount = 3;  // 0 secondary behind, 1 main, 2 secondary in front

    CXMapObj() = default;
    ~CXMapObj();
    CXMapObj(const CXMapObj&) = delete;
    CXMapObj& operator=(const CXMapObj&) = delete;

    // Builds the object from its parsed record (instead of a pointer into the file) with the
    // map's local sheet and action lists; event patterns are built only when pattern sets are
    // given. A scale above kMapObjFitScale stretches the object to the screen. Returns the bytes
    // the record takes, or -1 (logged through report at the faulty record's offset) when an
    // action, motion, start frame, pattern code or start pattern lies outside the loaded data.
    int InitData(const MapObjDesc& record, CXFrame* const* sheets, int sheetCount,
                 CXAction* const* actions, int actionCount, CXPatternMgr* const* patternSets,
                 int patternSetCount, SIZE_WH screenSize, ByteReader& report);
    // Frees the event patterns and the pattern motions. Safe at any time, also twice.
    void ReleaseData();

    // Pattern motion entry becomes current at frame: the frame index and its delay (in that
    // entry's motion) are taken; the picture stays until the next step.
    void SetCurMotionInfo(int entry, int frame);

    // Plain stepping, once per drawn step: the current frame is left when the step counter
    // reaches its delay (a frame of delay 0 is never left), adding the next frame's move (x
    // times flip x). After the last frame the motion starts again from frame 0 and the
    // accumulated move goes back to (0, 0).
    void SetNext();
    // Effect stepping: moves on at once to the next frame whose attribute word shares a bit with
    // mask, adding only that frame's move; with no such frame it is back on the current frame
    // after one loop. Passing the end resets the accumulated move as plain stepping does.
    void SetNext(uint32_t mask);
    // Plays on (plain stepping) until frame 0 and then rests there.
    void SetNextToInit();

    // The active event pattern's current motion frame, else the motion's frame at the current
    // frame index (frame 0 while that index lies beyond the motion, which only a pattern
    // motion's start frame can cause before the first step).
    const CXMotionFrame* GetCurMotionFrame() const;
    // The active event pattern's current frame, else the current frame.
    const CXFrameInfo* GetFrameInfo() const;
    // The secondary frame of the active event pattern's current motion frame, or without one, of
    // the motion's first frame; null when that motion frame has none. index gets its stored,
    // signed index (negative: drawn in front of the main frame), 0 when there is none.
    const CXFrameInfo* GetSecondFrameInfo() const;
    const CXFrameInfo* GetSecondFrameInfo(int* index) const;

    // The stored position, without the accumulated move.
    const POS_POINT* GetPos() const { return &m_pos; }
    void MovePos(float dx, float dy) {
        m_pos.x += dx;
        m_pos.y += dy;
    }
    // What the motion or an event pattern has added since the last reset; drawing and contact
    // use position plus this.
    const POS_POINT* AddMove(float dx, float dy) {
        m_move.x += dx;
        m_move.y += dy;
        return &m_move;
    }
    void InitMove() { m_move = {}; }
    const POS_POINT* GetCurMove() const { return &m_move; }
    // For the event pattern, which moves the object through it.
    POS_POINT* GetCurMove() { return &m_move; }

    void SetScale(float sx, float sy) {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    void AddScale(float dsx, float dsy) {
        m_scaleX += dsx;
        m_scaleY += dsy;
    }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    void AddRotation(float degrees) { m_rotation += degrees; }
    float GetRotation() const { return m_rotation; }
    float GetFlipX() const { return m_flipX; }
    int8_t GetLevel() const { return m_level; }
    // 1 moves with the map, 0 stays on the screen.
    float GetScrollValue() const { return m_scroll; }
    // kMapObjAttr* bits.
    uint8_t GetAttr() const { return m_attr; }
    const CXMotion* GetMotion() const { return m_motion; }
    // Frame index of the object's own motion (not range-tested).
    const CXFrameInfo* GetFrameInfo(int index) const;

    int GetCurFrameIndex() const { return m_curFrameIndex; }
    int GetCurDelay() const { return m_curDelay; }
    // Steps spent on the current frame by plain stepping.
    int GetStepCount() const { return m_stepCount; }
    // -1 when the object has no pattern motions.
    int GetCurPatternMotionIndex() const { return m_curPatternMotion; }
    int GetCountPatternMotion() const { return static_cast<int>(m_patternMotions.size()); }
    const S_MAP_OBJ_PATTERN_MOTION* GetPatternMotion(int index) const {
        return &m_patternMotions[static_cast<size_t>(index)];
    }

    int GetCountEventPattern() const { return static_cast<int>(m_eventPatterns.size()); }
    CXMapObjEventPattern* GetEventPattern(int index) const {
        return m_eventPatterns[static_cast<size_t>(index)].get();
    }
    // Null while none runs.
    CXMapObjEventPattern* GetActiveObjEventPattern() const { return m_activeEventPattern; }
    // index < 0: ends the active event pattern, if any, and resets the accumulated move. While
    // one is active, any index >= 0 only pokes it (kMapObjEventPoke). Otherwise event pattern
    // index starts, the accumulated move becoming its offsets; an index beyond the object's
    // event patterns (kMapObjEventPatternOff) changes nothing.
    void SetActiveObjEventPattern(int index);
    // Whether characters touching the object start its event pattern 0: it has event patterns
    // and its motion has kMotionAttrContactEvents.
    bool IsCharCrashEvent() const;
    // Contact with a character at pos whose current frame geometry is frameInfo: when the
    // character's crash rect placed at pos overlaps the crash rect of the object's own current
    // frame (the one plain stepping shows, even while an event pattern runs) placed at the
    // object's position (without the accumulated move; both rects as stored, not mirrored;
    // edges inclusive), event pattern 0 starts or the active one is poked. Returns 1 on
    // contact, 0 otherwise.
    int CheckMapObjCharCrashEvent(const POS_POINT* pos, const S_FRAME_INFO* frameInfo);

    // The drawing scene's sprites (not owned).
    engine::Sprite* GetSprite(int slot) const { return m_sprites[slot]; }
    void SetSprite(engine::Sprite* sprite, int slot) { m_sprites[slot] = sprite; }

private:
    // The motion's frame index becomes current: its picture and delay.
    void TakeFrame(int index);

    POS_POINT m_pos;
    const CXMotion* m_motion = nullptr;
    const CXFrameInfo* m_curFrame = nullptr;
    POS_POINT m_move;
    uint8_t m_attr = 0;
    int8_t m_level = 0;
    float m_scroll = 1;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_flipX = 1;
    float m_rotation = 0;
    int m_curPatternMotion = -1;
    int m_curFrameIndex = 0;
    int m_curDelay = 0;
    int m_stepCount = 0;
    std::vector<S_MAP_OBJ_PATTERN_MOTION> m_patternMotions;
    std::vector<std::unique_ptr<CXMapObjEventPattern>> m_eventPatterns;
    CXMapObjEventPattern* m_activeEventPattern = nullptr;
    engine::Sprite* m_sprites[kSpriteSlotCount] = {};
};
