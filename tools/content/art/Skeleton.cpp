/*
 * Builds a figure's joint tree from JSON and turns a pose's angles into one frame per joint.
 * Joints lie in a flat vector with each parent ahead of its children, and an index maps names to
 * positions in it. Add refuses a joint that breaks this order, and Solve depends on it to finish
 * in a single forward pass. The frames come back in the same order, so a position from Find also
 * picks the joint's frame.
 */
#include "content/art/Skeleton.h"

#include <stdexcept>

#include "content/Diagnostics.h"
#include "content/art/JsonRead.h"

namespace content {

const std::vector<std::string>& Skeleton::RequiredJoints() {
    static const std::vector<std::string> kNames = {
        "pelvis",  "spine",  "chest", "neck",   "head",   "shoulder_b",
        "elbow_b", "hand_b", "hip_b", "knee_b", "foot_b", "shoulder_f",
        "elbow_f", "hand_f", "hip_f", "knee_f", "foot_f",
    };
    return kNames;
}

void Skeleton::Add(Joint joint) {
    const bool root = m_joints.empty();
    if (root ? joint.parent != -1
             : joint.parent < 0 || joint.parent >= static_cast<int>(m_joints.size())) {
        throw std::invalid_argument("joint " + joint.name + ": parent " +
                                    std::to_string(joint.parent) + " is not an earlier joint");
    }
    // The index entry comes first: the size is still the new joint's position, and its name has
    // not been moved away yet.
    m_index[joint.name] = static_cast<int>(m_joints.size());
    m_joints.push_back(std::move(joint));
}

int Skeleton::Find(const std::string& name) const {
    const auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

Skeleton Skeleton::FromJson(const nlohmann::json& joints, const std::string& file,
                            const std::string& path) {
    if (!joints.is_array() || joints.empty())
        throw ContentError(file, path, "expected a non-empty array of joints");
    Skeleton s;
    for (size_t i = 0; i < joints.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const nlohmann::json& j = joints[i];
        if (!j.is_object()) throw ContentError(file, at, "expected an object");
        const std::string name = ReadString(j, "name", file, at);
        const std::string parent = j.contains("parent") ? ReadString(j, "parent", file, at) : "";
        const bool sided = name.find('*') != std::string::npos;
        const std::vector<std::string> sides =
            sided ? std::vector<std::string>{"b", "f"} : std::vector<std::string>{""};
        // Both halves of a starred entry are added before the next entry is read, so a later
        // "knee_*" finds both hips in place. A starred entry cannot come first: its b half would
        // be the root, leaving the f half without a parent.
        for (const std::string& side : sides) {
            Joint joint;
            joint.name = SideName(name, side);
            joint.at = ReadVec2(j, "at", Vec2{}, file, at);
            if (!side.empty()) joint.at = ReadVec2(j, "at_" + side, joint.at, file, at);
            joint.rest = ReadFloat(j, "rest", 0.0f, file, at);
            if (s.Find(joint.name) >= 0)
                throw ContentError(file, at, "joint \"" + joint.name + "\" defined twice");
            if (s.m_joints.empty()) {
                if (!parent.empty())
                    throw ContentError(file, at, "the first joint is the root and has no parent");
            } else {
                const std::string parentName = SideName(parent, side);
                joint.parent = s.Find(parentName);
                if (parent.empty())
                    throw ContentError(file, at, "only the first joint may lack a parent");
                if (joint.parent < 0)
                    throw ContentError(file, at,
                                       "parent \"" + parentName + "\" is not defined before it");
            }
            s.Add(std::move(joint));
        }
    }
    if (s.m_joints[0].name != "pelvis")
        throw ContentError(file, path, "the root joint must be \"pelvis\"");
    for (const std::string& required : RequiredJoints()) {
        if (s.Find(required) < 0)
            throw ContentError(file, path, "missing joint \"" + required + "\"");
    }
    return s;
}

// Adds each joint's rest and pose angle to its parent's total turn: with rests at 0 and the pelvis
// and hip's other parents unturned, hip_f 80 and knee_f -30 leave the knee's frame at 50 degrees.
// Angles for unknown names are ignored.
std::vector<RigidTransform> Skeleton::Solve(const std::map<std::string, float>& angles,
                                            Vec2 rootPosition) const {
    std::vector<RigidTransform> frames(m_joints.size());
    std::vector<float> turns(m_joints.size(), 0.0f);
    for (size_t i = 0; i < m_joints.size(); ++i) {
        const Joint& joint = m_joints[i];
        const auto it = angles.find(joint.name);
        const float own = joint.rest + (it == angles.end() ? 0.0f : it->second);
        Vec2 position = rootPosition;
        float turn = own;
        if (joint.parent >= 0) {
            // A joint's own turn does not move it, only what hangs from it: a parent at (10, 20)
            // turned 90 degrees puts a child with offset (0, 26) at (36, 20).
            position = frames[joint.parent].Apply(joint.at);
            turn += turns[joint.parent];
        }
        turns[i] = turn;
        frames[i] = RigidTransform::FromDegrees(turn, position);
    }
    return frames;
}

}  // namespace content
