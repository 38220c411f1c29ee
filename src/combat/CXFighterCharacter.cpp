#include "combat/CXFighterCharacter.h"

#include "character/CharacterState.h"
#include "resource/CXPattern.h"
#include "resource/PatternAttr.h"

void CXFighterCharacter::ReEnterMenuParade(const POS_POINT& point, int cycle, uint8_t r, uint8_t g,
                                           uint8_t b) {
    const int hitPoint = m_info->hitPoint;
    const CXPattern* first = GetPattern(0);
    ResetPlayback(first, point.x, point.y, cycle);
    m_info->hitPoint = hitPoint;
    // The playback starts with the placement's facing; the parade always walks right.
    m_info->direction = 1;
    StoreFeetPoints();
    m_infoPrivate->menuWalk = 1;
    m_infoPrivate->colorR = r;
    m_infoPrivate->colorG = g;
    m_infoPrivate->colorB = b;
}
