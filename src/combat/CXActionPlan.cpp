/*
 * Points each entry of a step table at the plan's own record once, at construction, and fills
 * single records through that table.
 */
#include "combat/CXActionPlan.h"

CXActionPlan::CXActionPlan() {
    // These pointers lead into this very object, so a member-wise copy would still refer to the
    // source's records.
    for (std::size_t i = 0; i < m_step.size(); ++i)
        m_step[i] = &m_info[i];
}

void CXActionPlan::SetActionPlanInfo(int i, float x, float y, const CXMotionFrame* frame,
                                     const CXPattern* pattern, uint32_t state, float direction) {
    S_ACTION_PLAN_INFO* step = GetActionPlanInfo(i);
    step->x = x;
    step->y = y;
    step->motionFrame = frame;
    step->pattern = pattern;
    step->state = state;
    step->direction = direction;
}
