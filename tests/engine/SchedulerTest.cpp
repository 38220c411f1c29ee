/*
 * Steps a scheduler by hand with made-up frame times and counts or records the callbacks it makes.
 * Callbacks are identified by a target and a key, and the tests cover delay, interval, repeat
 * count, pausing, replacement and changes made from inside a running callback. Each test owns its
 * scheduler, so no state is shared.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Scheduler;

// Targets are only identities for the scheduler; a fake address per target is enough.
engine::Node* Target(int n) {
    // Use n from 1 up: that gives distinct, non-null pointers such as 16 and 32. They must not be
    // dereferenced.
    return reinterpret_cast<engine::Node*>(static_cast<uintptr_t>(16 * n));
}

TEST(Scheduler, EveryFrameReceivesTheFrameTime) {
    Scheduler s;
    std::vector<float> calls;
    s.Schedule(Target(1), "tick", [&](float dt) { calls.push_back(dt); });
    s.Update(0.016f);
    s.Update(0.033f);
    EXPECT_EQ(calls, (std::vector<float>{0.016f, 0.033f}));
}

TEST(Scheduler, OnceRunsAfterItsDelayWithTheElapsedTime) {
    Scheduler s;
    std::vector<float> calls;
    // The trailing numbers are interval 0, repeat 0 and delay 0.5, which together mean a single
    // call.
    s.Schedule(
        Target(1), "once", [&](float dt) { calls.push_back(dt); }, 0, 0, 0.5f);
    for (int i = 0; i < 7; ++i)
        s.Update(0.1f);  // due on the fifth or sixth step
    ASSERT_EQ(calls.size(), 1u);
    // The callback gets the time since scheduling, about 0.5, and not the last step of 0.1. The
    // margin covers rounding in the summed steps.
    EXPECT_GE(calls[0], 0.5f - 1e-5f);
    EXPECT_FALSE(s.IsScheduled(Target(1), "once"));
}

TEST(Scheduler, IntervalAndRepeatCount) {
    Scheduler s;
    int calls = 0;
    s.Schedule(
        Target(1), "rep", [&](float) { ++calls; }, 0.25f, 2);
    // Two seconds leave room for far more than three calls at 0.25 apart, so it is the repeat
    // count that ends them.
    for (int i = 0; i < 20; ++i)
        s.Update(0.1f);
    EXPECT_EQ(calls, 3);  // repeat 2 = three calls in all
}

TEST(Scheduler, PausedTargetsWaitAndResume) {
    Scheduler s;
    int calls = 0;
    // The final true adds the callback already paused. Of the three updates below only the one
    // between resume and pause may reach it.
    s.Schedule(
        Target(1), "tick", [&](float) { ++calls; }, 0, Scheduler::kRepeatForever, 0, true);
    s.Update(0.1f);
    EXPECT_EQ(calls, 0);
    s.ResumeTarget(Target(1));
    s.Update(0.1f);
    s.PauseTarget(Target(1));
    s.Update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleDuringUpdate) {
    Scheduler s;
    std::vector<std::string> order;
    // The callback removes itself while it is running, removes one still due in this update and
    // adds a new one, so the scheduler's list changes in the middle of its walk.
    s.Schedule(Target(1), "a", [&](float) {
        order.push_back("a");
        s.Unschedule(Target(1), "a");
        s.Unschedule(Target(2), "b");  // later in the same update: must not run
        s.Schedule(Target(3), "c", [&](float) { order.push_back("c"); });
    });
    s.Schedule(Target(2), "b", [&](float) { order.push_back("b"); });
    s.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));  // c starts next frame
    s.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST(Scheduler, SchedulingTheSameKeyReplacesIt) {
    Scheduler s;
    int first = 0;
    int second = 0;
    s.Schedule(Target(1), "k", [&](float) { ++first; });
    s.Schedule(Target(1), "k", [&](float) { ++second; });
    s.Update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    s.UnscheduleAllFor(Target(1));
    s.Update(0.1f);
    EXPECT_EQ(second, 1);
}

}  // namespace
