#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/Diagnostics.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/PatternStage.h"
#include "format/ByteReader.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/MotionAttr.h"
#include "resource/MotionFrameAttr.h"
#include "support/TestEngine.h"

// The compiler measures a route from the motions it plays: when the attack frame comes, where
// the owner then stands, what it sweeps, which frames are judged and whether it has turned.
namespace {

namespace fs = std::filesystem;
using Json = std::remove_cvref_t<decltype(std::declval<content::JsonCursor>().Value())>;
using testing_support::TempDir;

constexpr uint32_t kActive = kFrameAttrAttackActive;

// Frames as the actions stage registers them: steps, move x, attr (offsets follow the moves).
struct Frame {
    int steps;
    int moveX;
    uint32_t attr = 0;
};

content::MotionSymbols Motion(const char* name, uint32_t attr, std::vector<Frame> frames) {
    content::MotionSymbols m;
    m.name = name;
    m.attr = attr;
    m.frameCount = static_cast<int>(frames.size());
    int offset = 0;
    for (const Frame& f : frames) {
        offset += f.moveX;
        m.frameData.push_back({f.steps, f.moveX, 0, offset, 0, f.attr});
    }
    return m;
}

class RouteGeometryTest : public ::testing::Test {
protected:
    RouteGeometryTest() { Reset(); }

    // A fresh build: each case compiles the set anew.
    void Reset() {
        fs::remove_all(src);
        diagnostics = std::make_unique<content::Diagnostics>();
        context = std::make_unique<content::CompileContext>(src, *diagnostics);
        content::Symbols& symbols = context->GetSymbols();
        content::SheetSymbols sheet;
        sheet.name = "S";
        sheet.frames = {{"Stand", 0}};
        sheet.frameCount = 1;
        symbols.AddSheet(sheet, At());
        content::ActionSymbols action;
        action.name = "Moves";
        action.sheet = "S";
        action.motions = {
            Motion("Idle", 0, {{4, 0}, {4, 0}}),
            Motion("Walk", 0, {{3, 0}, {3, 8}, {3, 8}, {3, 8}}),
            Motion("Turn", 0, {{2, 0}, {2, 0}}),
            // Wind-up, two striking frames, a step back.
            Motion("Swing", kMotionAttrAttackB,
                   {{3, 0}, {1, 5, kActive}, {2, 0, kActive}, {4, -2}}),
            Motion("Hop", kMotionAttrAvoidFront, {{2, 0}, {2, -10}, {2, -10}, {3, 0}}),
        };
        symbols.AddAction(action, At());
    }

    content::JsonCursor At() const { return content::JsonCursor(m_nothing, "test"); }

    // A set "F" whose Idle owns the routes given; Walk reaches Swing at once or after frame 2.
    std::string Compile(const std::string& idleRoutes, const std::string& madeRoutes = "") {
        const std::string text = R"({"code": 5, "action": "Moves", "patterns": {
          "Idle": {"links": [{"target": "Idle"}, {"target": "Walk", "entries": [{"targetFrame": 1}]},
                             {"target": "Swing"}, {"target": "Turn"}, {"target": "Hop"},
                             {"name": "LateWalk", "target": "Walk", "entries": [{"targetFrame": 3}]}],
                   )" + idleRoutes +
                                 R"(},
          "Walk": {"links": [{"target": "Walk"}, {"target": "Swing"},
                             {"name": "Stride", "target": "Swing",
                              "entries": [{"name": "At2", "until": 2, "switch": 2, "x": 2}, {}]}]},
          "Turn": {"attr": ["ReverseFacing"], "links": [{"target": "Idle"}, {"target": "Swing"}]},
          "Swing": {"links": [{"target": "Idle"}]},
          "Hop": {"links": [{"target": "Idle"}]}
        })" + madeRoutes + "}";
        fs::create_directories(src / "patterns");
        std::ofstream(src / "patterns" / "F.json") << text;
        try {
            content::CompilePatternSets(*context);
        } catch (const content::ContentError& e) {
            return e.what();
        }
        return "";
    }

    PatternSetDesc Parsed() {
        const std::vector<uint8_t>& bytes = context->Outputs().at("F.pts");
        ByteReader r(bytes, "F.pts");
        PatternSetDesc desc;
        EXPECT_TRUE(ParsePatternSetFile(r, &desc));
        return desc;
    }

    TempDir dir;
    fs::path src = fs::path(dir.Path()) / "content";
    std::unique_ptr<content::Diagnostics> diagnostics;
    std::unique_ptr<content::CompileContext> context;

private:
    Json m_nothing = Json::object();
};

TEST_F(RouteGeometryTest, AttackRoutesAreMeasuredFromTheMotionsTheyPlay) {
    struct Case {
        const char* steps;
        int cycle, x, from, to;
        bool mirrored;
    };
    const Case cases[] = {
        // Straight into the swing: the wind-up (3 steps), then the strike moves 5; the step back
        // after it stays inside the sweep.
        {R"(["Swing"])", 3, 5, 0, 5, false},
        // A link handed over by the route takes effect one step after the switch into Walk, and
        // an immediate one switches then: 1 + 3.
        {R"(["Walk", "Swing"])", 4, 5, 0, 5, false},
        // Walk plays frames 1 and 2 (3 steps each, the second moving 8), switches at the end of
        // frame 2 with the entry's 2, then the swing: 6 + 3 steps, 8 + 2 + 5.
        {R"(["Walk", {"link": "Stride", "entry": "At2"}])", 9, 15, 0, 15, false},
        // Turning round first: the strike lands on the other side, measured along the facing
        // the owner had when the route was chosen.
        {R"(["Turn", "Swing"])", 4, -5, -5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Reset();
        ASSERT_EQ(Compile(std::string(R"("attackRoutes": [{"steps": )") + c.steps + "}]"), "");
        const PatternSetDesc set = Parsed();
        const PatternSetAttackRouteDesc& r = set.patterns[0].attackRoutes.at(0);
        EXPECT_EQ(r.cycleToAttack, c.cycle);
        EXPECT_EQ(r.xOffset, c.x);
        EXPECT_EQ(r.yOffset, 0);
        EXPECT_EQ(r.xRangeFrom, c.from);
        EXPECT_EQ(r.xRangeTo, c.to);
        EXPECT_EQ((r.attr & kAttackRouteAttrMirrored) != 0, c.mirrored);
        // The two consecutive attack-active frames, from the first the route reaches.
        EXPECT_EQ(r.attackMotionFrameIndex, 1);
        EXPECT_EQ(r.attackMotionFrameCount, 2);
    }
}

TEST_F(RouteGeometryTest, AvoidAndMadeRoutesAreMeasuredToo) {
    ASSERT_EQ(Compile(R"("avoidRoutes": [{"steps": ["Hop"]}],
                         "madeRoutes": [{"route": "WalkSwing", "link": "Walk"}])",
                      R"(, "madeAttackRoutes": {
                           "WalkSwing": {"steps": [{"link": "Stride", "entry": "At2"}]}})"),
              "");
    const PatternSetDesc set = Parsed();
    // The hop is judged where its last move brings the owner to rest: after 2 + 2 steps, 20 back.
    const PatternSetAvoidRouteDesc& avoid = set.patterns[0].avoidRoutes.at(0);
    EXPECT_EQ(avoid.cycleToAvoid, 4);
    EXPECT_EQ(avoid.xOffset, -20);
    EXPECT_EQ(avoid.xRangeFrom, -20);
    EXPECT_EQ(avoid.xRangeTo, 0);
    // A made route counts from frame 0 of Walk: frames 0 to 2 (9 steps, 16 on), the switch's 2,
    // the wind-up; its sweep is measured from where the stride link switches (16).
    const PatternSetMadeAttackRouteDesc& made = set.madeAttackRoutes.at(0);
    EXPECT_EQ(made.cycleToAttack, 12);
    EXPECT_EQ(made.xOffset, 23);
    EXPECT_EQ(made.attackMotionFrameIndex, 1);
    EXPECT_EQ(made.xRangeFrom, -16);
    EXPECT_EQ(made.xRangeTo, 7);
}

TEST_F(RouteGeometryTest, AWrittenValueMustAgreeWithTheMotions) {
    struct Case {
        const char* route;
        const char* message;
    };
    const Case cases[] = {
        {R"({"steps": ["Swing"], "cycle": 3, "x": 5, "xRange": [0, 5]})", ""},
        {R"({"steps": ["Swing"], "cycle": 6})",
         "F.json: patterns.Idle.attackRoutes[0].cycle: written 6, but the route's motions "
         "(ending in motion Swing) give 3"},
        {R"({"steps": ["Walk", "Swing"], "x": 4})",
         "patterns.Idle.attackRoutes[0].x: written 4, but the route's motions (ending in motion "
         "Swing) give 5"},
        {R"({"steps": ["Swing"], "xRange": [0, 48]})",
         "patterns.Idle.attackRoutes[0].xRange: written [0, 48], but the route's motions "
         "(ending in motion Swing) give [0, 5]"},
        {R"({"steps": ["Swing"], "attackFrames": {"from": 1, "to": 3}})",
         "patterns.Idle.attackRoutes[0].attackFrames: written frames 1–3, but the "
         "attack-active frames the route reaches are 1–2"},
        {R"({"steps": ["Swing"], "attr": ["Mirrored"]})",
         "patterns.Idle.attackRoutes[0].attr: written Mirrored, but the route's motions (ending "
         "in motion Swing) leave the owner facing the way it faced when the route began"},
        // The route never strikes: the hop has no attack-active frame.
        {R"({"steps": ["Hop"], "motion": "Hop"})",
         "patterns.Idle.attackRoutes[0]: motion Hop, entered at frame 0, has no attack-active "
         "frame from there on: the route never attacks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        Reset();
        const std::string message = Compile(std::string(R"("attackRoutes": [)") + c.route + "]");
        if (*c.message == 0) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST_F(RouteGeometryTest, AStepThatCannotPlayFailsAtThatStep) {
    // The stride link switches at the end of Walk's frame 2; an owner entering Walk at frame 3
    // would play past it and never switch.
    const std::string message = Compile(R"("attackRoutes": [{"steps": [
        "LateWalk", {"link": "Stride", "entry": "At2"}]}])");
    EXPECT_NE(message.find("patterns.Idle.attackRoutes[0].steps[1]: the owner reaches link "
                           "\"Stride\" of pattern Walk on frame 3 of motion Walk, after the "
                           "frame 2 it switches at: it would never switch"),
              std::string::npos)
        << message;
}

}  // namespace
