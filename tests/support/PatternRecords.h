#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/PatternSetFile.h"

namespace testing_support {

// Action and pattern-set records for fixtures, in the units of their files. Every link builder
// takes the target pattern before the motion.

// A motion-frame record shown for the given number of steps: its duration is steps × 0.033 s
// plus a little, so the game's truncating conversion gives exactly that count back.
MotionFrameDesc FrameForSteps(int32_t frameIndex, int steps, int32_t moveX = 0, int32_t moveY = 0,
                              uint32_t attr = 0);
// The frame also drawing sheet frame index2 at (x2, y2) from its own position.
MotionFrameDesc WithSecondary(MotionFrameDesc f, int32_t index2, int32_t x2, int32_t y2);
MotionDesc MotionOf(uint32_t attr, std::vector<MotionFrameDesc> frames);

// Source frames up to last switch at frame sw (at any frame of the range when sw lies past the
// motion's end) to the target's frame target, moving the owner by (x, y).
PatternSetLinkEntryDesc Entry(int32_t last, int32_t sw, int32_t target, int32_t x = 0,
                              int32_t y = 0);
// A link with its own info: to pattern target playing motion of action 0, with trigger bits and
// terms (or-terms unless told).
PatternSetLinkDesc Link(int32_t target, int32_t motion,
                        std::vector<PatternSetLinkEntryDesc> entries, uint32_t trigger = 0,
                        uint8_t orTerms = 1, uint8_t termsAttr = 0, uint32_t addOption = 0);
// A pattern "P" playing motion of action 0, taking the events of eventMask.
PatternSetPatternDesc Pattern(uint32_t attr, int32_t motion, uint32_t eventMask,
                              std::vector<PatternSetLinkDesc> links);
// A set of the given patterns over one sheet and its actions.
PatternSetDesc PatternSetOf(uint32_t code, const std::string& sheet,
                            std::vector<std::string> actions,
                            std::vector<PatternSetPatternDesc> patterns);

}  // namespace testing_support
