/*
 * Builds action and pattern-set records in memory, so that a test can describe a small motion or
 * pattern set in a few nested calls. The records nest from the inside out: frames go into a
 * motion, entries into a link, links into a pattern and patterns into a set. Lists come in by
 * value and are moved into the record, so a temporary list is not copied on the way.
 */
#include "support/PatternRecords.h"

#include <utility>

#include "resource/MotionFrameOption.h"
#include "resource/PatternEventMask.h"

namespace testing_support {

MotionFrameDesc FrameForSteps(int32_t frameIndex, int steps, int32_t moveX, int32_t moveY,
                              uint32_t attr) {
    MotionFrameDesc f;
    f.frameIndex = frameIndex;
    // Two steps give 0.071 s, and 0.071 / 0.033 is about 2.15, which truncates to 2. Without the
    // extra 0.005 s, float rounding could leave the quotient just under 2.
    f.seconds = 0.033f * static_cast<float>(steps) + 0.005f;
    f.moveX = moveX;
    f.moveY = moveY;
    f.attr = attr;
    return f;
}

MotionFrameDesc WithSecondary(MotionFrameDesc f, int32_t index2, int32_t x2, int32_t y2) {
    // Replaces the option flags instead of adding to them, so flags set on f earlier do not
    // survive.
    f.optionFlags = kFrameOptionSecondary;
    f.frameIndex2 = index2;
    f.offsetX2 = x2;
    f.offsetY2 = y2;
    return f;
}

MotionDesc MotionOf(uint32_t attr, std::vector<MotionFrameDesc> frames) {
    MotionDesc m;
    m.attr = attr;
    m.frames = std::move(frames);
    return m;
}

PatternSetLinkEntryDesc Entry(int32_t last, int32_t sw, int32_t target, int32_t x, int32_t y) {
    PatternSetLinkEntryDesc e;
    e.lastSourceFrame = last;
    e.switchFrame = sw;
    e.targetFrame = target;
    e.xOffset = x;
    e.yOffset = y;
    return e;
}

PatternSetLinkDesc Link(int32_t target, int32_t motion,
                        std::vector<PatternSetLinkEntryDesc> entries, uint32_t trigger,
                        uint8_t orTerms, uint8_t termsAttr, uint32_t addOption) {
    PatternSetLinkDesc link;
    link.actionIndex = 0;
    link.motionIndex = motion;
    link.targetPatternIndex = target;
    link.entries = std::move(entries);
    link.eventTriggerBits = trigger;
    link.orEventTerms = orTerms;
    link.eventTermsAttr = termsAttr;
    link.addOption = addOption;
    return link;
}

PatternSetPatternDesc Pattern(uint32_t attr, int32_t motion, uint32_t eventMask,
                              std::vector<PatternSetLinkDesc> links) {
    PatternSetPatternDesc p;
    p.name = "P";
    p.attr = attr;
    p.actionIndex = 0;
    p.motionIndex = motion;
    // The record keeps event numbers, not a mask, so the mask is converted here.
    p.eventNumbers = PatternEventNumbers(eventMask);
    p.links = std::move(links);
    return p;
}

PatternSetDesc PatternSetOf(uint32_t code, const std::string& sheet,
                            std::vector<std::string> actions,
                            std::vector<PatternSetPatternDesc> patterns) {
    PatternSetDesc d;
    d.patternCode = code;
    d.sheetName = sheet;
    d.actionNames = std::move(actions);
    d.patterns = std::move(patterns);
    return d;
}

}  // namespace testing_support
