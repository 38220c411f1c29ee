/*
 * Sets up a playing field from a map's placements and plays the sounds its characters and map
 * objects cause. InitMap has to come first, because InitCharacter walks the map's placements,
 * finds a pattern set for each, gives it the next free character of its kind and records its role.
 * Those roles, chiefly m_hero and m_enemies, then steer the later calls: which beat is played,
 * whose fall is remembered, who is tinted and whether enemies remain. Sounds pass through
 * GetEffectVolume, and nothing is played without a sound manager or at volume 0.
 */
#include "world/CXWorld.h"

#include <algorithm>

#include "base/RectRules.h"
#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "character/MoveConstants.h"
#include "combat/CXFighterCharacter.h"
#include "engine/Log.h"
#include "map/CXMap.h"
#include "map/CXObjInMap.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjInMapAttr.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"
#include "sound/CSoundManager.h"
#include "world/CXMenuObj.h"
#include "world/WorldPatternCode.h"

namespace {

// Narrower than membership in m_enemies, which takes in any fighter that is not of the hero type.
bool IsEnemy(const CXCharacter* character) {
    return character->GetCharacterStaticInfo()->objType->GetType() == kObjTypeEnemy;
}

}  // namespace

CXWorld::CXWorld() {
    // m_jumpArray has no initializer in the class, so its steps are filled in here.
    std::copy(std::begin(kJumpSteps), std::end(kJumpSteps), m_jumpArray);
}

CXWorld::~CXWorld() = default;

// The map is kept by pointer and must outlive its use here, while the screen size is copied.
void CXWorld::InitMap(CXMap* map, const SIZE_WH* screen) {
    m_map = map;
    m_screenWidth = screen->width;
    m_screenHeight = screen->height;
}

// Null is allowed and makes the world silent, as the sound methods test for it.
void CXWorld::InitSound(CSoundManager* soundManager) {
    m_soundManager = soundManager;
}

// When two sets share a code, the one earlier in the list wins.
CXPatternMgr* CXWorld::GetPatternMgrWithCode(uint32_t code, CXPatternMgr** sets, int count) {
    for (int i = 0; i < count; ++i) {
        if (sets[i]->GetPatternCode() == code) return sets[i];
    }
    return nullptr;
}

// The three arrays are kept by pointer, not copied, so the caller must keep them alive as long as
// the world uses them. A return of 0 leaves the placements before the failing one set up and their
// roles recorded.
int CXWorld::InitCharacter(CXFighterCharacter** fighters, int fighterCount, CXCharacter** plains,
                           int plainCount, CXMenuObj** menus, int menuCount, CXPatternMgr** sets1,
                           int count1, CXPatternMgr** sets2, int count2, bool scatter) {
    m_fighters = fighters;
    m_fighterCount = fighterCount;
    m_plains = plains;
    m_plainCount = plainCount;
    m_menuObjs = menus;
    m_menuObjCount = menuCount;
    // The roles are cleared so that a second call does not keep pointers to the previous
    // characters.
    m_hero = nullptr;
    m_enemies.clear();
    m_moveToMarker = nullptr;
    m_attackButtons[0] = m_attackButtons[1] = nullptr;
    m_bottomMenus.clear();

    // Spare characters are left unplaced: with 10 characters and 8 placements the loop runs 8
    // times.
    const int total = std::min(fighterCount + plainCount + menuCount, m_map->GetCountObjInMap());
    int plain = 0;
    int menu = 0;
    int fighter = 0;
    for (int l = 0; l < total; ++l) {
        const CXObjInMap* placement = m_map->GetObjInMap(l);
        const CXObjTypeInMap* type = placement->GetObjTypeInMap();
        const uint32_t code = type->GetPatternCode();
        CXPatternMgr* set = GetPatternMgrWithCode(code, sets1, count1);
        // The second list is asked only when the first has no match, so a code found in both comes
        // from sets1.
        if (set == nullptr) set = GetPatternMgrWithCode(code, sets2, count2);
        if (set == nullptr) {
            // The placement's object type (from the object-type list) names a code no loaded
            // pattern set has: the list or a pattern set is not what the map was built with.
            engine::Log::Write(
                "%s.xom: placement %d: its object type's pattern code %u matches no loaded "
                "pattern set",
                m_map->GetName().c_str(), l, static_cast<unsigned>(code));
            return 0;
        }
        // The map cannot check a start pattern against a set it does not know; this is the first
        // place that can, and a placement naming a pattern the set lacks is corrupt data.
        const int startIndex = placement->GetStartPatternIndex();
        if (startIndex < 0 || startIndex >= set->GetCountPattern()) {
            engine::Log::Write(
                "%s.xom: placement %d: start pattern %d outside the %d patterns of %s.pts (code "
                "%u)",
                m_map->GetName().c_str(), l, startIndex, set->GetCountPattern(),
                set->GetName().c_str(), static_cast<unsigned>(code));
            return 0;
        }
        const CXPattern* start = set->GetPattern(startIndex);
        const char faceLeft =
            (static_cast<uint8_t>(placement->GetAttr()) & kObjInMapAttrFaceLeft) ? 1 : 0;

        CXCharacter* character = nullptr;
        // The position within the character's own array, counted per kind: placements of
        // interface, enemy, interface and menu type get 0, 0, 1 and 0.
        int kindIndex = 0;
        if (type->GetType() == kObjTypeInterface) {
            if (plain >= plainCount) return 0;
            kindIndex = plain++;
            character = plains[kindIndex];
        } else if (type->GetType() == kObjTypeMenu) {
            if (menu >= menuCount) return 0;
            kindIndex = menu++;
            character = menus[kindIndex];
        } else {
            if (fighter >= fighterCount) return 0;
            kindIndex = fighter++;
            character = fighters[kindIndex];
        }
        character->SetMap(m_map);
        character->InitCharacter(set, start, placement->GetPos(), l, kindIndex, type, faceLeft,
                                 scatter);
        character->SetJumpArray(m_jumpArray);
        character->SetAttr(type->GetAttr());

        // These positions have to be set after InitCharacter, which is given the map's position. A
        // pinned object changes only its x: on a screen 1024 wide the right pin lands at 944.
        if (type->GetType() == kObjTypeInterface) {
            if (code == kPatternCodePinLeft) {
                character->SetPosX(kPinMargin);
            } else if (code == kPatternCodePinRight) {
                character->SetPosX(m_screenWidth - kPinMargin);
            } else if (code == kPatternCodeAttackButton) {
                // The facing decides the side: a button that faces left becomes button 0, the
                // other button 1. A later placement with the same facing replaces the earlier one.
                m_attackButtons[faceLeft ? 0 : 1] = character;
            } else if (code == kPatternCodeMoveToMarker) {
                m_moveToMarker = character;
            }
        } else if (type->GetType() == kObjTypeMenu) {
            if (code == kPatternCodeBottomMenu) {
                // kindIndex counts all menu objects, not just bottom menu items, so another menu
                // object placed earlier shifts the items down. At height 768, indices 0, 1 and 2
                // give y 700, 768 and 836.
                character->SetPos(m_screenWidth / 2, m_screenHeight - kBottomMenuSpacing +
                                                         kBottomMenuSpacing * kindIndex);
                m_bottomMenus.push_back(menus[kindIndex]);
            }
        } else {
            CXFighterCharacter* f = fighters[kindIndex];
            if (type->GetType() == kObjTypeHero) {
                m_hero = f;
            } else {
                // A negative route index means the enemy has no patrol route; the start spot is
                // passed either way.
                const int route = placement->GetRouteLinked();
                f->SetPatrolRoute(route >= 0 ? m_map->GetRouteToPatrol(route) : nullptr,
                                  placement->GetStartSpot());
                m_enemies.push_back(f);
            }
        }
    }
    return 1;
}

// To be called in the same step in which the caller wraps its counter, or stored cycles and
// counter no longer match. It goes through the full arrays given to InitCharacter.
void CXWorld::ResetObjCycle() {
    for (int i = 0; i < m_fighterCount; ++i)
        m_fighters[i]->ResetCycle(kCycleWrap);
    for (int i = 0; i < m_plainCount; ++i)
        m_plains[i]->ResetCycle(kCycleWrap);
    for (int i = 0; i < m_menuObjCount; ++i)
        m_menuObjs[i]->ResetCycle(kCycleWrap);
}

// Reaches the fighters recorded in m_enemies, so it has an effect only after InitCharacter; the
// hero keeps its colour.
void CXWorld::InitObjColor(uint8_t r, uint8_t g, uint8_t b) {
    for (CXFighterCharacter* enemy : m_enemies) {
        S_CHARACTER_INFO_PRIVATE* priv = enemy->GetCharacterInfoPrivate();
        priv->colorR = r;
        priv->colorG = g;
        priv->colorB = b;
    }
}

float CXWorld::GetEffectVolume(const POS_POINT* at, const POS_POINT* listener) {
    if (listener == nullptr) return 1;
    const float dx = listener->x - at->x;
    const float dy = listener->y - at->y;
    const float dxSq = dx * dx;
    const float distSq = dxSq + dy * dy;
    if (dxSq < kHearingRangeSq && distSq < kHearingRangeSq) {
        // Linear in the squared distance, so the sound stays loud for long and drops quickly near
        // the edge: 512 units away gives 0.75, 768 gives about 0.44 and 1024 gives 0.
        return (kHearingRangeSq - distSq) / kHearingRangeSq;
    }
    return 0;
}

void CXWorld::SetEffect(const S_CHARACTER_INFO* info, const POS_POINT* listener) {
    if (m_soundManager == nullptr || info->motionFrame == nullptr) return;
    const S_MOTION_FRAME_OPTION* option = info->motionFrame->GetOption();
    if (option == nullptr || !(option->flags & kFrameOptionSound)) return;
    const float volume = GetEffectVolume(&info->pos, listener);
    if (volume <= 0) return;
    // A frame with this flag, such as one with a footstep, is skipped while any of the in-air
    // state bits is set.
    if ((option->flags & kFrameOptionQuietInAir) &&
        CXCharacter::GetState(info, kCharStateInAirMask))
        return;
    m_soundManager->AddEffect(option->soundNumber, volume);
}

void CXWorld::SetEffect(const CXMapObj* obj) {
    // A missing listener means silence here, whereas the overload for characters would play at
    // full volume through GetEffectVolume.
    if (m_soundManager == nullptr || m_listener == nullptr) return;
    const CXMotionFrame* frame = obj->GetCurMotionFrame();
    if (frame == nullptr) return;
    const S_MOTION_FRAME_OPTION* option = frame->GetOption();
    if (option == nullptr || !(option->flags & kFrameOptionSound)) return;
    // Heard where the object is drawn.
    const POS_POINT at = {obj->GetPos()->x + obj->GetCurMove()->x,
                          obj->GetPos()->y + obj->GetCurMove()->y};
    const float volume = GetEffectVolume(&at, m_listener);
    if (volume <= 0) return;
    m_soundManager->AddEffect(option->soundNumber, volume);
}

void CXWorld::PlayBeat(const CXCharacter* character, float volume) {
    if (m_soundManager == nullptr || volume <= 0) return;
    if (!IsEnemy(character)) {
        m_soundManager->AddEffect(kEffectBeatHero, volume);
    } else if (character->GetCharacterStaticInfo()->objType->GetHitPoint() <= kHeavyEnemyHitPoint) {
        m_soundManager->AddEffect(kEffectBeatLight, volume);
    } else {
        m_soundManager->AddEffect(kEffectBeatHeavy, volume / 2);
    }
}

// Reads the event bits without clearing them, so it must run while the step's events are still
// pending. A landing takes precedence: wall events of the same step are then not heard.
void CXWorld::SetEventSoundEffect(CXCharacter* character, const POS_POINT* listener) {
    const S_CHARACTER_INFO* info = character->GetCharacterInfo();
    const uint32_t events = character->GetEventBit();

    if (events & kCharEventLandingMask) {
        float volume = GetEffectVolume(&info->pos, listener);
        // y grows downwards, so a landing below the start of the fall gives a positive drop: from
        // y 100 to 220 it is 120, half of kLandingFullVolumeDrop, and k becomes 0.5.
        const float drop = info->pos.y - character->GetEventManager()->GetPosYAtFallingStart();
        // Stored before k is limited and even when no sound can be played, so GetFallingDist does
        // not depend on sound; it may be negative after landing higher up.
        if (character == m_hero) m_fallingDist = drop;
        float k = drop / kLandingFullVolumeDrop;
        if (drop > kLandingFullVolumeDrop) k = 1;
        if (drop < 0) k = 0;
        PlayBeat(character, volume * k);
        return;
    }

    const uint32_t wall = events & (kCharEventWallFront | kCharEventWallBehind);
    if (wall == 0) return;
    float volume = GetEffectVolume(&info->pos, listener);
    const CXMotionFrame* frame = info->motionFrame;
    if (frame->GetAttr(kFrameAttrAttackActive)) {
        // An attack sounds only on the wall it strikes.
        const uint32_t struck =
            frame->GetAttr(kFrameAttrBackward) ? kCharEventWallBehind : kCharEventWallFront;
        if (!(events & struck) || volume <= 0) return;
        // An attack value of 150 halves the volume, while 450 is held at 1 so that a strong attack
        // does not exceed the distance volume.
        volume *= std::min(
            1.0f, static_cast<float>(info->pattern->GetAttackValue()) / kWallHitFullAttackValue);
        PlayBeat(character, volume);
        return;
    }

    // Outside an attack the motion decides first: if it has the wall sound attribute, the wall
    // side must match too. Only without that attribute does the pattern's rebound attribute count,
    // and then for either side.
    const CXMotion* motion = info->pattern->GetMotion();
    bool sounds = false;
    if (motion->GetAttr(kMotionAttrWallSound)) {
        sounds = ((events & kCharEventWallFront) && motion->GetAttr(kMotionAttrWallFront)) ||
                 ((events & kCharEventWallBehind) && motion->GetAttr(kMotionAttrAttackBackward));
    } else {
        sounds = info->pattern->GetAttr(kPatternAttrWallRebound) != 0;
    }
    // Half as loud as an attack at full value; for a heavy enemy PlayBeat halves it once more, to
    // a quarter.
    if (sounds) PlayBeat(character, volume / 2);
}

int CXWorld::CheckEvent(CXCharacter* character) {
    const int wall = character->CheckEventWall();
    // Called for its effect on the character; only the wall check's result is returned.
    character->CheckEventFalling();
    return wall;
}

// The result is signed and depends on the order of the arguments. With a's right edge at 140 and
// b's left edge at 200 it is 60; it turns negative once b's left edge lies left of a's right edge.
float CXWorld::GetDistCharacterCrash(const S_CHARACTER_INFO* a, const S_CHARACTER_INFO* b) {
    const POS_RECT ra =
        PlaceFrameRect(a->frameInfo->GetFrameInfo()->crashRect, a->pos, a->direction);
    const POS_RECT rb =
        PlaceFrameRect(b->frameInfo->GetFrameInfo()->crashRect, b->pos, b->direction);
    return rb.x1 - ra.x2;
}

// Enemies whose type has the no-scatter attribute are passed over, so they do not keep the answer
// true. The others need all bits of the mask set at once; without enemies the answer is false.
bool CXWorld::IsNPCActiveSurvival() const {
    for (const CXFighterCharacter* enemy : m_enemies) {
        if (enemy->GetCharacterStaticInfo()->objType->GetAttr() & kObjTypeAttrNoScatter) continue;
        if (enemy->GetStateAllSet(kCharStateInPlayMask)) return true;
    }
    return false;
}

S_CHARACTER_INFO* CXWorld::GetPCInfo() const {
    return m_hero ? m_hero->GetCharacterInfo() : nullptr;
}

// Points at the hero's live position and not at a copy, so a caller that keeps the pointer sees
// the hero move; it is valid as long as the hero exists.
const POS_POINT* CXWorld::GetPosPC() const {
    return m_hero ? &m_hero->GetCharacterInfo()->pos : nullptr;
}

// Null stands both for an index other than 0 or 1 and for a button the map has not placed.
CXCharacter* CXWorld::GetAttackButton(int button) const {
    return button == 0 || button == 1 ? m_attackButtons[button] : nullptr;
}
