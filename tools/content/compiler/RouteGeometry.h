#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/compiler/Symbols.h"
#include "format/PatternSetFile.h"

namespace content {

// The part of a pattern set that decides how a route plays: for each pattern whether entering it
// turns the owner round, and for each link where it leads, the motion played after it and its
// entries (a sharing link lists the shared link's).
struct RouteLinkView {
    std::string name;
    int target = 0;
    const MotionSymbols* motion = nullptr;
    const std::vector<PatternSetLinkEntryDesc>* entries = nullptr;
};

struct RoutePatternView {
    std::string name;
    bool reversesFacing = false;
    const MotionSymbols* motion = nullptr;  // the pattern's own motion
    std::vector<RouteLinkView> links;
};

// A route that cannot play as written: the step it fails at (−1 for the route as a whole).
class RouteError : public std::runtime_error {
public:
    RouteError(int step, const std::string& what) : std::runtime_error(what), m_step(step) {}
    int Step() const { return m_step; }

private:
    int m_step;
};

// Where a route takes its owner, measured from the route's start (for attack and avoid routes
// the moment its first link is taken; for made routes frame 0 of the pattern the stored steps
// start in), x along the owner's facing when the route is chosen.
struct RouteGeometry {
    int32_t cycle = 0;  // steps until the attack frame (the avoid pose) is current
    int32_t x = 0;      // where the owner then stands
    int32_t y = 0;
    int32_t rangeFrom = 0;  // nearest and farthest x the owner passes through to the motion's end
    int32_t rangeTo = 0;
    bool mirrored = false;  // the owner then faces the other way
    int firstFrame = 0;     // attack routes: the first judged frame of the attack motion
    int frameCount = 0;     //   and how many consecutive attack-active frames follow
    const MotionSymbols* motion = nullptr;  // the motion played at the end of the steps
};

// A route to walk. steps[i] is (link index, entry index) in the pattern step i starts from.
struct RouteWalkRequest {
    enum class Kind { Attack, Made, Avoid };
    Kind kind = Kind::Attack;
    // Attack and avoid routes: the pattern owning the route, and steps[0] is its first link.
    // Made routes: the pattern the stored steps start in, and steps are the stored ones.
    int startPattern = 0;
    std::vector<PatternSetRouteLinkDesc> steps;
};

// Plays the route's steps with the game's playback rules (a link handed over by the route takes
// effect in the step after the motion changed; frames leave when their delay has run out; a
// switch at a frame waits for that frame's end, an immediate one for the owner's frame to lie in
// the entry's range) and measures where it leads. Attack routes are judged from the first
// attack-active frame reached, avoid routes where the avoid motion's last move has brought the
// owner to rest. Nothing when a motion played has no frame timing (MotionFrameSymbols); throws
// RouteError when a step cannot be reached or the route never attacks.
std::optional<RouteGeometry> WalkRoute(const std::vector<RoutePatternView>& patterns,
                                       const RouteWalkRequest& request);

}  // namespace content
