#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "character/CXEventManager.h"
#include "character/S_CHARACTER_INFO.h"
#include "character/S_CHARACTER_INFO_PRIVATE.h"
#include "character/S_CHARACTER_STATIC_INFO.h"
#include "character/S_RESERVED_DROP.h"

namespace engine {
class Sprite;
}
class CXFrameInfo;
class CXMap;
class CXMapArea;
class CXMapAttr;
class CXMapObj;
class CXObjTypeInMap;
class CXPattern;
class CXPatternLink;
class CXPatternMgr;

// Every moving figure of the game: hero, enemies, menu figures and interface objects. A
// character plays one pattern of its pattern set at a time, steps through the pattern's motion
// on the frames' delays and switches pattern when a link of the current pattern fires on the
// events pending in its event manager.
//
// The playback and event matching live in CXCharacter.cpp; the map physics (feet, falls, jumps,
// landings, walls, ceilings, ledges) in CXCharacterPhysics.cpp.
class CXCharacter {
public:
    // Character attribute bit: the position is in screen coordinates.
    static constexpr uint32_t kAttrScreenFixed = 0x80000000;
    // Toughness by kind: the hero, an elite enemy, anyone else.
    static constexpr int kToughnessHero = 400;
    static constexpr int kToughnessElite = 390;
    static constexpr int kToughnessDefault = 250;
    // A placed enemy starts at one of this many even offsets from its placement, -30 to 28.
    static constexpr int kScatterSteps = 30;
    // Commands SetEventWithCmd turns into events.
    static constexpr int kCmdAttack = 1;
    static constexpr int kCmdStop = 2;
    static constexpr int kCmdShortStep = 3;
    static constexpr int kCmdHangMoveOn = 101;

    CXCharacter();
    ~CXCharacter();
    CXCharacter(const CXCharacter&) = delete;
    CXCharacter& operator=(const CXCharacter&) = delete;

    // Set-up: sprites for the set's textures, a fresh event manager, the start state in the
    // given pattern at point. The map (SetMap) must be set first: the scatter and the entered
    // state read its size. Returns 1.
    int InitCharacter(const CXPatternMgr* set, const CXPattern* pattern, const POS_POINT* point,
                      int objectIndex, int kindIndex, const CXObjTypeInMap* type, char faceLeft,
                      bool scatter);
    // Re-spawn: back to the start pattern at the start point (without scatter), full hit points.
    void ReInitCharacter(int cycle);
    // Forgets the current sprite, drops the sprites and the event manager. Safe twice.
    void EndCharacter();

    // Sprites: one per texture of the set's frame sheet. The character creates and holds them
    // until the drawing side takes them into its sprite batches with TakeSprite; the character
    // keeps using them, so whoever holds a taken sprite keeps it alive while the character
    // draws, or ends the character first.
    int GetCountSprite() const { return m_spriteCount; }
    engine::Sprite* GetSprite(int i);
    // The sprite of the frame's texture, switched to the frame and shown; every other sprite is
    // hidden. Null (all hidden) when no sprite has that texture.
    engine::Sprite* GetSprite(const CXFrameInfo* frameInfo);
    std::unique_ptr<engine::Sprite> TakeSprite(int i);
    void SetAllSpriteVisible(bool visible);
    engine::Sprite* GetCurSprite() const { return m_curSprite; }
    void SetCurSprite(engine::Sprite* sprite) { m_curSprite = sprite; }

    void SetPos(const POS_POINT* point) { SetPos(point->x, point->y); }
    void SetPos(float x, float y);
    void SetPosX(float x) { m_info->pos.x = x; }

    // Playback, once per step after the event patterns: the next frame when the current one's
    // delay has run out, the pending link's switch when its frame is reached, then the push.
    void SetAnimate(int cycle, bool force);
    void ChangeMotionFrame();
    // Takes the pending link.
    void ChangeMotion();
    // The step counter wrapped by n.
    void ResetCycle(int n);

    // Event matching, once per step before SetAnimate.
    void ManageEventPattern();
    // Makes link pending: with now at its entry 0, else at its first entry that has not been
    // passed (false, nothing changed, when every entry has). Clears the events when it does.
    bool ManageEventPatternLinkFrame(const CXPatternLink* link, bool now);
    // The second form on a copy; the events stay.
    bool ManageEventPatternLinkFrameForSimul(const CXPatternLink* link,
                                             S_CHARACTER_INFO* info) const;
    // The reaction to the hit stored in the event manager, after a damage link was forced: the
    // damage link that answers the hit's part and side. Returns the damage taken.
    int ManageEventPatternDamage();

    void SetEventWithCmd(int command);
    void SetTriggerMessage(int bits) { m_eventManager->AddEvent1(static_cast<uint32_t>(bits)); }
    uint32_t GetEventBit() const { return m_eventManager->GetEventBit(); }
    CXEventManager* GetEventManager() const { return m_eventManager.get(); }

    // State bits (kCharState*); the forms with an info work on a copy.
    void SetState(uint32_t bits) { m_info->state |= bits; }
    void UnsetState(uint32_t bits) { m_info->state &= ~bits; }
    uint32_t GetState(uint32_t bits) const { return m_info->state & bits; }
    bool GetStateAllSet(uint32_t bits) const { return (m_info->state & bits) == bits; }
    static void SetState(S_CHARACTER_INFO* info, uint32_t bits) { info->state |= bits; }
    static void UnsetState(S_CHARACTER_INFO* info, uint32_t bits) { info->state &= ~bits; }
    static uint32_t GetState(const S_CHARACTER_INFO* info, uint32_t bits) {
        return info->state & bits;
    }
    void UnsetChangeMotion();
    uint32_t GetPatternAttr(uint32_t mask) const { return GetPatternAttr(m_info, mask); }
    static uint32_t GetPatternAttr(const S_CHARACTER_INFO* info, uint32_t mask);

    S_CHARACTER_INFO* GetCharacterInfo() const { return m_info; }
    S_CHARACTER_INFO_PRIVATE* GetCharacterInfoPrivate() const { return m_infoPrivate; }
    const S_CHARACTER_STATIC_INFO* GetCharacterStaticInfo() const { return &m_staticInfo; }
    float GetDirection() const { return m_info->direction; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    int GetCycle() const { return m_cycle; }
    CXMap* GetMap() const { return m_map; }
    void SetMap(CXMap* map) { m_map = map; }
    // Handed on to the event manager, so it must follow InitCharacter.
    void SetJumpArray(const float* jumpArray);
    void SetAttr(uint32_t bits) { m_attr |= bits; }
    uint32_t GetAttr(uint32_t mask) const { return m_attr & mask; }
    // Null while the area is not known or without a map.
    const CXMapArea* GetCurArea() const;
    int GetCurAreaIndex() const { return m_infoPrivate->areaIndex; }
    float GetDistPassed() const { return m_distPassed; }
    int GetFallDamage() const { return m_fallDamage; }
    void SetFallDamage(int damage) { m_fallDamage = damage; }
    int GetAttackReserved() const { return m_attackReserved; }
    void SetAttackReserved(int reserved) { m_attackReserved = reserved; }
    const CXPatternMgr* GetPatternMgr() const { return m_staticInfo.patternMgr; }
    const CXPattern* GetPattern(int index) const;

    // Physics against the map, in the step order: CheckEventWall, CheckEventFalling,
    // CheckEventMeetCeiling (hero), ManageEvent; Unset at the very end of the step.
    // Ground following, fall start and hanging upkeep; while airborne, the landing test.
    void CheckEventFalling();
    // The ground offset of point (below the land line > 0), following the land links from
    // *attrIndex and storing the attr reached; kGroundNone or kGroundHole when there is none.
    int CheckFeetGround(const POS_POINT* point, int* attrIndex) const;
    static int GetYCoordInLine(float x, const POS_RECT* line);
    void CheckEventLanding();
    // The land attr crossed by a feet point moving from `from` to where the feet-rect corner
    // (feetX, feetY) lies for info's position and facing, or -1; *out is how far the point ended
    // below that line, 0 when none.
    int CheckLanding(const S_CHARACTER_INFO* info, float* out, float feetX, float feetY,
                     const POS_POINT* from) const;
    // Jump rise, sideways correction of a fall into a hole, death, area index.
    void ManageEvent();
    void CheckEventMeetCeiling();
    // Upkeep of the ledge held: true while the hand still holds it, else it is released.
    bool CheckEventHang();
    // Catches ledge when the hand is close enough on a hanging frame; true when caught.
    bool CheckEventHang(CXMapAttr* ledge);
    // 1 when a wall pushed the character back.
    int CheckEventWall();
    bool PrecheckWallEvent() const;
    // Forward-jump decisions over a gap towards edge, distance from the gap's near end.
    void CheckEventJumpFW(const CXMapAttr* edge, float distance);
    void CheckEventRunJumpFW(const CXMapAttr* edge, float distance);
    bool CheckCrashMapObj(const CXMapObj* obj) const;
    static bool CheckCrashRectNoSwap(const POS_RECT* a, const POS_RECT* b);
    static bool IsSharedRegion(float a1, float a2, float b1, float b2);
    // The whole frame at the position, mirrored by the facing (edges inclusive).
    POS_RECT GetBodyRect() const;
    void SetOldInfo();
    void Unset();
    void GetFeetX(float* x1, float* x2) const;
    float GetFrontFeetX() const;
    // Out of the map (more than 999 above it or off a side) parks the character at y = -1000.
    bool IsInMap();

    // Ground offset sentinels of CheckFeetGround.
    static constexpr int kGroundNone = -30000;
    static constexpr int kGroundHole = -20000;

    // Map queries and drops the playback itself relies on.
    // The position lies within the map's rectangle (edges included). False without a map.
    bool IsInMapOrigin() const;
    // Puts the character down at point, on the area's top edge when an area is given; clears
    // any reserved drop.
    void DropInMap(const POS_POINT* point, const CXMapArea* area);
    // The drop happens at the end of the next SetAnimate.
    void ReserveDropInMap(const POS_POINT* point, const CXMapArea* area);

protected:
    // The pattern's link 0 at its entry 0, or none for a pattern without links.
    static void SetFirstLink(S_CHARACTER_INFO* info, const CXPattern* pattern);
    // The playback state of the start, shared by set-up and re-spawn.
    void ResetPlayback(const CXPattern* pattern, float x, float y, int frameStartCycle);
    // Feet points 1 and 2 of the current frame, into the private record.
    void StoreFeetPoints();

    uint32_t m_attr = 0;
    int m_spriteCount = 0;
    engine::Sprite* m_curSprite = nullptr;
    std::vector<engine::Sprite*> m_sprites;
    std::vector<std::unique_ptr<engine::Sprite>> m_ownedSprites;  // until taken
    S_CHARACTER_STATIC_INFO m_staticInfo;
    S_CHARACTER_INFO* m_info = &m_infoData;
    S_CHARACTER_INFO m_infoData;
    S_CHARACTER_INFO_PRIVATE* m_infoPrivate = &m_infoPrivateData;
    S_CHARACTER_INFO_PRIVATE m_infoPrivateData;
    S_RESERVED_DROP* m_reservedDrop = nullptr;
    S_RESERVED_DROP m_reservedDropData;
    float m_scale = 1.0f;
    int m_cycle = 0;
    int m_attackReserved = 0;
    CXMap* m_map = nullptr;
    std::unique_ptr<CXEventManager> m_eventManager;
    float m_distPassed = 0;  // the wall push of the last wall check
    int m_fallDamage = 0;

private:
    // Helpers of the physics against the map.
    // Feet points 1 and 2 of the current frame at the current position.
    void GetFeetPoints(POS_POINT* p1, POS_POINT* p2) const;
    // The hand point of the current frame: attack rect (x1, y2), mirrored by the facing.
    POS_POINT GetHandPoint() const;
    // Lowers the character onto the land by offset c, or steps it down towards land far below.
    void ApplyGroundRule(int c);
    // Moves the character so that point p lies just beyond the nearer end of hole holeIndex.
    void StepBackFromHole(const POS_POINT& p, int holeIndex);
    // Carries on over a gap along the land link of attrIndex in the walking direction.
    void RunOverGap(int attrIndex);
    // Starts a fall over fallAttr (-1 for none) from the current position.
    void BeginFall(int fallAttr);
    // Frees the ledge held, if this character occupies it, and forgets it.
    void ReleaseLedge();
    // Fall damage of a landing from the fall's start y to the current y (hero and enemies).
    void ComputeFallDamage();
};
