/*
 * Plays one character as a chain of patterns: a pattern supplies a motion, the motion's frames
 * supply images and moves, and links say when and where to pass to another pattern.
 * ManageEventPattern matches pending events against the links and arms one link and entry in the
 * shared info; SetAnimate later steps the frames and follows the armed link when its frame comes.
 * InitCharacter must run first, since it creates the event manager and sprites and fills the
 * playback state. EndCharacter takes the manager and sprites away again.
 */
#include "character/CXCharacter.h"

#include "base/GameRandom.h"
#include "character/BlowFlag.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "engine/Sprite.h"
#include "map/CXMap.h"
#include "map/CXMapArea.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "resource/CXFrame.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"

namespace {

// The rectangle a sprite shows until its first frame is chosen.
constexpr engine::Rect kPlaceholderRect = {10, 10, 10, 10};

// Looks only at where an entry's source range ends, so an entry whose range has not begun yet is
// returned too and simply waits. With ranges ending at 3 and 7, frame 5 gives the second entry and
// frame 8 gives null.
const S_PATTERN_LINK_INFO_FRAME* FirstEntryNotPassed(const CXPatternLink* link, int frameIndex) {
    for (const S_PATTERN_LINK_INFO_FRAME& entry : link->GetPatternLinkInfo()->entries) {
        if (entry.lastSourceFrame >= frameIndex) return &entry;
    }
    return nullptr;
}

// The link must have at least one entry, as front() on an empty vector is undefined.
const S_PATTERN_LINK_INFO_FRAME* EntryZero(const CXPatternLink* link) {
    return &link->GetPatternLinkInfo()->entries.front();
}

}  // namespace

CXCharacter::CXCharacter() {
    m_infoData.staticInfo = &m_staticInfo;
}

CXCharacter::~CXCharacter() {
    EndCharacter();
}

int CXCharacter::InitCharacter(const CXPatternMgr* set, const CXPattern* pattern,
                               const POS_POINT* point, int objectIndex, int kindIndex,
                               const CXObjTypeInMap* type, char faceLeft, bool scatter) {
    // Drops the sprites and events of an earlier use, so the same object can be initialized again.
    EndCharacter();
    m_eventManager = std::make_unique<CXEventManager>();
    const CXFrame* sheet = set->GetXFrame();
    m_spriteCount = sheet ? sheet->GetCountTexture() : 0;
    for (int i = 0; i < m_spriteCount; ++i) {
        // One sprite per sheet texture, held twice: the unique_ptr owns it, and the raw pointer
        // still reaches it after TakeSprite has moved the ownership out.
        m_ownedSprites.push_back(
            std::make_unique<engine::Sprite>(sheet->GetTexture(i), kPlaceholderRect));
        m_sprites.push_back(m_ownedSprites.back().get());
    }

    m_staticInfo.objectIndex = objectIndex;
    m_staticInfo.kindIndex = kindIndex;
    if (type->GetType() == kObjTypeHero) {
        m_staticInfo.toughness = kToughnessHero;
    } else {
        m_staticInfo.toughness =
            (type->GetAttr() & kObjTypeAttrElite) ? kToughnessElite : kToughnessDefault;
    }
    m_staticInfo.objType = type;
    m_staticInfo.patternMgr = set;
    // The start point is stored without the scatter, so ReInitCharacter returns to the exact
    // placement.
    m_staticInfo.startX = point->x;
    m_staticInfo.startY = point->y;
    m_staticInfo.startPattern = pattern;
    m_staticInfo.startDirection = faceLeft ? -1 : 1;

    // The random draw is made only for a character that scatters, so placements that do not
    // leave the game's random sequence untouched.
    float offset = 0;
    if (scatter && !(type->GetAttr() & kObjTypeAttrNoScatter) && m_map != nullptr &&
        point->x >= 0 && point->x < m_map->GetWidth() && point->y >= 0 &&
        point->y < m_map->GetHeight() && type->GetType() == kObjTypeEnemy) {
        const int half = kScatterSteps / 2;
        // Offsets are even: for an even step count N they run from -N to N - 2.
        offset = static_cast<float>(2 * ((GameRandom::Rand() % kScatterSteps) - half));
    }
    ResetPlayback(pattern, point->x + offset, point->y, 0);
    return 1;
}

// Restores hit points, pattern, position and facing, but keeps the sprites and the event manager
// with whatever it holds.
void CXCharacter::ReInitCharacter(int cycle) {
    ResetPlayback(m_staticInfo.startPattern, m_staticInfo.startX, m_staticInfo.startY, cycle);
}

// The order counts: the state word is cleared before any bit is set, and position, frame and
// direction are in place before the feet points and the map test read them.
void CXCharacter::ResetPlayback(const CXPattern* pattern, float x, float y, int frameStartCycle) {
    S_CHARACTER_INFO& info = *m_info;
    info.hitPoint = m_staticInfo.objType->GetHitPoint();
    info.pattern = pattern;
    info.motionFrameIndex = 0;
    info.motionFrame = pattern->GetMotion()->GetMotionFrame(0);
    info.frameInfo = info.motionFrame->GetFrameInfo();
    info.frameStartCycle = frameStartCycle;
    info.state = 0;
    info.pos = {x, y};
    info.oldPos = info.pos;
    SetFirstLink(&info, pattern);
    info.landAttr1 = -1;
    info.landAttr2 = -1;
    info.fallAttr = -1;
    info.push = 0;
    info.direction = static_cast<float>(m_staticInfo.startDirection);

    S_CHARACTER_INFO_PRIVATE& priv = *m_infoPrivate;
    priv.lastLink = nullptr;
    priv.oldMotionFrame = info.motionFrame;
    StoreFeetPoints();
    priv.hangAttr = nullptr;
    priv.areaIndex = -1;
    priv.menuWalk = 0;

    SetState(kCharStateActive);
    // A character that starts outside the map or in a not-in-play pattern goes without this bit
    // until ChangeMotion finds both conditions met.
    if (!pattern->GetAttr(kPatternAttrNotInPlay) && IsInMapOrigin()) SetState(kCharStateEntered);
}

// Link and entry are set or cleared together. With both null, SetAnimate just plays the motion by
// its delays.
void CXCharacter::SetFirstLink(S_CHARACTER_INFO* info, const CXPattern* pattern) {
    if (pattern->GetCountLink() < 1) {
        info->link = nullptr;
        info->linkEntry = nullptr;
        return;
    }
    info->link = pattern->GetLink(0);
    info->linkEntry = EntryZero(info->link);
}

void CXCharacter::StoreFeetPoints() {
    const S_CHARACTER_INFO& info = *m_info;
    const POS_RECT& feet = info.frameInfo->GetFrameInfo()->feetRect;
    // The x offsets are mirrored by the direction, so the two x values change order when facing
    // left: at x 100 with feet from -10 to 20 they become 110 and 80.
    m_infoPrivate->feetX1 = info.pos.x + feet.x1 * info.direction;
    m_infoPrivate->feetY1 = info.pos.y + feet.y1;
    m_infoPrivate->feetX2 = info.pos.x + feet.x2 * info.direction;
    m_infoPrivate->feetY2 = info.pos.y + feet.y2;
}

void CXCharacter::EndCharacter() {
    // The plain pointers go before the sprites they point to. Calling this twice is harmless.
    m_curSprite = nullptr;
    m_sprites.clear();
    m_ownedSprites.clear();
    m_spriteCount = 0;
    m_eventManager.reset();
}

engine::Sprite* CXCharacter::GetSprite(int i) {
    if (i < 0 || i >= m_spriteCount) return nullptr;
    return m_sprites[static_cast<size_t>(i)];
}

// Shows the first sprite that uses the frame's texture, cut to the frame's rectangle, and hides
// all others. Without a match every sprite ends up hidden and the result is null.
engine::Sprite* CXCharacter::GetSprite(const CXFrameInfo* frameInfo) {
    engine::Sprite* found = nullptr;
    for (engine::Sprite* sprite : m_sprites) {
        if (found != nullptr || sprite->GetTexture() != frameInfo->GetTexture()) {
            sprite->SetVisible(false);
            continue;
        }
        frameInfo->SetSpriteTextureRect(sprite, false);
        sprite->SetVisible(true);
        found = sprite;
    }
    return found;
}

std::unique_ptr<engine::Sprite> CXCharacter::TakeSprite(int i) {
    if (i < 0 || i >= static_cast<int>(m_ownedSprites.size())) return nullptr;
    // The plain pointer stays in m_sprites, so the new owner must keep the sprite alive while this
    // character still uses it. Taking the same index again gives null.
    return std::move(m_ownedSprites[static_cast<size_t>(i)]);
}

void CXCharacter::SetAllSpriteVisible(bool visible) {
    for (engine::Sprite* sprite : m_sprites)
        sprite->SetVisible(visible);
}

void CXCharacter::SetPos(float x, float y) {
    m_info->pos = {x, y};
    // A moved character no longer stands on the land it had, so the land attributes are forgotten,
    // except for one fixed to the screen.
    if (!GetAttr(kAttrScreenFixed)) {
        m_info->landAttr1 = -1;
        m_info->landAttr2 = -1;
    }
}

void CXCharacter::SetAnimate(int cycle, bool force) {
    m_cycle = cycle;
    S_CHARACTER_INFO& info = *m_info;
    const S_PATTERN_LINK_INFO_FRAME* entry = info.linkEntry;
    const int frameCount = info.pattern->GetMotion()->GetCountMotionFrame();
    const int frame = info.motionFrameIndex;
    // Equality, not "at least": a frame whose delay has already passed waits for a pattern
    // change or a forced step.
    const bool delayOver = cycle - info.frameStartCycle == info.motionFrame->GetDelay();
    // Without an armed entry the motion runs frame by frame to its end.
    if (entry == nullptr) {
        if (delayOver || force) ChangeMotionFrame();
    } else if (entry->switchFrame < frameCount) {
        // The switch frame lies inside the motion, so it is played for its full delay first. With
        // switchFrame 4, delay 5 and a start at cycle 100, the pattern changes at cycle 105.
        if (delayOver || force) {
            if (entry->switchFrame == frame) {
                ChangeMotion();
            } else {
                ChangeMotionFrame();
            }
        }
    } else if (entry->firstSourceFrame <= frame && frame <= entry->lastSourceFrame) {
        // A switch frame at or past the motion's frame count means the change comes at once,
        // anywhere in the source range, with no wait for the delay. With 6 frames, switchFrame 6
        // and range 2 to 5, frame 3 changes on this very call.
        ChangeMotion();
    } else if (delayOver) {
        ChangeMotionFrame();
    }

    if (info.push != 0) {
        // The push fades by integer halving, which rounds towards zero and so ends for either
        // sign: 12 moves the character by 12, 6, 3 and 1.
        info.pos.x += static_cast<float>(info.push);
        info.push /= 2;
    }
    // Done last, so the drop position overrides the moves made above.
    if (m_reservedDrop != nullptr) DropInMap(&m_reservedDrop->point, m_reservedDrop->area);
}

void CXCharacter::ChangeMotionFrame() {
    S_CHARACTER_INFO& info = *m_info;
    const CXMotion* motion = info.pattern->GetMotion();
    // Inconsistent data would step past the motion's end; the last frame then holds.
    if (info.motionFrameIndex + 1 >= motion->GetCountMotionFrame()) return;
    info.motionFrameIndex += 1;
    info.frameStartCycle = m_cycle;
    info.motionFrame = motion->GetMotionFrame(info.motionFrameIndex);
    info.frameInfo = info.motionFrame->GetFrameInfo();
    info.pos.y += info.motionFrame->GetMoveY();
    float dx = info.motionFrame->GetMoveX() * info.direction;
    // In the air the frame's x move counts only if the pattern has an air-move attribute or
    // fallAttr is set (not negative); the y move above is applied regardless.
    if ((info.state & kCharStateAirborne) && !info.pattern->GetAttr(kPatternAttrAirMoveMask) &&
        info.fallAttr < 0) {
        dx = 0;
    }
    info.pos.x += dx;
}

// Needs a non-null link and entry. Both are copied to locals first, because SetFirstLink
// overwrites them in the info further down.
void CXCharacter::ChangeMotion() {
    S_CHARACTER_INFO& info = *m_info;
    SetState(kCharStateChangeMotion);
    const CXPatternLink* link = info.link;
    const S_PATTERN_LINK_INFO_FRAME* entry = info.linkEntry;
    const S_PATTERN_LINK_INFO* linkInfo = link->GetPatternLinkInfo();
    const CXPattern* target = m_staticInfo.patternMgr->GetPattern(linkInfo->targetPatternIndex);

    // Turning comes before the entry offset, which is therefore measured in the new facing: a
    // character facing right that turns with an xOffset of 10 moves by -10.
    if (target->GetAttr(kPatternAttrReverseFacing)) info.direction = -info.direction;

    // Must be read before info.pattern is replaced. Going from one jump pattern to another neither
    // restarts the jump nor clears its bits.
    const bool wasJump = info.pattern->GetAttr(kPatternAttrJump) != 0;
    const bool isJump = target->GetAttr(kPatternAttrJump) != 0;
    if (wasJump && !isJump) UnsetState(kCharStateJumpMask);
    if (!wasJump && isJump) {
        m_eventManager->StartJumpUp(m_cycle);
        SetState(kCharStateJumpMask);
    }

    // Tests the position before the entry offset is added.
    if (GetState(kCharStateActive) && !GetState(kCharStateEntered) &&
        !target->GetAttr(kPatternAttrNotInPlay) && IsInMapOrigin()) {
        SetState(kCharStateEntered);
    }

    info.pos.x += entry->xOffset * info.direction;
    info.pos.y += entry->yOffset;

    m_infoPrivate->lastLink = link;
    info.pattern = target;
    // The target may be entered in mid-motion, so the link choice below has to allow for frames
    // already behind.
    info.motionFrameIndex = entry->targetFrame;
    info.motionFrame = linkInfo->motion->GetMotionFrame(info.motionFrameIndex);
    info.frameInfo = info.motionFrame->GetFrameInfo();
    info.frameStartCycle = m_cycle;

    if (target->GetAttr(kPatternAttrStateMark)) {
        SetState(kCharStateMarked);
    } else {
        UnsetState(kCharStateMarked);
    }
    if (target->GetAttr(kPatternAttrGuard)) {
        SetState(kCharStateGuard);
    } else {
        UnsetState(kCharStateGuard);
    }

    if (link->GetAddOption() & kLinkAddReserveAttack) m_attackReserved = 1;

    SetFirstLink(&info, target);
    if (info.link != nullptr) {
        const std::vector<S_PATTERN_LINK_INFO_FRAME>& entries =
            info.link->GetPatternLinkInfo()->entries;
        // If the first range ended before the entry frame, the last entry is armed instead: with
        // ranges ending at 2 and 6 and entry at frame 4, the second one.
        if (entries.size() > 1 && entries.front().lastSourceFrame < info.motionFrameIndex)
            info.linkEntry = &entries.back();
    }

    // A character still in the air listens for its landing from the frame it entered at.
    if (GetState(kCharStateAirborne) && !target->GetAttr(kPatternAttrAirborneExempt)) {
        // Starts at 1 because link 0 is armed already. Only the first link with the fall trigger
        // is considered; if its entries have all passed, link 0 stays.
        for (int i = 1; i < target->GetCountLink(); ++i) {
            const CXPatternLink* landing = target->GetLink(i);
            if (!landing->GetEventTriggerBit(kCharEventFallStart)) continue;
            if (const S_PATTERN_LINK_INFO_FRAME* e =
                    FirstEntryNotPassed(landing, info.motionFrameIndex)) {
                info.link = landing;
                info.linkEntry = e;
            }
            break;
        }
    }

    if (target->GetMotion()->GetAttr(kMotionAttrHitPartMask)) {
        SetState(kCharStateHitMotion);
    } else {
        UnsetState(kCharStateHitMotion);
    }
}

void CXCharacter::ResetCycle(int n) {
    m_cycle = 0;
    // Elapsed time survives the restart when n is the old cycle number: at cycle 1000 with a frame
    // begun at 990, the start becomes -10 and the difference is still 10.
    m_info->frameStartCycle -= n;
    if (GetState(kCharStateInAirMask)) m_eventManager->ResetCycle(n);
}

// Only arms the link; the pattern itself changes in SetAnimate. With now set, entry 0 is taken
// whatever the current frame. Success clears every pending event, while failure leaves link, entry
// and events untouched.
bool CXCharacter::ManageEventPatternLinkFrame(const CXPatternLink* link, bool now) {
    const S_PATTERN_LINK_INFO_FRAME* entry =
        now ? EntryZero(link) : FirstEntryNotPassed(link, m_info->motionFrameIndex);
    if (entry == nullptr) return false;
    m_info->link = link;
    m_info->linkEntry = entry;
    m_eventManager->ClearEventBit();
    return true;
}

// The same choice made on the caller's info; this character's own events are left alone.
bool CXCharacter::ManageEventPatternLinkFrameForSimul(const CXPatternLink* link,
                                                      S_CHARACTER_INFO* info) const {
    const S_PATTERN_LINK_INFO_FRAME* entry = FirstEntryNotPassed(link, info->motionFrameIndex);
    if (entry == nullptr) return false;
    info->link = link;
    info->linkEntry = entry;
    return true;
}

void CXCharacter::ManageEventPattern() {
    CXEventManager& events = *m_eventManager;
    if (!GetState(kCharStateActive)) events.AddEvent1(kCharEventOutOfPlay);

    const CXPattern* pattern = m_info->pattern;
    uint32_t pending = events.GetEventBit();
    if (pending == 0) return;
    pending = events.AndEventBit(pattern->GetEventBit());
    if (pending == 0) return;
    // The filter narrows what the links see; the filtered bits stay pending.
    if (GetState(kCharStateAirborne) && !pattern->GetAttr(kPatternAttrAirborneExempt))
        pending &= kCharEventAirborneMask;

    // A try that finds no entry leaves the link's trigger bits to be dropped after the loop; a
    // link taken has cleared every event already (and the damage reaction may have raised one).
    uint32_t consumed = 0;
    auto tryLink = [&](const CXPatternLink* link) {
        if (ManageEventPatternLinkFrame(link, false)) return true;
        consumed |= link->GetEventTriggerBit();
        return false;
    };
    auto forceLink = [&](const CXPatternLink* link) {
        ManageEventPatternLinkFrame(link, true);
        return true;
    };

    bool taken = false;
    // Links are tried in pattern order and the first one taken wins, so their order is their
    // priority.
    for (int i = 0; i < pattern->GetCountLink() && !taken; ++i) {
        const CXPatternLink* link = pattern->GetLink(i);
        const uint32_t trigger = link->GetEventTriggerBit();
        const uint32_t matched = pending & trigger;
        const uint8_t terms = link->GetEventTermsAttr();

        if (link->GetOrEventTerms() == 0) {
            // Here every trigger bit must be pending. A link without trigger bits is never taken
            // by an event.
            if (trigger == 0 || matched != trigger) continue;
            if (trigger & kCharEventHit) {
                const bool towardMinusX = events.GetAttackDirAndPart() & kBlowTowardMinusX;
                m_info->push = towardMinusX ? -events.GetPushValue() : events.GetPushValue();
            }
            taken = tryLink(link);
            continue;
        }

        // For links with "or" terms a single matching bit is enough. The order of the branches
        // below ranks the events: hit, fall start, then the others.
        if (matched == 0) continue;
        bool general = false;
        if (matched & kCharEventHit) {
            if (terms & kLinkTermsDamage) {
                // The link must be forced first: it clears all events, which would wipe out the
                // mortal event the damage step may add, and it gives that step a link to fall back
                // on.
                taken = forceLink(link);
                ManageEventPatternDamage();
            } else {
                general = true;
            }
        } else if (pending & kCharEventFallStart) {
            // On a frame that gives falls a direction, only links leading the fall's way fit.
            bool fits = true;
            if (m_info->motionFrame->GetAttr(kFrameAttrFallDirection)) {
                const float fallDir = events.GetFallingDir();
                // A link's way is its first entry's x offset turned by the facing: 12 while facing
                // left gives -12, which fits a fall towards smaller x. A fall direction of 0 fits
                // any link.
                const float sense = EntryZero(link)->xOffset * m_info->direction;
                if (fallDir < 0) fits = sense < 0;
                if (fallDir > 0) fits = sense > 0;
            }
            if (fits) taken = tryLink(link);
        } else if (matched & kCharEventNoAvoidRoute) {
            if (terms & kLinkTermsAtOnceOnEvent2) {
                taken = forceLink(link);
            } else {
                general = true;
            }
        } else if (matched & kCharEventAvoidRepeat) {
            taken = tryLink(link);
        } else if ((matched & kCharEventAttack) && (terms & kLinkTermsAtOnceOnAttack)) {
            taken = forceLink(link);
        } else {
            general = true;
        }

        // Only a hit on a link without the damage term can arrive here with a fall start pending;
        // it then gives way to the fall.
        if (general && !(pending & kCharEventFallStart)) taken = tryLink(link);
    }
    if (!taken) events.DelEvent(consumed);
}

// Expects the caller to have armed a link already. It may swap that link for a damage link
// matching the blow, then takes the damage off the hit points, which may go below zero, and
// returns it.
int CXCharacter::ManageEventPatternDamage() {
    CXEventManager& events = *m_eventManager;
    S_CHARACTER_INFO& info = *m_info;
    const uint32_t flags = events.GetAttackDirAndPart();
    info.push = events.GetPushValue();

    // If several part flags are set, middle wins over high; low is the fallback when neither is
    // set.
    const uint32_t part = (flags & kBlowPartMiddle) ? kMotionAttrHitMiddle
                          : (flags & kBlowPartHigh) ? kMotionAttrHitHigh
                                                    : kMotionAttrHitLow;
    // The front is hit by a blow coming from the side the character faces.
    uint32_t side = 0;
    if (flags & kBlowTowardPlusX) {
        side = info.direction < 0 ? kMotionAttrHitFront : kMotionAttrHitBehind;
    } else if (flags & kBlowTowardMinusX) {
        side = info.direction > 0 ? kMotionAttrHitFront : kMotionAttrHitBehind;
    }

    const CXPattern* pattern = info.pattern;
    if (side != 0) {
        for (int i = 0; i < pattern->GetCountLinkDamage(); ++i) {
            const CXPatternLink* link = pattern->GetLinkDamage(i);
            // Skips a link whose last entry is behind the current frame, so a link chosen here is
            // sure to find an entry below.
            if (link->GetPatternLinkInfo()->entries.back().lastSourceFrame < info.motionFrameIndex)
                continue;
            const CXMotion* motion = link->GetPatternLinkInfo()->motion;
            if (motion->GetAttr(part) && motion->GetAttr(side)) {
                info.link = link;
                if (flags & kBlowTowardMinusX) info.push = -info.push;
                break;
            }
        }
    }
    // When the caller's link was kept and all its entries have passed, entry 0 from the forced
    // link stays armed.
    if (const S_PATTERN_LINK_INFO_FRAME* entry =
            FirstEntryNotPassed(info.link, info.motionFrameIndex)) {
        info.linkEntry = entry;
    }

    if (flags & kBlowMortal) events.AddEvent1(kCharEventMortal);
    const int damage = events.GetDamage();
    info.hitPoint -= damage;
    return damage;
}

// Only records the event; ManageEventPattern acts on it later. Other commands are ignored.
void CXCharacter::SetEventWithCmd(int command) {
    switch (command) {
        case kCmdAttack:
            m_eventManager->AddEvent1(kCharEventAttack);
            break;
        case kCmdStop:
            m_eventManager->AddEvent1(kCharEventStop);
            break;
        case kCmdShortStep:
            m_eventManager->AddEvent1(kCharEventShortStep);
            break;
        case kCmdHangMoveOn:
            m_eventManager->AddEvent1(kCharEventHangMoveOn);
            break;
        default:
            break;
    }
}

void CXCharacter::UnsetChangeMotion() {
    // ChangeMotion sets this bit and SetAnimate does not clear it, so it stays until this call.
    UnsetState(kCharStateChangeMotion);
}

uint32_t CXCharacter::GetPatternAttr(const S_CHARACTER_INFO* info, uint32_t mask) {
    return info->pattern->GetAttr(mask);
}

void CXCharacter::SetJumpArray(const float* jumpArray) {
    // Has no effect before InitCharacter, which also replaces the manager, so the array must be
    // set after each initialization.
    if (m_eventManager) m_eventManager->SetJumpArray(jumpArray);
}

const CXMapArea* CXCharacter::GetCurArea() const {
    return m_map ? m_map->GetArea(m_infoPrivate->areaIndex) : nullptr;
}

const CXPattern* CXCharacter::GetPattern(int index) const {
    return m_staticInfo.patternMgr->GetPattern(index);
}

bool CXCharacter::IsInMapOrigin() const {
    if (m_map == nullptr) return false;
    const POS_POINT& p = m_info->pos;
    // The far edges stop one unit short of the size: a map 1000 wide accepts x from 0 to 999.
    return p.x >= 0 && p.x <= m_map->GetWidth() - 1 && p.y >= 0 && p.y <= m_map->GetHeight() - 1;
}

void CXCharacter::DropInMap(const POS_POINT* point, const CXMapArea* area) {
    UnsetState(kCharStateAirborne);
    m_info->pos.x = point->x;
    // With an area, point->y is ignored: an area top of 300 and an originY of 80 put the character
    // at y 380.
    m_info->pos.y =
        area ? area->GetRect()->y1 + m_info->frameInfo->GetFrameInfo()->originY : point->y;
    m_info->landAttr1 = -1;
    m_info->landAttr2 = -1;
    m_reservedDrop = nullptr;
}

void CXCharacter::ReserveDropInMap(const POS_POINT* point, const CXMapArea* area) {
    // The point is copied but the area is kept as a pointer, so it must stay alive until
    // SetAnimate carries out the drop. A second reservation replaces the first.
    m_reservedDropData.point = *point;
    m_reservedDropData.area = area;
    m_reservedDrop = &m_reservedDropData;
}
