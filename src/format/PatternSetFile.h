#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/ByteReader.h"

// The pattern set file (.pts): a character's or object's behaviour graph. Patterns play one
// motion each and link to other patterns on events; attack and avoid routes are chains of those
// links that the fighting logic plans with. Values mirror the file as stored: indices as
// written, offsets as integers, the raw attribute words before anything is derived from them.
//
// Members named `offset` (or ending in `Offset`) record where a record or field was read; the
// game loader uses them to name the place of an index it rejects. They are not written.

// One step of a route: a link of the pattern reached so far and one entry of that link's info.
struct PatternSetRouteLinkDesc {
    int32_t linkIndex = 0;
    int32_t entryIndex = 0;
    size_t offset = 0;
};

// One frame range of a link: from the previous entry's last source frame + 1 up to this one.
struct PatternSetLinkEntryDesc {
    int32_t lastSourceFrame = 0;
    int32_t switchFrame = 0;
    int32_t targetFrame = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    size_t offset = 0;
};

struct PatternSetLinkDesc {
    // Non-negative: the link uses the info of that link of the same pattern, and the info fields
    // below are neither read nor written.
    int32_t sharedInfoIndex = -1;
    int32_t unused = 0;
    int32_t actionIndex = 0;
    int32_t motionIndex = 0;
    int32_t targetPatternIndex = 0;
    std::vector<PatternSetLinkEntryDesc> entries;
    uint8_t orEventTerms = 0;
    uint8_t eventTermsAttr = 0;
    uint32_t eventTriggerBits = 0;
    uint32_t addOption = 0;
    size_t offset = 0;

    bool HasOwnInfo() const { return sharedInfoIndex < 0; }
};

struct PatternSetAttackRouteDesc {
    uint32_t attr = 0;
    int32_t cycleToAttack = 0;
    int32_t attackMotionFrameIndex = 0;
    int32_t attackMotionFrameCount = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t adjustAddFW = 0;
    int32_t adjustAddBW = 0;
    int32_t xRangeFrom = 0;
    int32_t xRangeTo = 0;
    int32_t unused = 0;
    int32_t actionIndex = 0;
    int32_t motionIndex = 0;
    int32_t attackPatternIndex = 0;
    uint32_t attackLinkOption = 0;
    std::vector<PatternSetRouteLinkDesc> routeLinks;
    size_t offset = 0;
};

// A made attack route is stored once per set; its route link 0 is not in the file (the fighter
// fills it in), so routeLinks holds steps 1 … C−1 and the stored count is routeLinks.size() + 1.
struct PatternSetMadeRouteLinkStepDesc {
    int32_t unused = 0;
    int32_t linkIndex = 0;
    int32_t entryIndex = 0;
    size_t offset = 0;
};

struct PatternSetMadeAttackRouteDesc {
    uint32_t attr = 0;
    int32_t cycleToAttack = 0;
    int32_t attackMotionFrameIndex = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xRangeFrom = 0;
    int32_t xRangeTo = 0;
    int32_t unused = 0;
    int32_t attackPatternIndex = 0;
    uint32_t attackLinkOption = 0;
    std::vector<PatternSetMadeRouteLinkStepDesc> routeLinks;  // steps 1 … C−1
    size_t offset = 0;
};

// Joins a pattern to a made attack route through one of the pattern's links.
struct PatternSetMadeRouteLinkDesc {
    int32_t madeAttackRouteIndex = 0;
    int32_t linkIndex = 0;
    size_t offset = 0;
};

struct PatternSetAvoidRouteDesc {
    uint32_t attr = 0;
    int32_t cycleToAvoid = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xRangeFrom = 0;
    int32_t xRangeTo = 0;
    int32_t unused = 0;
    int32_t actionIndex = 0;
    int32_t motionIndex = 0;
    std::vector<PatternSetRouteLinkDesc> routeLinks;
    size_t offset = 0;
};

// A pattern record carries its attack and push values when its attr word has a bit of this
// mask. The pattern attribute table agrees with it.
constexpr uint32_t kPatternFileValuesPresentMask = 0x00080040;

struct PatternSetPatternDesc {
    std::array<uint8_t, 12> reserved{};
    std::string name;
    uint32_t attr = 0;
    // Stored only when attr has a bit of kPatternFileValuesPresentMask.
    int32_t attackValue = 0;
    int32_t pushValue = 0;
    int32_t unused1 = 0;
    int32_t actionIndex = 0;
    int32_t motionIndex = 0;
    std::vector<int32_t> eventNumbers;
    std::vector<PatternSetLinkDesc> links;
    int32_t exAttackRouteCount = 0;  // the first this-many attack routes are preferred
    std::vector<PatternSetAttackRouteDesc> attackRoutes;
    // Stored only when there are attack routes; then one route index per route. The writer
    // completes a shorter list in file order.
    std::vector<int32_t> secondOrder;
    int32_t unused2 = 0;
    std::vector<PatternSetMadeRouteLinkDesc> madeRouteLinks;
    // Stored only when there are made-route links; then one value per made-route link in each
    // (completed in file order by the writer). No operation reads them.
    std::array<std::vector<int32_t>, 2> madeRouteLinkOrders;
    std::vector<PatternSetAvoidRouteDesc> avoidRoutes;
    size_t offset = 0;
    size_t actionIndexOffset = 0;  // where the action and motion indices were read
};

struct PatternSetDesc {
    uint32_t patternCode = 0;
    int32_t unused = 0;
    std::string sheetName;
    std::vector<std::string> actionNames;
    std::vector<PatternSetPatternDesc> patterns;
    std::vector<PatternSetMadeAttackRouteDesc> madeAttackRoutes;
    float averageCrashWidth = 0;
};

// Field offsets inside records, for naming the place of a rejected value.
constexpr size_t kPtsLinkActionIndexAt = 8;
constexpr size_t kPtsLinkMotionIndexAt = 12;
constexpr size_t kPtsLinkEntryTargetFrameAt = 8;
constexpr size_t kPtsAttackRouteFrameIndexAt = 8;
constexpr size_t kPtsAttackRouteActionIndexAt = 44;
constexpr size_t kPtsAttackRouteMotionIndexAt = 48;
constexpr size_t kPtsMadeAttackRouteFrameIndexAt = 8;
constexpr size_t kPtsMadeAttackRoutePatternIndexAt = 32;
constexpr size_t kPtsAvoidRouteActionIndexAt = 28;
constexpr size_t kPtsAvoidRouteMotionIndexAt = 32;

// Record sizes in the file, as the readers report them as bytes consumed.
size_t PtsLinkRecordSize(const PatternSetLinkDesc& link);
size_t PtsAttackRouteRecordSize(const PatternSetAttackRouteDesc& route);
size_t PtsMadeAttackRouteRecordSize(const PatternSetMadeAttackRouteDesc& route);
size_t PtsAvoidRouteRecordSize(const PatternSetAvoidRouteDesc& route);
size_t PtsPatternRecordSize(const PatternSetPatternDesc& pattern);

// Parses a whole .pts file. Besides the layout it checks every index that points into the same
// file: shared-info indices (the named link must have its own info), link targets, attack
// pattern indices, the preferred route count, the second order, made-route links, and every
// route step along the chain of patterns the route walks through. Indices into the loaded
// actions are left to the game loader. Fails with one log line naming the file and offset.
bool ParsePatternSetFile(ByteReader& r, PatternSetDesc* out);

// Writes the set as laid out above; the stored counts come from the vector sizes.
std::vector<uint8_t> WritePatternSetFile(const PatternSetDesc& desc);
