/*
 * Turns a pattern set from bytes into PatternSetDesc and back, and computes how many bytes its
 * records take. Parsing goes front to back with one helper per larger record kind, checking counts
 * before allocating from them and most indices as soon as the size of their table is known. Route
 * steps can lead through patterns stored later, so they are walked only after the whole file is
 * read. Faults are reported through the shared ByteReader, whose Ok state the helpers test after
 * groups of reads. The writers mirror the parsers, so a layout change must reach parser, writer
 * and size constants together.
 */
#include "format/PatternSetFile.h"

#include <string>

#include "format/ByteWriter.h"

namespace {

// Smallest possible records, for checking counts before anything is allocated from them.
constexpr size_t kSharedLinkRecordSize = 14;
// The 14 bytes of a link that borrows its info, plus five words: unused, action, motion, target
// pattern and entry count.
constexpr size_t kOwnLinkRecordBaseSize = 34;
constexpr size_t kLinkEntrySize = 20;
// Link index and entry index, the two words of a step in an attack or avoid route.
constexpr size_t kRouteLinkSize = 8;
// Fifteen words and the step count: 15 * 4 + 4.
constexpr size_t kAttackRouteBaseSize = 64;
// Ten words and the step count: 10 * 4 + 4.
constexpr size_t kMadeAttackRouteBaseSize = 44;
// One word more than a step of the other routes: an unused one in front of the link index.
constexpr size_t kMadeRouteStepSize = 12;
// Nine words and the step count: 9 * 4 + 4.
constexpr size_t kAvoidRouteBaseSize = 40;
// Leaves out the link's places in the order lists; the users of this size add 8 bytes for them.
constexpr size_t kMadeRouteLinkSize = 8;
// Reserved bytes, name length and the eleven words every pattern record has.
constexpr size_t kPatternRecordMinSize = 12 + 4 + 11 * 4;

std::string Str(int64_t v) {
    return std::to_string(v);
}

// Reads a count and checks that count records of at least minSize bytes can still follow.
bool ReadCount(ByteReader& r, size_t minSize, const std::string& what, int32_t* count) {
    // The count's own position, since the reader has moved past it by the time a fault is
    // reported.
    const size_t at = r.Offset();
    *count = r.ReadI32();
    if (!r.Ok()) return false;
    if (*count < 0) {
        r.FailAt(at, what + " " + Str(*count) + " is negative");
        return false;
    }
    // minSize is a lower bound, so passing does not prove that the records fit; it keeps the
    // caller's resize in proportion to the bytes left. With 100 bytes left and a minSize of 60, a
    // count of 1 passes and 2 fails.
    if (!r.CanHold(*count, minSize)) {
        r.FailAt(at, what + " " + Str(*count) + " does not fit in the " + Str(r.Remaining()) +
                         " bytes left");
        return false;
    }
    return true;
}

// Reads the step list that attack and avoid routes both end with. A count of 0 is valid and leaves
// no steps. The indices are not checked here, because the patterns they lead through may not have
// been read yet; CheckRoutes does that.
bool ParseRouteLinks(ByteReader& r, std::vector<PatternSetRouteLinkDesc>* out) {
    int32_t count = 0;
    if (!ReadCount(r, kRouteLinkSize, "route link count", &count)) return false;
    out->resize(static_cast<size_t>(count));
    for (PatternSetRouteLinkDesc& step : *out) {
        step.offset = r.Offset();
        step.linkIndex = r.ReadI32();
        step.entryIndex = r.ReadI32();
    }
    return r.Ok();
}

// Reads one link, whose length depends on its first word: a borrowing link goes straight on to the
// event fields, 14 bytes in all, while a link with its own info has 20 more bytes and its entries
// in between.
bool ParseLink(ByteReader& r, PatternSetLinkDesc* link) {
    link->offset = r.Offset();
    link->sharedInfoIndex = r.ReadI32();
    if (link->HasOwnInfo()) {
        link->unused = r.ReadI32();
        link->actionIndex = r.ReadI32();
        link->motionIndex = r.ReadI32();
        link->targetPatternIndex = r.ReadI32();
        int32_t count = 0;
        if (!ReadCount(r, kLinkEntrySize, "link entry count", &count)) return false;
        link->entries.resize(static_cast<size_t>(count));
        for (PatternSetLinkEntryDesc& e : link->entries) {
            e.offset = r.Offset();
            e.lastSourceFrame = r.ReadI32();
            e.switchFrame = r.ReadI32();
            e.targetFrame = r.ReadI32();
            e.xOffset = r.ReadI32();
            e.yOffset = r.ReadI32();
        }
    }
    link->orEventTerms = r.ReadU8();
    link->eventTermsAttr = r.ReadU8();
    link->eventTriggerBits = r.ReadU32();
    link->addOption = r.ReadU32();
    return r.Ok();
}

// Reads the fifteen fixed words, then the steps. The caller checks attackPatternIndex, because the
// number of patterns is not known here.
bool ParseAttackRoute(ByteReader& r, PatternSetAttackRouteDesc* route) {
    route->offset = r.Offset();
    route->attr = r.ReadU32();
    route->cycleToAttack = r.ReadI32();
    route->attackMotionFrameIndex = r.ReadI32();
    route->attackMotionFrameCount = r.ReadI32();
    route->xOffset = r.ReadI32();
    route->yOffset = r.ReadI32();
    route->adjustAddFW = r.ReadI32();
    route->adjustAddBW = r.ReadI32();
    route->xRangeFrom = r.ReadI32();
    route->xRangeTo = r.ReadI32();
    route->unused = r.ReadI32();
    route->actionIndex = r.ReadI32();
    route->motionIndex = r.ReadI32();
    route->attackPatternIndex = r.ReadI32();
    route->attackLinkOption = r.ReadU32();
    return r.Ok() && ParseRouteLinks(r, &route->routeLinks);
}

// Has no attack pattern, unlike the other two route kinds, so the caller has no pattern index to
// check; only its steps are looked at later.
bool ParseAvoidRoute(ByteReader& r, PatternSetAvoidRouteDesc* route) {
    route->offset = r.Offset();
    route->attr = r.ReadU32();
    route->cycleToAvoid = r.ReadI32();
    route->xOffset = r.ReadI32();
    route->yOffset = r.ReadI32();
    route->xRangeFrom = r.ReadI32();
    route->xRangeTo = r.ReadI32();
    route->unused = r.ReadI32();
    route->actionIndex = r.ReadI32();
    route->motionIndex = r.ReadI32();
    return r.Ok() && ParseRouteLinks(r, &route->routeLinks);
}

// Reads a route that several patterns can join. The stored count includes step 0, which is not in
// the file, so a count of 3 is followed by 2 steps of 12 bytes and a count of 1 by none.
bool ParseMadeAttackRoute(ByteReader& r, PatternSetMadeAttackRouteDesc* route) {
    route->offset = r.Offset();
    route->attr = r.ReadU32();
    route->cycleToAttack = r.ReadI32();
    route->attackMotionFrameIndex = r.ReadI32();
    route->xOffset = r.ReadI32();
    route->yOffset = r.ReadI32();
    route->xRangeFrom = r.ReadI32();
    route->xRangeTo = r.ReadI32();
    route->unused = r.ReadI32();
    route->attackPatternIndex = r.ReadI32();
    route->attackLinkOption = r.ReadU32();
    const size_t countAt = r.Offset();
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return false;
    // Route link 0 lives only in memory, so a made route always has at least that step.
    if (count < 1) {
        r.FailAt(countAt, "made attack route link count " + Str(count) + " (at least 1)");
        return false;
    }
    if (!r.CanHold(count - 1, kMadeRouteStepSize)) {
        r.FailAt(countAt, "made attack route link count " + Str(count) + " does not fit in the " +
                              Str(r.Remaining()) + " bytes left");
        return false;
    }
    route->routeLinks.resize(static_cast<size_t>(count - 1));
    for (PatternSetMadeRouteLinkStepDesc& step : route->routeLinks) {
        step.offset = r.Offset();
        step.unused = r.ReadI32();
        step.linkIndex = r.ReadI32();
        step.entryIndex = r.ReadI32();
    }
    return r.Ok();
}

// Fails the reader at the given position unless index names a pattern of the set. The patterns
// need only be counted, not parsed, so an earlier one may point to a later one. The sign is tested
// before the cast, which would turn a negative index into a huge number.
bool CheckPatternIndex(ByteReader& r, size_t at, int32_t index, size_t patternCount,
                       const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < patternCount) return true;
    r.FailAt(at, std::string(what) + " " + Str(index) + " is outside the set's " +
                     Str(static_cast<int64_t>(patternCount)) + " patterns");
    return false;
}

// Reads one pattern in file order: name and values, events, links, attack routes, made-route
// links, avoid routes. The links come before the made-route links that index them. The variable
// count is reused for each list, so a block must be done with it before the next ReadCount.
bool ParsePattern(ByteReader& r, size_t patternCount, PatternSetPatternDesc* p) {
    p->offset = r.Offset();
    r.ReadBytes(p->reserved.data(), p->reserved.size());
    p->name = r.ReadName("pattern name");
    p->attr = r.ReadU32();
    // The two values are in the file only when attr has a bit of this mask; without it the next
    // word is already unused1. WritePattern and PtsPatternRecordSize test the same mask and must
    // stay in step.
    if (p->attr & kPatternFileValuesPresentMask) {
        p->attackValue = r.ReadI32();
        p->pushValue = r.ReadI32();
    }
    p->unused1 = r.ReadI32();
    // Stored because the name's length and the two optional values move this field from record to
    // record.
    p->actionIndexOffset = r.Offset();
    p->actionIndex = r.ReadI32();
    p->motionIndex = r.ReadI32();
    if (!r.Ok()) return false;

    int32_t count = 0;
    if (!ReadCount(r, 4, "event count", &count)) return false;
    p->eventNumbers.resize(static_cast<size_t>(count));
    for (int32_t& n : p->eventNumbers)
        n = r.ReadI32();

    if (!ReadCount(r, kSharedLinkRecordSize, "link count", &count)) return false;
    p->links.resize(static_cast<size_t>(count));
    for (PatternSetLinkDesc& link : p->links) {
        if (!ParseLink(r, &link)) return false;
        // The target pattern lies four words, 16 bytes, into the link. A borrowing link stores
        // none and is skipped, since the target it uses is checked at the owner.
        if (link.HasOwnInfo() && !CheckPatternIndex(r, link.offset + 16, link.targetPatternIndex,
                                                    patternCount, "link target pattern")) {
            return false;
        }
    }
    // A link may borrow only an info that a link carries itself, so that every info has exactly
    // one owner.
    for (size_t i = 0; i < p->links.size(); ++i) {
        const PatternSetLinkDesc& link = p->links[i];
        if (link.HasOwnInfo()) continue;
        const int32_t x = link.sharedInfoIndex;
        // The cast makes a negative index huge, so it fails this test too.
        if (static_cast<size_t>(x) >= p->links.size()) {
            r.FailAt(link.offset, "link " + Str(static_cast<int64_t>(i)) + ": shared-info index " +
                                      Str(x) + " is outside the pattern's " +
                                      Str(static_cast<int64_t>(p->links.size())) + " links");
            return false;
        }
        if (!p->links[static_cast<size_t>(x)].HasOwnInfo()) {
            r.FailAt(link.offset, "link " + Str(static_cast<int64_t>(i)) + ": shared-info index " +
                                      Str(x) + " names a link without its own info");
            return false;
        }
    }

    const size_t routeCountAt = r.Offset();
    // Each route also needs 4 bytes for its place in the second order, which is stored after all
    // the routes.
    if (!ReadCount(r, kAttackRouteBaseSize + 4, "attack route count", &count)) return false;
    p->exAttackRouteCount = r.ReadI32();
    if (!r.Ok()) return false;
    // Both ends are allowed: with 3 attack routes, 0 to 3 pass.
    if (p->exAttackRouteCount < 0 || p->exAttackRouteCount > count) {
        r.FailAt(routeCountAt + 4, "preferred attack route count " + Str(p->exAttackRouteCount) +
                                       " is outside 0 … " + Str(count));
        return false;
    }
    p->attackRoutes.resize(static_cast<size_t>(count));
    for (PatternSetAttackRouteDesc& route : p->attackRoutes) {
        if (!ParseAttackRoute(r, &route)) return false;
        // attackPatternIndex is the fourteenth word of the record, 13 * 4 = 52 bytes in.
        if (!CheckPatternIndex(r, route.offset + 52, route.attackPatternIndex, patternCount,
                               "attack pattern index")) {
            return false;
        }
    }
    // The second order has no count of its own: it holds one index per attack route, and nothing
    // is stored when there are no routes.
    if (count > 0) {
        p->secondOrder.resize(static_cast<size_t>(count));
        for (int32_t& index : p->secondOrder) {
            const size_t at = r.Offset();
            index = r.ReadI32();
            // A bad index does not leave the loop; the check after unused2 ends the parse. Testing
            // Ok here keeps later entries from being reported on top of the first fault. Only the
            // range is tested, so a repeated index passes.
            if (r.Ok() && (index < 0 || index >= count)) {
                r.FailAt(at, "second-order route index " + Str(index) + " is outside the " +
                                 Str(count) + " attack routes");
            }
        }
    }
    p->unused2 = r.ReadI32();
    if (!r.Ok()) return false;

    // Counts 8 bytes more per link for its places in the order lists that follow.
    if (!ReadCount(r, kMadeRouteLinkSize + 8, "made-route link count", &count)) return false;
    p->madeRouteLinks.resize(static_cast<size_t>(count));
    for (PatternSetMadeRouteLinkDesc& m : p->madeRouteLinks) {
        m.offset = r.Offset();
        m.madeAttackRouteIndex = r.ReadI32();
        m.linkIndex = r.ReadI32();
        // Checked now because CheckRoutes later uses linkIndex without a test of its own.
        // madeAttackRouteIndex has to wait, as the made routes are stored after all the patterns.
        if (r.Ok() && (m.linkIndex < 0 || static_cast<size_t>(m.linkIndex) >= p->links.size())) {
            r.FailAt(m.offset + 4, "made-route link index " + Str(m.linkIndex) +
                                       " is outside the pattern's " +
                                       Str(static_cast<int64_t>(p->links.size())) + " links");
        }
    }
    // Each order list has one value per made-route link and no count of its own. The values are
    // kept as read, without a range check.
    if (count > 0) {
        for (std::vector<int32_t>& order : p->madeRouteLinkOrders) {
            order.resize(static_cast<size_t>(count));
            for (int32_t& v : order)
                v = r.ReadI32();
        }
    }
    if (!r.Ok()) return false;

    if (!ReadCount(r, kAvoidRouteBaseSize, "avoid route count", &count)) return false;
    p->avoidRoutes.resize(static_cast<size_t>(count));
    for (PatternSetAvoidRouteDesc& route : p->avoidRoutes) {
        if (!ParseAvoidRoute(r, &route)) return false;
    }
    return r.Ok();
}

// The link info a link plays with: its own or the one it borrows (already checked to exist).
const PatternSetLinkDesc& InfoOf(const PatternSetPatternDesc& p, size_t linkIndex) {
    const PatternSetLinkDesc& link = p.links[linkIndex];
    // One hop is enough, because ParsePattern rejects a link that borrows from another borrower.
    return link.HasOwnInfo() ? link : p.links[static_cast<size_t>(link.sharedInfoIndex)];
}

// Follows one route step from pattern `at`: the link must exist there and the entry in its info.
// Yields the pattern the step arrives in, or -1 after failing the reader.
int32_t FollowStep(ByteReader& r, const PatternSetDesc& d, int32_t at, int32_t linkIndex,
                   int32_t entryIndex, size_t offset, const std::string& what) {
    // Needs no range test: at is either the pattern that owns or joins the route, or a target that
    // CheckPatternIndex has accepted.
    const PatternSetPatternDesc& p = d.patterns[static_cast<size_t>(at)];
    if (linkIndex < 0 || static_cast<size_t>(linkIndex) >= p.links.size()) {
        r.FailAt(offset, what + ": link index " + Str(linkIndex) + " is outside pattern " +
                             Str(at) + "'s " + Str(static_cast<int64_t>(p.links.size())) +
                             " links");
        return -1;
    }
    // The entries are looked up in the info and not in the link, whose own list stays empty when
    // it borrows.
    const PatternSetLinkDesc& info = InfoOf(p, static_cast<size_t>(linkIndex));
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= info.entries.size()) {
        // The entry index is stored right after the link index, so callers must pass the position
        // of the link index as offset.
        r.FailAt(offset + 4, what + ": entry index " + Str(entryIndex) + " is outside the " +
                                 Str(static_cast<int64_t>(info.entries.size())) +
                                 " entries of pattern " + Str(at) + "'s link " + Str(linkIndex));
        return -1;
    }
    // Checked during parsing to be 0 or more, which leaves -1 free to mean failure.
    return info.targetPatternIndex;
}

// Walks a route, each step starting in the pattern where the one before arrived. If the route
// starts in pattern 0 and its first step takes a link that targets pattern 4, the second step's
// link index is looked up among pattern 4's links. A route without steps passes.
bool CheckRouteChain(ByteReader& r, const PatternSetDesc& d, int32_t start,
                     const std::vector<PatternSetRouteLinkDesc>& steps, const std::string& what) {
    int32_t at = start;
    for (size_t k = 0; k < steps.size(); ++k) {
        at = FollowStep(r, d, at, steps[k].linkIndex, steps[k].entryIndex, steps[k].offset,
                        what + " step " + Str(static_cast<int64_t>(k)));
        if (at < 0) return false;
    }
    return true;
}

// Every step of a route names a link of the pattern the previous step arrived in; a made route's
// step 0 is the made-route link, so its stored steps are checked from each pattern that joins it.
bool CheckRoutes(ByteReader& r, const PatternSetDesc& d) {
    const size_t madeCount = d.madeAttackRoutes.size();
    for (size_t pi = 0; pi < d.patterns.size(); ++pi) {
        const PatternSetPatternDesc& p = d.patterns[pi];
        const int32_t self = static_cast<int32_t>(pi);
        const std::string in = " of pattern " + Str(self);
        for (size_t i = 0; i < p.attackRoutes.size(); ++i) {
            if (!CheckRouteChain(r, d, self, p.attackRoutes[i].routeLinks,
                                 "attack route " + Str(static_cast<int64_t>(i)) + in)) {
                return false;
            }
        }
        for (size_t i = 0; i < p.avoidRoutes.size(); ++i) {
            if (!CheckRouteChain(r, d, self, p.avoidRoutes[i].routeLinks,
                                 "avoid route " + Str(static_cast<int64_t>(i)) + in)) {
                return false;
            }
        }
        for (const PatternSetMadeRouteLinkDesc& m : p.madeRouteLinks) {
            // The first place where this index can be judged, since the number of made routes
            // becomes known only after the patterns are read.
            if (m.madeAttackRouteIndex < 0 ||
                static_cast<size_t>(m.madeAttackRouteIndex) >= madeCount) {
                r.FailAt(m.offset, "made attack route index " + Str(m.madeAttackRouteIndex) +
                                       " is outside the set's " +
                                       Str(static_cast<int64_t>(madeCount)) + " made routes");
                return false;
            }
            const PatternSetMadeAttackRouteDesc& made =
                d.madeAttackRoutes[static_cast<size_t>(m.madeAttackRouteIndex)];
            // The joining link is step 0, so the first stored step starts in the pattern that link
            // targets.
            int32_t at = InfoOf(p, static_cast<size_t>(m.linkIndex)).targetPatternIndex;
            for (size_t k = 0; k < made.routeLinks.size(); ++k) {
                const PatternSetMadeRouteLinkStepDesc& s = made.routeLinks[k];
                // Skips the step's unused word so that the position is that of linkIndex, as
                // FollowStep expects. The message counts from k + 1 because the join is step 0,
                // and it names the joining pattern because the same route can pass from one
                // pattern and fail from another.
                at = FollowStep(r, d, at, s.linkIndex, s.entryIndex, s.offset + 4,
                                "made attack route " + Str(m.madeAttackRouteIndex) + " step " +
                                    Str(static_cast<int64_t>(k + 1)) + " (joined from pattern " +
                                    Str(self) + ")");
                if (at < 0) return false;
            }
        }
    }
    return true;
}

void WriteRouteLinks(ByteWriter& w, const std::vector<PatternSetRouteLinkDesc>& steps) {
    w.WriteI32(static_cast<int32_t>(steps.size()));
    for (const PatternSetRouteLinkDesc& s : steps) {
        w.WriteI32(s.linkIndex);
        w.WriteI32(s.entryIndex);
    }
}

// A borrowing link's own action, motion, target and entries are left out even if they are set,
// because ParseLink expects the event fields right after the index.
void WriteLink(ByteWriter& w, const PatternSetLinkDesc& link) {
    w.WriteI32(link.sharedInfoIndex);
    if (link.HasOwnInfo()) {
        w.WriteI32(link.unused);
        w.WriteI32(link.actionIndex);
        w.WriteI32(link.motionIndex);
        w.WriteI32(link.targetPatternIndex);
        w.WriteI32(static_cast<int32_t>(link.entries.size()));
        for (const PatternSetLinkEntryDesc& e : link.entries) {
            w.WriteI32(e.lastSourceFrame);
            w.WriteI32(e.switchFrame);
            w.WriteI32(e.targetFrame);
            w.WriteI32(e.xOffset);
            w.WriteI32(e.yOffset);
        }
    }
    w.WriteU8(link.orEventTerms);
    w.WriteU8(link.eventTermsAttr);
    w.WriteU32(link.eventTriggerBits);
    w.WriteU32(link.addOption);
}

// The field order must match ParseAttackRoute, and attackPatternIndex must stay at byte 52, where
// ParsePattern reports its faults.
void WriteAttackRoute(ByteWriter& w, const PatternSetAttackRouteDesc& route) {
    w.WriteU32(route.attr);
    w.WriteI32(route.cycleToAttack);
    w.WriteI32(route.attackMotionFrameIndex);
    w.WriteI32(route.attackMotionFrameCount);
    w.WriteI32(route.xOffset);
    w.WriteI32(route.yOffset);
    w.WriteI32(route.adjustAddFW);
    w.WriteI32(route.adjustAddBW);
    w.WriteI32(route.xRangeFrom);
    w.WriteI32(route.xRangeTo);
    w.WriteI32(route.unused);
    w.WriteI32(route.actionIndex);
    w.WriteI32(route.motionIndex);
    w.WriteI32(route.attackPatternIndex);
    w.WriteU32(route.attackLinkOption);
    WriteRouteLinks(w, route.routeLinks);
}

void WriteAvoidRoute(ByteWriter& w, const PatternSetAvoidRouteDesc& route) {
    w.WriteU32(route.attr);
    w.WriteI32(route.cycleToAvoid);
    w.WriteI32(route.xOffset);
    w.WriteI32(route.yOffset);
    w.WriteI32(route.xRangeFrom);
    w.WriteI32(route.xRangeTo);
    w.WriteI32(route.unused);
    w.WriteI32(route.actionIndex);
    w.WriteI32(route.motionIndex);
    WriteRouteLinks(w, route.routeLinks);
}

void WriteMadeAttackRoute(ByteWriter& w, const PatternSetMadeAttackRouteDesc& route) {
    w.WriteU32(route.attr);
    w.WriteI32(route.cycleToAttack);
    w.WriteI32(route.attackMotionFrameIndex);
    w.WriteI32(route.xOffset);
    w.WriteI32(route.yOffset);
    w.WriteI32(route.xRangeFrom);
    w.WriteI32(route.xRangeTo);
    w.WriteI32(route.unused);
    w.WriteI32(route.attackPatternIndex);
    w.WriteU32(route.attackLinkOption);
    // Counts step 0 back in, so an empty list is written as 1, the least that ParseMadeAttackRoute
    // accepts.
    w.WriteI32(static_cast<int32_t>(route.routeLinks.size() + 1));
    for (const PatternSetMadeRouteLinkStepDesc& s : route.routeLinks) {
        w.WriteI32(s.unused);
        w.WriteI32(s.linkIndex);
        w.WriteI32(s.entryIndex);
    }
}

// Mirrors ParsePattern. List counts are taken from the vectors, so they match what follows them.
void WritePattern(ByteWriter& w, const PatternSetPatternDesc& p) {
    w.WriteBytes(p.reserved.data(), p.reserved.size());
    w.WriteName(p.name);
    w.WriteU32(p.attr);
    if (p.attr & kPatternFileValuesPresentMask) {
        w.WriteI32(p.attackValue);
        w.WriteI32(p.pushValue);
    }
    w.WriteI32(p.unused1);
    w.WriteI32(p.actionIndex);
    w.WriteI32(p.motionIndex);
    w.WriteI32(static_cast<int32_t>(p.eventNumbers.size()));
    for (const int32_t n : p.eventNumbers)
        w.WriteI32(n);
    w.WriteI32(static_cast<int32_t>(p.links.size()));
    for (const PatternSetLinkDesc& link : p.links)
        WriteLink(w, link);
    w.WriteI32(static_cast<int32_t>(p.attackRoutes.size()));
    // Written as it stands: it must lie between 0 and the number of attack routes, or ParsePattern
    // refuses the file.
    w.WriteI32(p.exAttackRouteCount);
    for (const PatternSetAttackRouteDesc& route : p.attackRoutes)
        WriteAttackRoute(w, route);
    if (!p.attackRoutes.empty()) {
        // Every route needs a place in the second order; a missing one is written as file order.
        for (size_t i = 0; i < p.attackRoutes.size(); ++i) {
            w.WriteI32(i < p.secondOrder.size() ? p.secondOrder[i] : static_cast<int32_t>(i));
        }
    }
    w.WriteI32(p.unused2);
    w.WriteI32(static_cast<int32_t>(p.madeRouteLinks.size()));
    for (const PatternSetMadeRouteLinkDesc& m : p.madeRouteLinks) {
        w.WriteI32(m.madeAttackRouteIndex);
        w.WriteI32(m.linkIndex);
    }
    if (!p.madeRouteLinks.empty()) {
        for (const std::vector<int32_t>& order : p.madeRouteLinkOrders) {
            for (size_t i = 0; i < p.madeRouteLinks.size(); ++i) {
                // A short list is filled up with the link's own position, so an empty one for 3
                // links is written as 0, 1, 2. Surplus entries are dropped, since the parser reads
                // exactly one per link.
                w.WriteI32(i < order.size() ? order[i] : static_cast<int32_t>(i));
            }
        }
    }
    w.WriteI32(static_cast<int32_t>(p.avoidRoutes.size()));
    for (const PatternSetAvoidRouteDesc& route : p.avoidRoutes)
        WriteAvoidRoute(w, route);
}

}  // namespace

// With its own info and 3 entries a link takes 34 + 3 * 20 = 94 bytes; a borrowing one takes 14,
// whatever its entries hold.
size_t PtsLinkRecordSize(const PatternSetLinkDesc& link) {
    return link.HasOwnInfo() ? kOwnLinkRecordBaseSize + kLinkEntrySize * link.entries.size()
                             : kSharedLinkRecordSize;
}

// The base already includes the step count, so a route with 2 steps takes 64 + 2 * 8 = 80 bytes.
size_t PtsAttackRouteRecordSize(const PatternSetAttackRouteDesc& route) {
    return kAttackRouteBaseSize + kRouteLinkSize * route.routeLinks.size();
}

// Step 0 takes no bytes: a route with 2 stored steps takes 44 + 2 * 12 = 68, although the count
// written is 3.
size_t PtsMadeAttackRouteRecordSize(const PatternSetMadeAttackRouteDesc& route) {
    return kMadeAttackRouteBaseSize + kMadeRouteStepSize * route.routeLinks.size();
}

size_t PtsAvoidRouteRecordSize(const PatternSetAvoidRouteDesc& route) {
    return kAvoidRouteBaseSize + kRouteLinkSize * route.routeLinks.size();
}

// Must agree with what WritePattern puts out. A pattern with a 5-byte name, one event and nothing
// else takes 60 + 5 + 4 = 69 bytes; an attack route without steps adds 64 + 4.
size_t PtsPatternRecordSize(const PatternSetPatternDesc& p) {
    size_t size = kPatternRecordMinSize + p.name.size() + 4 * p.eventNumbers.size();
    if (p.attr & kPatternFileValuesPresentMask) size += 8;
    for (const PatternSetLinkDesc& link : p.links)
        size += PtsLinkRecordSize(link);
    for (const PatternSetAttackRouteDesc& route : p.attackRoutes) {
        size += PtsAttackRouteRecordSize(route) + 4;  // with its place in the second order
    }
    // 8 bytes for the link and 8 for its places in the orders, so 3 links add 48.
    size += (kMadeRouteLinkSize + 8) * p.madeRouteLinks.size();
    for (const PatternSetAvoidRouteDesc& route : p.avoidRoutes) {
        size += PtsAvoidRouteRecordSize(route);
    }
    return size;
}

// Builds the set in a local and hands it over only after the last check has passed, so *out keeps
// its old contents on failure.
bool ParsePatternSetFile(ByteReader& r, PatternSetDesc* out) {
    PatternSetDesc d;
    d.patternCode = r.ReadU32();
    d.unused = r.ReadI32();
    int32_t count = 0;
    // The count stands before the sheet name and the action names after it. Four bytes per name is
    // the length word alone, which even an empty name has.
    if (!ReadCount(r, 4, "action count", &count)) return false;
    d.sheetName = r.ReadName("sheet name");
    d.actionNames.resize(static_cast<size_t>(count));
    for (std::string& name : d.actionNames) {
        name = r.ReadName("action name");
        // Ends at the first bad name instead of running on through a possibly long list.
        if (!r.Ok()) return false;
    }
    if (!r.Ok()) return false;

    if (!ReadCount(r, kPatternRecordMinSize, "pattern count", &count)) return false;
    d.patterns.resize(static_cast<size_t>(count));
    for (PatternSetPatternDesc& p : d.patterns) {
        // The vector already has its final size, so even the first pattern is checked against the
        // full number of patterns.
        if (!ParsePattern(r, d.patterns.size(), &p)) return false;
    }

    if (!ReadCount(r, kMadeAttackRouteBaseSize, "made attack route count", &count)) return false;
    d.madeAttackRoutes.resize(static_cast<size_t>(count));
    for (PatternSetMadeAttackRouteDesc& route : d.madeAttackRoutes) {
        if (!ParseMadeAttackRoute(r, &route)) return false;
        if (!CheckPatternIndex(r, route.offset + kPtsMadeAttackRoutePatternIndexAt,
                               route.attackPatternIndex, d.patterns.size(),
                               "made attack route's attack pattern index")) {
            return false;
        }
    }
    d.averageCrashWidth = r.ReadF32();
    if (!r.ExpectEnd("the average crash width")) return false;
    // Needs all patterns and made routes, so it comes last. The reader is at the end by then,
    // which is why faults are placed by the offsets stored in the steps.
    if (!CheckRoutes(r, d)) return false;
    *out = std::move(d);
    return true;
}

// Checks nothing: wrong indices in an edited set are written as they are and show up only when the
// result is parsed again.
std::vector<uint8_t> WritePatternSetFile(const PatternSetDesc& d) {
    ByteWriter w;
    w.WriteU32(d.patternCode);
    w.WriteI32(d.unused);
    w.WriteI32(static_cast<int32_t>(d.actionNames.size()));
    w.WriteName(d.sheetName);
    for (const std::string& name : d.actionNames)
        w.WriteName(name);
    w.WriteI32(static_cast<int32_t>(d.patterns.size()));
    for (const PatternSetPatternDesc& p : d.patterns)
        WritePattern(w, p);
    w.WriteI32(static_cast<int32_t>(d.madeAttackRoutes.size()));
    for (const PatternSetMadeAttackRouteDesc& route : d.madeAttackRoutes) {
        WriteMadeAttackRoute(w, route);
    }
    w.WriteF32(d.averageCrashWidth);
    return w.Take();
}
