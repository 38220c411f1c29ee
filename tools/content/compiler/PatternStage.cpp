/*
 * Compiles each pattern-set source into a .pts file and registers the set's code and patterns as
 * symbols. A PatternSetCompiler handles one source in passes: pattern heads first, so that names
 * can refer forward, then links, then events and routes, then made routes once the patterns have
 * joined them, and finally checks, assembly and output. JSON is read into models that pair the
 * record to be stored with its source cursor, which lets a late check fail at the place the author
 * wrote. Names become indices into vectors whose order must not change before the set is
 * assembled.
 */
#include "content/compiler/PatternStage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "content/Diagnostics.h"
#include "content/compiler/CompileContext.h"
#include "content/compiler/PatternStageEvents.h"
#include "content/compiler/RouteGeometry.h"
#include "format/PatternSetFile.h"
#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/MotionAttr.h"
#include "resource/PatternAttr.h"
#include "resource/PatternEventMask.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

std::string Str(int64_t v) {
    return std::to_string(v);
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// "WallSound, AttackB, …": the motion bits of which an attack motion has at least one.
std::string AttackMotionBitNames() {
    std::string names;
    for (const NamedBit& bit : kMotionAttrNames) {
        if ((bit.bit & kMotionAttrAttackMask) == 0) continue;
        names += (names.empty() ? "" : ", ") + std::string(bit.name);
    }
    return names;
}

// Frames(3, 3) reads "frame 3" and Frames(3, 7) reads "frames 3–7"; both ends are inclusive.
std::string Frames(int first, int last) {
    return first == last ? "frame " + Str(first) : "frames " + Str(first) + "–" + Str(last);
}

// A misspelt key must not fall back to a default without a word.
// One motion of a registered action.
struct MotionRef {
    // Null until a motion has been read. Get() and the methods built on it follow the pointer
    // without a check, so they may only be called after that. The pointer leads into the symbol
    // tables and is compared by address when the action list is assembled.
    const ActionSymbols* action = nullptr;
    int index = 0;

    const MotionSymbols& Get() const { return action->motions[static_cast<size_t>(index)]; }
    int FrameCount() const { return Get().frameCount; }
    std::string Describe() const { return "motion " + Get().name + " of action " + action->name; }
};

// A link as the source gives it, before its action gets an index in the set. A link either owns
// its info (target, motion and entries) or plays that of another link of the same pattern, while
// its name, triggers, terms and options are its own in both cases.
struct LinkModel {
    explicit LinkModel(const JsonCursor& at) : at(at) {}

    JsonCursor at;
    std::string name;
    bool named = false;  // the author gave the name (else it is the target's)
    int infoLink = 0;    // the link whose info this one plays: itself or the one it shares
    std::string share;   // the shared link's name, when it shares
    int target = 0;      // own info only, like the rest below
    MotionRef motion;    // played after the switch
    // entryNames and entryAt grow together with desc.entries, so one index serves all three.
    std::vector<std::string> entryNames;  // empty for an unnamed entry
    std::vector<JsonCursor> entryAt;      // where each entry was written (the link when implied)
    PatternSetLinkDesc desc;

    bool OwnsInfo() const { return share.empty(); }
};

// An attack route with the motion it attacks in. The action and motion indices in desc stay unset
// until Assemble, because the set's action list does not exist earlier.
struct AttackRouteModel {
    explicit AttackRouteModel(const JsonCursor& at) : at(at) {}

    JsonCursor at;
    std::string name;
    MotionRef motion;
    PatternSetAttackRouteDesc desc;
};

struct AvoidRouteModel {
    MotionRef motion;
    PatternSetAvoidRouteDesc desc;
};

// One pattern with everything that hangs on it. The links, attack routes and avoid routes are kept
// apart from desc so that they can still be looked up by name and completed, and Assemble copies
// them into the stored record.
struct PatternModel {
    PatternModel(std::string name, const JsonCursor& at) : name(std::move(name)), at(at) {}

    std::string name;
    JsonCursor at;
    MotionRef motion;
    bool start = false;
    uint32_t extraEvents = 0;  // listened to besides the links' triggers
    std::vector<LinkModel> links;
    std::vector<AttackRouteModel> attackRoutes;
    std::vector<AvoidRouteModel> avoidRoutes;
    PatternSetPatternDesc desc;  // everything but the parts above, until the set is put together

    // Returns -1 when no link has that name. The first match is the only one once ReadLinks has
    // finished, since it refuses two links of one name in a pattern.
    int FindLink(const std::string& link) const {
        for (size_t i = 0; i < links.size(); ++i) {
            if (links[i].name == link) return static_cast<int>(i);
        }
        return -1;
    }
    // One hop is enough: a link with its own info has infoLink set to its own index, and ReadLinks
    // refuses to share a link that itself shares. Before ReadLinks has resolved the shares, a
    // sharing link still points at itself and has no usable target here.
    const LinkModel& Info(int link) const {
        return links[static_cast<size_t>(links[static_cast<size_t>(link)].infoLink)];
    }
};

// A pattern's made-route link: it joins a made attack route through one of its links.
struct Join {
    int pattern = 0;
    int link = 0;
    JsonCursor at;
};

// The joins are filled by ReadJoins while the patterns are read, so ReadMadeRoute can run only
// after the last pattern.
struct MadeRouteModel {
    MadeRouteModel(std::string name, const JsonCursor& at) : name(std::move(name)), at(at) {}

    std::string name;
    JsonCursor at;
    std::vector<Join> joins;
    PatternSetMadeAttackRouteDesc desc;
};

// Where a chain of route steps leads, and the link that took its last step.
struct StepChain {
    std::vector<PatternSetRouteLinkDesc> steps;
    // With no steps this stays the start pattern, and lastPattern and lastLink stay -1 to say that
    // no link was taken.
    int arrival = 0;
    int lastPattern = -1;
    int lastLink = -1;
};

// Holds the state of one set while its passes run. Later passes rely on what earlier ones left in
// m_patterns and m_madeRoutes, so the order in Run is part of the contract of the private methods.
class PatternSetCompiler {
public:
    PatternSetCompiler(CompileContext& context, const fs::path& file)
        : m_context(context),
          m_symbols(context.GetSymbols()),
          m_root(context.Root(file)),
          m_name(file.stem().string()) {}

    // Each pass needs the one before it. Links need every pattern's name and motion, the route
    // views need every link's entries, routes need the views, and made routes need the joins of
    // all patterns. The symbols are registered and the output added only after the checks that can
    // fail.
    void Run() {
        if (!m_root.IsObject()) m_root.Fail("expected a pattern set object");
        m_root.AllowOnly({"note", "code", "sheet", "action", "averageCrashWidth", "patterns",
                          "madeAttackRoutes"});
        if (m_name.empty() || m_name.size() > 63) {
            m_root.Fail("the pattern set name (the file name) must have 1 to 63 bytes");
        }
        const uint32_t code = m_root["code"].UInt();
        if (auto action = m_root.Optional("action")) {
            m_defaultAction = &m_symbols.Action(action->Name(), *action);
        }
        ReadPatternHeads();
        // The made routes get their names and indices here but are read much later, so that the
        // patterns can refer to them in ReadJoins.
        if (auto made = m_root.Optional("madeAttackRoutes")) {
            for (const auto& [name, at] : made->Members())
                m_madeRoutes.emplace_back(CheckedName(name, at, "made attack route"), at);
        }
        // All patterns get their links before any route is read, because a route step may pass
        // through a pattern that stands later in the source.
        for (size_t i = 0; i < m_patterns.size(); ++i)
            ReadLinks(static_cast<int>(i));
        BuildRouteViews();
        for (size_t i = 0; i < m_patterns.size(); ++i) {
            ReadPatternEvents(m_patterns[i]);
            ReadJoins(static_cast<int>(i));
            ReadAttackRoutes(static_cast<int>(i));
            ReadAvoidRoutes(static_cast<int>(i));
        }
        for (MadeRouteModel& route : m_madeRoutes)
            ReadMadeRoute(route);
        CheckContinuations();
        WarnUnreached();

        PatternSetDesc desc = Assemble(code);
        Register(desc);
        m_context.AddOutput(m_name + ".pts", WritePatternSetFile(desc), m_root);
    }

private:
    // size() counts bytes and not characters, so a name with letters outside ASCII reaches the
    // limit of 63 with fewer characters.
    static std::string CheckedName(const std::string& name, const JsonCursor& at,
                                   const char* what) {
        if (name.empty() || name.size() > 63) {
            at.Fail(std::string("a ") + what + " name must have 1 to 63 bytes");
        }
        return name;
    }

    // Needs ReadPatternHeads to have finished; before that, a reference to a later pattern would
    // fail as unknown.
    int FindPattern(const JsonCursor& at) const {
        const std::string name = at.Name();
        for (size_t i = 0; i < m_patterns.size(); ++i) {
            if (m_patterns[i].name == name) return static_cast<int>(i);
        }
        at.Fail("no pattern named " + Quoted(name) + " in pattern set " + m_name);
    }

    // A motion given by "action" and "motion", either of which may fall back: "motion" alone
    // names a motion of the fallback's action.
    MotionRef ReadMotion(const JsonCursor& at, const MotionRef& fallback) const {
        const auto action = at.Optional("action");
        const auto motion = at.Optional("motion");
        if (!motion) {
            // An action alone is refused because the fallback's motion index belongs to the
            // fallback's action and would point at some other motion in this one.
            if (action) action->Fail("give \"motion\" with \"action\"");
            return fallback;
        }
        MotionRef out;
        // With "motion" alone, the name is looked up in the fallback's action, so the fallback
        // must already hold one.
        out.action = action ? &m_symbols.Action(action->Name(), *action) : fallback.action;
        out.index = m_symbols.Motion(out.action->name, motion->Name(), *motion);
        return out;
    }

    // A frame of a motion by index or by its label.
    static int Frame(const JsonCursor& at, const MotionRef& motion) {
        // Frames count from 0: a motion of 12 frames takes the indices 0 to 11, and 12 fails. A
        // label is looked up in the motion passed in, so callers must pass the motion the frame
        // belongs to.
        const int count = motion.FrameCount();
        if (at.Value().is_string()) {
            const std::string label = at.String();
            const auto it = motion.Get().frames.find(label);
            if (it == motion.Get().frames.end()) {
                at.Fail("no frame labelled " + Quoted(label) + " in " + motion.Describe());
            }
            return it->second;
        }
        if (!at.Value().is_number_integer()) at.Fail("expected a frame index or a frame label");
        const int32_t index = at.Int();
        if (index < 0 || index >= count) {
            at.Fail("frame " + Str(index) + " is outside " + motion.Describe() + " (" + Str(count) +
                    " frames)");
        }
        return index;
    }

    static std::pair<int32_t, int32_t> ReadRange(const JsonCursor& at) {
        const auto range = at.Optional("xRange");
        // A missing range reads the same as a written [0, 0]. Callers that must tell them apart
        // test for the key first. Equal ends are allowed.
        if (!range) return {0, 0};
        if (!range->IsArray() || range->Size() != 2) range->Fail("expected [from, to]");
        const int32_t from = (*range)[0].Int();
        const int32_t to = (*range)[1].Int();
        if (from > to) range->Fail("the range runs from " + Str(from) + " back to " + Str(to));
        return {from, to};
    }

    // Route attribute bits without the ones the game derives when it loads the route.
    static uint32_t ReadRouteAttr(const JsonCursor& at, std::span<const NamedBit> names,
                                  uint32_t derived) {
        const auto attr = at.Optional("attr");
        if (!attr) return 0;
        const uint32_t word = attr->Bits(names);
        // Refusing these bits instead of dropping them tells the author that the written value
        // would have no say. The loop below names just the offending ones.
        if (word & derived) {
            std::string which;
            for (const NamedBit& b : names) {
                if (word & derived & b.bit)
                    which += (which.empty() ? "" : ", ") + std::string(b.name);
            }
            attr->Fail(which + " is derived when the route is loaded; leave it out");
        }
        return word;
    }

    // Events by name, or by event number (0 … 31).
    static uint32_t ReadEventNumbers(const JsonCursor& at) {
        // A single event may be written without an array; wrapping it lets one loop handle both
        // forms.
        const std::vector<JsonCursor> items =
            at.IsArray() ? at.Elements() : std::vector<JsonCursor>{at};
        uint32_t mask = 0;
        for (const JsonCursor& item : items) {
            if (item.Value().is_number()) {
                mask |= PatternEventMaskBit(item.Int(0, kPatternEventNumberCount - 1));
            } else {
                mask |= item.Bits(kPatternEventNames);
            }
        }
        return mask;
    }

    // First pass over the patterns: it gives each one its index, its motion and its own values,
    // and leaves links and routes alone. After it the vector no longer grows, which later passes
    // count on when they keep references into it.
    void ReadPatternHeads() {
        const JsonCursor patterns = m_root["patterns"];
        if (!patterns.IsObject() || patterns.Size() == 0) {
            patterns.Fail("a pattern set needs an object of at least one pattern");
        }
        for (const auto& [name, at] : patterns.Members()) {
            at.AllowOnly({"note", "action", "motion", "attr", "attack", "push", "events", "start",
                          "links", "damageLinks", "attackRoutes", "secondOrder", "madeRoutes",
                          "avoidRoutes"});
            PatternModel& p = m_patterns.emplace_back(CheckedName(name, at, "pattern"), at);
            const bool marked = at.BoolOr("start", false);
            // The first pattern counts as a start even when it is not marked, so WarnUnreached has
            // somewhere to begin from.
            p.start = marked || m_patterns.size() == 1;

            MotionRef motion;
            if (auto action = at.Optional("action")) {
                motion.action = &m_symbols.Action(action->Name(), *action);
            } else if (m_defaultAction) {
                motion.action = m_defaultAction;
            } else {
                at.Fail("\"action\" is missing, and the set gives no default \"action\"");
            }
            if (auto m = at.Optional("motion")) {
                motion.index = m_symbols.Motion(motion.action->name, m->Name(), *m);
            } else {
                // Without "motion" the pattern plays the motion that bears its own name, so a
                // pattern called "Walk" needs a motion "Walk" in the action or must name another
                // one.
                motion.index = motion.action->FindMotion(p.name);
                if (motion.index < 0) {
                    at.Fail("no motion named " + Quoted(p.name) + " in action " +
                            motion.action->name + " (give \"motion\")");
                }
            }
            p.motion = motion;

            p.desc.name = p.name;
            p.desc.attr = at.BitsOr("attr", kPatternAttrNames);
            const auto attack = at.Optional("attack");
            const auto push = at.Optional("push");
            // The values are stored only with one of these bits; giving them asks for the bit.
            if ((attack || push) && !(p.desc.attr & kPatternAttrValuesMask)) {
                // Added only when neither of the value bits was written, so an author who chose
                // the other bit keeps that choice.
                p.desc.attr |= kPatternAttrAttackValue;
            }
            p.desc.attackValue = attack ? attack->Int() : 0;
            p.desc.pushValue = push ? push->Int() : 0;
            if (auto events = at.Optional("events")) p.extraEvents = ReadEventNumbers(*events);
        }
    }

    // Reads the links and then the damage links into one list, so damage links continue the
    // numbering: with three links the first damage link is link 3. Shares are resolved only after
    // both are read, which lets a link share one that stands after it.
    void ReadLinks(int pi) {
        PatternModel& p = m_patterns[static_cast<size_t>(pi)];
        const auto links = p.at.Optional("links");
        if (!links || !links->IsArray() || links->Size() == 0) {
            (links ? *links : p.at)
                .Fail(
                    "a pattern needs \"links\" with at least one link: link 0 is how it plays "
                    "on from its motion");
        }
        for (const JsonCursor& at : links->Elements())
            p.links.push_back(ReadLink(pi, at, false));
        if (auto damage = p.at.Optional("damageLinks")) {
            for (const JsonCursor& at : damage->Elements())
                p.links.push_back(ReadLink(pi, at, true));
        }

        // Names: the given ones and those of links with their own info must be unique before a
        // shared link can be found by name; a sharing link is then named after its target.
        const auto checkUnique = [&p](size_t upTo, bool onlyKnown) {
            // Compares each link with those before it, so the failure is reported at the later of
            // two equal names. With onlyKnown set, unnamed sharing links are passed over, as their
            // names are still empty.
            for (size_t i = 0; i < upTo; ++i) {
                const LinkModel& link = p.links[i];
                if (onlyKnown && !link.named && !link.OwnsInfo()) continue;
                for (size_t j = 0; j < i; ++j) {
                    const LinkModel& other = p.links[j];
                    if (onlyKnown && !other.named && !other.OwnsInfo()) continue;
                    if (other.name != link.name) continue;
                    link.at.Fail("pattern " + p.name + " already has a link named " +
                                 Quoted(link.name) +
                                 (link.named ? "" : "; give this one a \"name\""));
                }
            }
        };
        // This must come before the lookups below, or FindLink could settle on the first of two
        // links with the same name.
        checkUnique(p.links.size(), true);
        for (LinkModel& link : p.links) {
            if (link.OwnsInfo()) continue;
            const int shared = p.FindLink(link.share);
            const JsonCursor shareAt = link.at["share"];
            if (shared < 0) {
                shareAt.Fail("pattern " + p.name + " has no link named " + Quoted(link.share));
            }
            // Refusing chains here is what lets Info() get by with a single step.
            if (!p.links[static_cast<size_t>(shared)].OwnsInfo()) {
                shareAt.Fail("link " + Quoted(link.share) +
                             " shares another link's info itself; share that one instead");
            }
            link.infoLink = shared;
            link.desc.sharedInfoIndex = shared;
            // The name comes from the shared link's target. If link "Jump" got its name from its
            // target and an unnamed link shares it, both end up as "Jump", and the second check
            // below asks for a \"name\".
            if (!link.named)
                link.name = m_patterns[static_cast<size_t>(p.Info(shared).target)].name;
        }
        // Now that the sharing links are named too, all names are compared, since routes and joins
        // look links up by name alone.
        checkUnique(p.links.size(), false);

        const int frames = p.motion.FrameCount();
        for (const LinkModel& link : p.links) {
            // A link fired at once takes entry 0 on whatever frame the owner is in.
            const LinkModel& info = p.links[static_cast<size_t>(link.infoLink)];
            const uint8_t atOnce = kLinkTermsAtOnceOnEvent2 | kLinkTermsAtOnceOnAttack;
            // The terms are the link's own, but the entries are those of the info it plays. In a
            // motion of 20 frames, entry 0 has to end at frame 19; if it ended at 9, the test 9 <
            // 19 would fail the link.
            if ((link.desc.eventTermsAttr & atOnce) &&
                info.desc.entries[0].lastSourceFrame < frames - 1) {
                link.at.Fail(
                    "a link with an AtOnce term is taken with entry 0 on any frame, so "
                    "entry 0 must run to the last frame " +
                    Str(frames - 1) + " of " + p.motion.Describe() + " (it ends at " +
                    Str(info.desc.entries[0].lastSourceFrame) + ")");
            }
        }
    }

    // Reads one link without adding it to the pattern; the caller does that. The links read so far
    // therefore give the index this one will get. A share is recorded only by name here, and
    // ReadLinks resolves it later.
    LinkModel ReadLink(int pi, const JsonCursor& at, bool damage) {
        const PatternModel& p = m_patterns[static_cast<size_t>(pi)];
        at.AllowOnly({"note", "name", "target", "share", "action", "motion", "entries", "on",
                      "onAny", "terms", "options"});
        LinkModel link(at);
        // The size before the push is this link's own index, so a link plays its own info until a
        // share replaces it.
        link.infoLink = static_cast<int>(p.links.size());
        if (auto name = at.Optional("name")) {
            link.name = name->Name();
            link.named = true;
        }
        if (auto share = at.Optional("share")) {
            // These keys describe the info, which belongs to the shared link. Accepting them here
            // would leave the author's values without effect.
            for (const char* key : {"target", "action", "motion", "entries"}) {
                if (at.Has(key)) {
                    at[key].Fail("a link that shares another link's info has no " +
                                 std::string(key) + " of its own");
                }
            }
            link.share = share->Name();
        } else {
            const JsonCursor targetAt = at["target"];
            link.target = FindPattern(targetAt);
            const PatternModel& target = m_patterns[static_cast<size_t>(link.target)];
            if (!link.named) link.name = target.name;
            // Unless the link names another motion, the target pattern's own motion is played
            // after the switch. Pattern heads hold it already, even for a target later in the
            // source.
            link.motion = ReadMotion(at, target.motion);
            link.desc.targetPatternIndex = link.target;
            ReadEntries(p, p.links.size(), &link);
        }

        const auto on = at.Optional("on");
        const auto onAny = at.Optional("onAny");
        if (on && onAny) {
            onAny->Fail(
                "give either \"on\" (all of the events) or \"onAny\" (any one of them), "
                "not both");
        }
        if (on) link.desc.eventTriggerBits = on->Bits(kPatternEventNames);
        if (onAny) {
            link.desc.eventTriggerBits = onAny->Bits(kPatternEventNames);
            link.desc.orEventTerms = 1;
        }
        // A damage link with no events of its own reacts to the hit event; one that names events
        // keeps exactly those.
        if (damage && !on && !onAny) {
            link.desc.eventTriggerBits = kPatternEventHit;
            link.desc.orEventTerms = 1;
        }
        const uint32_t terms = at.BitsOr("terms", kLinkTermsAttrNames);
        // Checked before the cast below, which would silently drop the bits above 0xFF.
        if (terms > 0xFF) at["terms"].Fail("the terms are one byte; " + HexBits(terms) + " is not");
        link.desc.eventTermsAttr = static_cast<uint8_t>(terms | (damage ? kLinkTermsDamage : 0));
        link.desc.addOption = at.BitsOr("options", kLinkAddOptionNames);
        return link;
    }

    // The longest text is "0x" with eight digits and the terminating zero, 11 bytes, which fits
    // the buffer.
    static std::string HexBits(uint32_t word) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", word);
        return text;
    }

    // The frame ranges of a link over the current pattern's motion, each with its switch and the
    // frame of the link's motion it continues at.
    void ReadEntries(const PatternModel& p, size_t linkIndex, LinkModel* link) {
        // Frame indices end at frames - 1, so a switchFrame equal to frames is no frame at all. It
        // is the value for "switch at once", and CheckEnter reads it the same way.
        const int frames = p.motion.FrameCount();
        const auto entries = link->at.Optional("entries");
        if (!entries) {
            // One range over the whole motion: link 0 plays the motion out, the others switch
            // as soon as they are taken.
            PatternSetLinkEntryDesc e;
            // For a motion of 20 frames this gives one entry up to frame 19, with switchFrame 19
            // for link 0 and 20 for any other link.
            e.lastSourceFrame = frames - 1;
            e.switchFrame = linkIndex == 0 ? frames - 1 : frames;
            link->desc.entries.push_back(e);
            link->entryNames.emplace_back();
            link->entryAt.push_back(link->at);
            return;
        }
        if (!entries->IsArray() || entries->Size() == 0) {
            entries->Fail("a link needs an array of at least one entry");
        }
        const std::vector<JsonCursor> items = entries->Elements();
        // The entries cover the motion back to back, and each stores only its last frame. With
        // ends at 4, 9 and 19 the ranges are 0–4, 5–9 and 10–19, so the order in the source
        // decides the ranges.
        int first = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const JsonCursor& at = items[i];
            at.AllowOnly({"note", "name", "until", "switch", "targetFrame", "x", "y"});
            PatternSetLinkEntryDesc e;
            // Happens when an earlier entry already ran to the last frame, which would leave this
            // one without a single frame.
            if (first >= frames) {
                at.Fail("the entries before this one already reach the last frame of " +
                        p.motion.Describe());
            }
            if (auto until = at.Optional("until")) {
                e.lastSourceFrame = Frame(*until, p.motion);
                if (e.lastSourceFrame < first) {
                    until->Fail("the entry would end at frame " + Str(e.lastSourceFrame) +
                                ", before its first frame " + Str(first));
                }
            } else if (i + 1 == items.size()) {
                // The last entry may leave out "until" and takes whatever frames remain. Earlier
                // ones may not, as the start of the next entry depends on it.
                e.lastSourceFrame = frames - 1;
            } else {
                at.Fail(
                    "\"until\" is missing: only the last entry runs to the motion's end "
                    "without it");
            }
            if (auto sw = at.Optional("switch")) {
                // The words "now" and "end" are tested before frame labels, so a frame that bears
                // one of these labels can be given here only by its index.
                if (sw->Value().is_string() && sw->String() == "now") {
                    e.switchFrame = frames;
                } else if (sw->Value().is_string() && sw->String() == "end") {
                    e.switchFrame = e.lastSourceFrame;
                } else {
                    // The frame may lie beyond the entry's own range. An entry over frames 0–4 may
                    // switch at 9, and the owner plays on up to there, but a switch at 3 is
                    // refused.
                    e.switchFrame = Frame(*sw, p.motion);
                    // The owner plays on from the frame it takes the link in; a switch frame it
                    // has already passed would never come.
                    if (e.switchFrame < e.lastSourceFrame) {
                        sw->Fail("the switch frame " + Str(e.switchFrame) +
                                 " lies before the end of the entry's " +
                                 Frames(first, e.lastSourceFrame) +
                                 ": taken after it, the link would never switch");
                    }
                }
            } else {
                // The same defaults as for a link without entries: link 0 plays its range out, the
                // others switch at once.
                e.switchFrame = linkIndex == 0 ? e.lastSourceFrame : frames;
            }
            // This frame belongs to the motion played after the switch, while "until" and "switch"
            // count in the current pattern's motion. The link's motion must therefore be read
            // before its entries.
            if (auto target = at.Optional("targetFrame"))
                e.targetFrame = Frame(*target, link->motion);
            e.xOffset = at.IntOr("x", 0);
            e.yOffset = at.IntOr("y", 0);
            std::string name;
            if (auto n = at.Optional("name")) {
                name = n->Name();
                // Entries without a name are stored with an empty one, so any number of them may
                // stand side by side; only written names are compared.
                if (std::find(link->entryNames.begin(), link->entryNames.end(), name) !=
                    link->entryNames.end()) {
                    n->Fail("the link already has an entry named " + Quoted(name));
                }
            }
            link->desc.entries.push_back(e);
            link->entryNames.push_back(name);
            link->entryAt.push_back(at);
            first = e.lastSourceFrame + 1;
        }
        // A gap at the end is allowed and only warned about. With 20 frames and a last entry
        // ending at 14, the link cannot be taken on frames 15–19.
        if (first < frames) {
            m_context.GetDiagnostics().Warn(entries->File(), entries->Path(),
                                            "the entries end at frame " + Str(first - 1) + " of " +
                                                p.motion.Describe() + " (" + Str(frames) +
                                                " frames): on " + Frames(first, frames - 1) +
                                                " the link cannot be taken");
        }
    }

    // The pattern listens to its links' triggers and to the events it names besides.
    void ReadPatternEvents(PatternModel& p) {
        // Going through a mask lists an event once even when several links wait for it, and the
        // numbers come out in ascending order whatever the order of the links.
        uint32_t mask = p.extraEvents;
        for (const LinkModel& link : p.links)
            mask |= link.desc.eventTriggerBits;
        for (int32_t n = 0; n < kPatternEventNumberCount; ++n) {
            if (mask & PatternEventMaskBit(n)) p.desc.eventNumbers.push_back(n);
        }
    }

    // One route step from pattern `at`: a link by name, or {"link", "entry"}; the entry by name
    // or index, implied when the link has only one. Yields the pattern the step arrives in.
    int ReadStep(const JsonCursor& step, int at, PatternSetRouteLinkDesc* out) const {
        const PatternModel& p = m_patterns[static_cast<size_t>(at)];
        // A plain string is the short form and names the link itself. The object form replaces
        // this cursor, so failures point at the name in either case.
        JsonCursor linkAt = step;
        std::optional<JsonCursor> entryAt;
        if (step.IsObject()) {
            step.AllowOnly({"note", "link", "entry"});
            linkAt = step["link"];
            entryAt = step.Optional("entry");
        }
        const std::string name = linkAt.Name();
        const int link = p.FindLink(name);
        if (link < 0) {
            std::string known;
            for (const LinkModel& l : p.links)
                known += (known.empty() ? "" : ", ") + l.name;
            linkAt.Fail("pattern " + p.name + " has no link named " + Quoted(name) +
                        " (its links: " + known + ")");
        }
        // Entries and target come from the info, which may belong to a shared link, while the step
        // stores the index of the link that was named. Its options and triggers thus remain those
        // of the named link.
        const LinkModel& info = p.Info(link);
        const int entryCount = static_cast<int>(info.desc.entries.size());
        int entry = 0;
        if (!entryAt) {
            // Picking entry 0 without a word could change where the route leads once a second
            // entry is added, so the step has to say which it means.
            if (entryCount > 1) {
                step.Fail("link " + Quoted(name) + " of pattern " + p.name + " has " +
                          Str(entryCount) + " entries; say which with \"entry\"");
            }
        } else if (entryAt->Value().is_string()) {
            const std::string e = entryAt->Name();
            const auto it = std::find(info.entryNames.begin(), info.entryNames.end(), e);
            if (it == info.entryNames.end()) {
                entryAt->Fail("link " + Quoted(name) + " of pattern " + p.name +
                              " has no entry named " + Quoted(e));
            }
            entry = static_cast<int>(it - info.entryNames.begin());
        } else {
            entry = entryAt->Int(0, entryCount - 1);
        }
        out->linkIndex = link;
        out->entryIndex = entry;
        return info.target;
    }

    // Follows the steps from pattern to pattern: each link name is looked up in the pattern that
    // the step before arrived in. With start A, a link of A to B and a link of B to C, arrival is
    // C and the last link is the one in B. The flag decides only whether an empty array is
    // accepted.
    StepChain ReadSteps(const std::optional<JsonCursor>& steps, int start, bool required) const {
        StepChain chain;
        chain.arrival = start;
        if (!steps) {
            return chain;
        }
        if (!steps->IsArray()) steps->Fail("expected an array of steps");
        if (required && steps->Size() == 0) {
            steps->Fail("a route needs at least one step: its first link is what starts it");
        }
        for (const JsonCursor& step : steps->Elements()) {
            PatternSetRouteLinkDesc s;
            // Kept before arrival moves on, since the step's link belongs to the pattern being
            // left.
            const int from = chain.arrival;
            chain.arrival = ReadStep(step, from, &s);
            chain.lastPattern = from;
            chain.lastLink = s.linkIndex;
            chain.steps.push_back(s);
        }
        return chain;
    }

    // What the route walk needs of the links read so far.
    void BuildRouteViews() {
        // The views point at the entry vectors inside m_patterns and at motions in the symbols.
        // After this, no pattern or link may be added or moved, or those pointers would dangle.
        m_views.clear();
        for (const PatternModel& p : m_patterns) {
            RoutePatternView v;
            v.name = p.name;
            v.reversesFacing = (p.desc.attr & kPatternAttrReverseFacing) != 0;
            v.motion = &p.motion.Get();
            for (size_t l = 0; l < p.links.size(); ++l) {
                // A sharing link appears under its own name but with the target, motion and
                // entries of the link it shares, so the walk needs no notion of sharing.
                const LinkModel& info = p.Info(static_cast<int>(l));
                v.links.push_back(
                    {p.links[l].name, info.target, &info.motion.Get(), &info.desc.entries});
            }
            m_views.push_back(std::move(v));
        }
    }

    // Where the route's steps lead, or nothing when a motion on the way has no frame timing. A
    // step that cannot play fails at that step.
    std::optional<RouteGeometry> Walk(const JsonCursor& at, RouteWalkRequest::Kind kind, int start,
                                      const std::vector<PatternSetRouteLinkDesc>& steps,
                                      int firstStepInSource) const {
        // Hands the route to WalkRoute and turns its errors into failures at a source position.
        // Callers fall back to the written values when there is no result.
        RouteWalkRequest request;
        request.kind = kind;
        request.startPattern = start;
        request.steps = steps;
        try {
            return WalkRoute(m_views, request);
        } catch (const RouteError& e) {
            // The error counts steps within the request; firstStepInSource shifts that to the
            // place in the \"steps\" array. Errors that belong to no step, or routes written
            // without \"steps\", fail at the route itself.
            if (e.Step() >= 0 && at.Has("steps")) {
                at["steps"][static_cast<size_t>(e.Step() + firstStepInSource)].Fail(e.what());
            }
            at.Fail(e.what());
        }
    }

    // A value the compiler derives: the author may leave it out; written, it must agree.
    static void Settle(const JsonCursor& at, const char* key, int32_t derived, int32_t* out,
                       const std::string& source) {
        // With 14 derived, a written 12 fails, while 14 or nothing at all stores 14. The check
        // catches sources that no longer match their motions.
        if (auto written = at.Optional(key)) {
            const int32_t w = written->Int();
            if (w != derived) {
                written->Fail("written " + Str(w) + ", but " + source + " give " + Str(derived));
            }
        }
        *out = derived;
    }

    static void SettleRange(const JsonCursor& at, const RouteGeometry& g, int32_t* from,
                            int32_t* to, const std::string& source) {
        // The key is tested first because ReadRange returns [0, 0] for a missing range, which
        // would look like a written value that disagrees.
        if (at.Has("xRange")) {
            const auto [wFrom, wTo] = ReadRange(at);
            if (wFrom != g.rangeFrom || wTo != g.rangeTo) {
                at["xRange"].Fail("written [" + Str(wFrom) + ", " + Str(wTo) + "], but " + source +
                                  " give [" + Str(g.rangeFrom) + ", " + Str(g.rangeTo) + "]");
            }
        }
        *from = g.rangeFrom;
        *to = g.rangeTo;
    }

    // The route turns its owner round: judged on the other side. Written without the turn, the
    // bit would judge the attack where it is not made.
    static uint32_t SettleMirrored(const JsonCursor& at, uint32_t attr, uint32_t bit,
                                   const RouteGeometry& g, const std::string& source) {
        // Only a wrongly written bit fails. A missing one is added without a message, since the
        // geometry has shown that the owner was turned.
        if ((attr & bit) && !g.mirrored) {
            at["attr"].Fail("written Mirrored, but " + source +
                            " leave the owner facing the way it faced when the route began");
        }
        return g.mirrored ? (attr | bit) : attr;
    }

    static std::string RouteSource(const RouteGeometry& g) {
        return "the route's motions (ending in motion " + g.motion->name + ")";
    }

    // The add options a route's attack is judged with: by default those of the link that takes
    // the owner into the attack pattern, when the route's last step is that link.
    uint32_t DefaultLinkOptions(const StepChain& chain, int attackPattern) const {
        // Returns 0 when no link was taken, or when \"attackPattern\" names a pattern other than
        // the one the last step arrives in, as the last link then does not lead into the attack.
        if (chain.lastLink < 0 || chain.arrival != attackPattern) return 0;
        return m_patterns[static_cast<size_t>(chain.lastPattern)]
            .links[static_cast<size_t>(chain.lastLink)]
            .desc.addOption;
    }

    // Records each join on both sides: the pattern stores the indices of the route and of its own
    // link, and the route remembers who joins it. ReadMadeRoute uses the latter to find its start
    // pattern and its default options.
    void ReadJoins(int pi) {
        PatternModel& p = m_patterns[static_cast<size_t>(pi)];
        const auto joins = p.at.Optional("madeRoutes");
        if (!joins) return;
        for (const JsonCursor& at : joins->Elements()) {
            at.AllowOnly({"note", "route", "link"});
            const JsonCursor routeAt = at["route"];
            const std::string routeName = routeAt.Name();
            const auto route =
                std::find_if(m_madeRoutes.begin(), m_madeRoutes.end(),
                             [&routeName](const MadeRouteModel& r) { return r.name == routeName; });
            if (route == m_madeRoutes.end()) {
                routeAt.Fail("no made attack route named " + Quoted(routeName) +
                             " in pattern set " + m_name);
            }
            const JsonCursor linkAt = at["link"];
            const int link = p.FindLink(linkAt.Name());
            if (link < 0)
                linkAt.Fail("pattern " + p.name + " has no link named " + Quoted(linkAt.Name()));
            PatternSetMadeRouteLinkDesc m;
            // The distance from the beginning is the route's index in the stored set, because
            // Assemble writes the made routes in this same order.
            m.madeAttackRouteIndex = static_cast<int32_t>(route - m_madeRoutes.begin());
            m.linkIndex = link;
            p.desc.madeRouteLinks.push_back(m);
            route->joins.push_back({pi, link, at});
        }
    }

    // Reads the steps and the attack motion first, then lets the walked geometry supply timing,
    // offsets and range. Written values are checked against it, and are used by themselves only
    // when there is no geometry to compare. The second order is settled last, since it refers to
    // the finished list of routes.
    void ReadAttackRoutes(int pi) {
        PatternModel& p = m_patterns[static_cast<size_t>(pi)];
        const auto routes = p.at.Optional("attackRoutes");
        if (routes) {
            // The file stores just the number of preferred routes, so they have to stand at the
            // front of the list. Once an ordinary route has been seen, a further preferred one
            // fails.
            bool plainSeen = false;
            for (const JsonCursor& at : routes->Elements()) {
                at.AllowOnly({"note", "name", "preferred", "attr", "steps", "attackPattern",
                              "action", "motion", "cycle", "attackFrames", "x", "y",
                              "adjustForward", "adjustBackward", "xRange", "linkOptions"});
                AttackRouteModel route(at);
                PatternSetAttackRouteDesc& d = route.desc;
                if (auto name = at.Optional("name")) {
                    route.name = name->Name();
                    for (const AttackRouteModel& other : p.attackRoutes) {
                        if (other.name == route.name) {
                            name->Fail("pattern " + p.name + " already has an attack route named " +
                                       Quoted(route.name));
                        }
                    }
                }
                if (at.BoolOr("preferred", false)) {
                    if (plainSeen) {
                        at["preferred"].Fail("the preferred attack routes must come first");
                    }
                    ++p.desc.exAttackRouteCount;
                } else {
                    plainSeen = true;
                }
                d.attr = ReadRouteAttr(at, kAttackRouteAttrNames,
                                       kAttackRouteAttrMade | kAttackRouteAttrBehind);
                const StepChain chain = ReadSteps(at["steps"], pi, true);
                d.routeLinks = chain.steps;
                const auto attackAt = at.Optional("attackPattern");
                // By default the attack happens in the pattern the last step arrives in, and its
                // motion is the fallback for the route's own.
                d.attackPatternIndex = attackAt ? FindPattern(*attackAt) : chain.arrival;
                route.motion =
                    ReadMotion(at, m_patterns[static_cast<size_t>(d.attackPatternIndex)].motion);
                // Until told otherwise, the attack spans the whole motion; either end may be
                // written alone.
                int first = 0;
                int last = route.motion.FrameCount() - 1;
                std::optional<JsonCursor> frames = at.Optional("attackFrames");
                if (frames) {
                    frames->AllowOnly({"from", "to"});
                    if (auto from = frames->Optional("from")) first = Frame(*from, route.motion);
                    if (auto to = frames->Optional("to")) last = Frame(*to, route.motion);
                    if (last < first) {
                        frames->Fail("the attack frames run from " + Str(first) + " back to " +
                                     Str(last));
                    }
                }
                d.adjustAddFW = at.IntOr("adjustForward", 0);
                d.adjustAddBW = at.IntOr("adjustBackward", 0);
                std::optional<RouteGeometry> g =
                    Walk(at, RouteWalkRequest::Kind::Attack, pi, chain.steps, 0);
                // Both pointers lead into the symbol tables, so comparing addresses tells whether
                // it is the same motion. If the route names another motion than the walk ended in,
                // the geometry describes something else and is dropped, and the written values
                // count.
                if (g && g->motion != &route.motion.Get()) g.reset();
                if (g) {
                    const std::string source = RouteSource(*g);
                    const int dFirst = g->firstFrame;
                    // The last frame is inclusive: firstFrame 5 with a frameCount of 3 gives
                    // frames 5 to 7.
                    const int dLast = g->firstFrame + g->frameCount - 1;
                    // Only the ends that were written are compared, because first and last
                    // otherwise still hold the defaults for the whole motion.
                    if (frames && ((frames->Has("from") && first != dFirst) ||
                                   (frames->Has("to") && last != dLast))) {
                        frames->Fail("written frames " + Str(first) + "–" + Str(last) +
                                     ", but the attack-active frames the route reaches are " +
                                     Str(dFirst) + "–" + Str(dLast));
                    }
                    first = dFirst;
                    last = dLast;
                    Settle(at, "cycle", g->cycle, &d.cycleToAttack, source);
                    Settle(at, "x", g->x, &d.xOffset, source);
                    Settle(at, "y", g->y, &d.yOffset, source);
                    SettleRange(at, *g, &d.xRangeFrom, &d.xRangeTo, source);
                    d.attr = SettleMirrored(at, d.attr, kAttackRouteAttrMirrored, *g, source);
                } else {
                    // Without geometry the cycle has no default and must be written, whereas the
                    // offsets and the range fall back to 0.
                    d.cycleToAttack = at["cycle"].Int(0, kMaxInt);
                    d.xOffset = at.IntOr("x", 0);
                    d.yOffset = at.IntOr("y", 0);
                    std::tie(d.xRangeFrom, d.xRangeTo) = ReadRange(at);
                }
                d.attackMotionFrameIndex = first;
                // Both ends belong to the attack, hence the added 1: frames 5 to 7 are stored as
                // index 5 and count 3.
                d.attackMotionFrameCount = last - first + 1;
                // Written options replace the default entirely; they are not combined with those
                // of the last link.
                d.attackLinkOption = at.BitsOr("linkOptions", kLinkAddOptionNames,
                                               DefaultLinkOptions(chain, d.attackPatternIndex));
                p.attackRoutes.push_back(std::move(route));
            }
        }

        const size_t count = p.attackRoutes.size();
        // Marks the routes that the second order already holds. It catches routes listed twice and
        // shows which ones remain to be appended.
        std::vector<bool> placed(count, false);
        if (auto order = p.at.Optional("secondOrder")) {
            for (const JsonCursor& item : order->Elements()) {
                int index = -1;
                if (item.Value().is_string()) {
                    const std::string name = item.Name();
                    for (size_t i = 0; i < count; ++i) {
                        if (p.attackRoutes[i].name == name) index = static_cast<int>(i);
                    }
                    if (index < 0) {
                        item.Fail("pattern " + p.name + " has no attack route named " +
                                  Quoted(name));
                    }
                } else {
                    if (count == 0) item.Fail("pattern " + p.name + " has no attack routes");
                    // The count is known to be above 0 here; with no routes the upper bound would
                    // be -1.
                    index = item.Int(0, static_cast<int32_t>(count) - 1);
                }
                if (placed[static_cast<size_t>(index)]) {
                    item.Fail("attack route " + Str(index) + " is already in the second order");
                }
                placed[static_cast<size_t>(index)] = true;
                p.desc.secondOrder.push_back(index);
            }
        }
        // Routes left out of \"secondOrder\" follow in their normal order, so the stored list
        // names each route once. With four routes and a written order of 2, 0 the result is 2, 0,
        // 1, 3.
        for (size_t i = 0; i < count; ++i) {
            if (!placed[i]) p.desc.secondOrder.push_back(static_cast<int32_t>(i));
        }
    }

    // Works like ReadAttackRoutes but has no attack pattern, frames or options: the route ends
    // where its last step arrives.
    void ReadAvoidRoutes(int pi) {
        PatternModel& p = m_patterns[static_cast<size_t>(pi)];
        const auto routes = p.at.Optional("avoidRoutes");
        if (!routes) return;
        for (const JsonCursor& at : routes->Elements()) {
            at.AllowOnly(
                {"note", "attr", "steps", "action", "motion", "cycle", "x", "y", "xRange"});
            AvoidRouteModel route;
            PatternSetAvoidRouteDesc& d = route.desc;
            d.attr = ReadRouteAttr(
                at, kAvoidRouteAttrNames,
                kAvoidRouteAttrRollWithRock | kAvoidRouteAttrBehind | kAvoidRouteAttrFront);
            const StepChain chain = ReadSteps(at["steps"], pi, true);
            d.routeLinks = chain.steps;
            // The motion of the pattern arrived in, unless the route names another; naming a
            // different one makes the geometry below inapplicable.
            route.motion = ReadMotion(at, m_patterns[static_cast<size_t>(chain.arrival)].motion);
            std::optional<RouteGeometry> g =
                Walk(at, RouteWalkRequest::Kind::Avoid, pi, chain.steps, 0);
            // As for attack routes, geometry that ends in another motion is dropped, and \"cycle\"
            // must then be written.
            if (g && g->motion != &route.motion.Get()) g.reset();
            if (g) {
                const std::string source = RouteSource(*g);
                Settle(at, "cycle", g->cycle, &d.cycleToAvoid, source);
                Settle(at, "x", g->x, &d.xOffset, source);
                Settle(at, "y", g->y, &d.yOffset, source);
                SettleRange(at, *g, &d.xRangeFrom, &d.xRangeTo, source);
                d.attr = SettleMirrored(at, d.attr, kAvoidRouteAttrMirrored, *g, source);
            } else {
                d.cycleToAvoid = at["cycle"].Int(0, kMaxInt);
                d.xOffset = at.IntOr("x", 0);
                d.yOffset = at.IntOr("y", 0);
                std::tie(d.xRangeFrom, d.xRangeTo) = ReadRange(at);
            }
            p.avoidRoutes.push_back(std::move(route));
        }
    }

    // A made route's stored steps start in the pattern its joining links lead to; its step 0 is
    // the joining link, which the fighter picks when it commits to the route.
    void ReadMadeRoute(MadeRouteModel& route) {
        const JsonCursor& at = route.at;
        at.AllowOnly({"note", "start", "steps", "attackPattern", "attr", "cycle", "attackFrame",
                      "x", "y", "xRange", "linkOptions"});
        const auto leadsTo = [this](const Join& j) {
            return m_patterns[static_cast<size_t>(j.pattern)].Info(j.link).target;
        };
        // The start is the written pattern or else the target of the first join, and each join
        // must then agree with it. One list of steps is stored for all joining patterns, so two
        // different starts would make the same link indices mean different links.
        int start = -1;
        if (auto s = at.Optional("start")) start = FindPattern(*s);
        for (const Join& join : route.joins) {
            const int target = leadsTo(join);
            if (start < 0) {
                start = target;
            } else if (target != start) {
                const PatternModel& p = m_patterns[static_cast<size_t>(join.pattern)];
                join.at.Fail("link " + Quoted(p.links[static_cast<size_t>(join.link)].name) +
                             " leads to " + m_patterns[static_cast<size_t>(target)].name +
                             ", but made attack route " + route.name + " starts in " +
                             m_patterns[static_cast<size_t>(start)].name);
            }
        }
        if (start < 0) {
            at.Fail(
                "no pattern joins this made attack route through \"madeRoutes\", so its steps "
                "have no pattern to start in; give \"start\"");
        }

        PatternSetMadeAttackRouteDesc& d = route.desc;
        d.attr =
            ReadRouteAttr(at, kAttackRouteAttrNames, kAttackRouteAttrMade | kAttackRouteAttrBehind);
        // An empty or missing list is fine here, since the joining link already takes the owner
        // into the start pattern. The arrival is then the start itself.
        const StepChain chain = ReadSteps(at.Optional("steps"), start, false);
        for (const PatternSetRouteLinkDesc& s : chain.steps)
            d.routeLinks.push_back({0, s.linkIndex, s.entryIndex, 0});
        const auto attackAt = at.Optional("attackPattern");
        d.attackPatternIndex = attackAt ? FindPattern(*attackAt) : chain.arrival;
        // Unlike an attack route, a made route cannot name a motion of its own, so this one is
        // used for the check, the frames and the comparison with the geometry.
        const MotionRef& motion = m_patterns[static_cast<size_t>(d.attackPatternIndex)].motion;
        // The game takes a made route's attack motion from its attack pattern and refuses the
        // whole set when that motion is no attack.
        if ((motion.Get().attr & kMotionAttrAttackMask) == 0) {
            (attackAt ? *attackAt : at)
                .Fail("made attack route " + route.name + " attacks in pattern " +
                      m_patterns[static_cast<size_t>(d.attackPatternIndex)].name + ", whose " +
                      motion.Describe() + " is no attack motion (it has none of " +
                      AttackMotionBitNames() + "), so the game would refuse the pattern set");
        }
        std::vector<PatternSetRouteLinkDesc> steps = chain.steps;
        std::optional<RouteGeometry> g = Walk(at, RouteWalkRequest::Kind::Made, start, steps, 0);
        // The walk may end in a link's own motion instead of the attack pattern's; its numbers
        // then do not fit this route and the written ones are used.
        if (g && g->motion != &motion.Get()) g.reset();
        if (g) {
            const std::string source = RouteSource(*g);
            // Only the first frame is stored for a made route, so there is no frame count to check
            // as there is for an attack route.
            if (auto frame = at.Optional("attackFrame")) {
                const int written = Frame(*frame, motion);
                if (written != g->firstFrame) {
                    frame->Fail("written frame " + Str(written) +
                                ", but the first attack-active frame the route reaches is " +
                                Str(g->firstFrame));
                }
            }
            d.attackMotionFrameIndex = g->firstFrame;
            Settle(at, "cycle", g->cycle, &d.cycleToAttack, source);
            Settle(at, "x", g->x, &d.xOffset, source);
            Settle(at, "y", g->y, &d.yOffset, source);
            SettleRange(at, *g, &d.xRangeFrom, &d.xRangeTo, source);
            d.attr = SettleMirrored(at, d.attr, kAttackRouteAttrMirrored, *g, source);
        } else {
            d.cycleToAttack = at["cycle"].Int(0, kMaxInt);
            // Left out, the frame keeps the default of the record.
            if (auto frame = at.Optional("attackFrame"))
                d.attackMotionFrameIndex = Frame(*frame, motion);
            d.xOffset = at.IntOr("x", 0);
            d.yOffset = at.IntOr("y", 0);
            std::tie(d.xRangeFrom, d.xRangeTo) = ReadRange(at);
        }

        // Three sources in order: written options, the link of the last stored step, and the
        // joining links when no step is stored. If none applies, the record keeps its default.
        if (auto options = at.Optional("linkOptions")) {
            d.attackLinkOption = options->Bits(kLinkAddOptionNames);
        } else if (!chain.steps.empty()) {
            d.attackLinkOption = DefaultLinkOptions(chain, d.attackPatternIndex);
        } else if (!route.joins.empty() && start == d.attackPatternIndex) {
            // Without stored steps the joining link is the one into the attack pattern.
            const auto optionsOf = [this](const Join& j) {
                return m_patterns[static_cast<size_t>(j.pattern)]
                    .links[static_cast<size_t>(j.link)]
                    .desc.addOption;
            };
            d.attackLinkOption = optionsOf(route.joins[0]);
            // The route stores a single option word. If two joins lead in with different options,
            // neither can stand for both, so the author has to decide.
            for (const Join& join : route.joins) {
                if (optionsOf(join) != d.attackLinkOption) {
                    at.Fail(
                        "the links that join this made attack route carry different add "
                        "options; give \"linkOptions\"");
                }
            }
        }
    }

    // Every switch lands the owner in a pattern whose link 0 must carry it on from the target
    // frame: that link's entry 0, or its last entry when entry 0 ends before the frame.
    void CheckContinuations() const {
        for (const PatternModel& p : m_patterns) {
            for (const LinkModel& link : p.links) {
                // A sharing link lands at the same targets and frames as the link it shares, whose
                // entries are checked in their own turn.
                if (!link.OwnsInfo()) continue;
                for (size_t i = 0; i < link.desc.entries.size(); ++i) {
                    CheckEnter(link.target, link.desc.entries[i].targetFrame, link.entryAt[i]);
                }
            }
        }
    }

    // Suppose link 0 of a 20-frame pattern has entries ending at 4, 9 and 19. Entering at frame 7
    // lies past entry 0, so k is 2 and first is 10. If that entry switches at 19, the owner
    // reaches it and all is well; if it switches at once, frame 7 is outside 10–19 and the link
    // fails.
    void CheckEnter(int pattern, int frame, const JsonCursor& at) const {
        const PatternModel& target = m_patterns[static_cast<size_t>(pattern)];
        const LinkModel& info = target.Info(0);
        const std::vector<PatternSetLinkEntryDesc>& entries = info.desc.entries;
        const int frames = target.motion.FrameCount();
        // Goes straight to the last entry and does not search the middle ones, so an entry that
        // contains the frame may still not be the one used.
        const size_t k =
            entries.size() > 1 && entries[0].lastSourceFrame < frame ? entries.size() - 1 : 0;
        const int first = k == 0 ? 0 : entries[k - 1].lastSourceFrame + 1;
        const PatternSetLinkEntryDesc& e = entries[k];
        // With a real switch frame it is enough that the frame still lies ahead or is the current
        // one. A switch at once has no frame to wait for, so the owner must enter inside the
        // entry's range.
        const bool ok = e.switchFrame < frames ? e.switchFrame >= frame
                                               : first <= frame && frame <= e.lastSourceFrame;
        if (ok) return;
        at.Fail("pattern " + target.name + ", entered at frame " + Str(frame) +
                ", cannot play on from there: its link 0 (" + Quoted(target.links[0].name) +
                ") then uses entry " + Str(static_cast<int64_t>(k)) + " (" +
                Frames(first, e.lastSourceFrame) +
                (e.switchFrame < frames ? ", switching after frame " + Str(e.switchFrame)
                                        : ", switching at once") +
                ")");
    }

    // Walks the links from all start patterns. A pattern is marked when it is queued and not when
    // it is taken out, so it is queued at most once and loops between patterns come to an end.
    // Unreached patterns are still compiled; they only draw a warning.
    void WarnUnreached() const {
        std::vector<bool> reached(m_patterns.size(), false);
        std::vector<int> queue;
        for (size_t i = 0; i < m_patterns.size(); ++i) {
            if (m_patterns[i].start) {
                reached[i] = true;
                queue.push_back(static_cast<int>(i));
            }
        }
        while (!queue.empty()) {
            const PatternModel& p = m_patterns[static_cast<size_t>(queue.back())];
            queue.pop_back();
            for (size_t l = 0; l < p.links.size(); ++l) {
                // Going through Info gives a sharing link the target of the link it shares; its
                // own target field is never filled and would read as pattern 0.
                const int target = p.Info(static_cast<int>(l)).target;
                if (!reached[static_cast<size_t>(target)]) {
                    reached[static_cast<size_t>(target)] = true;
                    queue.push_back(target);
                }
            }
        }
        for (size_t i = 0; i < m_patterns.size(); ++i) {
            if (reached[i]) continue;
            const JsonCursor& at = m_patterns[i].at;
            m_context.GetDiagnostics().Warn(at.File(), at.Path(),
                                            "no chain of links leads to pattern " +
                                                m_patterns[i].name +
                                                " from pattern 0 or a pattern marked \"start\"");
        }
    }

    // The set's action list holds each action once, in the order of first use: a pattern's own
    // motion, then its links', attack routes' and avoid routes', pattern by pattern.
    PatternSetDesc Assemble(uint32_t code) {
        PatternSetDesc desc;
        desc.patternCode = code;
        std::vector<const ActionSymbols*> actions;
        // Returns the index of an action and adds it on first use. Actions are compared by
        // address, so each motion must refer to the registered symbols and not to a copy.
        const auto use = [&actions](const MotionRef& m) {
            const auto it = std::find(actions.begin(), actions.end(), m.action);
            if (it != actions.end()) return static_cast<int32_t>(it - actions.begin());
            actions.push_back(m.action);
            return static_cast<int32_t>(actions.size() - 1);
        };
        for (PatternModel& p : m_patterns) {
            // p.desc holds neither links nor routes, so the copy starts without them and each is
            // appended once its action index is known.
            PatternSetPatternDesc d = p.desc;
            d.actionIndex = use(p.motion);
            d.motionIndex = p.motion.index;
            for (LinkModel& link : p.links) {
                // A sharing link has no motion of its own, so asking for its action would add a
                // null entry to the list. Its record carries sharedInfoIndex instead.
                if (link.OwnsInfo()) {
                    link.desc.actionIndex = use(link.motion);
                    link.desc.motionIndex = link.motion.index;
                }
                d.links.push_back(link.desc);
            }
            for (AttackRouteModel& route : p.attackRoutes) {
                route.desc.actionIndex = use(route.motion);
                route.desc.motionIndex = route.motion.index;
                d.attackRoutes.push_back(route.desc);
            }
            for (AvoidRouteModel& route : p.avoidRoutes) {
                route.desc.actionIndex = use(route.motion);
                route.desc.motionIndex = route.motion.index;
                d.avoidRoutes.push_back(route.desc);
            }
            desc.patterns.push_back(std::move(d));
        }
        for (const MadeRouteModel& route : m_madeRoutes)
            desc.madeAttackRoutes.push_back(route.desc);
        for (const ActionSymbols* action : actions)
            desc.actionNames.push_back(action->name);

        if (auto sheet = m_root.Optional("sheet")) {
            desc.sheetName = m_symbols.Sheet(sheet->Name(), *sheet).name;
        } else {
            // There is at least one action, because a set without patterns is refused and the
            // first pattern's motion is entered first. The default sheet is therefore the one of
            // pattern 0's action.
            desc.sheetName = actions.front()->sheet;
        }
        desc.averageCrashWidth = m_root.FloatOr("averageCrashWidth", 0);
        return desc;
    }

    // Publishes the set for the later stages. Patterns and links keep the indices they have in the
    // written file, so a name resolved through these symbols fits the file.
    void Register(const PatternSetDesc& desc) {
        PatternSetSymbols set;
        set.name = m_name;
        set.code = desc.patternCode;
        for (const PatternModel& p : m_patterns) {
            PatternSymbols s;
            s.name = p.name;
            s.action = p.motion.action->name;
            s.motion = p.motion.index;
            s.motionFrameCount = p.motion.FrameCount();
            s.start = p.start;
            for (size_t i = 0; i < p.links.size(); ++i)
                s.links.emplace(p.links[i].name, static_cast<int>(i));
            set.patterns.push_back(std::move(s));
        }
        m_context.GetSymbols().AddPatternSet(std::move(set), m_root["code"]);
    }

    CompileContext& m_context;
    // The same tables that Register adds to through the context; this reference only reads them.
    const Symbols& m_symbols;
    JsonCursor m_root;
    std::string m_name;
    // Null when the set names no default; each pattern must then give its own action.
    const ActionSymbols* m_defaultAction = nullptr;
    std::vector<PatternModel> m_patterns;
    std::vector<MadeRouteModel> m_madeRoutes;
    // Filled once by BuildRouteViews and only read afterwards. It points into m_patterns, which
    // must outlive it unchanged.
    std::vector<RoutePatternView> m_views;
};

}  // namespace

// Each source gets a fresh compiler, so nothing passes from one set to the next except what it
// leaves in the context.
void CompilePatternSets(CompileContext& context) {
    for (const fs::path& file : context.SourcesIn("patterns")) {
        PatternSetCompiler(context, file).Run();
    }
}

}  // namespace content
