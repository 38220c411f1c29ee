// CXMap is implemented across several files, one per concern; this one holds the geometry
// queries that physics, movement and combat ask of a map (areas, land, ceilings, walls, bars)
// and the size changes with their shifts.
//
// Every query is a linear scan in stored order that allocates nothing: the planners run them
// many times per step inside their simulations. The first match in stored order wins unless a
// query says otherwise.
#include <algorithm>
#include <cmath>
#include <functional>

#include "map/CXMap.h"
#include "map/MapAttrId.h"
#include "map/MapGeometryConstants.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotionFrame.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"

namespace {

constexpr int kLand = static_cast<int>(kMapAttrLand);
constexpr int kWall = static_cast<int>(kMapAttrWall);

// The first land line of the land list, in stored order, whose rectangle matches.
template <class Match>
const CXMapAttr* FirstLandLine(const std::vector<int>& landList,
                               const std::vector<CXMapAttr>& attrs, Match match) {
    for (const int index : landList) {
        const CXMapAttr& attr = attrs[static_cast<size_t>(index)];
        if (attr.GetID() == kLand && match(*attr.GetRect())) return &attr;
    }
    return nullptr;
}

bool InXRange(const POS_RECT& r, float x) {
    return r.x1 <= x && x <= r.x2;
}

bool InYRange(const POS_RECT& r, float y) {
    return r.y1 <= y && y <= r.y2;
}

// Where a hand holds the bar: the attack rect's (x2, y2) corner of the frame the bar shows, from
// the bar's stored position (its accumulated move is already drawn into its frames). A frame
// whose secondary picture is the bar takes the corner of that picture, placed at its offset.
POS_POINT BarHandPoint(const CXMapObj& bar) {
    POS_POINT at = *bar.GetPos();
    const CXMotionFrame* frame = bar.GetCurMotionFrame();
    const CXFrameInfo* info = frame->GetFrameInfo();
    const S_MOTION_FRAME_OPTION* option = frame->GetOption();
    if (frame->GetAttr(kFrameAttrBarOption) && option && (option->flags & kFrameOptionSecondary) &&
        option->frameInfo2) {
        info = option->frameInfo2;
        at.x += option->offsetX2;
        at.y += option->offsetY2;
    }
    const POS_RECT& attack = info->GetFrameInfo()->attackRect;
    return {at.x + attack.x2, at.y + attack.y2};
}

}  // namespace

void CXMap::SetWidth(float width, float shift) {
    m_width = width;
    if (shift == 0) return;
    for (const auto& obj : m_mapObjs)
        obj->MovePos(shift, 0);
}

void CXMap::SetHeight(float height, float shift) {
    m_height = height;
    if (shift == 0) return;
    for (const auto& obj : m_mapObjs)
        obj->MovePos(0, shift);
}

float CXMap::GetYCoordInLine(float x, const POS_RECT& line) {
    // A line without width has no slope; its first point stands for all of it.
    if (line.x2 == line.x1) return line.y1;
    return (x - line.x1) * (line.y2 - line.y1) / (line.x2 - line.x1) + line.y1;
}

float CXMap::GetYCoordInLine(float x, const POS_POINT& a, const POS_POINT& b) {
    return GetYCoordInLine(x, POS_RECT{a.x, a.y, b.x, b.y});
}

const CXMapArea* CXMap::SearchArea(float x, float y) const {
    for (const CXMapArea& area : m_areas) {
        if (area.IsPointInArea(x, y)) return &area;
    }
    return nullptr;
}

int CXMap::SearchAreaIndex(const POS_POINT& p) const {
    for (size_t i = 0; i < m_areas.size(); ++i) {
        if (m_areas[i].IsPointInArea(p)) return static_cast<int>(i);
    }
    return -1;
}

int CXMap::SearchAreaIndex(const POS_POINT& p, int hint) const {
    if (hint >= 0 && hint < GetCountArea() && m_areas[static_cast<size_t>(hint)].IsPointInArea(p))
        return hint;
    return SearchAreaIndex(p);
}

int CXMap::SearchAreaIndexAdjust(POS_POINT* p) const {
    const int index = SearchAreaIndex(*p);
    if (index < 0) return -1;
    const POS_RECT* r = m_areas[static_cast<size_t>(index)].GetRect();
    if (p->x == r->x1) {
        p->x += kAreaEdgeNudge;
    } else if (p->x == r->x2) {
        p->x -= kAreaEdgeNudge;
    }
    if (p->y == r->y1) {
        p->y += kAreaEdgeNudge;
    } else if (p->y == r->y2) {
        p->y -= kAreaEdgeNudge;
    }
    return index;
}

int CXMap::GetAreaIndex(const CXMapArea* area) const {
    if (!area || m_areas.empty()) return -1;
    const std::less<const CXMapArea*> before;
    if (before(area, m_areas.data()) || !before(area, m_areas.data() + m_areas.size())) return -1;
    return static_cast<int>(area - m_areas.data());
}

int CXMap::GetMapAttrIndex(const CXMapAttr* attr) const {
    if (!attr || m_attrs.empty()) return -1;
    const std::less<const CXMapAttr*> before;
    if (before(attr, m_attrs.data()) || !before(attr, m_attrs.data() + m_attrs.size())) return -1;
    return static_cast<int>(attr - m_attrs.data());
}

int CXMap::SearchLand(float* depth, float fromX, float fromY, float toX, float toY) const {
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        if (attr.GetID() != kLand) continue;
        const POS_RECT& line = *attr.GetRect();
        if (!InXRange(line, toX)) continue;
        const float toLine = GetYCoordInLine(toX, line);
        if (toY < toLine || fromY > GetYCoordInLine(fromX, line)) continue;
        if (depth) *depth = toY - toLine;
        return index;
    }
    return -1;
}

const CXMapAttr* CXMap::SearchLand(const POS_POINT& p) const {
    const CXMapAttr* nearest = nullptr;
    float nearestDistance = 0;
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        if (attr.GetID() != kLand) continue;
        const POS_RECT& line = *attr.GetRect();
        if (!InXRange(line, p.x)) continue;
        const float d = GetYCoordInLine(p.x, line) - p.y;
        if (d < 0 || d >= m_height) continue;
        if (!nearest || d < nearestDistance) {
            nearest = &attr;
            nearestDistance = d;
        }
    }
    return nearest;
}

int CXMap::SearchLand(const POS_POINT& p, float width, float height) const {
    const float top = std::min(p.y, p.y + height);
    const float bottom = std::max(p.y, p.y + height);
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        if (attr.GetID() != kLand) continue;
        const POS_RECT& line = *attr.GetRect();
        if (!InXRange(line, p.x) && !InXRange(line, p.x + width)) continue;
        const float middle = GetYCoordInLine((line.x1 + line.x2) / 2, line);
        if (top <= middle && middle <= bottom) return index;
    }
    return -1;
}

int CXMap::GetLandAttr(const POS_POINT& p) const {
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        if (attr.GetID() != kLand) continue;
        const POS_RECT& line = *attr.GetRect();
        if (!InXRange(line, p.x)) continue;
        if (std::trunc(GetYCoordInLine(p.x, line)) - p.y < kGroundSnapDistance) return index;
    }
    return -1;
}

const CXMapAttr* CXMap::GetLandAttrInArea(const CXMapArea* area) const {
    if (!area) return nullptr;
    const POS_RECT& a = *area->GetRect();
    return FirstLandLine(m_landList, m_attrs, [&a](const POS_RECT& line) {
        return InYRange(a, line.y1) && line.x1 <= a.x2 && line.x2 >= a.x1;
    });
}

const CXMapAttr* CXMap::GetLandAttrMeetAreaLeftEdge(const CXMapArea* area) const {
    if (!area) return nullptr;
    const POS_RECT& a = *area->GetRect();
    return FirstLandLine(m_landList, m_attrs, [&a](const POS_RECT& line) {
        return line.x1 == a.x1 && InYRange(a, line.y1);
    });
}

const CXMapAttr* CXMap::GetLandAttrMeetAreaRightEdge(const CXMapArea* area) const {
    if (!area) return nullptr;
    const POS_RECT& a = *area->GetRect();
    // The right end's own y is not what is compared: the line's first point decides.
    return FirstLandLine(m_landList, m_attrs, [&a](const POS_RECT& line) {
        return line.x2 == a.x2 && InYRange(a, line.y1);
    });
}

float CXMap::CheckMeetCeiling(const POS_RECT& rect) const {
    float deepest = 0;
    for (const int index : m_landList) {
        const CXMapAttr& attr = m_attrs[static_cast<size_t>(index)];
        if (attr.GetID() != kLand) continue;
        const POS_RECT& line = *attr.GetRect();
        for (const float x : {rect.x1, rect.x2}) {
            // An edge on a line's end point is not under the line: the neighbouring line, or
            // nothing, decides there.
            if (!(line.x1 < x && x < line.x2)) continue;
            const float c = GetYCoordInLine(x, line) + kCeilingThickness;
            if (rect.y1 < c && c < rect.y2) deepest = std::max(deepest, c - rect.y1);
        }
    }
    return deepest;
}

const CXMapAttr* CXMap::GetWallWithPoint(float x, float y) const {
    for (const CXMapAttr& attr : m_attrs) {
        if (attr.GetID() != kWall) continue;
        const POS_RECT& wall = *attr.GetRect();
        if (InXRange(wall, x) && InYRange(wall, y)) return &attr;
    }
    return nullptr;
}

const CXMapAttr* CXMap::GetWallWithArea(int areaIndex, float x, int direction, float range) const {
    const CXMapArea* area = areaIndex < GetCountArea() ? GetArea(areaIndex) : nullptr;
    if (!area) return nullptr;
    const float h = area->GetRect()->y2 - kWallSearchHeight;
    const CXMapAttr* nearest = nullptr;
    float nearestGap = 0;
    for (const CXMapAttr& attr : m_attrs) {
        if (attr.GetID() != kWall) continue;
        const POS_RECT& wall = *attr.GetRect();
        if (!InYRange(wall, h)) continue;
        // Standing in the wall beats any wall further along, even one found earlier.
        if (InXRange(wall, x)) return &attr;
        float gap;
        if (direction < 0) {
            if (wall.x2 < x - range || wall.x2 > x) continue;
            gap = x - wall.x2;
        } else {
            if (wall.x1 < x || wall.x1 > x + range) continue;
            gap = wall.x1 - x;
        }
        if (!nearest || gap < nearestGap) {
            nearest = &attr;
            nearestGap = gap;
        }
    }
    return nearest;
}

int CXMap::IsWallBetween(const POS_POINT& a, const POS_POINT& b) const {
    const float left = std::min(a.x, b.x);
    const float right = std::max(a.x, b.x);
    for (const CXMapAttr& attr : m_attrs) {
        if (attr.GetID() != kWall) continue;
        const POS_RECT& wall = *attr.GetRect();
        if (InYRange(wall, a.y) && InYRange(wall, b.y) && wall.x1 > left && wall.x2 < right)
            return 1;
    }
    return 0;
}

int CXMap::IsWallOrLandBetween(const POS_POINT& a, const POS_POINT& b) const {
    const POS_POINT& p = b.x < a.x ? b : a;
    const POS_POINT& q = b.x < a.x ? a : b;
    // The segment's height at x, exact at its end points (so a vertical segment keeps both).
    const auto segmentYFromLeft = [&p, &q](float x) {
        if (x == p.x) return p.y;
        if (x == q.x) return q.y;
        return GetYCoordInLine(x, p, q);
    };
    const auto segmentYFromRight = [&p, &q](float x) {
        if (x == q.x) return q.y;
        if (x == p.x) return p.y;
        return GetYCoordInLine(x, p, q);
    };
    for (const CXMapAttr& attr : m_attrs) {
        const POS_RECT& r = *attr.GetRect();
        if (attr.GetID() == kWall) {
            if ((InYRange(r, p.y) || InYRange(r, q.y)) && r.x1 > p.x && r.x2 < q.x) return 1;
        } else if (attr.GetID() == kLand) {
            if (q.x < r.x1 || p.x > r.x2) continue;
            const float left = std::max(p.x, r.x1);
            const float right = std::min(q.x, r.x2);
            const float sLeft = segmentYFromLeft(left);
            const float sRight = segmentYFromRight(right);
            const bool flat = r.y1 == r.y2;
            const float lLeft = flat ? r.y1 : GetYCoordInLine(left, r);
            const float lRight = flat ? r.y1 : GetYCoordInLine(right, r);
            // Crossing or touching within the shared interval: the segment is on one side (or on
            // the line) at one end and on the other side (or on the line) at the other.
            if ((sLeft <= lLeft && sRight >= lRight) || (sLeft >= lLeft && sRight <= lRight))
                return 1;
        }
    }
    return 0;
}

CXMapObj* CXMap::IsGetHorizontalBarAtPos(POS_POINT* hand, float /*facing*/) const {
    for (CXMapObj* bar : m_barList) {
        // A bar that is swinging someone is not there to be grabbed.
        if (bar->GetActiveObjEventPattern()) continue;
        const float by = bar->GetPos()->y;
        if (!(by - kBarSearchBand < hand->y && hand->y < by + kBarSearchBand)) continue;
        const POS_POINT h = BarHandPoint(*bar);
        if (h.x - kBarGrabWindowX <= hand->x && hand->x <= h.x + kBarGrabWindowX &&
            h.y - kBarGrabWindowY <= hand->y && hand->y <= h.y + kBarGrabWindowY) {
            *hand = {h.x - hand->x, h.y - hand->y};
            return bar;
        }
    }
    return nullptr;
}

float CXMap::GetHorizontalBarPosHand(const CXMapObj* bar, POS_POINT* point) const {
    if (!bar) {
        *point = {};
        return 0;
    }
    const POS_POINT h = BarHandPoint(*bar);
    *point = {h.x - point->x, h.y - point->y};
    return point->y;
}
