/*
 * Runs the on-screen helpers that answer the player's commands: a marker for move-to touches and
 * two attack buttons, with rectangles for those buttons and for two menu objects. An event call
 * filters the command by its code and hands it to the helper; the per-step calls then advance its
 * pattern, animation and effects. Marker and buttons are held by the world and may be null, so the
 * calls check them first. Placing one attack button can also shift the other, so that the two
 * don't overlap.
 */
#include "character/CXCharacter.h"
#include "character/CXSmartCharacter.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXMapAttr.h"
#include "map/MapAreaAttr.h"
#include "resource/CXFrameInfo.h"
#include "world/CXMenuObj.h"
#include "world/CXWorld.h"

namespace {

constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 1;

// The crash rect's x1 of the character's current frame, scaled: how far its inner edge lies
// from its position.
float InnerOffset(const CXCharacter* button) {
    const CXFrameInfo* frame = button->GetCharacterInfo()->frameInfo;
    if (frame == nullptr) return 0;
    return frame->GetFrameInfo()->crashRect.x1 * button->GetScale();
}

// The left button faces left, so its inner edge is on its right.
float LeftInnerEdge(const CXCharacter* left) {
    return left->GetCharacterInfo()->pos.x - InnerOffset(left);
}

float RightInnerEdge(const CXCharacter* right) {
    return right->GetCharacterInfo()->pos.x + InnerOffset(right);
}

}  // namespace

// Returns the index of the area the touch leads to, or a negative value when the command is not a
// move or no area is found; the marker is left alone then. The caller's point is changed in place.
int CXWorld::SetEventInterfaceMoveTo(int command, POS_POINT* touch) {
    if (command != CXSmartCharacter::kCmdMoveTo) return -1;
    // Copied before the adjustments below, because the marker may still need the raw touch.
    const POS_POINT touched = *touch;
    const int area = m_map->SearchAreaIndexAdjust(touch);
    int index = area;
    if (area >= 0 && (static_cast<uint8_t>(m_map->GetArea(area)->GetAttr()) & kAreaAttrSpecial)) {
        if (const CXMapAttr* land = m_map->SearchLand(*touch)) {
            // In a special area the point is put on the land's line and the area is searched again
            // there. Without land the first index stands.
            touch->y = CXMap::GetYCoordInLine(touch->x, *land->GetRect());
            index = m_map->SearchAreaIndex(*touch);
        }
    }
    if (index < 0) return index;
    if (m_moveToMarker != nullptr) {
        m_moveToMarker->SetEventWithCmd(CXSmartCharacter::kCmdMoveTo);
        if (index == area) {
            m_moveToMarker->ReserveDropInMap(touch, m_map->GetArea(index));
        } else {
            // The second search led to another area, so the marker drops at the raw touch and gets
            // no area.
            m_moveToMarker->ReserveDropInMap(&touched, nullptr);
        }
    }
    return index;
}

void CXWorld::SetInterfaceMoveTo(int cycle, const POS_POINT*) {
    CXCharacter* marker = m_moveToMarker;
    if (marker == nullptr) return;
    marker->ManageEventPattern();
    marker->SetAnimate(cycle, false);
    marker->CheckEventFalling();
    SetEffect(marker->GetCharacterInfo(), nullptr);
    marker->ManageEvent();
    marker->Unset();
}

void CXWorld::SetInterfaceAttack(int cycle) {
    for (CXCharacter* button : m_attackButtons) {
        if (button == nullptr) continue;
        button->ManageEventPattern();
        button->SetAnimate(cycle, false);
        SetEffect(button->GetCharacterInfo(), nullptr);
    }
}

void CXWorld::SetEventInterfaceAttack(int command, int side) {
    if (command != CXCharacter::kCmdAttack) return;
    // Side 0 counts as right.
    CXCharacter* button = m_attackButtons[side < 0 ? kButtonLeft : kButtonRight];
    if (button != nullptr) button->SetEventWithCmd(CXCharacter::kCmdAttack);
}

void CXWorld::SetAttackButtonScale(float scale) {
    for (CXCharacter* button : m_attackButtons) {
        if (button != nullptr) button->SetScale(scale);
    }
}

void CXWorld::SetPosObjAttackButton(int button, float x, float y) {
    if (button != kButtonLeft && button != kButtonRight) return;
    CXCharacter* moved = m_attackButtons[button];
    if (moved == nullptr) return;
    moved->SetPos(x, y);
    CXCharacter* left = m_attackButtons[kButtonLeft];
    CXCharacter* right = m_attackButtons[kButtonRight];
    if (left == nullptr || right == nullptr) return;
    // Positive when the inner edges cross. With x1 = -30 and scale 1, a left button at 100 and a
    // right one at 140 have edges at 130 and 110, an overlap of 20.
    const float overlap = LeftInnerEdge(left) - RightInnerEdge(right);
    if (overlap <= 0) return;
    const float maxX = m_screenWidth - 1;
    if (button == kButtonLeft) {
        right->SetPosX(right->GetCharacterInfo()->pos.x + overlap);
        // The button just placed gives way only if the pushed one hits the screen's edge. In the
        // example above the right one goes to 160; with maxX 149 it stops there and the left one
        // backs off by 11 to 89, so both edges meet at 119.
        const float excess = right->GetCharacterInfo()->pos.x - maxX;
        if (excess > 0) {
            right->SetPosX(maxX);
            left->SetPosX(left->GetCharacterInfo()->pos.x - excess);
        }
    } else {
        left->SetPosX(left->GetCharacterInfo()->pos.x - overlap);
        const float deficit = -left->GetCharacterInfo()->pos.x;
        if (deficit > 0) {
            left->SetPosX(0);
            right->SetPosX(right->GetCharacterInfo()->pos.x + deficit);
        }
    }
}

const POS_POINT* CXWorld::GetPosObjAttackButton(int button) const {
    const CXCharacter* c = GetAttackButton(button);
    return c ? &c->GetCharacterInfo()->pos : nullptr;
}

POS_RECT CXWorld::GetPosRectObjAttackButton(int button) const {
    POS_RECT rect;
    if (const CXCharacter* c = GetAttackButton(button)) GetRectObj(c, &rect);
    return rect;
}

POS_RECT CXWorld::GetPosRectObjGoStageButton() const {
    POS_RECT rect;
    if (m_menuObjCount > 0) GetRectObj(m_menuObjs[0], &rect);
    return rect;
}

POS_RECT CXWorld::GetPosRectObjGoScoreGameButton() const {
    POS_RECT rect;
    if (m_menuObjCount > 1) GetRectObj(m_menuObjs[1], &rect);
    return rect;
}

void CXWorld::GetRectObj(const CXCharacter* character, POS_RECT* out) {
    const S_CHARACTER_INFO* info = character->GetCharacterInfo();
    const CXFrameInfo* frame = info->frameInfo;
    const POS_RECT& crash = frame->GetFrameInfo()->crashRect;
    const float scale = character->GetScale();
    const float cx = info->pos.x - frame->GetDistOriginToCenterX();
    const float cy = info->pos.y - frame->GetDistOriginToCenterY();
    out->y1 = cy + crash.y1 * scale;
    out->y2 = cy + crash.y2 * scale;
    // Facing left mirrors the box about cx, and x1 and x2 swap so that x1 stays the smaller.
    // Offsets -10 and 30 at cx 100 and scale 1 give 90 to 130 facing right, 70 to 110 facing left.
    if (info->direction >= 0) {
        out->x1 = cx + crash.x1 * scale;
        out->x2 = cx + crash.x2 * scale;
    } else {
        out->x1 = cx - crash.x2 * scale;
        out->x2 = cx - crash.x1 * scale;
    }
}
