#include "app/CXUtilForHW.h"

#include <cmath>

#include "base/RectRules.h"
#include "engine/Engine.h"

namespace {

SIZE_WH WinSizeOfRunningEngine() {
    const engine::Size size = engine::Engine::Get()->GetView().GetWinSize();
    return {size.width, size.height};
}

// Far from the focus the camera covers 1/16 of the remaining distance in pixels per step.
constexpr float kScrollDivisor = 16.0f;
// Within this many map units of its goal the camera moves vertically one unit per step.
constexpr float kScrollBandY = 16.0f;

}  // namespace

CXUtilForHW::CXUtilForHW() : CXUtilForHW(WinSizeOfRunningEngine()) {}

CXUtilForHW::CXUtilForHW(SIZE_WH screen)
    : m_scrSize(screen),
      m_pScrSize(&m_scrSize),
      m_halfScrWidth(screen.width / 2),
      m_halfScrHeight(screen.height / 2) {}

void CXUtilForHW::SetMapSize(float w, float h) {
    m_mapWidth = w;
    m_mapHeight = h;
    m_halfMapWidth = w / 2;
    m_halfMapHeight = h / 2;
}

void CXUtilForHW::SetMapOriginInit(float x, float y, float s) {
    if (m_mapWidth <= m_scrSize.width / s) {
        m_originX = m_mapWidth / 2;
    } else {
        const float m = m_halfScrWidth / s;
        m_originX = x <= m ? m : (x >= m_mapWidth - m ? m_mapWidth - m : x);
    }
    if (m_mapHeight <= m_scrSize.height / s) {
        m_originY = m_mapHeight / 2;
    } else {
        const float m = m_halfScrHeight / s;
        m_originY = y <= m ? m : (y >= m_mapHeight - m ? m_mapHeight - m : y);
    }
}

void CXUtilForHW::SetMapOriginInit(const POS_POINT* p, float s) {
    SetMapOriginInit(p->x, p->y, s);
}

// The remembered step keeps the camera from slowing down while it keeps moving the same way; a
// step the other way replaces it, so after passing its goal the camera settles with small steps.
void CXUtilForHW::ScrollOriginXLeft(float s) {
    const float d = m_originXTo - m_originX;
    float t = std::trunc(d * s / kScrollDivisor - 1);
    if (m_scrollStepX < t) {
        t = m_scrollStepX;
    } else {
        m_scrollStepX = t;
    }
    m_originX += t;
}

void CXUtilForHW::ScrollOriginXRight(float s) {
    const float d = m_originXTo - m_originX;
    float t = std::trunc(d * s / kScrollDivisor + 1);
    if (m_scrollStepX > t) {
        t = m_scrollStepX;
    } else {
        m_scrollStepX = t;
    }
    m_originX += t;
}

// distance is how far origin y still has to go (positive either way). The remembered vertical
// step only creeps up by one per step, and once it reaches the computed step it takes over.
float CXUtilForHW::NextScrollStepY(float distance, float s) {
    const float t = std::trunc(distance * s / kScrollDivisor - 1);
    if (m_scrollStepY < t) {
        m_scrollStepY += 1;
        return t;
    }
    return m_scrollStepY;
}

void CXUtilForHW::SetMapOrigin(float x, float y, float down, float s) {
    m_targetX = x;
    m_targetY = y;
    // With the camera taken by the player it only settles back inside its limits.
    if (!m_follow) {
        x = m_originX;
        y = m_originY;
    }

    // X snaps onto the edge limits but may overshoot a focus inside the map, then turns back.
    const float mx = m_halfScrWidth / s;
    if (m_scrSize.width / s >= m_mapWidth) {
        m_originX = m_originXTo = m_mapWidth / 2;
    } else if (x <= mx) {
        m_originXTo = mx;
        if (m_originX > m_originXTo) ScrollOriginXLeft(s);
        if (m_originX < m_originXTo) m_originX = m_originXTo;
    } else if (x >= m_mapWidth - mx) {
        m_originXTo = m_mapWidth - mx;
        if (m_originX < m_originXTo) ScrollOriginXRight(s);
        if (m_originX > m_originXTo) m_originX = m_originXTo;
    } else {
        m_originXTo = x;
        if (m_originX < m_originXTo) ScrollOriginXRight(s);
        if (m_originX > m_originXTo) ScrollOriginXLeft(s);
    }

    if (m_scrSize.height / s >= m_mapHeight) {
        m_originYTo = m_mapHeight / 2;
    } else {
        const float my = m_halfScrHeight / s;
        m_originYTo = y <= my ? my : (y >= m_mapHeight - my ? m_mapHeight - my : y);
    }

    // Y never overshoots: a large step that would pass the goal stops one unit short and the
    // final unit lands on it; the last band is covered one unit per step.
    if (m_follow) {
        const float e = m_originYTo - m_originY;
        if (e > kScrollBandY) {
            m_originY += NextScrollStepY(e, s);
            if (m_originYTo - m_originY < 1) {
                m_originY = m_originYTo - 1;
                m_scrollStepY = 0;
            }
            m_originY += 1;
        } else if (e > 1) {
            m_originY += 1;
        } else if (e > 0) {
            m_originY = m_originYTo;
        } else if (e < -kScrollBandY) {
            m_originY -= NextScrollStepY(-e, s);
            if (m_originYTo - m_originY > -1) {
                m_originY = m_originYTo + 1;
                m_scrollStepY = 0;
            }
            m_originY -= 1;
        } else if (e < -1) {
            m_originY -= 1;
        } else if (e < 0) {
            m_originY = m_originYTo;
        }
    } else {
        m_originY = m_originYTo;
    }

    m_originY -= down;
}

void CXUtilForHW::SetMapOrigin(const POS_POINT* p, float down, float s) {
    SetMapOrigin(p->x, p->y, down, s);
}

void CXUtilForHW::SetMapOrigin(float s) {
    SetMapOrigin(m_targetX, m_targetY, 0, s);
}

void CXUtilForHW::AddMapOrigin(float dx, float dy) {
    m_originX += dx;
    m_originY += dy;
    m_scrollStepX = 0;
    m_scrollStepY = 0;
}

bool CXUtilForHW::isPointInRect(const POS_POINT* p, const POS_RECT* r) {
    return IsPointInRect(*p, *r);
}

void CXUtilForHW::ToDrawing(POS_POINT* out, float x, float y) const {
    out->x = x;
    out->y = m_scrSize.height - y;
}

void CXUtilForHW::GetScreenPosNoScaleNoUpDown(POS_POINT* out, const POS_POINT* p, float s) const {
    const float x = m_halfScrWidth + (p->x - m_originX) * s;
    const float y = m_halfScrHeight + (p->y - m_originY) * s;
    out->x = x;
    out->y = y;
}

void CXUtilForHW::GetScreenPosAdoptScroll(POS_POINT* out, const POS_POINT* p,
                                          const CXFrameInfo* /*f*/, float k, float s) const {
    const float cx = m_mapWidth / 2 + (m_originX - m_mapWidth / 2) * k;
    const float cy = m_mapHeight / 2 + (m_originY - m_mapHeight / 2) * k;
    ToDrawing(out, m_halfScrWidth + (p->x - cx) * s, m_halfScrHeight + (p->y - cy) * s);
}

void CXUtilForHW::GetScreenPosAdoptZeroScroll(POS_POINT* out, const POS_POINT* p,
                                              const CXFrameInfo* /*f*/, float s) const {
    ToDrawing(out, m_halfScrWidth + (p->x - m_halfMapWidth) * s,
              m_halfScrHeight + (p->y - m_halfMapHeight) * s);
}

void CXUtilForHW::GetScreenPosWithOffset(POS_POINT* out, const POS_POINT* p, float dx, float dy,
                                         float s) const {
    GetScreenPosWithOffset(out, p, dx, dy, s, m_originX, m_originY);
}

void CXUtilForHW::GetScreenPosWithOffset(POS_POINT* out, const POS_POINT* p, float dx, float dy,
                                         float s, float cx, float cy) const {
    ToDrawing(out, m_halfScrWidth + (p->x - cx) * s + dx * s,
              m_halfScrHeight + (p->y - cy) * s + dy * s);
}

// A mirrored sprite's extra s (one map unit) puts it on the same pixel column as its unmirrored
// twin.
void CXUtilForHW::GetScreenPosWithOffset(POS_POINT* out, POS_POINT p, float dx, float dy, int dir,
                                         float s) const {
    const float base = m_halfScrWidth + (p.x - m_originX) * s;
    const float x = dir >= 0 ? base + dx * s : base - dx * s + s;
    ToDrawing(out, x, m_halfScrHeight + (p.y - m_originY) * s + dy * s);
}

void CXUtilForHW::GetScreenPosWithScreenPosAndOffset(POS_POINT* out, POS_POINT p, float dx,
                                                     float dy, int dir) const {
    const float x = dir >= 0 ? p.x + dx : p.x - dx + 1;
    ToDrawing(out, x, p.y + dy);
}

void CXUtilForHW::GetScreenPosWithScreenPosAndOffset(POS_POINT* out, POS_POINT p, float dx,
                                                     float dy, int dir, float s) const {
    const float x = dir >= 0 ? p.x + dx * s : p.x - dx * s + 1;
    ToDrawing(out, x, p.y + dy * s);
}

POS_POINT CXUtilForHW::GetMapPos(const POS_POINT* p, float s) const {
    return GetMapPos(p->x, p->y, s);
}

POS_POINT CXUtilForHW::GetMapPos(float x, float y, float s) const {
    return {(x - m_halfScrWidth) / s + m_originX, (y - m_halfScrHeight) / s + m_originY};
}
