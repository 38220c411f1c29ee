/*
 * Sends raw touches, identified by arbitrary 64-bit keys, through a dispatcher and checks what its
 * listeners receive. The dispatcher gives each live touch a small id, tracks its positions and
 * calls the listeners in the order they were added. Recording handlers append each call to a
 * shared log, which tests compare as short text lines or inspect touch by touch. Many tests change
 * the dispatcher from inside a handler, so the order of recording and reacting matters.
 */
#include "engine/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
namespace {

using Raw = TouchDispatcher::RawTouch;

// There is no default label, so a compiler can warn when a phase is added. Cancelled leaves the
// switch and shares the final return, which gives the function a result on every path.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            break;
    }
    return "cancelled";
}

// touches holds values that stay readable after the call. pointers holds the addresses the
// listener was given; they serve only for identity checks, because a touch may be gone by the time
// a test looks.
struct Delivery {
    std::string listener;
    TouchPhase phase = TouchPhase::Began;
    std::vector<Touch> touches;  // copies, as they were during the call
    TouchList pointers;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Handlers that record every call; extra runs inside each call after recording.
    TouchHandlers Recorder(const std::string& name, std::function<void()> extra = {}) {
        // Builds one handler for a given phase. Name and extra are captured by value because the
        // handlers outlive this call; this is captured as well, so they must not run after the
        // fixture is gone.
        const auto make = [this, name, extra](TouchPhase phase) {
            return [this, name, extra, phase](const TouchList& touches) {
                Delivery d{name, phase, {}, touches};
                for (const Touch* t : touches)
                    d.touches.push_back(*t);
                // Recorded before extra runs. If extra sends touches or cancels, anything
                // delivered as a result lands after this entry in the log.
                m_log.push_back(d);
                if (extra) extra();
            };
        };
        return {make(TouchPhase::Began), make(TouchPhase::Moved), make(TouchPhase::Ended),
                make(TouchPhase::Cancelled)};
    }

    void Send(TouchPhase phase, const std::vector<Raw>& touches) {
        m_dispatcher.HandleTouches(phase, touches);
    }

    // "A began 0 1": listener, phase and the ids delivered in that call. Clears the log.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        for (const Delivery& d : m_log) {
            std::string line = d.listener + " " + PhaseName(d.phase);
            for (const Touch& t : d.touches)
                line += " " + std::to_string(t.id);
            lines.push_back(line);
        }
        // Tests also call this just to throw away entries they do not care about.
        m_log.clear();
        return lines;
    }

    // The id the dispatcher gave to a new touch of key.
    int BeginAndGetId(uint64_t key) {
        // Needs exactly one listener that can receive the touch, as the log must then hold a
        // single entry. That entry is left in the log for the caller.
        m_log.clear();
        Send(TouchPhase::Began, {{key, {0, 0}}});
        EXPECT_EQ(m_log.size(), 1u);
        // An empty log gives -1, which matches no real id, so the caller's check fails instead of
        // reading a missing element.
        return m_log.empty() ? -1 : m_log.back().touches.at(0).id;
    }

    TouchDispatcher m_dispatcher;
    std::vector<Delivery> m_log;
};

using Lines = std::vector<std::string>;

TEST_F(TouchDispatcherTest, IdsAreTheLowestFreeAndReusedOnlyAfterTheTouchEnds) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    EXPECT_EQ(BeginAndGetId(1000), 0);
    // The largest 64-bit key works like any other: no key value is reserved, and the id does not
    // depend on it.
    EXPECT_EQ(BeginAndGetId(0xFFFFFFFFFFFFFFFFull), 1);
    EXPECT_EQ(BeginAndGetId(7), 2);

    Send(TouchPhase::Ended, {{0xFFFFFFFFFFFFFFFFull, {}}});
    EXPECT_EQ(BeginAndGetId(55), 1);  // the freed id, not the next unused one
    Send(TouchPhase::Cancelled, {{1000, {}}});
    EXPECT_EQ(BeginAndGetId(56), 0);
    EXPECT_EQ(BeginAndGetId(57), 3);
    // Keys 7, 55, 56 and 57 are down, with ids 2, 1, 0 and 3.
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 4u);

    // The touches that stayed down kept their ids throughout.
    m_log.clear();
    // Touches arrive in the order of the call, not by id: key 7 has id 2 and key 55 has id 1.
    Send(TouchPhase::Moved, {{7, {1, 1}}, {55, {1, 1}}});
    EXPECT_EQ(TakeLog(), (Lines{"A moved 2 1"}));
}

TEST_F(TouchDispatcherTest, RepeatedBeganAndUnknownKeysAreIgnored) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    Send(TouchPhase::Began, {{1, {10, 10}}});
    // Key 1 is already down. The second began is not delivered and must not overwrite the stored
    // position (10, 10), which is checked through previousLocation below.
    Send(TouchPhase::Began, {{1, {50, 50}}});
    Send(TouchPhase::Moved, {{2, {1, 1}}});
    Send(TouchPhase::Ended, {{2, {1, 1}}});
    Send(TouchPhase::Cancelled, {{3, {1, 1}}});
    EXPECT_EQ(TakeLog(), (Lines{"A began 0"}));
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 1u);

    // A call mixing known and unknown keys delivers only the known ones.
    Send(TouchPhase::Moved, {{9, {0, 0}}, {1, {12, 10}}});
    ASSERT_EQ(m_log.size(), 1u);
    ASSERT_EQ(m_log[0].touches.size(), 1u);
    EXPECT_EQ(m_log[0].touches[0].location, (Vec2{12, 10}));
    EXPECT_EQ(m_log[0].touches[0].previousLocation, (Vec2{10, 10}));  // not moved by began
}

TEST_F(TouchDispatcherTest, TouchKeepsStartAndPreviousLocation) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    Send(TouchPhase::Began, {{5, {10, 20}}});
    Send(TouchPhase::Moved, {{5, {15, 26}}});
    Send(TouchPhase::Moved, {{5, {30, 40}}});
    Send(TouchPhase::Ended, {{5, {33, 40}}});
    ASSERT_EQ(m_log.size(), 4u);

    const Touch& began = m_log[0].touches[0];
    EXPECT_EQ(began.location, (Vec2{10, 20}));
    EXPECT_EQ(began.startLocation, (Vec2{10, 20}));
    // On began the previous location equals the start, so the delta is zero and not a jump from
    // the origin.
    EXPECT_EQ(began.GetDelta(), (Vec2{0, 0}));

    const Touch& moved = m_log[2].touches[0];
    EXPECT_EQ(moved.location, (Vec2{30, 40}));
    EXPECT_EQ(moved.previousLocation, (Vec2{15, 26}));
    EXPECT_EQ(moved.startLocation, (Vec2{10, 20}));
    // The delta covers the last step only: (30 - 15, 40 - 26) = (15, 14), while startLocation
    // stays where the finger came down.
    EXPECT_EQ(moved.GetDelta(), (Vec2{15, 14}));

    // An end at a new place counts as the last move.
    const Touch& ended = m_log[3].touches[0];
    EXPECT_EQ(ended.location, (Vec2{33, 40}));
    EXPECT_EQ(ended.previousLocation, (Vec2{30, 40}));
    EXPECT_EQ(ended.startLocation, (Vec2{10, 20}));
}

TEST_F(TouchDispatcherTest, AllChangedTouchesArriveInOneCallPerListener) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    m_dispatcher.AddListener(nullptr, Recorder("B"));
    // Ids follow the order inside the call, not the order of the keys: 30 gets 0, 10 gets 1 and 20
    // gets 2.
    Send(TouchPhase::Began, {{30, {1, 1}}, {10, {2, 2}}, {20, {3, 3}}});
    EXPECT_EQ(TakeLog(), (Lines{"A began 0 1 2", "B began 0 1 2"}));

    Send(TouchPhase::Moved, {{20, {4, 4}}, {30, {5, 5}}});
    EXPECT_EQ(TakeLog(), (Lines{"A moved 2 0", "B moved 2 0"}));

    Send(TouchPhase::Ended, {{10, {2, 2}}, {30, {5, 5}}});
    // Touches that end are still listed with their ids during the call; only key 20 is live
    // afterwards.
    EXPECT_EQ(TakeLog(), (Lines{"A ended 1 0", "B ended 1 0"}));
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 1u);
}

TEST_F(TouchDispatcherTest, TouchPointerIsTheSameFromBeganToEnd) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    Send(TouchPhase::Began, {{1, {0, 0}}, {2, {0, 0}}});
    Send(TouchPhase::Began, {{3, {0, 0}}});  // a later insertion must not move earlier touches
    Send(TouchPhase::Moved, {{2, {1, 1}}});
    Send(TouchPhase::Ended, {{2, {1, 1}}});
    Send(TouchPhase::Cancelled, {{1, {0, 0}}});
    // The five entries are two begans, a move, an end and a cancel.
    ASSERT_EQ(m_log.size(), 5u);
    // By now the touches have ended, so these addresses may only be compared, not dereferenced.
    const Touch* first = m_log[0].pointers[0];
    const Touch* second = m_log[0].pointers[1];
    EXPECT_NE(first, second);
    EXPECT_EQ(m_log[2].pointers[0], second);
    EXPECT_EQ(m_log[3].pointers[0], second);
    EXPECT_EQ(m_log[4].pointers[0], first);
}

TEST_F(TouchDispatcherTest, KeyMovedTwiceInOneCallIsDeliveredOnceAcrossTheWholeMove) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    // The step through (5, 0) is merged away: the listener sees one move from (0, 0) to (9, 2), so
    // no part of the distance is lost or counted twice.
    Send(TouchPhase::Moved, {{1, {5, 0}}, {1, {9, 2}}});
    ASSERT_EQ(m_log.size(), 2u);
    ASSERT_EQ(m_log[1].touches.size(), 1u);
    EXPECT_EQ(m_log[1].touches[0].location, (Vec2{9, 2}));
    EXPECT_EQ(m_log[1].touches[0].previousLocation, (Vec2{0, 0}));
}

TEST_F(TouchDispatcherTest, RemovingAllListenersInsideAHandlerStopsTheRestOfTheDelivery) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    // B clears the list while the dispatcher is still going through it and while B's own handler
    // is running.
    m_dispatcher.AddListener(nullptr, Recorder("B", [this] { m_dispatcher.RemoveAllListeners(); }));
    m_dispatcher.AddListener(nullptr, Recorder("C"));
    m_dispatcher.AddListener(nullptr, Recorder("D"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"A began 0", "B began 0"}));
    EXPECT_EQ(m_dispatcher.GetListenerCount(), 0u);

    // With no listener left the end is not delivered, but it still has to release the touch, or
    // its id would stay taken.
    Send(TouchPhase::Ended, {{1, {0, 0}}});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, RemovingSomeListenersInsideAHandlerSkipsOnlyThose) {
    // Set only after B is added, since C comes later in the list. B's handler captures it by
    // reference and so reads the final value.
    int idC = 0;
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    // The handler also refers to idB, which is being initialized here. That works because it is
    // captured by reference and read only when a touch arrives.
    const int idB = m_dispatcher.AddListener(
        nullptr, Recorder("B", [&] {
            m_dispatcher.RemoveListener(idB);  // itself: its handler is still running
            m_dispatcher.RemoveListener(idC);
        }));
    idC = m_dispatcher.AddListener(nullptr, Recorder("C"));
    m_dispatcher.AddListener(nullptr, Recorder("D"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    // D still gets its call although two entries before it were removed during the delivery.
    EXPECT_EQ(TakeLog(), (Lines{"A began 0", "B began 0", "D began 0"}));
    EXPECT_EQ(m_dispatcher.GetListenerCount(), 2u);

    Send(TouchPhase::Moved, {{1, {1, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"A moved 0", "D moved 0"}));
}

TEST_F(TouchDispatcherTest, ListenerAddedInsideAHandlerWaitsForTheNextDelivery) {
    bool added = false;
    m_dispatcher.AddListener(nullptr, Recorder("A", [&] {
                                 // A's handler runs for the second send too; the flag keeps it
                                 // from adding another listener then.
                                 if (added) return;
                                 added = true;
                                 m_dispatcher.AddListener(nullptr, Recorder("late"));
                             }));
    m_dispatcher.AddListener(nullptr, Recorder("B"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"A began 0", "B began 0"}));
    Send(TouchPhase::Moved, {{1, {1, 1}}});
    EXPECT_EQ(TakeLog(), (Lines{"A moved 0", "B moved 0", "late moved 0"}));
}

TEST_F(TouchDispatcherTest, DisablingInsideAHandlerStopsAtOnceAndEnablingResumes) {
    // A records first and then switches delivery off, so its own entry is in the log but B is
    // skipped for the same touch.
    m_dispatcher.AddListener(nullptr, Recorder("A", [this] { m_dispatcher.SetEnabled(false); }));
    m_dispatcher.AddListener(nullptr, Recorder("B"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"A began 0"}));
    EXPECT_FALSE(m_dispatcher.IsEnabled());

    // Off: the move is tracked but not delivered.
    Send(TouchPhase::Moved, {{1, {10, 0}}});
    EXPECT_TRUE(TakeLog().empty());

    m_dispatcher.SetEnabled(true);
    Send(TouchPhase::Moved, {{1, {15, 0}}});
    ASSERT_EQ(m_log.size(), 1u);  // A switched delivery off again
    // The previous position is the one from the undelivered move. Without tracking while disabled
    // it would be (0, 0), and the listener would see a jump of 15 instead of 5.
    EXPECT_EQ(m_log[0].touches[0].previousLocation, (Vec2{10, 0}));
    EXPECT_EQ(m_log[0].touches[0].location, (Vec2{15, 0}));
}

TEST_F(TouchDispatcherTest, TouchThatBeganWhileDisabledStaysSilentButHoldsItsId) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    m_dispatcher.SetEnabled(false);
    // Tracked but not announced. Listeners saw no began for this touch, so they must not see its
    // move or end either.
    Send(TouchPhase::Began, {{1, {0, 0}}});
    m_dispatcher.SetEnabled(true);
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 1u);

    EXPECT_EQ(BeginAndGetId(2), 1);  // id 0 belongs to the silent touch
    // One call with the silent and the announced touch carries only the announced one.
    Send(TouchPhase::Moved, {{1, {5, 5}}, {2, {5, 5}}});
    // Delivers nothing but frees id 0, which is why the next began of key 1 gets id 0 again.
    Send(TouchPhase::Ended, {{1, {5, 5}}});
    Send(TouchPhase::Began, {{1, {6, 6}}});  // the same key again: a new, announced touch
    // The first line is the entry BeginAndGetId left behind.
    EXPECT_EQ(TakeLog(), (Lines{"A began 1", "A moved 1", "A began 0"}));
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 2u);
}

TEST_F(TouchDispatcherTest, ListenersOfAnOwnerThatIsNotRunningGetNothing) {
    // Not entered yet, so its listener is registered but stays silent until OnEnter. A listener
    // with a null owner does not depend on a node.
    Node owner;
    m_dispatcher.AddListener(&owner, Recorder("owned"));
    m_dispatcher.AddListener(nullptr, Recorder("free"));
    Send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"free began 0"}));

    owner.OnEnter();
    Send(TouchPhase::Moved, {{1, {1, 1}}});
    EXPECT_EQ(TakeLog(), (Lines{"owned moved 0", "free moved 0"}));

    owner.OnExit();
    // The owned listener is still registered and is passed over only because its owner has
    // stopped. It therefore gets no end for the touch it saw moving.
    Send(TouchPhase::Ended, {{1, {1, 1}}});
    EXPECT_EQ(TakeLog(), (Lines{"free ended 0"}));
}

TEST_F(TouchDispatcherTest, RemoveListenersForDropsOnlyThatOwnersListeners) {
    Node a;
    Node b;
    a.OnEnter();
    b.OnEnter();
    m_dispatcher.AddListener(&a, Recorder("a1"));
    m_dispatcher.AddListener(&b, Recorder("b"));
    // The two listeners of a are placed around the one of b, so the removal has to deal with
    // matches that are not adjacent.
    m_dispatcher.AddListener(&a, Recorder("a2"));
    m_dispatcher.RemoveListenersFor(&a);
    EXPECT_EQ(m_dispatcher.GetListenerCount(), 1u);
    Send(TouchPhase::Began, {{1, {0, 0}}});
    EXPECT_EQ(TakeLog(), (Lines{"b began 0"}));
    a.OnExit();
    b.OnExit();
}

TEST_F(TouchDispatcherTest, CancelAllCancelsEveryLiveTouchInOneCall) {
    m_dispatcher.AddListener(nullptr, Recorder("A"));
    Send(TouchPhase::Began, {{900, {0, 0}}, {100, {0, 0}}, {500, {0, 0}}});
    m_dispatcher.SetEnabled(false);
    Send(TouchPhase::Began, {{7, {0, 0}}});  // silent: not announced, so not cancelled either
    m_dispatcher.SetEnabled(true);
    // Drops the began entry so that only the effect of CancelAll is compared.
    TakeLog();

    m_dispatcher.CancelAll();
    // The ids come in order although the keys 900, 100 and 500 do not. The silent touch is missing
    // from the call but is removed as well, so the live count is 0.
    EXPECT_EQ(TakeLog(), (Lines{"A cancelled 0 1 2"}));
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 0u);

    m_dispatcher.CancelAll();  // nothing live: no call
    // The key was forgotten by the cancel, so a late lift of that finger is ignored like an
    // unknown key.
    Send(TouchPhase::Ended, {{100, {0, 0}}});
    EXPECT_TRUE(TakeLog().empty());
    // Ids start again at 0, which shows that the cancelled touches gave theirs back.
    EXPECT_EQ(BeginAndGetId(100), 0);
}

TEST_F(TouchDispatcherTest, CancelAllFromAHandlerWaitsUntilTheDeliveryIsWhole) {
    // The first listener reacts to a lift by leaving the scene, which cancels the other fingers;
    // the second must still see the lift with valid touches, and the cancel afterwards.
    bool armed = false;
    m_dispatcher.AddListener(nullptr, Recorder("A", [&] {
                                 if (!armed) return;
                                 // Cleared before the nested calls, because the cancel and the new
                                 // began reach this same handler again. Left set, each of them
                                 // would start another round.
                                 armed = false;
                                 m_dispatcher.CancelAll();
                                 // Sent after the cancel and still inside the delivery, so it has
                                 // to wait its turn behind both the current move and the cancel.
                                 m_dispatcher.HandleTouches(TouchPhase::Began, {{3, {0, 0}}});
                             }));
    m_dispatcher.AddListener(nullptr, Recorder("B"));
    Send(TouchPhase::Began, {{1, {0, 0}}, {2, {0, 0}}});
    TakeLog();

    // Armed only after the first two touches are down, so that A reacts to the move and not to the
    // began.
    armed = true;
    Send(TouchPhase::Moved, {{1, {4, 4}}, {2, {8, 8}}});
    // Three phases, each delivered to two listeners.
    ASSERT_EQ(m_log.size(), 6u);
    ASSERT_EQ(m_log[1].touches.size(), 2u);
    EXPECT_EQ(m_log[1].touches[1].location, (Vec2{8, 8}));  // read while B's call ran
    // Each phase reaches A and B before the next one starts. The new touch gets id 0, so the
    // cancel had released the old ids before the began was handled.
    EXPECT_EQ(TakeLog(), (Lines{"A moved 0 1", "B moved 0 1", "A cancelled 0 1", "B cancelled 0 1",
                                "A began 0", "B began 0"}));
    // Only key 3 remains; keys 1 and 2 were cancelled.
    EXPECT_EQ(m_dispatcher.GetLiveTouchCount(), 1u);
}

}  // namespace
}  // namespace engine
