// CXMap is implemented across several files, one per concern; this one builds the multi-joint
// hammers' swing tables at load and swings the hammers during play.
//
// A hammer is a chain of map objects hanging one below the other: the joints, the last of them
// being the head. The joints' rotations (degrees) and accumulated moves carry the swing from
// step to step. Every joint turns only while it has not overtaken the one below it, and the
// joint that carries the head leads, so the chain swings as a whole and turns when that joint
// reaches its limit. Where each joint is at every step of a cycle is simulated once at load, so
// the play only looks its offsets up and the trap logic can foresee where the head will be.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "map/CXMap.h"
#include "map/HammerConst.h"
#include "map/MapObjGroupFlag.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/S_FRAME_INFO.h"

namespace {

// How far a joint reaches down, read from its motion's first frame: the feet rect's y2 less
// the origin's x, plus 1.
float JointLength(const CXMapObj* joint) {
    const S_FRAME_INFO* f = joint->GetMotion()->GetMotionFrame(0)->GetFrameInfo()->GetFrameInfo();
    return f->feetRect.y2 - f->originX + 1;
}

// The head's attack rect where the head is now drawn from (position plus accumulated move).
POS_RECT HeadAttackRect(const CXMapObj* head) {
    const POS_RECT& a = head->GetFrameInfo()->GetFrameInfo()->attackRect;
    const float x = head->GetPos()->x + head->GetCurMove()->x;
    const float y = head->GetPos()->y + head->GetCurMove()->y;
    return {x + a.x1, y + a.y1, x + a.x2, y + a.y2};
}

void Include(POS_RECT* box, const POS_RECT& r) {
    box->x1 = std::min(box->x1, r.x1);
    box->y1 = std::min(box->y1, r.y1);
    box->x2 = std::max(box->x2, r.x2);
    box->y2 = std::max(box->y2, r.y2);
}

}  // namespace

bool CXMap::SwingHammerJoints(int first, int head, float* direction, float step) {
    bool turned = false;
    for (int k = first; k < head; ++k) {
        CXMapObj* joint = m_mapObjs[static_cast<size_t>(k)].get();
        const float below = m_mapObjs[static_cast<size_t>(k) + 1]->GetRotation();
        const bool last = k == head - 1;
        const float limit = kHammerJointLimitDegrees * static_cast<float>(k - first + 1);
        if (*direction < 0) {
            if (!last && joint->GetRotation() > below) continue;
            joint->AddRotation(step);
            if (joint->GetRotation() <= limit) continue;
            joint->SetRotation(limit);
        } else {
            if (!last && joint->GetRotation() < below) continue;
            joint->AddRotation(-step);
            if (joint->GetRotation() >= -limit) continue;
            joint->SetRotation(-limit);
        }
        if (last) {
            *direction = -*direction;
            turned = true;
        }
    }
    return turned;
}

void CXMap::SetHammerJointOffsets(int first, int head) {
    // Each joint's own offset: where its lower end has gone as it turned about its upper end.
    for (int k = first; k < head; ++k) {
        CXMapObj* joint = m_mapObjs[static_cast<size_t>(k)].get();
        const float length = JointLength(joint);
        const float theta = joint->GetRotation() * kHammerPi / 180.0f;
        joint->InitMove();
        joint->AddMove(-length * std::sin(theta), length * std::cos(theta) - length);
    }
    m_mapObjs[static_cast<size_t>(head)]->InitMove();
    // Then every joint also follows the joints above it: from the head upwards, so those above
    // still hold their own offsets when they are added.
    for (int k = head; k > first; --k) {
        CXMapObj* joint = m_mapObjs[static_cast<size_t>(k)].get();
        for (int j = first; j < k; ++j) {
            const POS_POINT* own = m_mapObjs[static_cast<size_t>(j)]->GetCurMove();
            joint->AddMove(2 * own->x, 2 * own->y);
        }
    }
}

int CXMap::InitGroupMultiJointHammer(const std::string& fileName) {
    size_t hammerCount = 0;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const S_MAP_OBJ_GROUP& group = m_groups[g];
        if (!(group.flags & kGroupHammer)) continue;
        const int objects = group.lastObject - group.firstObject + 1;
        if (objects < 2) {
            engine::Log::WriteLine(fileName + ": group " + std::to_string(g) +
                                   ": a hammer needs at least two objects (a joint and its "
                                   "head), has " +
                                   std::to_string(objects));
            return 0;
        }
        ++hammerCount;
    }
    // Sized once and filled in place: a trap info's head table points into its own tables.
    m_trapInfos.clear();
    m_trapInfos.resize(hammerCount);

    size_t t = 0;
    for (S_MAP_OBJ_GROUP& group : m_groups) {
        if (!(group.flags & kGroupHammer)) continue;
        S_MAP_OBJ_GROUP_TRAP_INFO& info = m_trapInfos[t++];
        const int first = group.firstObject;
        const int head = group.lastObject;
        CXMapObj* headObj = m_mapObjs[static_cast<size_t>(head)].get();
        const auto resetRotations = [&] {
            for (int k = first; k <= head; ++k)
                m_mapObjs[static_cast<size_t>(k)]->SetRotation(0);
        };
        const auto isCycleDone = [&] {
            return group.speed > 0 && m_mapObjs[static_cast<size_t>(first)]->GetRotation() == 0;
        };
        info.sweptBox = HeadAttackRect(headObj);

        // The cycle's length: swing from the rest position until the chain is back at it.
        group.speed = 1;
        resetRotations();
        int steps = 0;
        do {
            SwingHammerJoints(first, head, &group.speed, m_hammerSwingStep);
            ++steps;
        } while (!isCycleDone());
        resetRotations();
        info.jointCount = head - first + 1;
        info.firstJoint = first;
        info.head = headObj;
        info.stepsPerCycle = steps;
        info.direction = 1;
        info.curStep = -1;
        info.swingStep = m_hammerSwingStep;
        info.jointOffsets.assign(static_cast<size_t>(info.jointCount),
                                 std::vector<POS_POINT>(static_cast<size_t>(steps)));
        info.headOffsets = &info.jointOffsets.back();

        // The same swing again, recording every joint's offset and the head's reach.
        group.speed = 1;
        for (int l = 0; l < steps; ++l) {
            if (SwingHammerJoints(first, head, &group.speed, m_hammerSwingStep)) info.turnStep = l;
            SetHammerJointOffsets(first, head);
            for (int k = first; k <= head; ++k) {
                info.jointOffsets[static_cast<size_t>(k - first)][static_cast<size_t>(l)] =
                    *m_mapObjs[static_cast<size_t>(k)]->GetCurMove();
            }
            Include(&info.sweptBox, HeadAttackRect(headObj));
        }
        resetRotations();
    }
    return 1;
}

void CXMap::ProcessGroupMultiJointHammer() {
    for (S_MAP_OBJ_GROUP_TRAP_INFO& info : m_trapInfos) {
        if (++info.curStep >= info.stepsPerCycle) info.curStep = 0;
        const size_t step = static_cast<size_t>(info.curStep);
        const int first = info.firstJoint;
        const int head = first + info.jointCount - 1;
        SwingHammerJoints(first, head, &info.direction, info.swingStep);
        for (int k = first; k < head; ++k) {
            CXMapObj* joint = m_mapObjs[static_cast<size_t>(k)].get();
            const POS_POINT& offset = info.jointOffsets[static_cast<size_t>(k - first)][step];
            joint->InitMove();
            joint->AddMove(offset.x, offset.y);
        }
        info.head->AddRotation(info.direction * kHammerHeadSpinDegrees);
        const POS_POINT& offset = (*info.headOffsets)[step];
        info.head->InitMove();
        info.head->AddMove(offset.x, offset.y);
    }
}
