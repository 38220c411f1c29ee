#include <algorithm>

#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXMap.h"
#include "resource/CXMotion.h"
#include "resource/CXPattern.h"
#include "resource/PatternAttr.h"
#include "world/CXMenuObj.h"
#include "world/CXWorld.h"
#include "world/MenuEvent.h"

namespace {

// Events the menu map's triggers send to turn a figure round.
constexpr uint32_t kMenuFigureWalkLeft = kCharEventClimbStep;
constexpr uint32_t kMenuFigureWalkRight = kCharEventShortStep;
static_assert(kMenuFigureWalkLeft == 0x4000000 && kMenuFigureWalkRight == 0x8000000);

// A colour channel at its fullest; also the fade's white.
constexpr float kChannelFull = 255;
// The band below the middle of the map in which a marked figure's blue fades, as a part of the
// half height.
constexpr float kBlueBand = 0.5f;

// A colour channel as a byte: truncated, and kept within the byte's range where the depth
// carries it past either end.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, kChannelFull));
}

}  // namespace

int CXWorld::SetEventMenu(int menuEvent, int index) {
    if (index < 0 || index >= m_menuObjCount) return kMenuResultNone;
    return m_menuObjs[index]->SetEventMenu(menuEvent);
}

int CXWorld::SetEventBottomMenu(int menuEvent, int index) {
    if (index < 0 || index >= GetCountBottomMenu()) return kMenuResultNone;
    return m_bottomMenus[static_cast<size_t>(index)]->SetEventMenu(menuEvent);
}

// Item i rests, moving down, at (n - 1 - i) * kBottomMenuRestSpacing and tops out, moving up, at
// -kBottomMenuTopSpacing * i - kBottomMenuTopMargin; each item on its way starts the next one
// after it, so the items follow one another.
void CXWorld::SetObjectMenu(int cycle) {
    const int n = GetCountBottomMenu();
    for (int i = n - 1; i >= 0; --i) {
        CXMenuObj* item = m_bottomMenus[static_cast<size_t>(i)];
        CXMenuObj* next = i + 1 < n ? m_bottomMenus[static_cast<size_t>(i + 1)] : nullptr;
        item->ManageEventPattern();
        item->SetAnimate(cycle, false);
        const float rest = static_cast<float>(n - 1 - i) * kBottomMenuRestSpacing;
        const float top = -kBottomMenuTopSpacing * static_cast<float>(i) - kBottomMenuTopMargin;
        const S_CHARACTER_INFO* info = item->GetCharacterInfo();
        if (item->GetPatternAttr(kPatternAttrMenuMoveDown)) {
            if (info->pos.y >= rest) {
                item->SetPos(info->pos.x, rest);
                item->SetEventMenu(kMenuEventStop);
            }
            if (next != nullptr && info->pos.y > top &&
                !next->GetPatternAttr(kPatternAttrMenuMoveDown)) {
                next->SetEventMenu(kMenuEventMoveDown);
            }
        }
        if (item->GetPatternAttr(kPatternAttrMenuMoveUp)) {
            if (top >= info->pos.y) {
                item->SetPos(info->pos.x, top);
                item->SetEventMenu(kMenuEventStop);
            }
            if (next != nullptr && !next->GetPatternAttr(kPatternAttrMenuMoveUp)) {
                next->SetEventMenu(kMenuEventMoveUp);
            }
        }
        item->CheckEventReserved();
    }
}

void CXWorld::SetMenuSelStageTV(int cycle) {
    for (int i = m_menuObjCount - 1; i >= 0; --i) {
        m_menuObjs[i]->ManageEventPattern();
        m_menuObjs[i]->SetAnimate(cycle, false);
    }
}

void CXWorld::SetMenuFigureColour(CXFighterCharacter* figure) {
    const S_CHARACTER_INFO* info = figure->GetCharacterInfo();
    S_CHARACTER_INFO_PRIVATE* priv = figure->GetCharacterInfoPrivate();
    const float half = m_map->GetHeight() / 2;
    const float y = info->pos.y;
    const float depth = y / half;
    const uint8_t r = ToByte(depth * kMenuColourRed);
    const uint8_t g = ToByte(kMenuColourGreen - depth * kMenuColourGreen);
    const uint8_t b = ToByte(kChannelFull);

    if (figure->GetPatternAttr(kPatternAttrNotInPlay)) {
        // Coming on: the tint fades in from white as the motion plays.
        figure->SetState(kCharStateMoveToPoint);
        const CXMotion* motion = info->pattern->GetMotion();
        const float fade = 1.0f - static_cast<float>(info->motionFrameIndex) /
                                      static_cast<float>(motion->GetCountMotionFrame());
        priv->colorR = ToByte(r + (kChannelFull - r) * fade);
        priv->colorG = ToByte(g + (kChannelFull - g) * fade);
        priv->colorB = ToByte(b + (kChannelFull - b) * fade);
        return;
    }
    if (!figure->GetState(kCharStateMoveToPoint)) return;
    if (y < half) {
        priv->colorR = r;
        priv->colorG = g;
        priv->colorB = b;
    } else if (y < half * (1 + kBlueBand)) {
        priv->colorB = ToByte(kChannelFull - (y - half) / (half * kBlueBand) * kMenuColourBlueFade);
    }
}

void CXWorld::SetObjectForMainMenu(int cycle) {
    m_map->ManageMapObj();

    const int count = GetCountEnemy();
    for (int i = count - 1; i >= 0; --i) {
        CXFighterCharacter* figure = m_enemies[static_cast<size_t>(i)];
        S_CHARACTER_INFO* info = figure->GetCharacterInfo();
        info->hitPoint = kMenuFigureHitPoint;
        figure->UnsetChangeMotion();
        const uint32_t events = figure->GetEventBit();
        if (events & kMenuFigureWalkLeft) {
            figure->GetCharacterInfoPrivate()->menuWalk = -1;
        } else if (events & kMenuFigureWalkRight) {
            figure->GetCharacterInfoPrivate()->menuWalk = 1;
        }
        figure->ManageEventPattern();
        figure->SetAnimate(cycle, false);
        // A figure that steps into a falling pattern drops from where it stands.
        if (!figure->GetState(kCharStateAirborne) &&
            figure->GetPatternAttr(kPatternAttrAirborneExempt) &&
            figure->GetState(kCharStateChangeMotion)) {
            figure->GetEventManager()->AddEvent4(kCharEventFallStart, info->pos.y, cycle, 0);
            figure->SetState(kCharStateAirborne);
        }
        if (figure->GetState(kCharStateAirborne)) {
            figure->CheckEventLanding();
        } else {
            figure->SetPosX(info->pos.x +
                            figure->GetCharacterInfoPrivate()->menuWalk * kMenuWalkStep);
        }
        CheckTrigger(figure);
        figure->Unset();
    }

    // A figure that has walked off at the bottom joins the end of the line, behind the figure
    // before it in the list (the last one for the first). When every figure has walked off there
    // is no line to join: queued behind one another they would all stay off and re-enter further
    // left every step, so the first one starts the line again where it was placed.
    const float half = m_map->GetHeight() / 2;
    const auto walkedOff = [half](const CXFighterCharacter* figure) {
        const POS_POINT& pos = figure->GetCharacterInfo()->pos;
        return pos.x < kMenuParadeExitX && pos.y > half;
    };
    const bool lineGone = std::all_of(m_enemies.begin(), m_enemies.end(), walkedOff);
    for (int i = 0; i < count; ++i) {
        CXFighterCharacter* figure = m_enemies[static_cast<size_t>(i)];
        if (!walkedOff(figure)) {
            SetMenuFigureColour(figure);
            continue;
        }
        POS_POINT at;
        if (i == 0 && lineGone) {
            const S_CHARACTER_STATIC_INFO* placed = figure->GetCharacterStaticInfo();
            at = {placed->startX, placed->startY};
        } else {
            const CXFighterCharacter* before =
                m_enemies[static_cast<size_t>(i > 0 ? i - 1 : count - 1)];
            const POS_POINT& previous = before->GetCharacterInfo()->pos;
            at = {previous.x - kMenuParadeSpacing, previous.y};
        }
        figure->ReEnterMenuParade(at, cycle, kMenuFigureGrey, kMenuFigureGrey, kMenuFigureGrey);
    }

    for (int i = m_menuObjCount - 1; i >= 0; --i) {
        m_menuObjs[i]->ManageEventPattern();
        m_menuObjs[i]->SetAnimate(cycle, false);
    }
}
