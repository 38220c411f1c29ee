/*
 * Checks the built-in pack's attack data against the hit geometry alone, with no fighter object
 * made and no game step played. For each pairing, the victim's first Stand frame is placed once as
 * a fixed body. The attack frames of the attacker's forward routes are then placed one by one from
 * route and motion offsets. Each placed attack goes through the rect test first and the bitmap
 * test second, and one frame passing both is enough for its route.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/RectRules.h"
#include "combat/HitTests.h"
#include "resource/AttackRouteAttr.h"
#include "resource/CXAttackRoute.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "support/BuiltInStage.h"

namespace {

using testing_support::BuiltInStage;

// Scans in index order, so the first of several patterns with the same name wins. Returns null
// when none matches, which callers must check before use.
const CXPattern* PatternNamed(const CXPatternMgr* set, const std::string& name) {
    for (int i = 0; i < set->GetCountPattern(); ++i) {
        if (set->GetPattern(i)->GetName() == name) return set->GetPattern(i);
    }
    return nullptr;
}

// The built-in fighters' blows go through the whole hit test, not only the rect overlap: from
// Stand, every forward attack route has a judged frame whose attack rect lands on a solid cell of
// the standing opponent's crash bitmap, 60 away and facing the attacker.
TEST(PackHits, ForwardRoutesStrikeTheStandingOpponentsBitmap) {
    BuiltInStage stage;
    ASSERT_TRUE(stage.Load(0));
    struct Pair {
        uint32_t attacker;
        uint32_t victim;
        const char* what;
    };
    const Pair pairs[] = {
        {BuiltInStage::kCodeHero, BuiltInStage::kCodeSoldier, "X on B"},
        {BuiltInStage::kCodeHero, BuiltInStage::kCodeHeavy, "X on D"},
        {BuiltInStage::kCodeSoldier, BuiltInStage::kCodeHero, "B on X"},
        {BuiltInStage::kCodeHeavy, BuiltInStage::kCodeHero, "D on X"},
    };
    constexpr float kDistance = 60;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        const CXPatternMgr* attacker = stage.Files().GetPatternMgrWithCode(pair.attacker);
        const CXPatternMgr* victim = stage.Files().GetPatternMgrWithCode(pair.victim);
        ASSERT_NE(attacker, nullptr);
        ASSERT_NE(victim, nullptr);
        const CXPattern* stand = PatternNamed(attacker, "Stand");
        const CXPattern* victimStand = PatternNamed(victim, "Stand");
        ASSERT_NE(stand, nullptr);
        ASSERT_NE(victimStand, nullptr);
        const CXFrameInfo* bodyFrame = victimStand->GetMotion()->GetMotionFrame(0)->GetFrameInfo();
        // The victim faces the attacker, who stands at x 0 facing right.
        const POS_RECT body =
            PlaceFrameRect(bodyFrame->GetFrameInfo()->crashRect, {kDistance, 0}, -1);
        ASSERT_GT(bodyFrame->GetCrashInfo()->rowCount, 0);

        int forward = 0;
        for (int r = 0; r < stand->GetCountAttackRoute(); ++r) {
            const CXAttackRoute* route = stand->GetAttackRoute(r);
            if (route->GetAttr(kAttackRouteAttrBehind)) continue;
            SCOPED_TRACE("route " + std::to_string(r));
            ++forward;
            const CXMotion* m = route->GetAttackMotion();
            const int first = route->GetAttackMotionFrameIndex();
            bool overlaps = false;
            bool hits = false;
            for (int k = 0; k < route->GetCountAttackMotionFrame(); ++k) {
                const CXMotionFrame* f = m->GetMotionFrame(first + k);
                // The route's own offset already places the first attack frame, so only movement
                // since that frame is added. With motion offsets 30 then 42 and a route offset of
                // 20, the later frame sits at 20 + 12 = 32.
                const float dx = f->GetOffsetX() - m->GetMotionFrame(first)->GetOffsetX();
                const POS_RECT attack =
                    PlaceFrameRect(f->GetFrameInfo()->GetFrameInfo()->attackRect,
                                   {route->GetXOffset() + dx, route->GetYOffset()}, 1);
                if (!IsRectOverlap(attack, body)) continue;
                overlaps = true;
                // The -1 must match the facing the body rect was placed with, or the bitmap and
                // the rect would describe different poses.
                if (!CheckCrashBitMap(body, *bodyFrame->GetCrashInfo(), -1, attack)) continue;
                hits = true;
            }
            EXPECT_TRUE(overlaps);
            EXPECT_TRUE(hits) << "the blow reaches the body's rect but no solid cell";
        }
        // Without this, a Stand pattern with no forward route would pass with nothing checked.
        EXPECT_GT(forward, 0);
    }
}

}  // namespace
