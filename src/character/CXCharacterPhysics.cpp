// CXCharacter is implemented in two files; this one holds the physics against the map: the feet
// following the land lines, falls, the jump's rise, landings and their damage, walls, ceilings,
// ledges, the forward-jump decisions and the contact test with map objects.
//
// Characters do not integrate velocities: their frames move them, and every rule here turns
// what the map says into a correction of the position, a state bit or an event bit.
#include <algorithm>
#include <cmath>

#include "base/RectRules.h"
#include "character/CXCharacter.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "character/PhysicsConstants.h"
#include "map/CXMap.h"
#include "map/CXMapAttr.h"
#include "map/CXMapObj.h"
#include "map/CXObjTypeInMap.h"
#include "map/MapAttrId.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/MotionFrameOption.h"
#include "resource/PatternAttr.h"

namespace {

constexpr int kHole = static_cast<int>(kMapAttrHole);
constexpr int kWall = static_cast<int>(kMapAttrWall);

// The land link followed when walking left (end 0) or right (end 1).
constexpr int kLinkLeft = 0;
constexpr int kLinkRight = 1;

// The distance from front to the gap beyond edge; false while front is strictly over the edge.
bool GapTo(const POS_RECT& edge, float front, float* gap) {
    // An end counts as outside the edge, so front exactly on x1 or x2 gives a gap of 0 and true.
    // For an edge from 100 to 160, front 90 gives 10 and front 175 gives 15; front 130 returns
    // false and leaves *gap as it was.
    if (front <= edge.x1) {
        *gap = edge.x1 - front;
        return true;
    }
    if (front >= edge.x2) {
        *gap = front - edge.x2;
        return true;
    }
    return false;
}

}  // namespace

// The x offsets are mirrored by the facing, the y offsets are not: at x = 200 with feet.x1 = -5,
// point 1 lies at 195 facing right and at 205 facing left. The points belong to the position at
// the time of the call, so they must be fetched again after a correction.
void CXCharacter::GetFeetPoints(POS_POINT* p1, POS_POINT* p2) const {
    const S_CHARACTER_INFO& info = *m_info;
    const POS_RECT& feet = info.frameInfo->GetFrameInfo()->feetRect;
    *p1 = {info.pos.x + feet.x1 * info.direction, info.pos.y + feet.y1};
    *p2 = {info.pos.x + feet.x2 * info.direction, info.pos.y + feet.y2};
}

POS_POINT CXCharacter::GetHandPoint() const {
    const S_CHARACTER_INFO& info = *m_info;
    const POS_RECT& attack = info.frameInfo->GetFrameInfo()->attackRect;
    return {info.pos.x + attack.x1 * info.direction, info.pos.y + attack.y2};
}

POS_RECT CXCharacter::GetBodyRect() const {
    const S_CHARACTER_INFO& info = *m_info;
    const S_FRAME_INFO& g = *info.frameInfo->GetFrameInfo();
    const SIZE_WH& size = *info.frameInfo->GetSize();
    POS_RECT body;
    // Both branches span exactly width pixels, edges included. With x = 100, originX = 20 and
    // width = 50, the body covers 80 to 129 facing right and 71 to 120 facing left.
    if (info.direction < 0) {
        body.x2 = info.pos.x + g.originX;
        body.x1 = body.x2 - size.width + 1;
    } else {
        body.x1 = info.pos.x - g.originX;
        body.x2 = body.x1 + size.width - 1;
    }
    body.y1 = info.pos.y - g.originY;
    body.y2 = body.y1 + size.height - 1;
    return body;
}

void CXCharacter::GetFeetX(float* x1, float* x2) const {
    POS_POINT p1;
    POS_POINT p2;
    GetFeetPoints(&p1, &p2);
    *x1 = p1.x;
    *x2 = p2.x;
}

float CXCharacter::GetFrontFeetX() const {
    const POS_RECT& feet = m_info->frameInfo->GetFrameInfo()->feetRect;
    // The larger offset is chosen before mirroring, which makes it the foot furthest ahead in
    // either facing. Feet offsets -8 and 12 at x = 100 give 112 facing right and 88 facing left.
    return m_info->pos.x + std::max(feet.x1, feet.x2) * m_info->direction;
}

// Interpolates the line's height at x. For a line from (0, 100) to (99, 149), x = 49 gives 50 * 50
// / 100 + 100 - 1 = 124, and x = 99 gives 149. An x outside the line is extrapolated, so the
// caller picks the right line first.
int CXCharacter::GetYCoordInLine(float x, const POS_RECT* line) {
    // The +1 terms count the line's end pixels; the result is cut toward zero, as the ground
    // offsets are whole pixels.
    const float run = line->x2 - line->x1 + 1;
    // A line with x2 one less than x1 has no run, and the division below would be by zero.
    if (run == 0) return static_cast<int>(line->y1);
    return static_cast<int>((x - line->x1 + 1) * (line->y2 - line->y1 + 1) / run + line->y1 - 1);
}

// *attrIndex is both the start of the search and its result. When the chain runs out it becomes
// -1, and later calls return kGroundNone at once until a land search or a landing sets it again.
// On kGroundHole it holds the hole's index, which the callers need to step back or fall.
int CXCharacter::CheckFeetGround(const POS_POINT* point, int* attrIndex) const {
    if (*attrIndex < 0 || m_map == nullptr) return kGroundNone;
    const int attrCount = m_map->GetCountMapAttr();
    const CXMapAttr* attr = m_map->GetMapAttr(*attrIndex);
    // Walks the chain of linked lines toward the point; a chain that runs out (or, in broken
    // data, loops for longer than the map has attributes) leaves no land under it.
    const auto walk = [&](int end, auto beyond) {
        // Just the end facing the point is tested, so a point over a crack between two linked
        // lines is measured against the line beyond the crack. A start line that already covers x
        // is not walked at all.
        for (int steps = 0; beyond(*attr->GetRect()); ++steps) {
            const int next = attr->GetLinkAttrIndex(end);
            if (next < 0 || next >= attrCount || steps >= attrCount) {
                *attrIndex = -1;
                return false;
            }
            *attrIndex = next;
            attr = m_map->GetMapAttr(next);
        }
        return true;
    };
    const float x = point->x;
    if (x < attr->GetRect()->x1) {
        if (!walk(kLinkLeft, [x](const POS_RECT& r) { return x < r.x1; })) return kGroundNone;
    } else if (x > attr->GetRect()->x2) {
        if (!walk(kLinkRight, [x](const POS_RECT& r) { return x > r.x2; })) return kGroundNone;
    }
    if (attr->GetID() == kHole) return kGroundHole;
    const POS_RECT& line = *attr->GetRect();
    // The cut toward zero hides fractions of a pixel: feet 0.7 below the line count as standing on
    // it, and feet at 297.5 over a line at 300 give -2.
    if (line.y1 == line.y2) return static_cast<int>(point->y - line.y1);
    return static_cast<int>(point->y - static_cast<float>(GetYCoordInLine(x, &line)));
}

// c is an offset from CheckFeetGround, positive when the feet are below the line, so subtracting
// it puts them on the line. Passing 0 keeps the height and just marks the character as on the
// ground.
void CXCharacter::ApplyGroundRule(int c) {
    S_CHARACTER_INFO& info = *m_info;
    // Land far below is approached step by step unless the frame itself lifted the character
    // this step: 10 more than the frame's own move down, or the snap distance when the land
    // lies nearer than that.
    if (c < -kStepDownSnap && info.pos.y >= info.oldPos.y) {
        UnsetState(kCharStateOnGround);
        // g is negative, so subtracting it moves the character down. If the frame moved it from
        // 200 to 204 and the land is 40 lower, g = -4 - 10 = -14 and y becomes 218. The airborne
        // bit stays clear, so the next step comes back here through the ground test instead of the
        // fall curve.
        const float g = (info.oldPos.y - info.pos.y) - static_cast<float>(kStepDownBeyondFrame);
        if (static_cast<float>(c) < g) {
            info.pos.y -= g;
        } else {
            info.pos.y += static_cast<float>(kStepDownSnap);
        }
        return;
    }
    SetState(kCharStateOnGround);
    info.pos.y -= static_cast<float>(c);
}

void CXCharacter::StepBackFromHole(const POS_POINT& p, int holeIndex) {
    const POS_RECT& hole = *m_map->GetMapAttr(holeIndex)->GetRect();
    // For a hole from 100 to 200 and p at 130, the left end is nearer (30 against 70), so the
    // character moves left by 30 plus the margin. A point exactly in the middle goes to the right
    // end. The feet points move with the position, which is why the caller tests them again in
    // another pass.
    if (hole.x2 - p.x > p.x - hole.x1) {
        m_info->pos.x -= (p.x - hole.x1) + kHoleStepBackMargin;
    } else {
        m_info->pos.x += (hole.x2 - p.x) + kHoleStepBackMargin;
    }
}

void CXCharacter::RunOverGap(int attrIndex) {
    int next = -1;
    if (attrIndex >= 0 && m_map != nullptr) {
        // Menu figures walking right follow link 0; everyone else follows link 1.
        const int end = m_infoPrivate->menuWalk > 0 ? kLinkLeft : kLinkRight;
        // Any negative link is stored as -1. Both feet then have no land, and the height is still
        // kept.
        next = std::max(-1, m_map->GetMapAttr(attrIndex)->GetLinkAttrIndex(end));
    }
    m_info->landAttr1 = next;
    m_info->landAttr2 = next;
    ApplyGroundRule(0);
}

// The event manager receives the start height and cycle, and CheckEventLanding later asks it for
// the height of each step. fallAttr is kept so that ManageEvent can hold the body over the hole
// while it falls.
void CXCharacter::BeginFall(int fallAttr) {
    S_CHARACTER_INFO& info = *m_info;
    info.fallAttr = fallAttr;
    float direction = 0;
    if (info.motionFrame->GetAttr(kFrameAttrFallDirection) && fallAttr >= 0 && m_map != nullptr) {
        const POS_RECT& edge = *m_map->GetMapAttr(fallAttr)->GetRect();
        const POS_RECT body = GetBodyRect();
        // The direction points toward the inside of the hole: 1 when the body reaches or overhangs
        // its left end, -1 for the right end. It stays 0 when the body already fits between them
        // or the frame does not ask for a direction.
        if (body.x1 <= edge.x1) {
            direction = 1;
        } else if (body.x2 >= edge.x2) {
            direction = -1;
        }
    }
    m_eventManager->AddEvent4(kCharEventFallStart, info.pos.y, m_cycle, direction);
    UnsetState(kCharStateOnGround);
    SetState(kCharStateAirborne);
}

void CXCharacter::CheckEventFalling() {
    // A ledge still held suspends both falling and ground following. When the hold is lost, this
    // call also clears the hanging state and the step goes on with the tests below.
    if (CheckEventHang()) return;
    if (GetState(kCharStateAirborne)) {
        CheckEventLanding();
        return;
    }
    // During the rise ManageEvent moves the character. Following the ground here would pull it
    // back down to the land it has just left.
    if (GetState(kCharStateRising)) return;

    S_CHARACTER_INFO& info = *m_info;
    const CXMotionFrame* frame = info.motionFrame;
    const CXPattern* pattern = info.pattern;
    const bool stepsBack = pattern->GetAttr(kPatternAttrStepBackAtHole) != 0;
    const bool runsOver = pattern->GetAttr(kPatternAttrRunOverGaps) != 0;
    const bool keepsFoot = pattern->GetAttr(kPatternAttrKeepGroundFoot) != 0;
    const bool use1 = frame->GetAttr(kFrameAttrFeetPoint1) != 0;
    const bool use2 = frame->GetAttr(kFrameAttrFeetPoint2) != 0;

    // A second pass follows only a step back from a hole, which the first pass alone may take.
    for (int pass = 0; pass < kFeetTestPasses; ++pass) {
        const bool firstPass = pass == 0;
        if (!frame->GetAttr(kFrameAttrGroundFollow)) return;
        POS_POINT p1;
        POS_POINT p2;
        GetFeetPoints(&p1, &p2);

        // This search runs while neither foot has a land and adopts just what it finds. The
        // frame's own search below replaces the stored lands each time, even with -1, so a frame
        // with that attribute can lose its ground.
        if (m_map != nullptr && pattern->GetAttr(kPatternAttrLandSearch) && info.landAttr1 < 0 &&
            info.landAttr2 < 0) {
            const POS_RECT& feet = info.frameInfo->GetFrameInfo()->feetRect;
            const int land1 = m_map->SearchLand(info.pos, feet.x1, feet.y1);
            if (land1 >= 0) info.landAttr1 = land1;
            const int land2 = m_map->SearchLand(info.pos, feet.x2, feet.y2);
            if (land2 >= 0) info.landAttr2 = land2;
        }
        if (m_map != nullptr && frame->GetAttr(kFrameAttrLandSearch)) {
            if (use1) {
                info.landAttr1 = m_map->SearchLand(nullptr, p1.x, p1.y - kLandSearchAbove, p1.x,
                                                   p1.y + kLandSearchBelow);
            }
            if (use2) {
                info.landAttr2 = m_map->SearchLand(nullptr, p2.x, p2.y - kLandSearchAbove, p2.x,
                                                   p2.y + kLandSearchBelow);
            }
        }

        if (frame->GetAttr(kFrameAttrPushUpOnly)) {
            // Both sentinels are far below zero and lose against the 0, so a foot without ground
            // has no say. Offsets of 3 and kGroundHole lift the character by 3; feet above the
            // land are left where they are.
            const int a = std::max(
                {0, CheckFeetGround(&p1, &info.landAttr1), CheckFeetGround(&p2, &info.landAttr2)});
            if (a > 0) info.pos.y -= static_cast<float>(a);
            UnsetState(kCharStateOnGround);
            return;
        }

        if (!use1 && !use2) {
            ApplyGroundRule(0);
            return;
        }

        // One tested foot decides for both. On success the other foot takes over its land, so that
        // a later frame testing that other foot starts its walk along the links from a line close
        // by.
        if (use1 != use2) {
            const POS_POINT& p = use1 ? p1 : p2;
            int& land = use1 ? info.landAttr1 : info.landAttr2;
            int& other = use1 ? info.landAttr2 : info.landAttr1;
            const int o = CheckFeetGround(&p, &land);
            // Real offsets lie above both sentinels, so this one comparison rules out a hole and
            // missing land together.
            if (o > kGroundHole) {
                other = land;
                ApplyGroundRule(o);
                return;
            }
            // Missing land cannot be stepped back from: land is -1 then, and there is no rectangle
            // to measure against.
            if (stepsBack && firstPass && o == kGroundHole) {
                StepBackFromHole(p, land);
                continue;
            }
            // A pattern with both attributes must have used up its step back before it may run
            // over the gap. In its first pass, missing land therefore starts a fall with it.
            if (runsOver && (!stepsBack || !firstPass)) {
                RunOverGap(land);
            } else {
                BeginFall(land);
            }
            return;
        }

        const int o1 = CheckFeetGround(&p1, &info.landAttr1);
        const int o2 = CheckFeetGround(&p2, &info.landAttr2);
        const bool ground1 = o1 > kGroundHole;
        const bool ground2 = o2 > kGroundHole;
        if (ground1 && ground2) {
            // The feet share the difference on a slope. The integer division cuts toward zero, so
            // offsets 3 and 6 lift the character by 4.
            ApplyGroundRule((o1 + o2) / 2);
            return;
        }
        // One foot has ground. The pattern decides whether the character stands on that foot,
        // steps back from the hole or falls; the fall goes over the attribute of the foot that
        // lost its ground.
        if (ground1 || ground2) {
            const POS_POINT& lostPoint = ground1 ? p2 : p1;
            const int lostOffset = ground1 ? o2 : o1;
            int& lostLand = ground1 ? info.landAttr2 : info.landAttr1;
            const int keptLand = ground1 ? info.landAttr1 : info.landAttr2;
            if (!keepsFoot) {
                if (stepsBack && firstPass) {
                    if (lostOffset == kGroundHole) {
                        StepBackFromHole(lostPoint, lostLand);
                        continue;
                    }
                    BeginFall(lostLand);
                    return;
                }
                // Reached without a step back to take: either the pattern has none or this is the
                // second pass. A pattern that runs over gaps goes on standing on the foot that
                // still has ground.
                if (!runsOver) {
                    BeginFall(lostLand);
                    return;
                }
            }
            // The foot without ground gets the other one's land, so its next test walks the links
            // from there instead of staying on the hole or at -1.
            lostLand = keptLand;
            ApplyGroundRule(ground1 ? o1 : o2);
            return;
        }
        // With neither foot on ground, point 1's attribute decides, and no step back is tried. It
        // may be -1, which gives a fall without a hole to stay over.
        info.fallAttr = info.landAttr1;
        if (runsOver) {
            RunOverGap(info.fallAttr);
        } else {
            BeginFall(info.fallAttr);
        }
        return;
    }
}

int CXCharacter::CheckLanding(const S_CHARACTER_INFO* info, float* out, float feetX, float feetY,
                              const POS_POINT* from) const {
    *out = 0;
    if (m_map == nullptr) return -1;
    // The search covers the whole way from the old feet point to the new one, so a line that the
    // feet passed within one step is still found. The position comes from info rather than from
    // the character, which lets a caller test a copy.
    return m_map->SearchLand(out, from->x, from->y, info->pos.x + feetX * info->direction,
                             info->pos.y + feetY);
}

void CXCharacter::CheckEventLanding() {
    S_CHARACTER_INFO& info = *m_info;
    // The height is replaced by the fall curve's value for this cycle, not added to. It comes
    // before the frame test so that the fall goes on during frames that cannot land.
    info.pos.y = m_eventManager->ManageEventFalling(m_cycle);
    const CXMotionFrame* frame = info.motionFrame;
    if (!frame->GetAttr(kFrameAttrGroundFollow)) return;

    const POS_RECT& feet = info.frameInfo->GetFrameInfo()->feetRect;
    // These are the feet points SetOldInfo stored at the end of the last step. If a step skips
    // that call, the search starts from an outdated point and may find land the character did not
    // cross.
    const POS_POINT from1 = {m_infoPrivate->feetX1, m_infoPrivate->feetY1};
    const POS_POINT from2 = {m_infoPrivate->feetX2, m_infoPrivate->feetY2};
    float o1 = 0;
    float o2 = 0;
    const auto test1 = [&] {
        info.landAttr1 = CheckLanding(&info, &o1, feet.x1, feet.y1, &from1);
        return info.landAttr1 >= 0;
    };
    const auto test2 = [&] {
        info.landAttr2 = CheckLanding(&info, &o2, feet.x2, feet.y2, &from2);
        return info.landAttr2 >= 0;
    };

    enum class LandOn { None, Point1, Point2, Both };
    LandOn on = LandOn::None;
    const bool use1 = frame->GetAttr(kFrameAttrFeetPoint1) != 0;
    const bool use2 = frame->GetAttr(kFrameAttrFeetPoint2) != 0;
    // With both bits set, either foot can land alone and both together share the correction. With
    // one bit set, the other foot is not tested and cannot stop the fall.
    if (use1) {
        if (!test1()) {
            if (use2 && test2()) on = LandOn::Point2;
        } else if (use2) {
            on = test2() ? LandOn::Both : LandOn::Point1;
        } else {
            on = LandOn::Point1;
        }
    } else if (use2) {
        if (test2()) on = LandOn::Point2;
    } else if (test1()) {
        // Without either bit the deeper point, point 2 on a tie, lands.
        on = (test2() && o1 <= o2) ? LandOn::Point2 : LandOn::Point1;
    } else if (test2()) {
        on = LandOn::Point2;
    }

    switch (on) {
        case LandOn::None:
            return;
        case LandOn::Both: {
            info.pos.y -= (o1 + o2) / 2;
            // An odd whole sum lifts the character half a pixel more than the mean.
            if (static_cast<int>(o1 + o2) % 2 != 0) info.pos.y -= 0.5f;
            break;
        }
        case LandOn::Point1:
            info.pos.y -= o1;
            // The foot that did not land gets the same land, so that ground following starts with
            // a valid line for both feet.
            info.landAttr2 = info.landAttr1;
            break;
        case LandOn::Point2:
            info.pos.y -= o2;
            info.landAttr1 = info.landAttr2;
            break;
    }
    // The landing event and the damage both use the corrected height, so the position must be
    // settled before this point.
    m_eventManager->AddEventLanding(info.pos.y);
    ComputeFallDamage();
    UnsetState(kCharStateAirborne);
    // The fall is over; what it had to stay over must not steer the next one.
    info.fallAttr = -1;
}

void CXCharacter::ComputeFallDamage() {
    const CXObjTypeInMap* type = m_staticInfo.objType;
    if (type == nullptr || (type->GetType() != kObjTypeHero && type->GetType() != kObjTypeEnemy))
        return;
    const int d = static_cast<int>(m_info->pos.y - m_eventManager->GetPosYAtFallingStart());
    // A short drop leaves m_fallDamage as it was; it is not reset to 0 here.
    if (d <= kFallDamageDrop) return;
    int damage = 0;
    // The damage grows faster than the drop, because each pass adds a smaller term until none is
    // left. With a term step of 10, an excess of 25 would give 25 + 15 + 5 = 45. A share of the
    // type's hit points is added on top. The result is stored, not taken from the hit points here.
    for (int term = d - kFallDamageDrop; term > 0; term -= kFallDamageTermStep)
        damage += term;
    m_fallDamage = damage + type->GetHitPoint() / kFallDamageHitPointShare;
}

void CXCharacter::ManageEvent() {
    S_CHARACTER_INFO& info = *m_info;
    CXEventManager& events = *m_eventManager;
    if (GetState(kCharStateRising)) {
        const float dy = events.ManageEventJumpHigh(m_cycle, info.pos.y);
        // y grows downward, so a positive move means the rise is over. That move is not applied;
        // from the next step on, CheckEventFalling takes the height from the fall curve.
        if (dy > 0) {
            UnsetState(kCharStateJumpMask);
            SetState(kCharStateAirborne);
        } else {
            info.pos.y += dy;
        }
    } else if (GetState(kCharStateAirborne) && info.fallAttr >= 0 && m_map != nullptr) {
        // A body at the side of what it falls into is moved back over it, never further out
        // than it was; the fall is begun again one cycle later, so the curve starts over at a
        // drop of 2 per step while the correction lasts.
        const POS_RECT& edge = *m_map->GetMapAttr(info.fallAttr)->GetRect();
        const POS_RECT body = GetBodyRect();
        if (body.x1 <= edge.x1) {
            // First undoes any move further out made in this step, then closes the gap. The body
            // is measured again for the gap because the position may just have changed.
            info.pos.x = std::max(info.pos.x, info.oldPos.x);
            const float gap = edge.x1 - GetBodyRect().x1;
            // A small gap is closed in one go with the margin on top, which puts the body's edge
            // inside the hole. A wider gap is closed by at most kFallSideStepMax per step.
            info.pos.x += gap < kFallSideStepMax ? gap + kFallSideMargin : kFallSideStepMax;
            events.AddEvent4(kCharEventFallStart, info.pos.y, m_cycle + kFallRestartDelay, 1);
        } else if (body.x2 >= edge.x2) {
            info.pos.x = std::min(info.pos.x, info.oldPos.x);
            const float gap = GetBodyRect().x2 - edge.x2;
            info.pos.x -= gap < kFallSideStepMax ? gap + kFallSideMargin : kFallSideStepMax;
            events.AddEvent4(kCharEventFallStart, info.pos.y, m_cycle + kFallRestartDelay, -1);
        } else {
            // The body fits between both ends, so the fall goes on straight and this correction
            // ends for the rest of it.
            info.fallAttr = -1;
        }
    } else if (GetState(kCharStateActive) && info.hitPoint <= 0) {
        events.AddEvent1(kCharEventOutOfPlay);
        UnsetState(kCharStateActive);
    }
    // Done last, so that the area matches the position after the corrections above.
    if (m_map != nullptr)
        m_infoPrivate->areaIndex = m_map->SearchAreaIndex(info.pos, m_infoPrivate->areaIndex);
}

void CXCharacter::CheckEventMeetCeiling() {
    if (!GetState(kCharStateCeilingCheck) || m_map == nullptr) return;
    S_CHARACTER_INFO& info = *m_info;
    // c is how far the body has to come down to clear the ceiling. The character is lowered before
    // the fall is recorded, so the fall starts from the corrected height.
    const float c = m_map->CheckMeetCeiling(GetBodyRect());
    if (c > 0) {
        info.pos.y += c;
        if (GetState(kCharStateRising)) {
            UnsetState(kCharStateRising);
            SetState(kCharStateAirborne);
            m_eventManager->AddEvent4(kCharEventFallStart, info.pos.y, m_cycle, 0);
        }
    }
    // Once the rise is over, by this hit or otherwise, the test switches itself off. The first
    // step after a rise is still tested once.
    if (!GetState(kCharStateRising)) UnsetState(kCharStateCeilingCheck);
}

void CXCharacter::ReleaseLedge() {
    CXMapAttr* ledge = m_infoPrivate->hangAttr;
    if (ledge == nullptr) return;
    // Another character may have taken the ledge since; its mark stays.
    if (ledge->GetValue1() == m_staticInfo.kindIndex) ledge->SetValue1(-1);
    m_infoPrivate->hangAttr = nullptr;
}

bool CXCharacter::CheckEventHang() {
    CXMapAttr* ledge = m_infoPrivate->hangAttr;
    if (GetState(kCharStateHanging)) {
        if (ledge != nullptr && m_info->motionFrame->GetAttr(kFrameAttrHanging)) {
            const POS_POINT hand = GetHandPoint();
            const POS_RECT& r = *ledge->GetRect();
            // The height must match exactly. The catch puts the hand precisely on r.y1, so a frame
            // or move that shifts the hand up or down without an equal shift of the position lets
            // go of the ledge.
            if (hand.y == r.y1 && std::fabs(hand.x - r.x1) <= kHangHoldReach) return true;
        }
        ReleaseLedge();
        // Without lands, a frame that tests its feet finds no ground in the same step and begins a
        // fall, unless a land search finds some first.
        m_info->landAttr1 = -1;
        m_info->landAttr2 = -1;
        UnsetState(kCharStateHanging);
        return false;
    }
    // A ledge still remembered without the hanging state is given back, so that others can catch
    // it.
    ReleaseLedge();
    return false;
}

bool CXCharacter::CheckEventHang(CXMapAttr* ledge) {
    // A ledge whose value 1 is 0 or more is taken. This relies on kind indices not being negative;
    // otherwise an occupied ledge would look free.
    if (ledge == nullptr || !m_info->motionFrame->GetAttr(kFrameAttrHanging) ||
        ledge->GetValue1() >= 0) {
        return false;
    }
    const POS_POINT hand = GetHandPoint();
    const POS_RECT& r = *ledge->GetRect();
    if (!(r.y1 - kHangCatchReach < hand.y && hand.y <= r.y1 + kHangCatchBelow)) return false;
    if (!(r.x1 - kHangCatchReach < hand.x && hand.x < r.x1 + kHangCatchReach)) return false;
    // Shifts the character so that its hand lies exactly on the ledge's corner, which the exact
    // height test of the upkeep depends on.
    m_info->pos.x += r.x1 - hand.x;
    m_info->pos.y += r.y1 - hand.y;
    m_eventManager->AddEvent1(kCharEventHangCaught);
    m_infoPrivate->hangAttr = ledge;
    ledge->SetValue1(m_staticInfo.kindIndex);
    SetState(kCharStateHanging);
    // Neither the rise nor the fall curve may move a hanging character, so their state bits go.
    UnsetState(kCharStateJumpMask | kCharStateAirborne);
    return true;
}

int CXCharacter::CheckEventWall() {
    m_distPassed = 0;
    if (m_info->motionFrame->GetAttr(kFrameAttrNoWallTest) || GetState(kCharStateHanging) ||
        m_map == nullptr) {
        return 0;
    }
    S_CHARACTER_INFO& info = *m_info;
    const POS_RECT body = GetBodyRect();
    // A wall pushes only back toward the side the character came from, so one it was already
    // inside of at the end of the last step pushes nothing.
    for (int i = 0; i < m_map->GetCountMapAttr(); ++i) {
        const CXMapAttr* attr = m_map->GetMapAttr(i);
        if (attr->GetID() != kWall) continue;
        const POS_RECT& wall = *attr->GetRect();
        // Sideways the overlap must be real, while up and down touching is enough. A body pushed
        // back to end exactly at wall.x1 is therefore not pushed again in the next step.
        if (!(body.x2 > wall.x1 && body.x1 < wall.x2 && body.y2 >= wall.y1 && body.y1 <= wall.y2))
            continue;
        // With the old position at 100, a body from 85 to 129 and a wall starting at 120, the push
        // is -9. Among walls on the same side the largest push wins; if walls on both sides push,
        // the one later in the map's list decides.
        if (wall.x1 >= info.oldPos.x) m_distPassed = std::min(m_distPassed, wall.x1 - body.x2);
        if (wall.x2 <= info.oldPos.x) m_distPassed = std::max(m_distPassed, wall.x2 - body.x1);
    }
    if (m_distPassed == 0) return 0;
    info.pos.x += m_distPassed;
    // A push against the facing means the wall is in front. m_distPassed keeps its value after the
    // call, until the next wall check.
    const bool againstFacing =
        (m_distPassed < 0 && info.direction > 0) || (m_distPassed > 0 && info.direction < 0);
    m_eventManager->AddEvent1(againstFacing ? kCharEventWallFront : kCharEventWallBehind);
    return 1;
}

// Looks ahead without changing anything: true when a pending event fires a link to a power-move
// pattern and that link would switch at the current frame. It reads the pending events, so it must
// run before they are cleared.
bool CXCharacter::PrecheckWallEvent() const {
    const S_CHARACTER_INFO& info = *m_info;
    const uint32_t pending = m_eventManager->GetEventBit();
    const CXPattern* pattern = info.pattern;
    const int frameCount = pattern->GetMotion()->GetCountMotionFrame();
    const int frame = info.motionFrameIndex;
    for (int i = 0; i < pattern->GetCountLink(); ++i) {
        const CXPatternLink* link = pattern->GetLink(i);
        if (link->GetOrEventTerms() == 0 || !link->GetEventTriggerBit(pending)) continue;
        const S_PATTERN_LINK_INFO* linkInfo = link->GetPatternLinkInfo();
        const CXPattern* target = m_staticInfo.patternMgr->GetPattern(linkInfo->targetPatternIndex);
        if (!target->GetAttr(kPatternAttrPowerMove)) continue;
        for (const S_PATTERN_LINK_INFO_FRAME& entry : linkInfo->entries) {
            if (entry.lastSourceFrame < frame) continue;
            const bool inRange = entry.firstSourceFrame <= frame && frame <= entry.lastSourceFrame;
            // A switch frame at or past the motion's end means switching at once within the source
            // range. In a motion of 8 frames, an entry for frames 2 to 5 with switch frame 8
            // matches at frame 3; with switch frame 4 it matches at frame 4 alone.
            if ((entry.switchFrame >= frameCount && inRange) || entry.switchFrame == frame)
                return true;
        }
    }
    return false;
}

void CXCharacter::CheckEventJumpFW(const CXMapAttr* edge, float distance) {
    float gap = 0;
    if (edge == nullptr || !GapTo(*edge->GetRect(), GetFrontFeetX(), &gap)) return;
    CXEventManager& events = *m_eventManager;
    // The mask is compared as a whole, so a pattern with just some of its bits is treated as an
    // ordinary one. Patterns with all of them answer in any frame, the others just in frames
    // marked for the decision.
    if (GetPatternAttr(kPatternAttrForwardJumpMask) == kPatternAttrForwardJumpMask) {
        if (GetPatternAttr(kPatternAttrStepBackAtHole)) {
            events.AddEvent1(kCharEventTakeOff | kCharEventStop);
        } else if (gap <= kJumpGapWalk) {
            events.AddEvent1(kCharEventTakeOff | kCharEventJump);
        }
        return;
    }
    if (!m_info->motionFrame->GetAttr(kFrameAttrJumpDecision)) return;
    // The tests go from the gap to the distance: a gap within walking reach is taken at once, and
    // a wider one is jumped when the character is already near. Otherwise it runs when there is
    // plenty of room before the gap and walks when there is less.
    if (gap <= kJumpGapWalk) {
        events.AddEvent1(kCharEventTakeOff);
    } else if (distance <= kJumpNearDistance) {
        events.AddEvent1(kCharEventTakeOff | kCharEventJump);
    } else if (distance > kJumpRunUpDistance) {
        events.AddEvent1(kCharEventRun);
    } else {
        events.AddEvent1(kCharEventWalk);
    }
}

// The running counterpart of CheckEventJumpFW, with the longer reach kJumpGapRun. When the jump is
// not due yet it keeps running, whatever the distance, and a pattern that steps back at holes
// takes off without the stop event.
void CXCharacter::CheckEventRunJumpFW(const CXMapAttr* edge, float distance) {
    float gap = 0;
    if (edge == nullptr || !GapTo(*edge->GetRect(), GetFrontFeetX(), &gap)) return;
    CXEventManager& events = *m_eventManager;
    if (GetPatternAttr(kPatternAttrForwardJumpMask) == kPatternAttrForwardJumpMask) {
        if (GetPatternAttr(kPatternAttrStepBackAtHole)) {
            events.AddEvent1(kCharEventTakeOff);
        } else if (gap <= kJumpGapRun) {
            events.AddEvent1(kCharEventTakeOff | kCharEventJump);
        }
        return;
    }
    if (!m_info->motionFrame->GetAttr(kFrameAttrJumpDecision)) return;
    if (gap <= kJumpGapRun) {
        events.AddEvent1(kCharEventTakeOff);
    } else if (distance <= kJumpNearDistance) {
        events.AddEvent1(kCharEventTakeOff | kCharEventJump);
    } else {
        events.AddEvent1(kCharEventRun);
    }
}

bool CXCharacter::CheckCrashMapObj(const CXMapObj* obj) const {
    if (obj == nullptr) return false;
    const CXMotionFrame* frame = obj->GetCurMotionFrame();
    if (frame == nullptr || frame->GetFrameInfo() == nullptr) return false;
    // Where the object is drawn: its position plus the accumulated move. A running event
    // pattern's start offset is already part of that move (added when the pattern started), so
    // it is not added again; counting it twice would test a picture nobody sees.
    POS_POINT p = *obj->GetPos();
    p.x += obj->GetCurMove()->x;
    p.y += obj->GetCurMove()->y;
    const bool flipped = obj->GetFlipX() < 0;
    const POS_RECT objRect =
        PlaceFrameRect(frame->GetFrameInfo()->GetFrameInfo()->crashRect, p, flipped ? -1.0f : 1.0f);

    // The character is taken as its whole frame here, edges included on both sides.
    const S_CHARACTER_INFO& info = *m_info;
    const S_FRAME_INFO& g = *info.frameInfo->GetFrameInfo();
    const SIZE_WH& size = *info.frameInfo->GetSize();
    // One pixel wider and higher than GetBodyRect: with x = 100, originX = 20 and width = 50
    // facing right, it covers 80 to 130 instead of 80 to 129. Using the body rect here would
    // shrink the contact area.
    POS_RECT mine;
    if (info.direction < 0) {
        mine.x1 = info.pos.x + g.originX - size.width;
        mine.x2 = info.pos.x + g.originX;
    } else {
        mine.x1 = info.pos.x - g.originX;
        mine.x2 = info.pos.x - g.originX + size.width;
    }
    mine.y1 = info.pos.y - g.originY;
    mine.y2 = mine.y1 + size.height;
    if (!CheckCrashRectNoSwap(&mine, &objRect)) return false;

    const S_MOTION_FRAME_OPTION* option = frame->GetOption();
    const CXFrameInfo* second = (option != nullptr && (option->flags & kFrameOptionSecondary))
                                    ? option->frameInfo2
                                    : nullptr;
    if (second == nullptr) return true;
    // The second picture's offsets are added as they are, even when the object is flipped; the
    // flip affects just the rectangle placed there. The position is cut to whole pixels.
    const POS_POINT at = {std::trunc(p.x + option->offsetX2), std::trunc(p.y + option->offsetY2)};
    const POS_RECT secondRect =
        PlaceFrameRect(second->GetFrameInfo()->crashRect, at, flipped ? -1.0f : 1.0f);
    // With a second picture, the character must overlap both rectangles for a contact.
    return CheckCrashRectNoSwap(&mine, &secondRect);
}

bool CXCharacter::CheckCrashRectNoSwap(const POS_RECT* a, const POS_RECT* b) {
    return IsRectOverlap(*a, *b);
}

bool CXCharacter::IsSharedRegion(float a1, float a2, float b1, float b2) {
    // The leading :: is needed: without it the name would find this member and the function would
    // call itself without end.
    return ::IsSharedRegion(a1, a2, b1, b2);
}

void CXCharacter::SetOldInfo() {
    S_CHARACTER_INFO& info = *m_info;
    S_CHARACTER_INFO_PRIVATE& priv = *m_infoPrivate;
    const CXObjTypeInMap* type = m_staticInfo.objType;
    // Compares the kinds by value, so it depends on the order in which the object type kinds are
    // numbered.
    if (type != nullptr && type->GetType() <= kObjTypeEnemy) {
        // The differences need the old position, so they are taken before it is overwritten below.
        priv.lastDx = info.pos.x - info.oldPos.x;
        // The play drawing draws half a step back only along a continuous vertical move: in the
        // air, or while the picture stays the same.
        const bool sameFrame =
            priv.oldMotionFrame != nullptr && info.frameInfo == priv.oldMotionFrame->GetFrameInfo();
        priv.lastDy = (GetState(kCharStateInAirMask) || sameFrame) ? info.pos.y - info.oldPos.y : 0;
    }
    priv.oldMotionFrame = info.motionFrame;
    info.oldPos = info.pos;
    StoreFeetPoints();
}

// Must follow everything that moves the character in the step. The wall push, the step down toward
// land and the sideways fall correction all compare with the position stored here.
void CXCharacter::Unset() {
    SetOldInfo();
    UnsetState(kCharStateMovedArea);
}

bool CXCharacter::IsInMap() {
    S_CHARACTER_INFO& info = *m_info;
    // A character already parked, or too far above the map, is out without its position being
    // touched.
    if (info.pos.y < kAboveMapLimit) return false;
    if (m_map == nullptr) return false;
    const POS_RECT body = GetBodyRect();
    // The bottom without the -1 of the body rect: a body ending exactly at y = 0 is still in.
    const float bottom = body.y1 + info.frameInfo->GetSize()->height;
    // Bodies that just touch a border still count as inside. Parking puts y above the limit tested
    // at the top, so later calls return false at once until something places the character again.
    if (bottom < 0 || body.y1 > m_map->GetHeight() || body.x2 < 0 || body.x1 > m_map->GetWidth()) {
        info.pos.y = kParkedY;
        return false;
    }
    return true;
}
