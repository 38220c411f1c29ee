/*
 * Checks how joint angles become positions and how styles and poses are read from JSON. The
 * skeleton test solves a small hand-built limb whose results can be worked out on paper. The style
 * tests read the marker style from the support header, then spoil one spot of its JSON per case
 * and compare the file, path and reason of the ContentError thrown. The pose test treats good and
 * bad pose texts the same way, so a change to the marker JSON or to the wording of an error has to
 * be matched here.
 */
#include "content/art/FigureStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "content/Diagnostics.h"
#include "content/art/Pose.h"
#include "content/art/Skeleton.h"

namespace {

using content::ContentError;
using content::Skeleton;
using content::Vec2;
using nlohmann::json;

// The tolerance is needed because turning by an angle goes through float sines and cosines, which
// seldom land exactly on whole numbers.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

TEST(Skeleton, PositiveAnglesSwingAHangingLimbForward) {
    Skeleton s;
    // The fields are the name, the parent's index, the offset from the parent and the rest angle.
    // Parents are given by index, so the order of the Add calls matters.
    s.Add({"pelvis", -1, {}, 0});
    s.Add({"hip", 0, {0, 2}, 0});
    s.Add({"knee", 1, {0, 10}, 0});
    s.Add({"foot", 2, {0, 10}, 0});
    // The skeleton is captured by reference and solved anew on each call, so a joint added later
    // is seen too. The root is placed at (5, 5).
    const auto at = [&s](const std::map<std::string, float>& angles, const char* joint) {
        return s.Solve(angles, Vec2{5, 5})[static_cast<size_t>(s.Find(joint))].offset;
    };
    // Y grows downwards, so the straight limb ends at 5 + 2 + 10 + 10 = 27.
    ExpectNear(at({}, "foot"), {5, 27});
    // The hip's angle swings the thigh and everything below it: 90 points it forward (+x).
    ExpectNear(at({{"hip", 90}}, "knee"), {15, 7});
    // The hip itself stays at (5, 7), since a joint's angle turns only what hangs from it; thigh
    // and shin then lie level and reach x = 5 + 10 + 10 = 25.
    ExpectNear(at({{"hip", 90}}, "foot"), {25, 7});
    // The knee's angle is relative to the thigh: -90 brings the shin back down.
    ExpectNear(at({{"hip", 90}, {"knee", -90}}, "foot"), {15, 17});
    // The root's angle turns the whole figure about the root.
    ExpectNear(at({{"pelvis", 180}}, "foot"), {5, -17});
    // A rest angle adds to the pose's.
    s.Add({"toe", 3, {0, 4}, 90});
    // The toe's own rest angle does not move the toe, which hangs 4 below the foot at 27 + 4 = 31.
    // The next check shows the turn in its direction instead: down becomes forward.
    ExpectNear(at({}, "toe"), {5, 31});
    EXPECT_NEAR(s.Solve({}, Vec2{})[4].Rotate(Vec2{0, 1}).x, 1.0f, 1e-5);
}

TEST(FigureStyle, SidesExpandAndPartsDrawBackToFront) {
    const content::FigureStyle style = figure_test::MarkerStyle();
    // The order follows the layers, not the JSON: leg_b 10, arm_b 15, torso 20, leg_f 40, stick
    // 49, arm_f 50.
    std::vector<std::string> order;
    for (const content::FigurePartDef& p : style.Parts())
        order.push_back(p.name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"leg_b", "arm_b", "torso", "leg_f", "stick", "arm_f"}));
    EXPECT_TRUE(style.HasTag("foot_b"));
    EXPECT_TRUE(style.HasTag("hand_f"));
    EXPECT_TRUE(style.FindPart("stick")->prop);
    EXPECT_FALSE(style.FindPart("stick")->body);
    EXPECT_EQ(style.GetSkeleton()
                  .Joints()[static_cast<size_t>(style.GetSkeleton().Find("knee_b"))]
                  .parent,
              style.GetSkeleton().Find("hip_b"));
    // The back foot has its own colour; other back shapes are the front's, darkened.
    const content::FigureShapeDef& foot = style.FindPart("leg_b")->shapes[2];
    // One shape definition carries the colours of both sides, and the side passed in picks between
    // them, even on a shape taken from leg_b.
    EXPECT_EQ(style.Colour(foot, "b", 0), (content::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(style.Colour(foot, "f", 0), (content::Rgba{0, 255, 0, 255}));

    const content::FigureStyle a = figure_test::LoadKind("A");
    ASSERT_GE(a.VariantCount(), 3);
    const content::FigureShapeDef& suit = a.FindPart("torso")->shapes[0];
    EXPECT_NE(a.Colour(suit, "", 0), a.Colour(suit, "", 1));
    EXPECT_NE(a.Colour(suit, "b", 1), a.Colour(suit, "", 1));
}

// The path must match exactly, but the reason need only occur somewhere in the error's text.
struct StyleFault {
    const char* what;
    std::function<void(json&)> spoil;
    std::string path;
    std::string reason;
};

TEST(FigureStyle, FaultsNameTheFileAndPath) {
    // The indexes count entries of the marker JSON before its sides are expanded: joints[10] is
    // "foot_*" and parts[1] is the leg. Reordering that JSON breaks these cases.
    const std::vector<StyleFault> cases = {
        {"missing joint", [](json& j) { j["joints"].erase(10); }, "joints",
         "missing joint \"foot_b\""},
        {"child first", [](json& j) { std::swap(j["joints"][1], j["joints"][2]); }, "joints[1]",
         "parent \"spine\" is not defined before it"},
        {"unknown joint", [](json& j) { j["parts"][1]["shapes"][0]["capsule"][1] = "knee"; },
         "parts[1].shapes[0].capsule", "unknown joint \"knee\""},
        {"unknown colour", [](json& j) { j["parts"][0]["shapes"][0]["color"] = "bdy"; },
         "parts[0].shapes[0]", "unknown colour \"bdy\""},
        {"two kinds", [](json& j) { j["parts"][0]["shapes"][1]["polygon"] = json::array(); },
         "parts[0].shapes[1]", "a shape is one of"},
        {"no foot", [](json& j) { j["parts"][1]["shapes"][2].erase("tag"); }, "parts",
         "no shape is tagged \"foot_b\""},
        {"bad layer", [](json& j) { j["parts"][1]["layer"] = "front"; }, "parts[1].layer",
         "expected a number or [back, front]"},
        {"bad point", [](json& j) { j["parts"][1]["shapes"][2]["polygon"][0] = {1}; },
         "parts[1].shapes[2].polygon[0]", "expected [x, y]"},
        {"variant key",
         [](json& j) {
             j["variants"] = {{{"name", "v"}, {"palette", {{"sky", "#000000"}}}}};
         },
         "variants[0].palette.sky", "not a colour of the base palette"},
    };
    for (const StyleFault& c : cases) {
        SCOPED_TRACE(c.what);
        json source = figure_test::MarkerStyleJson();
        c.spoil(source);
        try {
            content::FigureStyle::FromJson(source, "t.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "t.json");
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
}

TEST(Pose, ReadsRolesAndRejectsTwoAtOnce) {
    const content::Pose bar = content::Pose::FromJson(
        json::parse(R"({"angles": {"hip_f": 10}, "bar": "hand_b", "origin": [null, 4]})"), "p.json",
        "poses[0]");
    EXPECT_EQ(bar.role, content::Pose::Role::Bar);
    EXPECT_EQ(bar.hand, "hand_b");
    EXPECT_FALSE(bar.originX.has_value());
    // An empty optional never equals a number, so this also proves that the height was set.
    EXPECT_EQ(bar.originY, 4.0f);
    EXPECT_EQ(bar.angles.at("hip_f"), 10.0f);

    // When two roles clash the error names the pose itself; a bad value is reported at its own
    // key.
    const std::vector<std::pair<const char*, std::string>> faults = {
        {R"({"attack": ["arm_f"], "ledge": true})", "poses[0]"},
        {R"({"attack": []})", "poses[0].attack"},
        {R"({"ledge": 3})", "poses[0].ledge"},
        {R"({"angles": {"hip_f": "up"}})", "poses[0].angles.hip_f"},
        {R"({"origin": [1]})", "poses[0].origin"},
    };
    for (const auto& [text, path] : faults) {
        SCOPED_TRACE(text);
        try {
            content::Pose::FromJson(json::parse(text), "p.json", "poses[0]");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Path(), path);
        }
    }
}

}  // namespace
