/*
 * Turns a step's live attack rects into hits, knock-back, score and sound. Fighters and traps
 * first put their rects into m_attacks; CheckDamage then walks the fighters, looks for a trap hit
 * and a fighter hit on each, and passes what gets through the guard, clash and armour rules to
 * SetDamage. SetDamage works out the numbers and posts an event to the victim, and its result
 * feeds ScoreHit except in a clash of two fighters. CheckCrash pushes bodies apart and leaves a
 * reachExtension that the fighter's next attack record uses up, so it must run before that record
 * is added. Single-hit records are blanked, not removed, once they strike.
 */
#include <algorithm>

#include "base/GameRandom.h"
#include "base/RectRules.h"
#include "character/BlowFlag.h"
#include "character/CXEventManager.h"
#include "character/CharacterEvent.h"
#include "character/CharacterState.h"
#include "combat/CXAttackFormation.h"
#include "combat/CXFighterCharacter.h"
#include "combat/FighterState.h"
#include "combat/HitTests.h"
#include "map/CXMapObj.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeAttr.h"
#include "map/ObjTypeKind.h"
#include "map/S_MAP_OBJ_GROUP_TRAP_INFO.h"
#include "resource/AttackRouteAttr.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/LinkAddOption.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/PatternAttr.h"
#include "sound/CSoundManager.h"
#include "world/CXWorldStage.h"

namespace {

// Hit events of a clashing victim: from behind or from the front.
constexpr uint32_t kCharEventClashBehind = 0x04000001;
constexpr uint32_t kCharEventClashFront = 0x08000001;
// Score bonuses of the hero's hits.
constexpr int kScoreBonusRoute = 33;
constexpr int kScoreBonusPowerMove = 67;
constexpr int kScoreBonusBar = 132;
// The running score modulo this is added to kScoreBonusBar, so with a score of 1234 the bar bonus
// is 132 + 14 = 146.
constexpr int kScoreBarModulo = 20;
constexpr int kScoreBonusTurn = 34;
constexpr int kScoreClashBase = 10;
// Hit sounds of the play set.
constexpr int kEffectHitHero = 0;
constexpr int kEffectHitWeakest = 1;
constexpr int kEffectHitWeak = 2;
constexpr int kEffectHitMiddle = 3;
constexpr int kEffectHitStrong = 4;
constexpr int kEffectHitHeavy = 5;
constexpr int kEffectHitHeavyLoud = 6;
constexpr int kEffectHitHeavyMortal = 7;

// Facing left negates the x edges and swaps them, so x1 stays the smaller one and overlap tests
// keep working. With x1 = 10 and x2 = 50 at x = 100, facing right gives 110..150 and facing left
// gives 50..90. A facing of 0 counts as right.
POS_RECT PlaceRect(const POS_RECT& r, const POS_POINT& at, float facing) {
    if (facing < 0) return {at.x - r.x2, at.y + r.y1, at.x - r.x1, at.y + r.y2};
    return {at.x + r.x1, at.y + r.y1, at.x + r.x2, at.y + r.y2};
}

bool IsHero(const CXCharacter* c) {
    return c->GetCharacterStaticInfo()->objType->GetType() == kObjTypeHero;
}

bool IsEnemy(const CXCharacter* c) {
    return c->GetCharacterStaticInfo()->objType->GetType() == kObjTypeEnemy;
}

// A character without a motion frame reads as having none of the attributes, so callers can test a
// mask without a null check.
uint32_t FrameAttr(const S_CHARACTER_INFO* info, uint32_t mask) {
    return info->motionFrame ? info->motionFrame->GetAttr(mask) : 0;
}

// The blow direction of A's current attack.
uint32_t BlowDirection(const CXFighterCharacter* a) {
    bool plus = a->GetDirection() >= 0;
    // A backward frame strikes behind the fighter, so the blow travels against its facing.
    if (FrameAttr(a->GetCharacterInfo(), kFrameAttrBackward)) plus = !plus;
    return plus ? kBlowTowardPlusX : kBlowTowardMinusX;
}

// Swaps the two direction bits and keeps the rest, such as the body part bits. CheckDamage uses it
// when a clash also hits the attacker, whose blow must travel the other way.
uint32_t ReverseBlow(uint32_t flags) {
    const uint32_t dir = flags & (kBlowTowardPlusX | kBlowTowardMinusX);
    uint32_t rest = flags & ~(kBlowTowardPlusX | kBlowTowardMinusX);
    if (dir & kBlowTowardPlusX) rest |= kBlowTowardMinusX;
    if (dir & kBlowTowardMinusX) rest |= kBlowTowardPlusX;
    return rest;
}

uint32_t AddOptionOfLastLink(const CXCharacter* c) {
    const CXPatternLink* link = c->GetCharacterInfoPrivate()->lastLink;
    return link ? link->GetAddOption() : 0;
}

}  // namespace

// Needs a non-null frameInfo; the callers here check it first.
POS_RECT CXWorldStage::GetCrashRect(const S_CHARACTER_INFO* info) {
    return PlaceRect(info->frameInfo->GetFrameInfo()->crashRect, info->pos, info->direction);
}

POS_RECT CXWorldStage::GetAttackRect(const S_CHARACTER_INFO* info) {
    return PlaceRect(info->frameInfo->GetFrameInfo()->attackRect, info->pos, info->direction);
}

bool CXWorldStage::CheckCrashBitMap(const POS_RECT* body, const S_CRASH_INFO* crash, float facing,
                                    const POS_RECT* attack) {
    return ::CheckCrashBitMap(*body, *crash, facing, *attack);
}

uint32_t CXWorldStage::GetDamageDirAndPart(const POS_RECT* attack, const POS_RECT* body) {
    return ::GetDamageDirAndPart(*attack, *body);
}

void CXWorldStage::AddAttackInfoToWorld(CXFighterCharacter* fighter, int code) {
    S_CHARACTER_INFO* info = fighter->GetCharacterInfo();
    // Without a frame there is no attack rect to place, so nothing is added.
    if (info->frameInfo == nullptr) return;
    S_ATTACK_INFO record;
    record.attacker = fighter;
    record.rect = GetAttackRect(info);
    // The extension keeps a body the fighter has just pushed away within reach, so it lengthens
    // the rect in the direction of the attack.
    S_CHARACTER_INFO_FIGHT* fight = fighter->GetCharacterInfoFight();
    // CheckCrash sets the extension. It is cleared as soon as one record has used it, so a later
    // rect of the same fighter gets its normal length again.
    if (fight->reachExtension != 0) {
        if (fighter->GetCurAttackDir() < 0) {
            record.rect.x1 -= fight->reachExtension;
        } else {
            record.rect.x2 += fight->reachExtension;
        }
        fight->reachExtension = 0;
    }
    // A negative code leaves the target null, which lets the rect hit anyone. An id that finds no
    // fighter ends the same way.
    if (code >= 0) {
        if (const CXFighterCharacter* target = GetFighterById(code))
            record.target = target->GetCharacterInfo();
    }
    m_attacks.push_back(record);
}

void CXWorldStage::AddAttackInfoToWorld(S_MAP_OBJ_GROUP_TRAP_INFO* trap) {
    const CXMapObj* head = trap ? trap->head : nullptr;
    if (head == nullptr) return;
    const CXFrameInfo* frame = head->GetFrameInfo();
    if (frame == nullptr) return;
    // The trap's rect is placed where its head stands after the current move, not at its stored
    // position alone.
    const POS_POINT at{head->GetPos()->x + head->GetCurMove()->x,
                       head->GetPos()->y + head->GetCurMove()->y};
    S_ATTACK_INFO record;
    record.trap = trap;
    record.rect = PlaceRect(frame->GetFrameInfo()->attackRect, at, head->GetFlipX() < 0 ? -1 : 1);
    m_attacks.push_back(record);
}

S_MAP_OBJ_GROUP_TRAP_INFO* CXWorldStage::CheckDamageMapAtttack(CXFighterCharacter* victim,
                                                               uint32_t* flags, int) {
    const S_CHARACTER_INFO* info = victim->GetCharacterInfo();
    if (info->frameInfo == nullptr) return nullptr;
    const POS_RECT body = GetCrashRect(info);
    // Scans from the newest record to the oldest and stops at the first that strikes, so at most
    // one trap hits a victim per call. The flags are written only on a hit.
    for (int i = static_cast<int>(m_attacks.size()) - 1; i >= 0; --i) {
        S_ATTACK_INFO& record = m_attacks[static_cast<size_t>(i)];
        if (record.trap == nullptr) continue;
        if (record.target && record.target != info) continue;
        // The plain rect test comes first, so the finer crash data is consulted only for rects
        // that already meet the body.
        if (!IsRectOverlap(record.rect, body)) continue;
        if (!CheckCrashBitMap(&body, info->frameInfo->GetCrashInfo(), info->direction,
                              &record.rect))
            continue;
        *flags = GetDamageDirAndPart(&record.rect, &body);
        S_MAP_OBJ_GROUP_TRAP_INFO* trap = record.trap;
        const CXMotionFrame* frame = trap->head->GetCurMotionFrame();
        // Clearing the trap spends the record: its attacker is null too, so both scans skip it
        // from now on and no other victim can be hit by it. The trap is saved beforehand because
        // the caller still needs it.
        if (frame && frame->GetAttr(kFrameAttrSingleHit)) record.trap = nullptr;
        return trap;
    }
    return nullptr;
}

CXFighterCharacter* CXWorldStage::CheckDamageCharAtttack(CXFighterCharacter* victim,
                                                         uint32_t* flags, int) {
    S_CHARACTER_INFO* info = victim->GetCharacterInfo();
    if (info->frameInfo == nullptr) return nullptr;
    for (int i = static_cast<int>(m_attacks.size()) - 1; i >= 0; --i) {
        S_ATTACK_INFO& record = m_attacks[static_cast<size_t>(i)];
        CXFighterCharacter* attacker = record.attacker;
        if (record.trap || attacker == nullptr) continue;
        if (record.target && record.target != info) continue;
        if (attacker == victim) continue;
        // A negative hit cooldown shields the victim from ordinary attackers, while one in forced
        // motion still gets through.
        if (victim->GetHitCooldown() < 0 && !attacker->GetStateF(kFighterStateForcedMotion))
            continue;
        const S_CHARACTER_INFO* a = attacker->GetCharacterInfo();
        // The attacker remembered by SetAttackerInfo cannot score a second hit through this scan,
        // because this branch always ends in continue. That keeps an attack lasting several steps
        // from hurting the same victim in each of them.
        if (victim->GetAttackerInfo() == a) {
            // The fighter that hit it last carries it along with a pushing blow instead.
            if (FrameAttr(a, kFrameAttrAttackActive) && FrameAttr(a, kFrameAttrPush)) {
                const float dir = a->direction * (FrameAttr(a, kFrameAttrBackward) ? -1.0f : 1.0f);
                // Carrying only moves the victim onwards to the leading edge of the rect. With a
                // blow to the right and x2 = 300, a victim at 280 is put at 300, while one at 310
                // stays where it is.
                if (dir > 0 && record.rect.x2 > info->pos.x) {
                    info->pos.x = record.rect.x2;
                } else if (dir <= 0 && info->pos.x > record.rect.x1) {
                    info->pos.x = record.rect.x1;
                }
                // The position was written directly, so the wall check has to follow it.
                victim->CheckEventWall();
            }
            continue;
        }
        // Computed inside the loop because the carrying branch above may have moved the victim for
        // an earlier record; a rect taken before the loop would then be out of place.
        const POS_RECT body = GetCrashRect(info);
        if (!IsRectOverlap(record.rect, body)) continue;
        if (!CheckCrashBitMap(&body, info->frameInfo->GetCrashInfo(), info->direction,
                              &record.rect))
            continue;
        *flags = GetDamageDirAndPart(&record.rect, &body);
        // Spends the record for all later victims, as with traps.
        if (FrameAttr(a, kFrameAttrSingleHit)) record.attacker = nullptr;
        return attacker;
    }
    return nullptr;
}

void CXWorldStage::CheckDamage(int cycle, const POS_POINT* heroPos) {
    // An attack aimed at the hero that he has got behind may hit anyone else.
    for (S_ATTACK_INFO& record : m_attacks) {
        if (record.attacker == nullptr || record.target == nullptr) continue;
        const S_CHARACTER_STATIC_INFO* s = record.target->staticInfo;
        if (s == nullptr || s->objType == nullptr || s->objType->GetType() != kObjTypeHero)
            continue;
        const float dir = record.attacker->GetCurAttackDir();
        const float ax = record.attacker->GetCharacterInfo()->pos.x;
        // Compares the attack direction with the hero's place: an attacker at 200 striking right
        // while the hero stands at 180 has missed him, so the record opens to everyone. A hero at
        // exactly the same x is still the target.
        if ((dir < 0 && ax < heroPos->x) || (dir >= 0 && ax > heroPos->x)) record.target = nullptr;
    }

    // Victims are taken from the highest index down. A single-hit record goes to the first one it
    // strikes, so changing this order changes who is hit.
    for (int i = m_fighterCount - 1; i >= 0; --i) {
        CXFighterCharacter* victim = m_fighters[i];
        S_CHARACTER_INFO* vinfo = victim->GetCharacterInfo();
        // A defeated fighter lying on the ground takes no more hits; a rolling rock is inactive
        // but in forced motion and can still be struck.
        if (!victim->GetState(kCharStateActive) && !victim->GetStateF(kFighterStateForcedMotion))
            continue;
        const bool heroVictim = IsHero(victim);

        uint32_t flags = 0;
        // A trap hit does not end the victim's turn: the fighter scan below still runs, so both
        // kinds can land in one step. Trap hits skip the guard, clash and armour rules.
        if (S_MAP_OBJ_GROUP_TRAP_INFO* trap = CheckDamageMapAtttack(victim, &flags, cycle)) {
            flags |= trap->direction > 0 ? kBlowTowardPlusX : kBlowTowardMinusX;
            // Set before the fighter scan, which reads the cooldown of this same victim further
            // down.
            victim->SetHitCooldown(CXFighterCharacter::kHitCooldown);
            if (heroVictim) {
                victim->EndMoveTo(false);
            } else {
                victim->EndStepBW();
                victim->EndStay();
                victim->EndMoveTo(false, true);
            }
            victim->SetState(kCharStateCeilingCheck);
            victim->EndAttack(false, true);
            victim->EndAvoid();
            // With no attacker to take an attack value from, damage and knock are passed in.
            // Fighters mostly pass 0 and let SetDamage derive the damage.
            const int damage = SetDamage(victim, nullptr, flags, heroPos, kTrapDamage, kTrapKnock);
            ScoreHit(victim, nullptr, flags, damage);
        }

        // Cleared so that the direction and body part of a trap hit do not leak into the fighter's
        // hit.
        flags = 0;
        CXFighterCharacter* a = CheckDamageCharAtttack(victim, &flags, cycle);
        if (a == nullptr) continue;
        flags |= BlowDirection(a);
        // Comes before the guard test, so a blocked blow starts the cooldown as well. It does not
        // reach SetAttackerInfo, so the blocked attacker is not remembered as having hit.
        victim->SetHitCooldown(CXFighterCharacter::kHitCooldown);
        if (heroVictim) {
            if (FrameAttr(vinfo, kFrameAttrAttackActive)) {
                const bool backward = FrameAttr(vinfo, kFrameAttrBackward) != 0;
                const bool facingLeft = vinfo->direction < 0;
                // The guard covers his front, or his back with a backward guard frame.
                const bool guardsPlus = facingLeft != backward;
                // A blow toward plus x arrives from the left. A hero facing left in a normal
                // active frame has guardsPlus true and blocks it; facing right he blocks it only
                // with a backward frame.
                if ((flags & kBlowTowardPlusX) ? guardsPlus : !guardsPlus) continue;
            }
            victim->EndMoveTo(false);
        } else {
            victim->EndStepBW();
            victim->EndStay();
            victim->EndMoveTo(false, true);
        }
        victim->SetState(kCharStateCeilingCheck);
        victim->EndAttack(false, true);
        victim->EndAvoid();
        // Recorded before the clash, armour and guard rules below, so even a contact they discard
        // stops this attacker from hitting again while it stays the recorded one.
        victim->SetAttackerInfo(a->GetCharacterInfo());

        const S_CHARACTER_INFO* ainfo = a->GetCharacterInfo();
        int damage = 0;
        if (IsHero(a)) {
            damage = SetDamage(victim, a, flags, heroPos, 0, 0);
            // Keeps the largest value, so a weaker hit does not replace a stronger one still on
            // display.
            m_heroAttackDisplay = std::max(m_heroAttackDisplay, damage);
        } else if (a->GetPatternAttr(kPatternAttrClash)) {
            const bool plus = (flags & kBlowTowardPlusX) != 0;
            // On the ground, a clashing attacker affects only a victim that is level with it or
            // ahead in the direction of the blow. Pushing right from 300, it ignores a victim at
            // 290. An airborne attacker is exempt.
            if (!a->GetState(kCharStateAirborne) &&
                (plus ? vinfo->pos.x < ainfo->pos.x : vinfo->pos.x > ainfo->pos.x))
                continue;
            if (victim->GetPatternAttr(kPatternAttrClash)) {
                // When neither pushes, both are knocked back, in opposite directions. Otherwise
                // each side that pushes toward the other strikes it: for a blow to plus x that is
                // a positive push of the attacker and a negative push of the victim, and both can
                // apply in one step. No score is given for such a contact.
                if (ainfo->push == 0 && vinfo->push == 0) {
                    SetDamage(a, victim, ReverseBlow(flags), heroPos, 0, kClashKnock);
                    SetDamage(victim, a, flags, heroPos, 0, kClashKnock);
                } else {
                    if (plus ? ainfo->push > 0 : ainfo->push < 0)
                        SetDamage(victim, a, flags, heroPos, 0, kPushKnock);
                    if (plus ? vinfo->push < 0 : vinfo->push > 0)
                        SetDamage(a, victim, ReverseBlow(flags), heroPos, 0, kPushKnock);
                }
                continue;
            }
            if (FrameAttr(vinfo, kFrameAttrArmour)) {
                // Taken straight from the hit points: no event, sound or score follows, since
                // SetDamage and ScoreHit are both skipped.
                vinfo->hitPoint -= kArmourCost;
                continue;
            }
            // The guard counts only against the fighter the victim is currently targeting, and
            // only in an active attack frame. For any other attacker the facing rule of the next
            // branch is tried instead.
            if (victim->GetPatternAttr(kPatternAttrGuard) &&
                victim->GetCurTarget() == GetFighterId(a)) {
                if (FrameAttr(vinfo, kFrameAttrAttackActive)) continue;
            } else if (victim->GetPatternAttr(kPatternAttrLandSearch)) {
                const uint32_t motionAttr =
                    vinfo->pattern->GetMotion() ? vinfo->pattern->GetMotion()->GetAttr() : 0;
                // The blow comes from the side it travels away from.
                const bool facesAway = plus ? vinfo->direction > 0 : vinfo->direction < 0;
                // A blow to plus x on a victim facing right comes from behind, so the first motion
                // attribute discards it. The second discards blows that arrive at the face.
                if ((motionAttr & kMotionAttrHitBehind) && facesAway) continue;
                if ((motionAttr & kMotionAttrHitFront) && !facesAway) continue;
            }
            damage = SetDamage(victim, a, flags, heroPos, 0, 0);
        } else {
            // An enemy struck by another non-hero fighter takes an extra quarter of the attack
            // value. With a value of 200, 50 is passed in and SetDamage adds 200 + 25, giving 275
            // before its other modifiers.
            const int extra =
                IsEnemy(victim) && ainfo->pattern ? ainfo->pattern->GetAttackValue() / 4 : 0;
            damage = SetDamage(victim, a, flags, heroPos, extra, 0);
        }
        ScoreHit(victim, a, flags, damage);
    }
}

void CXWorldStage::ScoreHit(CXFighterCharacter* victim, CXFighterCharacter* attacker,
                            uint32_t flags, int damage) {
    // Contacts without damage and hits made while the stage is not being played change neither
    // score nor meters.
    if (damage <= 0 || !m_playing) return;
    CXFighterCharacter* hero = m_hero;
    const bool heroAttacker = attacker && IsHero(attacker);
    // Raised before the scoring below, so the points gained by this hit already count in its own
    // bonus. A damage of 560 gives 560 / 250 + 1 = 3 points.
    if (heroAttacker) attacker->SetBonusPoints(attacker->GetBonusPoints() + damage / 250 + 1);

    if (IsHero(victim)) {
        // A hit of 560 costs the hero 560 / 30 + 10 = 28 bonus points, never going below 0.
        victim->SetBonusPoints(std::max(0, victim->GetBonusPoints() - (damage / 30 + 10)));
        // Hits by elite attackers leave the damage meter alone. Trap hits have no attacker and do
        // raise it.
        if (!(attacker && attacker->GetAttr(kObjTypeAttrElite)))
            victim->SetDamageMeter(victim->GetDamageMeter() + damage);
        return;
    }
    if (!IsEnemy(victim)) return;

    int s = 0;
    if (victim->GetPatternAttr(kPatternAttrClash)) {
        // A clashing enemy is worth points only while the hero's damage meter is up. With a push
        // value of 4 and 3 bonus points the hit scores 4 + 10 + 15 = 29.
        if (heroAttacker && attacker->GetDamageMeter() != 0) {
            const CXPattern* p = attacker->GetCharacterInfo()->pattern;
            s = (p ? p->GetPushValue() : 0) + kScoreClashBase;
            if (attacker->GetBonusPoints() > 1) s += 5 * attacker->GetBonusPoints();
        }
    } else {
        s = damage;
        // While the meter is up, damage to an enemy from any source drains it, and the hit scores
        // its bare damage without the bonuses below. A damage of 560 takes 35 off the meter.
        if (hero && hero->GetDamageMeter() != 0) {
            hero->SetDamageMeter(std::max(0, hero->GetDamageMeter() - damage / 16));
        } else if (heroAttacker) {
            const S_CHARACTER_INFO_FIGHT* fight = attacker->GetCharacterInfoFight();
            const int bonus = attacker->GetBonusPoints();
            if (flags & kBlowMortal) s += damage / 10;
            // With 300 damage and 4 bonus points this adds (4 + 6) * 5 = 50.
            if (bonus > 1) s += (bonus + damage / 50) * 5;
            if (const CXAttackRoute* route = fight->attackRoute) {
                if (route->GetAttr(kAttackRouteAttrBonusScore) &&
                    (AddOptionOfLastLink(attacker) & kLinkAddDamageHalf))
                    s += damage / 11 + kScoreBonusRoute;
                const CXPattern* p = attacker->GetCharacterInfo()->pattern;
                // Changing the motion from the last attack adds a quarter of the sum so far, so
                // its place among the bonuses matters: 350 becomes 437 here, and the bonuses added
                // later are not increased by it.
                if (p && p->GetMotion() != fight->lastAttackMotion) s += s / 4;
                const CXPattern* made = attacker->GetPatternAtAttackRouteMade();
                if (made && made->GetAttr(kPatternAttrPowerMove)) s += kScoreBonusPowerMove;
                if (route->GetAttr(kAttackRouteAttrBar))
                    s += m_curScore % kScoreBarModulo + kScoreBonusBar;
            }
            if (fight->attackDirChanged) s += kScoreBonusTurn;
            if (attacker->GetAvoidCredit() != 0) {
                s += attacker->GetAvoidCredit();
                // The credit is paid out once; without the reset every later hit would earn it
                // again.
                attacker->SetAvoidCredit(0);
            }
        }
    }
    if (s < 1) return;
    // Applied last, to the full sum: 350 points against an elite enemy become 350 + 200 = 550.
    if (victim->GetAttr(kObjTypeAttrElite)) s += 4 * s / 7;
    AddHitScore(s, victim->GetCharacterInfo());
    // The random addend goes into the total only, so the value shown by AddHitScore can differ
    // slightly from what the score gains.
    m_curScore += s + GameRandom::Rand() % kScoreRandomModulo;
}

int CXWorldStage::SetDamage(CXFighterCharacter* victim, CXFighterCharacter* attacker,
                            uint32_t flags, const POS_POINT* listenerPos, int damage, int knock) {
    ++m_stepHits;
    S_CHARACTER_INFO* v = victim->GetCharacterInfo();
    const int t = victim->GetCharacterStaticInfo()->toughness;
    // Collects changes to the victim's toughness. It never alters the damage; it only shifts the
    // threshold at which the blow is marked mortal.
    int adj = 0;
    // Facing the way the blow travels means being struck in the back: half the toughness is lost
    // and the knock grows by 2.
    if ((v->direction < 0 && (flags & kBlowTowardMinusX)) ||
        (v->direction >= 0 && (flags & kBlowTowardPlusX))) {
        adj -= t / 2;
        knock += 2;
    }
    if (victim->GetState(kCharStateAirborne) || !FrameAttr(v, kFrameAttrBracedMask)) {
        adj -= t / 2;
        // Works on the knock already raised above. A trap's 24 becomes 26 from behind and then 26
        // + 6 + 1 = 33 for an unbraced victim.
        knock += knock / 4 + 1;
    }
    if (victim->GetPatternAttr(kPatternAttrGuard)) adj -= t / 4;
    if (victim->GetPatternAttr(kPatternAttrSturdy)) adj += t / 4;
    if (flags & kBlowPartHigh) {
        adj -= t / 2;
    } else if (flags & kBlowPartLow) {
        adj -= t / 4;
    }

    const bool clashVictim = victim->GetPatternAttr(kPatternAttrClash) != 0;
    // Both sides are true for a victim facing left and a blow to the left, and both false for
    // right and right; either way the blow lands in the back.
    const bool fromBehind = (v->direction < 0) == ((flags & kBlowTowardMinusX) != 0);
    const uint32_t clashEvent = fromBehind ? kCharEventClashBehind : kCharEventClashFront;
    uint32_t eventBits = kCharEventHit;
    int eventKnock = knock;
    if (attacker) {
        const S_CHARACTER_INFO* a = attacker->GetCharacterInfo();
        const CXPattern* p = a->pattern;
        const int av = p ? p->GetAttackValue() : 0;
        const uint32_t option = AddOptionOfLastLink(attacker);
        // The modifiers from here on build on each other with integer division, so their order
        // affects the result. An attack value of 200 gives 225, an elite attacker makes it 281,
        // and a weak-hit frame brings that down to 211.
        damage += av + av / 8;
        if (attacker->GetAttr(kObjTypeAttrElite)) damage += damage / 4;
        if (FrameAttr(a, kFrameAttrWeakHit)) damage -= damage / 4;
        if (option & kLinkAddKnockBack) {
            knock += knock / 4 + 1;
            adj -= t / 16;
        }
        // Adds half of the damage, so 300 becomes 450. If the eighth below applies too, it is
        // taken from 450 and gives 506.
        if (option & kLinkAddDamageHalf) damage += damage / 2;
        if (option & kLinkAddDamageEighth) damage += damage / 8;
        if (option & kLinkAddHalveToughness) adj -= t / 2;
        if (p && p->GetAttr(kPatternAttrClash)) adj -= t / 2;
        const CXPattern* made = attacker->GetPatternAtAttackRouteMade();
        // Needs both an active route and a made pattern with the power move attribute. The
        // addition is a quarter of the plain attack value, not of the damage built up so far.
        if (attacker->GetActiveAttackRoute() && made && made->GetAttr(kPatternAttrPowerMove))
            damage += av / 4;
        // The threshold is strict. With toughness 400 and a high hit taking off 200, a damage of
        // 225 is mortal and one of 200 is not.
        if (t + adj < damage) flags |= kBlowMortal;
        // Being hit by a fighter forfeits the credit ScoreHit would have paid for the victim's
        // next hit. A trap hit leaves it in place.
        victim->SetAvoidCredit(0);
        const int push = p ? p->GetPushValue() : 0;
        if (clashVictim) {
            // A victim in a clash pattern receives a clash event instead of the ordinary hit
            // event, with 2 more knock on top of the attacker's push value.
            eventBits = clashEvent;
            eventKnock = knock + push + 2;
        } else {
            eventKnock = knock + push;
        }
    } else {
        // Traps lower the toughness by a quarter but use their damage as given.
        adj -= t / 4;
        if (t + adj < damage) flags |= kBlowMortal;
        if (clashVictim) {
            eventBits = clashEvent;
            eventKnock = knock + 2;
        }
    }
    // The victim's hit points are not touched here; damage, knock and flags travel with the event.
    // The return value is the amount sent.
    victim->GetEventManager()->AddEvent3(eventBits, damage, eventKnock, flags);
    PlayHitSound(victim, listenerPos, damage);
    return damage;
}

void CXWorldStage::PlayHitSound(const CXFighterCharacter* victim, const POS_POINT* listenerPos,
                                int damage) {
    if (m_soundManager == nullptr || listenerPos == nullptr) return;
    const POS_POINT& p = victim->GetCharacterInfo()->pos;
    const float dx = listenerPos->x - p.x;
    const float dy = listenerPos->y - p.y;
    const float d2 = dx * dx + dy * dy;
    // Volume falls with the squared distance. The limit is 1024 squared, so a hit 512 units away
    // plays at 0.75 and one at 1024 or more is silent.
    const float v = (dx * dx < kHitHearingSq && d2 < kHitHearingSq)
                        ? (kHitHearingSq - d2) / kHitHearingSq
                        : 0.0f;
    if (v <= 0) return;
    auto play = [this](int effect, float volume) {
        if (volume > 0) m_soundManager->AddEffect(effect, volume);
    };
    const int type = victim->GetCharacterStaticInfo()->objType->GetType();
    if (type == kObjTypeEnemy) {
        // Compares the hit points of the enemy's type, not those it has left, so an enemy does not
        // start to sound lighter as it weakens.
        if (victim->GetCharacterStaticInfo()->objType->GetHitPoint() > kHeavyHitPoint) {
            if (damage > 500) {
                play(kEffectHitHeavy, v);
                play(kEffectHitHeavyMortal, v);
            } else {
                // Scales with the damage up to 500: a hit of 250 plays at half the distance
                // volume.
                play(kEffectHitHeavy, v * static_cast<float>(damage) / 500.0f);
                if (damage > 400) play(kEffectHitHeavyLoud, v);
            }
        } else if (damage > 500) {
            play(kEffectHitStrong, v);
            play(kEffectHitMiddle, v);
        } else if (damage > 400) {
            play(kEffectHitStrong, v * 0.5f);
            play(kEffectHitMiddle, v);
        } else if (damage > 260) {
            // The strong sound is layered under the middle one at a level that rises with the
            // damage tier: 0.2, 0.5, then full. The bounds are strict, so a damage of exactly 260
            // falls to the weak sound.
            play(kEffectHitStrong, v * 0.2f);
            play(kEffectHitMiddle, v);
        } else if (damage > 130) {
            play(kEffectHitWeak, v);
        } else {
            play(kEffectHitWeakest, v);
        }
    } else if (type == kObjTypeHero) {
        // The hero's sound reaches full volume at 400 damage; 200 gives half.
        play(kEffectHitHero, damage >= 400 ? v : v * static_cast<float>(damage) / 400.0f);
    }
}

void CXWorldStage::CheckCrash(CXFighterCharacter* hero) {
    // Bodies are kept apart only while the formation is active.
    if (!m_formation || !m_formation->GetActive()) return;
    S_CHARACTER_INFO* h = hero->GetCharacterInfo();
    if (h->frameInfo == nullptr) return;
    const S_FRAME_INFO* hf = h->frameInfo->GetFrameInfo();
    const bool heroPushing = FrameAttr(h, kFrameAttrPushMask) != 0;
    const float heroDir = hero->GetCurAttackDir();
    // An attack reaches a body vertically when its upper or lower edge lies strictly between the
    // body's edges; merely touching does not count.
    auto strictlyInside = [](float y, float lo, float hi) { return y > lo && y < hi; };

    for (int side = -1; side <= 1; side += 2) {
        const int count =
            side < 0 ? m_formation->GetCountLeftEnemy() : m_formation->GetCountRightEnemy();
        const int8_t place = side < 0 ? kFormationPlaceLeft : kFormationPlaceRight;
        for (int i = 0; i < count; ++i) {
            CXFighterCharacter* member =
                side < 0 ? m_formation->GetLeftChar(i) : m_formation->GetRightChar(i);
            if (member == nullptr) continue;
            S_INFO_IN_ATTACK_FORMATION* record = member->GetInfoInAttackFormation();
            // Members marked as past, or filed elsewhere, are left out of the pushing until their
            // place is set back to this side.
            if (record->place != place) continue;
            S_CHARACTER_INFO* m = member->GetCharacterInfo();
            if (m->frameInfo == nullptr) continue;
            const S_FRAME_INFO* mf = m->frameInfo->GetFrameInfo();
            const float mDir = member->GetCurAttackDir();
            const bool memberPushing = FrameAttr(m, kFrameAttrPushMask) != 0;
            const float memberY1 = m->pos.y + mf->crashRect.y1;
            const float memberY2 = m->pos.y + mf->crashRect.y2;
            const float heroY1 = h->pos.y + hf->crashRect.y1;
            const float heroY2 = h->pos.y + hf->crashRect.y2;
            const bool heroReaches =
                strictlyInside(h->pos.y + hf->attackRect.y1, memberY1, memberY2) ||
                strictlyInside(h->pos.y + hf->attackRect.y2, memberY1, memberY2);
            const bool memberReaches =
                strictlyInside(m->pos.y + mf->attackRect.y1, heroY1, heroY2) ||
                strictlyInside(m->pos.y + mf->attackRect.y2, heroY1, heroY2);
            if (side < 0) {
                if (heroPushing && heroDir < 0) {
                    const float front = h->pos.x - hf->attackRect.x2;
                    // The member's left edge, the side away from the hero, whichever way it faces.
                    const float e = m->direction >= 0 ? m->pos.x + mf->crashRect.x1
                                                      : m->pos.x - mf->crashRect.x2;
                    if (front < e && heroReaches) {
                        // Moves the member until its far edge is one unit beyond the attack. With
                        // front = 100 and e = 130 the push is 31 and the edge lands at 99. The
                        // same 31 lengthens the attack rect, so the body stays within reach.
                        const float push = e - front + 1;
                        hero->GetCharacterInfoFight()->reachExtension = push;
                        m->pos.x -= push;
                    }
                    // Ends the member's turn even if nothing was moved, so while the hero pushes
                    // toward this side it can neither push back nor be marked as past.
                    continue;
                }
                // A member can push the hero only while he is not in an active attack frame.
                if (memberPushing && mDir > 0 && !FrameAttr(h, kFrameAttrAttackActive)) {
                    const float front = m->pos.x + mf->attackRect.x2;
                    const float e = h->direction >= 0 ? h->pos.x + hf->crashRect.x2
                                                      : h->pos.x - hf->crashRect.x1;
                    if (front > e && h->pos.x >= m->pos.x && memberReaches) {
                        const float push = front - e + 1;
                        member->GetCharacterInfoFight()->reachExtension = push;
                        // The hero's new position applies at once to the members still to be
                        // checked, including the whole right queue after the left one.
                        h->pos.x += push;
                    }
                    continue;
                }
                // Reached only when neither side is pushing: a member of the left queue that now
                // stands right of the hero has passed him.
                if (m->pos.x > h->pos.x) record->place = kFormationPlaceLeftPast;
            } else {
                if (heroPushing && heroDir > 0) {
                    const float front = h->pos.x + hf->attackRect.x2;
                    // Mirror of the left side: e is now the member's right edge. With front = 500
                    // and e = 470 the push is 31 and the edge lands at 501.
                    const float e = m->direction >= 0 ? m->pos.x + mf->crashRect.x2
                                                      : m->pos.x - mf->crashRect.x1;
                    if (front > e && heroReaches) {
                        const float push = front - e + 1;
                        hero->GetCharacterInfoFight()->reachExtension = push;
                        m->pos.x += push;
                    }
                    continue;
                }
                if (memberPushing && mDir < 0 && !FrameAttr(h, kFrameAttrAttackActive)) {
                    const float front = m->pos.x - mf->attackRect.x2;
                    const float e = h->direction >= 0 ? h->pos.x + hf->crashRect.x1
                                                      : h->pos.x - hf->crashRect.x2;
                    if (front < e && h->pos.x <= m->pos.x && memberReaches) {
                        const float push = e - front + 1;
                        member->GetCharacterInfoFight()->reachExtension = push;
                        h->pos.x -= push;
                    }
                    continue;
                }
                if (m->pos.x < h->pos.x) record->place = kFormationPlaceRightPast;
            }
        }
    }
}

void CXWorldStage::AddHitScore(int value, const S_CHARACTER_INFO* victim) {
    S_HIT_SCORE_INFO* slot = nullptr;
    for (S_HIT_SCORE_INFO& record : m_hitScores) {
        if (record.remaining == 0) {
            slot = &record;
            break;
        }
    }
    if (slot == nullptr) {
        // With no slot free, the first record is dropped, the others move down one place and the
        // last slot is overwritten, so a new score is always shown.
        std::move(m_hitScores.begin() + 1, m_hitScores.end(), m_hitScores.begin());
        slot = &m_hitScores.back();
    }
    // Without a frame the origin counts as 0. A victim at y = 400 with an origin of 90 shows its
    // score at 400 - 90 - 36 = 274.
    const float originY = victim->frameInfo ? victim->frameInfo->GetFrameInfo()->originY : 0;
    *slot = {kHitScoreSteps, victim->pos.x, victim->pos.y - originY - kHitScoreRise, value};
}
