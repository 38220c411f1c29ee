#include "content/compiler/RouteGeometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "resource/MotionFrameAttr.h"

namespace content {
namespace {

std::string Str(int64_t v) {
    return std::to_string(v);
}

bool HasTiming(const MotionSymbols* m) {
    return m != nullptr && m->frameCount > 0 &&
           static_cast<int>(m->frameData.size()) == m->frameCount;
}

// The owner as the route plays it: pattern, motion and frame, when the frame became current, and
// where it stands relative to the route's start (x along the facing it had when the route was
// chosen, facing −1 once it has turned round).
class RouteWalker {
public:
    RouteWalker(const std::vector<RoutePatternView>& patterns, int step)
        : m_patterns(patterns), m_step(step) {}

    void Enter(int pattern, const MotionSymbols* motion, int frame, int64_t at) {
        m_pattern = pattern;
        m_motion = motion;
        m_frame = frame;
        m_frameStart = at;
        Track();
    }
    void SetFacing(int facing) { m_facing = facing; }
    void SetPosition(int64_t x, int64_t y) {
        m_x = x;
        m_y = y;
        Track();
    }
    void SetStep(int step) { m_step = step; }

    // Plays the link the route hands over at `installAt` until it switches.
    void Take(const PatternSetRouteLinkDesc& s, int64_t installAt) {
        const RoutePatternView& p = Pattern();
        if (s.linkIndex < 0 || s.linkIndex >= static_cast<int>(p.links.size())) {
            Fail("pattern " + p.name + " has no link " + Str(s.linkIndex));
        }
        const RouteLinkView& link = p.links[static_cast<size_t>(s.linkIndex)];
        const PatternSetLinkEntryDesc& e = (*link.entries)[static_cast<size_t>(s.entryIndex)];
        const int first =
            s.entryIndex == 0
                ? 0
                : (*link.entries)[static_cast<size_t>(s.entryIndex - 1)].lastSourceFrame + 1;
        const int n = m_motion->frameCount;
        int64_t switchAt = 0;
        if (e.switchFrame < n) {
            if (m_frame > e.switchFrame) {
                Fail("the owner reaches link " + Quoted(link.name) + " of pattern " + p.name +
                     " on frame " + Str(m_frame) + " of motion " + m_motion->name +
                     ", after the frame " + Str(e.switchFrame) +
                     " it switches at: it would never switch");
            }
            for (;;) {
                const int64_t leaves = FrameEnd(installAt);
                if (m_frame == e.switchFrame) {
                    switchAt = leaves;
                    break;
                }
                Advance(leaves);
            }
        } else {
            if (m_frame > e.lastSourceFrame) {
                Fail("the owner reaches link " + Quoted(link.name) + " of pattern " + p.name +
                     " on frame " + Str(m_frame) + " of motion " + m_motion->name +
                     ", past the entry's frames " + Str(first) + "–" + Str(e.lastSourceFrame));
            }
            switchAt = installAt;
            while (m_frame < first) {
                const int64_t leaves = FrameEnd(installAt);
                Advance(leaves);
                // The range is tested before the delay: the switch comes one step later.
                switchAt = leaves + 1;
            }
        }
        m_xBeforeSwitch = m_x;
        const RoutePatternView& target = m_patterns[static_cast<size_t>(link.target)];
        if (target.reversesFacing) m_facing = -m_facing;
        m_x += static_cast<int64_t>(e.xOffset) * m_facing;
        m_y += e.yOffset;
        m_lastSwitch = switchAt;
        Enter(link.target, link.motion, e.targetFrame, switchAt);
    }

    // Plays on in the current motion until `frame` is current.
    void PlayTo(int frame) {
        while (m_frame < frame)
            Advance(FrameEnd(m_frameStart));
    }

    const RoutePatternView& Pattern() const { return m_patterns[static_cast<size_t>(m_pattern)]; }
    const MotionSymbols* Motion() const { return m_motion; }
    int Frame() const { return m_frame; }
    int64_t FrameStart() const { return m_frameStart; }
    int64_t LastSwitch() const { return m_lastSwitch; }
    // Where the owner stood on the frame at whose end the last link switched.
    int64_t SwitchX() const { return m_xBeforeSwitch; }
    int64_t X() const { return m_x; }
    int64_t Y() const { return m_y; }
    int Facing() const { return m_facing; }
    int64_t MinX() const { return m_minX; }
    int64_t MaxX() const { return m_maxX; }

    [[noreturn]] void Fail(const std::string& what) const { throw RouteError(m_step, what); }

private:
    static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

    const MotionFrameSymbols& Data(int frame) const {
        return m_motion->frameData[static_cast<size_t>(frame)];
    }

    // The step at which the current frame's delay has run out. The game compares the delay for
    // equality, so a frame of 0 steps (or one whose end lies before `notBefore`) never ends.
    int64_t FrameEnd(int64_t notBefore) const {
        const int delay = Data(m_frame).steps;
        const int64_t end = m_frameStart + delay;
        if (delay == 0 || end < notBefore) {
            Fail("frame " + Str(m_frame) + " of motion " + m_motion->name + " lasts " + Str(delay) +
                 " steps: the owner would stay on it for good");
        }
        return end;
    }

    void Advance(int64_t at) {
        if (m_frame + 1 >= m_motion->frameCount) {
            Fail("the owner plays past the last frame of motion " + m_motion->name);
        }
        ++m_frame;
        m_frameStart = at;
        m_x += static_cast<int64_t>(Data(m_frame).moveX) * m_facing;
        m_y += Data(m_frame).moveY;
        Track();
    }

    void Track() {
        m_minX = std::min(m_minX, m_x);
        m_maxX = std::max(m_maxX, m_x);
    }

    const std::vector<RoutePatternView>& m_patterns;
    int m_step;
    int m_pattern = 0;
    const MotionSymbols* m_motion = nullptr;
    int m_frame = 0;
    int64_t m_frameStart = 0;
    int64_t m_lastSwitch = 0;
    int64_t m_x = 0;
    int64_t m_y = 0;
    int64_t m_xBeforeSwitch = 0;
    int m_facing = 1;
    int64_t m_minX = std::numeric_limits<int64_t>::max();
    int64_t m_maxX = std::numeric_limits<int64_t>::min();
};

int32_t Narrow(int64_t v, const RouteWalker& walker) {
    if (v < INT32_MIN || v > INT32_MAX) walker.Fail("the route moves its owner too far");
    return static_cast<int32_t>(v);
}

}  // namespace

std::optional<RouteGeometry> WalkRoute(const std::vector<RoutePatternView>& patterns,
                                       const RouteWalkRequest& request) {
    using Kind = RouteWalkRequest::Kind;
    // Every motion the route can play must carry timing; check along the steps first.
    {
        int at = request.startPattern;
        if (request.kind == Kind::Made && !HasTiming(patterns[static_cast<size_t>(at)].motion))
            return std::nullopt;
        for (const PatternSetRouteLinkDesc& s : request.steps) {
            const RoutePatternView& p = patterns[static_cast<size_t>(at)];
            if (s.linkIndex < 0 || s.linkIndex >= static_cast<int>(p.links.size()))
                return std::nullopt;
            const RouteLinkView& link = p.links[static_cast<size_t>(s.linkIndex)];
            if (!HasTiming(link.motion)) return std::nullopt;
            at = link.target;
        }
    }

    RouteWalker walker(patterns, 0);
    size_t firstPlayed = 0;
    if (request.kind == Kind::Made) {
        // As if the start pattern had been entered at its frame 0 at the route's start: the
        // fighter subtracts what the frame it really enters at has already played and moved.
        const RoutePatternView& start = patterns[static_cast<size_t>(request.startPattern)];
        walker.SetFacing(start.reversesFacing ? -1 : 1);
        walker.SetPosition(static_cast<int64_t>(start.motion->frameData[0].offsetX) *
                               (start.reversesFacing ? -1 : 1),
                           start.motion->frameData[0].offsetY);
        walker.Enter(request.startPattern, start.motion, 0, 0);
        if (!request.steps.empty()) {
            const RoutePatternView& p = start;
            const PatternSetRouteLinkDesc& s = request.steps[0];
            const RouteLinkView& link = p.links[static_cast<size_t>(s.linkIndex)];
            const PatternSetLinkEntryDesc& e = (*link.entries)[static_cast<size_t>(s.entryIndex)];
            walker.SetStep(0);
            // The fighter may enter the start pattern at any frame up to the switch: only a switch
            // at a frame's end takes the same time from every one of them.
            if (e.switchFrame >= start.motion->frameCount) {
                walker.Fail(
                    "the first stored step of a made attack route must switch at a frame "
                    "(\"switch\"), not at once: the time it takes would depend on the "
                    "frame the fighter enters " +
                    start.name + " at");
            }
        }
    } else {
        if (request.steps.empty()) walker.Fail("the route has no steps");
        const RoutePatternView& owner = patterns[static_cast<size_t>(request.startPattern)];
        const PatternSetRouteLinkDesc& s = request.steps[0];
        const RouteLinkView& link = owner.links[static_cast<size_t>(s.linkIndex)];
        const PatternSetLinkEntryDesc& e = (*link.entries)[static_cast<size_t>(s.entryIndex)];
        // The route starts when its first link is taken; the search projects the owner there.
        walker.SetFacing(patterns[static_cast<size_t>(link.target)].reversesFacing ? -1 : 1);
        walker.Enter(link.target, link.motion, e.targetFrame, 0);
        firstPlayed = 1;
    }

    // The search measures a made route's sweep from where the owner stands on the frame at whose
    // end its first stored link switches; without stored steps, from the route's start.
    int64_t sweepReference = 0;
    for (size_t i = firstPlayed; i < request.steps.size(); ++i) {
        walker.SetStep(static_cast<int>(i));
        // A made route's first stored link is pending as soon as the start pattern is entered;
        // every later one is handed over in the step after the previous switch.
        const int64_t installAt = i == 0 ? 0 : walker.LastSwitch() + 1;
        walker.Take(request.steps[i], installAt);
        if (request.kind == Kind::Made && i == 0) sweepReference = walker.SwitchX();
    }
    walker.SetStep(-1);

    RouteGeometry g;
    g.motion = walker.Motion();
    const MotionSymbols& m = *walker.Motion();
    const int entered = walker.Frame();
    int judged = entered;
    if (request.kind == Kind::Avoid) {
        // The evasion is judged where the owner comes to rest: its motion's last move.
        for (int f = entered + 1; f < m.frameCount; ++f) {
            const MotionFrameSymbols& d = m.frameData[static_cast<size_t>(f)];
            if (d.moveX != 0 || d.moveY != 0) judged = f;
        }
    } else {
        judged = -1;
        for (int f = entered; f < m.frameCount && judged < 0; ++f) {
            if (m.frameData[static_cast<size_t>(f)].attr & kFrameAttrAttackActive) judged = f;
        }
        if (judged < 0) {
            walker.Fail("motion " + m.name + ", entered at frame " + Str(entered) +
                        ", has no attack-active frame from there on: the route never attacks");
        }
        int count = 0;
        while (judged + count < m.frameCount &&
               (m.frameData[static_cast<size_t>(judged + count)].attr & kFrameAttrAttackActive)) {
            ++count;
        }
        g.firstFrame = judged;
        g.frameCount = count;
    }
    walker.PlayTo(judged);
    g.cycle = Narrow(walker.FrameStart(), walker);
    g.x = Narrow(walker.X(), walker);
    g.y = Narrow(walker.Y(), walker);
    g.mirrored = walker.Facing() < 0;
    walker.PlayTo(m.frameCount - 1);
    g.rangeFrom = Narrow(walker.MinX() - sweepReference, walker);
    g.rangeTo = Narrow(walker.MaxX() - sweepReference, walker);
    return g;
}

}  // namespace content
