#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/art/Vec2.h"

namespace content {

// The joints of a figure kind as a tree rooted at the pelvis. Every joint carries a frame (a
// rotation and a position); at rest every frame is aligned with the figure (x forward, y down)
// and a joint sits at its offset in its parent's frame. A pose turns joints: turning a joint
// turns its frame and so everything hanging from it, e.g. the knee's angle swings the shin and
// the foot, the hip's the whole leg.
class Skeleton {
public:
    struct Joint {
        std::string name;
        int parent = -1;  // -1 for the root only
        Vec2 at;          // offset in the parent's frame, pixels
        float rest = 0;   // degrees added to the pose's angle
    };

    // The joints every figure has (front and back limbs end in _f and _b).
    static const std::vector<std::string>& RequiredJoints();

    // Joints in "joints" as an array, parents before children:
    //   {"name": "knee_*", "parent": "hip_*", "at": [0, 26], "rest": 0, "at_b": [...]}
    // A name with "*" stands for both sides (_b and _f, each with its own parent); "at_b" and
    // "at_f" give one side its own offset. Faults name file and JSON path.
    static Skeleton FromJson(const nlohmann::json& joints, const std::string& file,
                             const std::string& path);

    // Adds a joint whose parent is an earlier joint (-1 for the first, the root); throws
    // std::invalid_argument otherwise.
    void Add(Joint joint);
    int Find(const std::string& name) const;
    const std::vector<Joint>& Joints() const { return m_joints; }

    // Every joint's frame for the given angles (degrees, by joint name; missing joints are 0),
    // with the root at rootPosition. Frames map a joint's local coordinates to figure space.
    std::vector<RigidTransform> Solve(const std::map<std::string, float>& angles,
                                      Vec2 rootPosition) const;

private:
    std::vector<Joint> m_joints;
    std::map<std::string, int> m_index;
};

}  // namespace content
