/*
 * Decides, for one character at a time, which map triggers it sets off, and carries the effects
 * along trigger chains. CheckTrigger first lets a gate cancel a wall collision, then tests the
 * triggers' attributes, subject and zone and hands those that fire to TurnTriggerOn. Turning on or
 * off follows the links from trigger to trigger and sends messages to the character and map object
 * each one names. Attributes and state kept on the triggers carry results between calls, so a
 * spent one-shot drops out of later checks.
 */
#include "base/RectRules.h"
#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXMap.h"
#include "map/CXMapTrigger.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapObjEvent.h"
#include "map/MapTriggerAttr.h"
#include "map/MapTriggerSubject.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrameInfo.h"
#include "world/CXMenuObj.h"
#include "world/CXWorld.h"
#include "world/TriggerState.h"

namespace {

constexpr uint32_t kWallEvents = kCharEventWallFront | kCharEventWallBehind;
static_assert(kWallEvents == 0x30000000);

// The character's crash rect at its position, mirrored by its facing.
POS_RECT CrashRect(const S_CHARACTER_INFO* info) {
    return PlaceFrameRect(info->frameInfo->GetFrameInfo()->crashRect, info->pos, info->direction);
}

// The whole frame at the position, never mirrored.
POS_RECT FrameRect(const S_CHARACTER_INFO* info) {
    const S_FRAME_INFO* f = info->frameInfo->GetFrameInfo();
    const SIZE_WH* size = info->frameInfo->GetSize();
    POS_RECT r;
    // With pos.x 100, originX 20 and width 64 the rect runs from x 80 to 144.
    r.x1 = info->pos.x - f->originX;
    r.x2 = r.x1 + size->width;
    r.y1 = info->pos.y - f->originY;
    r.y2 = r.y1 + size->height;
    return r;
}

// Whether the trigger's subject index lets the character fire it.
bool MayFire(const CXMapTrigger* trigger, const CXCharacter* character) {
    const int subject = trigger->GetSubjectIndex();
    const S_CHARACTER_STATIC_INFO* info = character->GetCharacterStaticInfo();
    const int type = info->objType->GetType();
    if (subject == kTriggerSubjectAnyone) return true;
    if (subject == kTriggerSubjectHero) return type == kObjTypeHero;
    if (subject >= 0) return info->objectIndex == subject;
    if (subject == kTriggerSubjectEnemies) {
        if (type != kObjTypeEnemy) return false;
        // The character's active state picks the attribute bit needed: a trigger with both bits
        // takes any enemy, one with neither takes none.
        const uint32_t wanted = character->GetState(kCharStateActive) ? kTriggerAttrActiveEnemy
                                                                      : kTriggerAttrInactiveEnemy;
        return (trigger->GetAttr() & wanted) != 0;
    }
    // Any other negative subject matches nobody.
    return false;
}

}  // namespace

// Needs a character with a frame, since both rects are read from it. Both passes run from the last
// trigger to the first, so the higher index acts first.
void CXWorld::CheckTrigger(CXCharacter* character) {
    S_CHARACTER_INFO* info = character->GetCharacterInfo();
    if (info->frameInfo == nullptr) return;
    const int count = m_map->GetCountTrigger();

    // A wall gate lets the character through the wall it was pushed back by while its body is
    // wholly inside the gate and clear of the gate's map object.
    if (character->GetEventBit() & kWallEvents) {
        const POS_RECT crash = CrashRect(info);
        for (int i = count - 1; i >= 0; --i) {
            const CXMapTrigger* trigger = m_map->GetTrigger(i);
            if (!trigger->GetTurnOn() || !(trigger->GetAttr() & kTriggerAttrGate)) continue;
            if (!IsRectInside(crash, trigger->GetZoneRect())) continue;
            const int objIndex = trigger->GetObjectMapObjIndex();
            // An index outside the map object list leaves nothing to block the gate, so the zone
            // test alone decides.
            if (objIndex >= 0 && objIndex < m_map->GetCountMapObj() &&
                character->CheckCrashMapObj(m_map->GetMapObj(objIndex))) {
                continue;
            }
            character->GetEventManager()->DelEvent(kWallEvents);
            // Subtracting the distance undoes the push: at x 300 with a distance of -12 the
            // character goes to 312.
            character->SetPosX(info->pos.x - character->GetDistPassed());
            // One gate is enough; a second match would subtract the distance again.
            break;
        }
    }

    for (int i = count - 1; i >= 0; --i) {
        CXMapTrigger* trigger = m_map->GetTrigger(i);
        // Read afresh for each trigger, because one fired earlier in this loop may have spent this
        // one through its chain, leaving 0 here.
        const uint32_t attr = trigger->GetAttr();
        if (attr == 0) continue;
        if ((attr & kTriggerAttrWhilePlaying) && !m_playing) continue;
        if (!MayFire(trigger, character)) continue;
        bool fires = false;
        // The frame test wins when both zone bits are set. With neither bit a trigger cannot fire
        // here and turns on only through a chain.
        if (attr & kTriggerAttrFrameInZone) {
            fires = IsRectOverlap(FrameRect(info), trigger->GetZoneRect());
        } else if (attr & kTriggerAttrPosInZone) {
            fires = IsPointInRect(info->pos, trigger->GetZoneRect());
        }
        if (fires) TurnTriggerOn(trigger, character);
    }
}

CXMapTrigger* CXWorld::GetChainedTrigger(const CXMapTrigger* trigger) {
    const int next = trigger->GetObjectTriggerIndex();
    if (next < 0 || next >= m_map->GetCountTrigger()) return nullptr;
    return m_map->GetTrigger(next);
}

// Rewalks the first length links from the start instead of marking triggers, so the links must not
// change during a walk. A length of 0 gives false.
bool CXWorld::IsInChain(CXMapTrigger* first, int length, const CXMapTrigger* trigger) {
    CXMapTrigger* t = first;
    for (int i = 0; i < length && t != nullptr; ++i) {
        if (t == trigger) return true;
        t = GetChainedTrigger(t);
    }
    return false;
}

void CXWorld::TurnOneTriggerOn(CXMapTrigger* trigger, CXCharacter* by) {
    trigger->TurnOn(1);
    trigger->SetState(kTriggerStateFired);
    const int value1 = trigger->GetValue1();
    const int objectIndex = trigger->GetObjectIndex();
    if (objectIndex >= 0) {
        if (CXCharacter* target = GetObjInAllObj(objectIndex)) target->SetTriggerMessage(value1);
    } else if (objectIndex == kTriggerObjectFirer && by != nullptr) {
        by->SetTriggerMessage(value1);
    }
    const int mapObjIndex = trigger->GetObjectMapObjIndex();
    if (mapObjIndex >= 0) m_map->SetTriggerMessage(trigger->GetValue2(), mapObjIndex);
    // Clearing the attributes keeps CheckTrigger from firing it again; the spent state does the
    // same for chains.
    if (trigger->GetAttr() & kTriggerAttrOneShot) {
        trigger->SetAttr(0);
        trigger->SetState(kTriggerStateSpent);
    }
}

// A chain is a list (each trigger names at most one next), so it loops exactly when it comes
// back to a trigger it has already passed; the walk stops there. Only the first trigger hears
// who fired it.
void CXWorld::TurnTriggerOn(CXMapTrigger* trigger, CXCharacter* by) {
    CXMapTrigger* first = trigger;
    int length = 0;
    for (CXMapTrigger* t = trigger; t != nullptr; t = GetChainedTrigger(t)) {
        // A spent trigger also cuts off everything linked behind it.
        if (t->GetState(kTriggerStateSpent)) break;
        // For links 0 to 1 to 2 and back to 1, three triggers turn on and the second visit to 1
        // ends the walk.
        if (IsInChain(first, length, t)) break;
        TurnOneTriggerOn(t, length == 0 ? by : nullptr);
        ++length;
    }
}

void CXWorld::TurnOneTriggerOff(CXMapTrigger* trigger) {
    trigger->TurnOn(0);
    const int objectIndex = trigger->GetObjectIndex();
    // The firer is not remembered, so a trigger aimed at it sends no stop message to a character.
    if (objectIndex >= 0) {
        if (CXCharacter* target = GetObjInAllObj(objectIndex)) {
            target->SetTriggerMessage(static_cast<int>(kCharEventStop));
        }
    }
    const int mapObjIndex = trigger->GetObjectMapObjIndex();
    if (mapObjIndex >= 0) m_map->SetTriggerMessage(kMapObjEventPatternOff, mapObjIndex);
}

void CXWorld::TurnTriggerOff(CXMapTrigger* trigger) {
    CXMapTrigger* first = trigger;
    int length = 0;
    // Unlike turning on, this walk passes through spent triggers, so those behind them are turned
    // off too.
    for (CXMapTrigger* t = trigger; t != nullptr; t = GetChainedTrigger(t)) {
        if (IsInChain(first, length, t)) break;
        TurnOneTriggerOff(t);
        ++length;
    }
}

// Searches fighters, then plain objects, then menu objects; the first match wins, and callers must
// handle null.
CXCharacter* CXWorld::GetObjInAllObj(int objectIndex) const {
    for (int i = 0; i < m_fighterCount; ++i) {
        if (m_fighters[i]->GetCharacterStaticInfo()->objectIndex == objectIndex) {
            return m_fighters[i];
        }
    }
    for (int i = 0; i < m_plainCount; ++i) {
        if (m_plains[i]->GetCharacterStaticInfo()->objectIndex == objectIndex) return m_plains[i];
    }
    for (int i = 0; i < m_menuObjCount; ++i) {
        if (m_menuObjs[i]->GetCharacterStaticInfo()->objectIndex == objectIndex) {
            return m_menuObjs[i];
        }
    }
    return nullptr;
}
