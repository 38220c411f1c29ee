#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content/PackTestBase.h"
#include "data/CXFileManager.h"
#include "data/ResourceArray.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternLink.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "resource/S_PATTERN_LINK_INFO.h"

// The glyphs, interface and scenery of the built-in pack, loaded from the built assets with the
// game's own loaders: what the HUD, the in-play menu, the menus and the maps rely on.
namespace {

constexpr const char* kSheets[] = {"Debug",   "Text", "Number", "Title", "MI",
                                   "MapIcon", "In",   "M1",     "M3"};
constexpr const char* kActions[] = {
    "Text_Stay",  "Text_TV",     "Number",       "Time",    "Hp",       "Title",
    "MI_BtnText", "MI_Button",   "MI_Plant",     "MI_TV",   "MapIcon",  "In_MoveTo",
    "In_Attack",  "In_MenuPlay", "In_RemainNPC", "M1_Stay", "M1_Move2", "M1_Move3",
    "M1_MoveArm", "M3_Stay",     "M1_Emblem",    "M1_Scff"};
constexpr const char* kPatternSets[] = {
    "Number",         "Time",        "Hp",         "HpB",         "HpD",
    "MI_StageBtn",    "MI_ScoreBtn", "MI_TV",      "MI_TVGoMain", "MI_BTV",
    "MI_TVGoGCenter", "MI_Beam",     "MI_MapType", "MapIcon",     "In_MoveTo",
    "In_Attack",      "In_RNpcB",    "In_RNpcD",   "M1001",       "M1002",
    "M1003",          "M1004",       "M1011",      "MenuOnPlay"};

// In the in-play menu, rows stand this far apart when it is open and the knobs slide this far
// either side of the anchor.
constexpr float kMenuRowPitch = 108;
constexpr float kKnobTravel = 200;

class InterfacePackTest : public PackTestBase {
protected:
    void SetUp() override { LoadPack(kSheets, kActions, kPatternSets); }

    // Motion frame k of pattern p: the glyph the HUD and the menus draw.
    static const CXMotionFrame* Glyph(const CXPatternMgr* set, int p, int k = 0) {
        const CXMotion* motion = set->GetPattern(p)->GetMotion();
        return k < motion->GetCountMotionFrame() ? motion->GetMotionFrame(k) : nullptr;
    }
    static const S_FRAME_INFO& Info(const CXPatternMgr* set, int p, int k = 0) {
        return *Glyph(set, p, k)->GetFrameInfo()->GetFrameInfo();
    }
};

TEST_F(InterfacePackTest, SetsCarryTheCodesTheGameLooksFor) {
    struct Code {
        const char* set;
        uint32_t code;
    };
    const Code kCodes[] = {
        {"Number", 10006},  {"Time", 10007},      {"Hp", 100081},         {"HpB", 100082},
        {"HpD", 100083},    {"In_Attack", 10001}, {"In_MoveTo", 10010},   {"In_RNpcB", 2001},
        {"In_RNpcD", 2002}, {"MenuOnPlay", 222},  {"MapIcon", 55},        {"MI_MapType", 56},
        {"MI_BTV", 10100},  {"MI_TVGoMain", 12},  {"MI_TVGoGCenter", 14},
    };
    for (const Code& c : kCodes) {
        SCOPED_TRACE(c.set);
        ASSERT_NE(Set(c.set), nullptr);
        EXPECT_EQ(Set(c.set)->GetPatternCode(), c.code);
    }
    std::set<uint32_t> codes;
    for (const CXPatternMgr* s : m_sets.Items())
        EXPECT_TRUE(codes.insert(s->GetPatternCode()).second) << s->GetPatternCode();
}

// The HUD batch and the hit-score batch draw every number, clock and gauge glyph from the
// texture of the hero gauge's frame.
TEST_F(InterfacePackTest, HudGlyphsShareTheHeroGaugeTexture) {
    const engine::Texture* hud = Glyph(Set("Hp"), 0)->GetFrameInfo()->GetTexture().get();
    struct Glyphs {
        const char* set;
        int patterns;
        int frames;  // motion frames the HUD reads
    };
    const Glyphs kGlyphs[] = {
        {"Number", 13, 2}, {"Time", 12, 2}, {"Hp", 2, 1}, {"HpB", 2, 1}, {"HpD", 2, 1}};
    for (const Glyphs& g : kGlyphs) {
        const CXPatternMgr* set = Set(g.set);
        ASSERT_EQ(set->GetCountPattern(), g.patterns) << g.set;
        for (int p = 0; p < g.patterns; ++p) {
            for (int k = 0; k < g.frames; ++k) {
                SCOPED_TRACE(std::string(g.set) + " pattern " + std::to_string(p) + " frame " +
                             std::to_string(k));
                ASSERT_NE(Glyph(set, p, k), nullptr);
                EXPECT_EQ(Glyph(set, p, k)->GetFrameInfo()->GetTexture().get(), hud);
            }
        }
    }
}

// Digits are laid out at fixed spacings: the enemy counts 20 apart at scale 1 (compact
// digits), the play clock 25 apart at scale 0.7.
TEST_F(InterfacePackTest, DigitsFitTheirSpacing) {
    for (int d = 0; d < 10; ++d) {
        EXPECT_LE(Glyph(Set("Number"), d, 0)->GetFrameInfo()->GetSize()->width, 20) << d;
        EXPECT_LE(Glyph(Set("Time"), d, 0)->GetFrameInfo()->GetSize()->width * 0.7f, 25) << d;
    }
}

// The interface batch draws the attack buttons, the enemy icons and the in-play menu from the
// texture of the first interface object, whichever of them a map places first.
TEST_F(InterfacePackTest, InterfaceGlyphsShareOneTexture) {
    const engine::Texture* ui = Glyph(Set("In_Attack"), 0)->GetFrameInfo()->GetTexture().get();
    for (const char* name : {"In_MoveTo", "In_Attack", "In_RNpcB", "In_RNpcD", "MenuOnPlay"}) {
        const CXPatternMgr* set = Set(name);
        for (int p = 0; p < set->GetCountPattern(); ++p) {
            const CXMotion* motion = set->GetPattern(p)->GetMotion();
            for (int k = 0; k < motion->GetCountMotionFrame(); ++k) {
                EXPECT_EQ(motion->GetMotionFrame(k)->GetFrameInfo()->GetTexture().get(), ui)
                    << name << " pattern " << p << " frame " << k;
            }
        }
    }
}

TEST_F(InterfacePackTest, SheetsTheBatchesDrawAreOneTextureEach) {
    // Menu maps may use three textures for their objects; the HUD and the interface batch one.
    for (const char* name : {"Number", "In", "Title", "MI", "MapIcon", "Text", "M1", "M3"})
        EXPECT_EQ(Sheet(name)->GetCountTexture(), 1) << name;
}

TEST_F(InterfacePackTest, InPlayMenuSlidersLeaveTheKnobsRoom) {
    const CXPatternMgr* menu = Set("MenuOnPlay");
    ASSERT_EQ(menu->GetCountPattern(), 9);
    // A tap is tested against the rows' boxes in turn, so no row may reach into the next.
    for (int p = 4; p <= 8; ++p) {
        const POS_RECT& box = Info(menu, p).crashRect;
        EXPECT_LT(box.y2 - box.y1, kMenuRowPitch) << p;
    }
    // The track's crash rect is the decrease arrow, its attack rect the increase arrow; the
    // knob is tested first, so an arrow under a knob at the end of its travel would be dead.
    const POS_RECT& left = Info(menu, 3).crashRect;
    const POS_RECT& right = Info(menu, 3).attackRect;
    for (int knob : {6, 8}) {
        const POS_RECT& k = Info(menu, knob).crashRect;
        EXPECT_LT(left.x2, -kKnobTravel + k.x1) << knob;
        EXPECT_GT(right.x1, kKnobTravel + k.x2) << knob;
        EXPECT_GT(right.y2, right.y1);
    }
}

TEST_F(InterfacePackTest, AttackButtonsHaveAnInnerEdge) {
    // The buttons are kept apart by their inner edges, crash x1 from the centre.
    const POS_RECT& box = Info(Set("In_Attack"), 0).crashRect;
    EXPECT_LT(box.x1, 0);
    EXPECT_GT(box.x2, 0);
}

TEST_F(InterfacePackTest, MoveToMarkerIsHiddenUntilAMoveCommand) {
    const CXPatternMgr* marker = Set("In_MoveTo");
    EXPECT_TRUE(Glyph(marker, 0)->GetAttr(kFrameAttrInvisible));
    const CXPattern* hidden = marker->GetPattern(0);
    int shown = -1;
    for (int l = 0; l < hidden->GetCountLink(); ++l) {
        if (hidden->GetLink(l)->GetEventTriggerBit() == 0x08000000)  // the move command
            shown = hidden->GetLink(l)->GetPatternLinkInfo()->targetPatternIndex;
    }
    ASSERT_GE(shown, 0);
    EXPECT_FALSE(Glyph(marker, shown)->GetAttr(kFrameAttrInvisible));
}

TEST_F(InterfacePackTest, MapSelectBadgesHaveAFramePerPlayType) {
    EXPECT_GE(Set("MI_MapType")->GetPattern(0)->GetMotion()->GetCountMotionFrame(), 6);
    EXPECT_GT(Glyph(Set("MapIcon"), 0)->GetFrameInfo()->GetSize()->width, 0);
}

TEST_F(InterfacePackTest, GrabBarsStartOnBarGrabFrames) {
    const CXAction* stay = Action("M1_Stay");
    bool bar = false;
    for (int m = 0; m < stay->GetCountMotion(); ++m)
        bar = bar || stay->GetMotion(m)->GetMotionFrame(0)->GetAttr(kFrameAttrBarGrab);
    EXPECT_TRUE(bar);
    // A bar route only uses a bar whose event pattern for the grabbing side begins grabbing.
    const CXPatternMgr* swing = Set("M1001");
    for (int p : {0, 1})
        EXPECT_TRUE(Glyph(swing, p)->GetAttr(kFrameAttrBarGrab)) << p;
}

// A joint turns about its centre, and the swing reads its half length from the feet rect.
TEST_F(InterfacePackTest, HammerJointsTurnAboutTheirCentre) {
    const CXAction* arm = Action("M1_MoveArm");
    int joints = 0;
    for (int m = 0; m < arm->GetCountMotion(); ++m) {
        const CXFrameInfo* f = arm->GetMotion(m)->GetMotionFrame(0)->GetFrameInfo();
        const S_FRAME_INFO& info = *f->GetFrameInfo();
        if (info.feetRect.y2 <= 0) continue;  // not a joint
        ++joints;
        EXPECT_EQ(f->GetDistOriginToCenterY(), 0) << m;
        EXPECT_EQ(info.feetRect.y2 - info.originX + 1, f->GetSize()->height / 2) << m;
    }
    EXPECT_GE(joints, 2);
}

TEST_F(InterfacePackTest, EmblemsShowEveryBonusLevel) {
    const CXMotion* emblem = Action("M1_Emblem")->GetMotion(0);
    EXPECT_TRUE(emblem->GetAttr(kMotionAttrBonusLevelFrame));
    EXPECT_EQ(emblem->GetCountMotionFrame(), 5);  // levels 0 to 4
}

// An event pattern ends when it reaches a pattern that loops on itself; one that never got
// there would play past the end of its motion.
TEST_F(InterfacePackTest, EventPatternsComeToRest) {
    for (const char* name : {"M1001", "M1002", "M1003", "M1004", "M1011", "MI_Beam"}) {
        const CXPatternMgr* set = Set(name);
        for (int start = 0; start < set->GetCountPattern(); ++start) {
            int p = start;
            int steps = 0;
            for (; steps <= set->GetCountPattern(); ++steps) {
                const int next =
                    set->GetPattern(p)->GetLink(0)->GetPatternLinkInfo()->targetPatternIndex;
                if (next == p) break;
                p = next;
            }
            EXPECT_LE(steps, set->GetCountPattern()) << name << " from pattern " << start;
        }
    }
}

}  // namespace
