/*
 * Gives the figure tests their shared input: the shipped styles read from the content folder, a
 * small marker style built from JSON in memory, and a set of sample poses. Tests usually pick a
 * kind, load its style and paint the poses made for that same kind, since the last pose may need
 * the kind's own prop. Styles and poses are built afresh on each call, so a test can change its
 * copy without touching another's. The printing functions at the top only serve failure messages.
 */
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/art/FigureStyle.h"
#include "content/art/FrameGeometry.h"
#include "content/art/Pose.h"

namespace content {
// Readable rects in test failures.
inline void PrintTo(const FrameRect& r, std::ostream* os) {
    *os << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
}
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads have
// to stay in content. A box from 3 to 10 across and 0 to 7 down prints as [3..10 x 0..7].
inline void PrintTo(const PixelBox& b, std::ostream* os) {
    *os << "[" << b.x1 << ".." << b.x2 << " x " << b.y1 << ".." << b.y2 << "]";
}
}  // namespace content

namespace figure_test {

// The first parent_path drops the file name, the second leaves tests and the third the root of the
// source tree. Moving this header to another depth breaks the count, and if the compiler was given
// a relative path the result depends on the working directory.
inline std::filesystem::path FiguresDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
           "figures";
}

inline content::FigureStyle LoadKind(const std::string& kind) {
    return content::FigureStyle::Load((FiguresDir() / (kind + ".json")).string());
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name added here needs a JSON file in the figures folder, and a branch in
// SamplePoses if it has a weapon.
inline const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kKinds = {"X", "B", "D", "A"};
    return kKinds;
}

// A plain figure whose feet and front hand have colours of their own and no outline or
// shading, so the test can find them in the picture. The ankle and wrist lie deep inside the
// foot and hand shapes, and nothing else is drawn over them.
inline nlohmann::json MarkerStyleJson() {
    // A name ending in "_*" stands for a back and a front copy, and a pair of layers is given as
    // back, then front. Y grows downwards from the pelvis: the ankle is at 2 + 14 + 14 = 30 and
    // the sole at 33.5, while the head's centre is at -30 and its top at -35, so the figure stands
    // 68.5 high. The stick's layer, 49, keeps it just behind the front arm at 50.
    return nlohmann::json::parse(R"({
      "name": "T", "outline": {"width": 0}, "back": {"amount": 0},
      "shading": {"highlightAmount": 0, "shadowAmount": 0}, "grip": [0.5, 2],
      "palette": {"body": "#000000", "footB": "#ff0000", "footF": "#00ff00",
                  "handF": "#0000ff"},
      "joints": [
        {"name": "pelvis"},
        {"name": "spine", "parent": "pelvis", "at": [0, -10]},
        {"name": "chest", "parent": "spine", "at": [0, -12]},
        {"name": "neck", "parent": "chest", "at": [0, -2]},
        {"name": "head", "parent": "neck", "at": [0, -6]},
        {"name": "shoulder_*", "parent": "chest", "at": [0, 1]},
        {"name": "elbow_*", "parent": "shoulder_*", "at": [0, 10]},
        {"name": "hand_*", "parent": "elbow_*", "at": [0, 9]},
        {"name": "hip_*", "parent": "pelvis", "at": [0, 2]},
        {"name": "knee_*", "parent": "hip_*", "at": [0, 14]},
        {"name": "foot_*", "parent": "knee_*", "at": [0, 14]}
      ],
      "parts": [
        {"name": "torso", "layer": 20, "shapes": [
          {"capsule": ["pelvis", "chest"], "radius": 4, "color": "body"},
          {"circle": [0, 0], "radius": 5, "joint": "head", "color": "body"}]},
        {"name": "leg", "sides": true, "layer": [10, 40], "shapes": [
          {"capsule": ["hip_*", "knee_*"], "radius": 2.5, "color": "body"},
          {"capsule": ["knee_*", "foot_*"], "radius": [2.5, 1], "color": "body"},
          {"polygon": [[-3, -2.5], [2.5, -2.5], [7, 1], [7, 3.5], [-3, 3.5]], "joint": "foot_*",
           "color": "footF", "color_b": "footB", "tag": "foot"}]},
        {"name": "arm", "sides": true, "layer": [15, 50], "shapes": [
          {"capsule": ["shoulder_*", "elbow_*"], "radius": 1.8, "color": "body"},
          {"capsule": ["elbow_*", "hand_*"], "radius": [1.8, 1], "color": "body"},
          {"circle": [0.5, 2], "radius": 3, "joint": "hand_*", "color": "handF",
           "color_b": "body", "tag": "hand"}]},
        {"name": "stick", "prop": true, "shown": false, "layer": 49, "shapes": [
          {"capsule": [[3, 2], [20, 2]], "radius": 1, "joint": "hand_f", "color": "body"}]}
      ]})");
}

// No file is read here; "marker.json" is only the name that errors would report.
inline content::FigureStyle MarkerStyle() {
    return content::FigureStyle::FromJson(MarkerStyleJson(), "marker.json");
}

// Poses that every kind can take: standing, moving, fighting, airborne and hanging, covering
// each frame role. The prop poses use the kind's own prop.
inline std::vector<content::Pose> SamplePoses(const std::string& kind) {
    // Angles are in degrees relative to the parent joint, and positive ones swing a hanging limb
    // forward. Where hip, knee and foot add up to 0 the sole is level, as in "stand" with 5 - 4 -
    // 1 and "crouch" with 95 - 135 + 40. Keep the order in mind when adding poses: the sheet demo
    // shows the first two of each kind side by side and enlarges the first four.
    static const char* const kPoses = R"([
      {"name": "stand", "angles": {"shoulder_f": 6, "elbow_f": 14, "shoulder_b": -6,
        "elbow_b": 18, "hip_f": 5, "knee_f": -4, "foot_f": -1, "hip_b": -5, "knee_b": -3,
        "foot_b": 8}},
      {"name": "walk", "angles": {"spine": -3, "neck": 3, "shoulder_f": -24, "elbow_f": 30,
        "shoulder_b": 24, "elbow_b": 26, "hip_f": 28, "knee_f": -6, "foot_f": -14,
        "hip_b": -22, "knee_b": -20, "foot_b": 30}},
      {"name": "run", "angles": {"spine": -14, "neck": 12, "shoulder_f": -55, "elbow_f": 95,
        "shoulder_b": 50, "elbow_b": 80, "hip_f": 62, "knee_f": -80, "foot_f": 12,
        "hip_b": -38, "knee_b": -52, "foot_b": 40}},
      {"name": "punch", "attack": ["arm_f"], "angles": {"spine": -10, "chest": -4,
        "neck": 14, "shoulder_f": 92, "elbow_f": 2, "shoulder_b": 40, "elbow_b": 115,
        "hip_f": 22, "knee_f": -18, "foot_f": -4, "hip_b": -28, "knee_b": -6, "foot_b": 34}},
      {"name": "kick", "attack": ["leg_f"], "angles": {"spine": 16, "neck": -12,
        "shoulder_f": 40, "elbow_f": 100, "shoulder_b": -30, "elbow_b": 90, "hip_f": 100,
        "knee_f": -6, "foot_f": -48, "hip_b": -8, "knee_b": -12, "foot_b": 20}},
      {"name": "crouch", "angles": {"spine": -28, "neck": 24, "shoulder_f": 35,
        "elbow_f": 60, "shoulder_b": 10, "elbow_b": 70, "hip_f": 95, "knee_f": -135,
        "foot_f": 40, "hip_b": 70, "knee_b": -140, "foot_b": 70}},
      {"name": "jump", "angles": {"spine": -5, "shoulder_f": 150, "elbow_f": 20,
        "shoulder_b": 120, "elbow_b": 30, "hip_f": 75, "knee_f": -95, "foot_f": -5,
        "hip_b": 15, "knee_b": -85, "foot_b": -10}},
      {"name": "hit", "angles": {"spine": 18, "neck": -16, "head": 10, "shoulder_f": -40,
        "elbow_f": 50, "shoulder_b": -60, "elbow_b": 40, "hip_f": 20, "knee_f": -30,
        "foot_f": 10, "hip_b": -15, "knee_b": -10, "foot_b": 25}},
      {"name": "ledge", "ledge": "hand_f", "angles": {"spine": 4, "shoulder_f": 172,
        "elbow_f": -6, "shoulder_b": 164, "elbow_b": -4, "hip_f": 12, "knee_f": -14,
        "foot_f": -25, "hip_b": -6, "knee_b": -20, "foot_b": -30}},
      {"name": "bar", "bar": true, "angles": {"shoulder_f": 178, "elbow_f": -4,
        "shoulder_b": 170, "elbow_b": -2, "hand_f": 90, "hand_b": 90, "hip_f": 8, "knee_f": -10,
        "foot_f": -20, "hip_b": -4, "knee_b": -14, "foot_b": -24}}
    ])";
    std::vector<content::Pose> poses;
    const nlohmann::json all = nlohmann::json::parse(kPoses);
    // The index is passed as the path, so an error in one of these poses names its place in the
    // list.
    for (size_t i = 0; i < all.size(); ++i)
        poses.push_back(content::Pose::FromJson(all[i], "poses", std::to_string(i)));
    // A swing with the kind's weapon, where it has one.
    const std::string prop = kind == "X"   ? "blade"
                             : kind == "B" ? "knife"
                             : kind == "D" ? "club"
                                           : "";
    // Kinds without a weapon get the ten common poses, the others an eleventh at the end.
    if (!prop.empty()) {
        nlohmann::json swing = nlohmann::json::parse(R"({"name": "swing", "angles": {
            "spine": -8, "neck": 10, "shoulder_f": 125, "elbow_f": -25, "hand_f": -40,
            "shoulder_b": -20, "elbow_b": 60, "hip_f": 30, "knee_f": -24, "foot_f": -6,
            "hip_b": -26, "knee_b": -8, "foot_b": 34}})");
        // The braces make a JSON array with one string, so for kind B both keys hold ["knife"].
        // They are filled in after parsing because the name differs from kind to kind.
        swing["props"] = {prop};
        swing["attack"] = {prop};
        poses.push_back(content::Pose::FromJson(swing, "poses", "swing"));
    }
    return poses;
}

}  // namespace figure_test
