#include "combat/CXActionPlan.h"

#include <gtest/gtest.h>

#include <set>

// Opponents walk a plan through its step pointers, so each must reach its own record, and a
// fresh plan must read as "no forecast" with no window.
TEST(CXActionPlan, FreshPlanHasNoForecastAndOneRecordPerStep) {
    CXActionPlan plan;
    EXPECT_EQ(plan.GetCountStep(), 0);
    EXPECT_EQ(plan.GetAttr(), kPlanKindNone);
    EXPECT_EQ(plan.GetAttackStartStep(), -1);
    EXPECT_EQ(plan.GetAttackEndStep(), -1);
    std::set<const S_ACTION_PLAN_INFO*> records;
    for (int i = 0; i < CXActionPlan::kMaxStep; ++i)
        records.insert(plan.GetActionPlanInfo(i));
    EXPECT_EQ(records.size(), static_cast<size_t>(CXActionPlan::kMaxStep));
    EXPECT_EQ(records.count(nullptr), 0u);
}

TEST(CXActionPlan, SetActionPlanInfoWritesOnlyItsStep) {
    CXActionPlan plan;
    plan.SetActionPlanInfo(47, POS_POINT{3.5f, -2}, nullptr, nullptr, 0x20000000u, -1);
    const S_ACTION_PLAN_INFO* last = plan.GetActionPlanInfo(47);
    EXPECT_EQ(last->x, 3.5f);
    EXPECT_EQ(last->y, -2);
    EXPECT_EQ(last->state, 0x20000000u);
    EXPECT_EQ(last->direction, -1);
    EXPECT_EQ(plan.GetActionPlanInfo(46)->state, 0u);
    EXPECT_EQ(plan.GetActionPlanInfo(46)->direction, 1);
}
