/*
 * Checks how a text script of touches is parsed and then played into a touch dispatcher frame by
 * frame. Parsing is judged by the error text or the resulting event list. Playback is watched by a
 * recorder that turns each dispatcher call into one line, so tests see how events were grouped
 * into calls, not just that they arrived.
 */
#include "engine/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestEngine.h"

namespace engine {
namespace {

// The message must start with prefix, while reason may stand anywhere in it, so the wording around
// it is free.
struct ErrorCase {
    const char* text;
    const char* prefix;  // "line N: "
    const char* reason;  // part of the reason
};

const ErrorCase kErrorCases[] = {
    {"# header\n\n0 tap 0 1 2\n", "line 3: ", "unknown phase \"tap\""},
    {"0 began 0 1 2\r\n1 Began 0 1 2\r\n", "line 2: ", "unknown phase \"Began\""},
    {"0 began 0 1\n", "line 1: ", "missing y"},
    {"0 began\n", "line 1: ", "missing finger id"},
    {"  7\n", "line 1: ", "missing phase"},
    {"x began 0 1 2\n", "line 1: ", "frame is not a whole number"},
    {"1.5 began 0 1 2\n", "line 1: ", "frame is not a whole number"},
    {"0 began one 1 2\n", "line 1: ", "finger id is not a whole number"},
    {"0 began 0 1px 2\n", "line 1: ", "x is not a number"},
    {"0 began 0 1 nan\n", "line 1: ", "y is not a number"},
    {"0 began 0 1 2\n-1 moved 0 1 2\n", "line 2: ", "negative frame"},
    {"0 began -2 1 2\n", "line 1: ", "negative finger id"},
    {"0 began 4294967296 1 2\n", "line 1: ", "finger id out of range"},
    {"0 began 0 1 2 3\n", "line 1: ", "unexpected \"3\""},
    {"0 began 0 1 2 # a tap\n", "line 1: ", "unexpected \"#\""},
};

TEST(InputScript, ErrorsNameTheLineAndTheReason) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, &error));
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(InputScript, FailedParseKeepsThePreviousEvents) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("3 began 0 1 2\n", &error)) << error;
    // The first line is good and only the second fails, so an event already read must not replace
    // or join the earlier ones.
    EXPECT_FALSE(script.Parse("0 began 0 1 2\n0 bogus 0 1 2\n", &error));
    ASSERT_EQ(script.GetEvents().size(), 1u);
    EXPECT_EQ(script.GetEvents()[0].frame, 3u);
}

// The file gives frames 5, 2, 5 and the list must hold 2, 5, 5. Tabs, repeated spaces and a CRLF
// ending are accepted, and 1e2 reads as 100.
TEST(InputScript, ParsesEventsSkippingCommentsAndBlankLines) {
    const char* text =
        "# frame phase id x y\n"
        "\n"
        "   \t\n"
        "  # indented comment\n"
        "5\tmoved  2 -3.5 1e2\r\n"
        "2 began 2 10 20\n"
        "5 ended 2 0.25 7";  // no final newline
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    const std::vector<InputEvent>& events = script.GetEvents();
    ASSERT_EQ(events.size(), 3u);
    // By frame; the two events of frame 5 keep their file order.
    EXPECT_EQ(events[0].frame, 2u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].finger, 2);
    EXPECT_EQ(events[0].location, (Vec2{10, 20}));
    EXPECT_EQ(events[1].frame, 5u);
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(events[1].location, (Vec2{-3.5f, 100}));
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    EXPECT_EQ(events[2].location, (Vec2{0.25f, 7}));
}

// Records each dispatcher call as "phase id@x,y id@x,y".
class Recorder {
public:
    // The listeners hold a pointer to this recorder, so it must stay in place while the dispatcher
    // may call them. Coordinates are cut to whole numbers, so fractions would not show.
    explicit Recorder(TouchDispatcher& dispatcher) {
        const auto make = [this](const char* name) {
            return [this, name](const TouchList& touches) {
                std::string line = name;
                for (const Touch* t : touches) {
                    line += " " + std::to_string(t->id) + "@" +
                            std::to_string(static_cast<int>(t->location.x)) + "," +
                            std::to_string(static_cast<int>(t->location.y));
                }
                m_calls.push_back(line);
            };
        };
        dispatcher.AddListener(nullptr,
                               {make("began"), make("moved"), make("ended"), make("cancelled")});
    }
    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

private:
    std::vector<std::string> m_calls;
};

using Lines = std::vector<std::string>;

// Fingers 7, 3 and 9 become touches 0, 1 and 2 in order of their began. The began of finger 9 gets
// its own call, since joining it to the first two would put it ahead of the moves.
TEST(InputScript, DeliversEachFramesEventsGroupedByConsecutivePhase) {
    const char* text =
        "0 began 7 10 10\n"
        "0 began 3 20 20\n"
        "0 moved 3 21 20\n"
        "0 moved 7 11 10\n"
        "0 began 9 30 30\n"
        "2 ended 7 11 10\n"
        "2 cancelled 3 21 20\n"
        "2 cancelled 9 30 30\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    TouchDispatcher dispatcher;
    Recorder recorder(dispatcher);

    script.DeliverFrame(0, dispatcher);
    // The finger number is the key: finger 3 is touch 1 in its move as in its began.
    EXPECT_EQ(recorder.Take(),
              (Lines{"began 0@10,10 1@20,20", "moved 1@21,20 0@11,10", "began 2@30,30"}));
    // Events are delivered once: frame 0 again, or frame 1, which has none, makes no call.
    script.DeliverFrame(0, dispatcher);
    script.DeliverFrame(1, dispatcher);
    EXPECT_TRUE(recorder.Take().empty());

    script.DeliverFrame(2, dispatcher);
    EXPECT_EQ(recorder.Take(), (Lines{"ended 0@11,10", "cancelled 1@21,20 2@30,30"}));
    EXPECT_EQ(dispatcher.GetLiveTouchCount(), 0u);
}

TEST(InputScript, SkippedFramesAreDeliveredLateInTheirOwnCalls) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("1 began 0 1 1\n3 began 1 3 3\n4 ended 0 1 1\n9 ended 1 3 3\n", &error))
        << error;
    TouchDispatcher dispatcher;
    Recorder recorder(dispatcher);
    // Frames 1, 3 and 4 are all due. The two began events are neighbours but belong to different
    // frames, so they stay separate calls.
    script.DeliverFrame(4, dispatcher);
    EXPECT_EQ(recorder.Take(), (Lines{"began 0@1,1", "began 1@3,3", "ended 0@1,1"}));
    script.DeliverFrame(9, dispatcher);
    EXPECT_EQ(recorder.Take(), (Lines{"ended 1@3,3"}));
}

TEST(InputScript, LoadFileReadsTheScript) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("good.txt")) << "# a tap\n0 began 0 5 6\n1 ended 0 5 6\n";
    std::ofstream(dir.File("bad.txt")) << "0 began 0 5 6\n0 began 0 5\n";

    InputScript script;
    std::string error;
    EXPECT_TRUE(script.LoadFile(dir.File("good.txt"), &error)) << error;
    EXPECT_EQ(script.GetEvents().size(), 2u);

    // Both failing loads reuse one string, so each must replace the earlier message. A file that
    // cannot be opened has no line to name.
    EXPECT_FALSE(script.LoadFile(dir.File("bad.txt"), &error));
    EXPECT_EQ(error, "line 2: missing y");
    EXPECT_FALSE(script.LoadFile(dir.File("missing.txt"), &error));
    EXPECT_EQ(error, "cannot open");
}

}  // namespace
}  // namespace engine
