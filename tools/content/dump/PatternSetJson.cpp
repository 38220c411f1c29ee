/*
 * Builds the JSON tree of a pattern set: PatternSetToJson writes the set's own fields and calls
 * PatternToJson for each pattern, which in turn calls the link, attack route and avoid route
 * helpers. Made attack routes hang off the set, not off a pattern, and are written after the
 * patterns. Keys print in the order they are assigned. Some keys depend on the record, so a reader
 * of the JSON cannot count on them: certain groups appear only when a flag is set or a related
 * list has entries.
 */
#include "content/dump/PatternSetJson.h"

#include "resource/AttackRouteAttr.h"
#include "resource/AvoidRouteAttr.h"
#include "resource/LinkAddOption.h"
#include "resource/LinkTermsAttr.h"
#include "resource/PatternAttr.h"

namespace content {
namespace {

// Takes the object by reference so that the key lands at the point of the call in the print order.
// A missing key means 0.
void AddUnused(OrderedJson& out, const char* key, int32_t value) {
    if (value != 0) out[key] = value;
}

OrderedJson RouteLinksToJson(const std::vector<PatternSetRouteLinkDesc>& steps) {
    OrderedJson out = OrderedJson::array();
    // Each step is a pair of link index and entry index, in stored order.
    for (const PatternSetRouteLinkDesc& s : steps)
        out.push_back(IntsToJson({s.linkIndex, s.entryIndex}));
    return out;
}

OrderedJson LinkToJson(const PatternSetLinkDesc& link, size_t index) {
    OrderedJson out;
    out["index"] = index;
    // A link either carries its own action, motion, target and entries or refers to shared info by
    // index. The two key groups exclude each other, so the presence of "sharedInfo" tells a reader
    // which form it is.
    if (link.HasOwnInfo()) {
        AddUnused(out, "unused", link.unused);
        out["action"] = link.actionIndex;
        out["motion"] = link.motionIndex;
        out["targetPattern"] = link.targetPatternIndex;
        OrderedJson entries = OrderedJson::array();
        for (const PatternSetLinkEntryDesc& e : link.entries) {
            OrderedJson entry;
            entry["lastSourceFrame"] = e.lastSourceFrame;
            entry["switchFrame"] = e.switchFrame;
            entry["targetFrame"] = e.targetFrame;
            entry["offset"] = IntsToJson({e.xOffset, e.yOffset});
            entries.push_back(std::move(entry));
        }
        out["entries"] = std::move(entries);
    } else {
        out["sharedInfo"] = link.sharedInfoIndex;
    }
    // From here on the fields belong to the link itself and are written in both forms.
    out["orEventTerms"] = link.orEventTerms;
    out["eventTerms"] = BitsToOrderedJson(link.eventTermsAttr, kLinkTermsAttrNames);
    out["eventTriggers"] = EventBitsToJson(link.eventTriggerBits);
    out["addOption"] = BitsToOrderedJson(link.addOption, kLinkAddOptionNames);
    return out;
}

OrderedJson AttackRouteToJson(const PatternSetAttackRouteDesc& r, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["attr"] = BitsToOrderedJson(r.attr, kAttackRouteAttrNames);
    out["cycleToAttack"] = r.cycleToAttack;
    out["attackMotionFrameIndex"] = r.attackMotionFrameIndex;
    out["attackMotionFrameCount"] = r.attackMotionFrameCount;
    out["offset"] = IntsToJson({r.xOffset, r.yOffset});
    out["adjustAddFW"] = r.adjustAddFW;
    out["adjustAddBW"] = r.adjustAddBW;
    // A pair of bounds, from and to, not a start and a length.
    out["xRange"] = IntsToJson({r.xRangeFrom, r.xRangeTo});
    AddUnused(out, "unused", r.unused);
    out["action"] = r.actionIndex;
    out["motion"] = r.motionIndex;
    out["attackPattern"] = r.attackPatternIndex;
    out["attackLinkOption"] = BitsToOrderedJson(r.attackLinkOption, kLinkAddOptionNames);
    out["routeLinks"] = RouteLinksToJson(r.routeLinks);
    return out;
}

// Follows the attack route layout without the attack frame, adjustment and pattern keys; the keys
// the two share have the same names and forms.
OrderedJson AvoidRouteToJson(const PatternSetAvoidRouteDesc& r, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["attr"] = BitsToOrderedJson(r.attr, kAvoidRouteAttrNames);
    out["cycleToAvoid"] = r.cycleToAvoid;
    out["offset"] = IntsToJson({r.xOffset, r.yOffset});
    out["xRange"] = IntsToJson({r.xRangeFrom, r.xRangeTo});
    AddUnused(out, "unused", r.unused);
    out["action"] = r.actionIndex;
    out["motion"] = r.motionIndex;
    out["routeLinks"] = RouteLinksToJson(r.routeLinks);
    return out;
}

// Step 0 of a made route is not stored, so the stored steps are listed as steps 1 … C−1.
OrderedJson MadeAttackRouteToJson(const PatternSetMadeAttackRouteDesc& r, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["attr"] = BitsToOrderedJson(r.attr, kAttackRouteAttrNames);
    out["cycleToAttack"] = r.cycleToAttack;
    out["attackMotionFrameIndex"] = r.attackMotionFrameIndex;
    out["offset"] = IntsToJson({r.xOffset, r.yOffset});
    out["xRange"] = IntsToJson({r.xRangeFrom, r.xRangeTo});
    AddUnused(out, "unused", r.unused);
    out["attackPattern"] = r.attackPatternIndex;
    out["attackLinkOption"] = BitsToOrderedJson(r.attackLinkOption, kLinkAddOptionNames);
    OrderedJson steps = OrderedJson::array();
    bool anyUnused = false;
    for (const PatternSetMadeRouteLinkStepDesc& s : r.routeLinks) {
        steps.push_back(IntsToJson({s.linkIndex, s.entryIndex}));
        anyUnused = anyUnused || s.unused != 0;
    }
    out["routeLinksAfterFirst"] = std::move(steps);
    // When one step has a non-zero value the whole list is printed, zeros included, so that
    // positions match routeLinksAfterFirst: values 0, 7, 0 print as [0, 7, 0] and the 7 belongs to
    // the second pair.
    if (anyUnused) {
        OrderedJson unused = OrderedJson::array();
        for (const PatternSetMadeRouteLinkStepDesc& s : r.routeLinks)
            unused.push_back(s.unused);
        out["routeLinkUnused"] = std::move(unused);
    }
    return out;
}

OrderedJson PatternToJson(const PatternSetPatternDesc& p, size_t index) {
    OrderedJson out;
    out["index"] = index;
    out["name"] = p.name;
    if (!AllZero(p.reserved)) out["reserved"] = BytesToJson(p.reserved);
    out["attr"] = BitsToOrderedJson(p.attr, kPatternAttrNames);
    // One bit of the mask is enough to show both values; with none set, the keys are left out even
    // if the fields hold numbers.
    if (p.attr & kPatternFileValuesPresentMask) {
        out["attackValue"] = p.attackValue;
        out["pushValue"] = p.pushValue;
    }
    AddUnused(out, "unused1", p.unused1);
    out["action"] = p.actionIndex;
    out["motion"] = p.motionIndex;
    // The pattern's events are already numbers, so they skip the bit decoding that a link's
    // trigger bits need.
    out["events"] = IntsToJson(p.eventNumbers);
    OrderedJson links = OrderedJson::array();
    for (size_t i = 0; i < p.links.size(); ++i)
        links.push_back(LinkToJson(p.links[i], i));
    out["links"] = std::move(links);
    // A count, not a list; it is printed even when there are no attack routes.
    out["preferredAttackRoutes"] = p.exAttackRouteCount;
    OrderedJson attackRoutes = OrderedJson::array();
    for (size_t i = 0; i < p.attackRoutes.size(); ++i)
        attackRoutes.push_back(AttackRouteToJson(p.attackRoutes[i], i));
    out["attackRoutes"] = std::move(attackRoutes);
    // Left out along with an empty route list, as madeRouteLinkOrders is further down for an empty
    // madeRouteLinks.
    if (!p.attackRoutes.empty()) out["secondOrder"] = IntsToJson(p.secondOrder);
    AddUnused(out, "unused2", p.unused2);
    OrderedJson made = OrderedJson::array();
    for (const PatternSetMadeRouteLinkDesc& m : p.madeRouteLinks) {
        OrderedJson link;
        link["madeAttackRoute"] = m.madeAttackRouteIndex;
        link["link"] = m.linkIndex;
        made.push_back(std::move(link));
    }
    out["madeRouteLinks"] = std::move(made);
    if (!p.madeRouteLinks.empty()) {
        // array() states the type outright, because nlohmann turns a brace list into an object
        // when its elements look like key and value pairs. The result is an array of two arrays,
        // one per order.
        out["madeRouteLinkOrders"] = OrderedJson::array(
            {IntsToJson(p.madeRouteLinkOrders[0]), IntsToJson(p.madeRouteLinkOrders[1])});
    }
    OrderedJson avoidRoutes = OrderedJson::array();
    for (size_t i = 0; i < p.avoidRoutes.size(); ++i)
        avoidRoutes.push_back(AvoidRouteToJson(p.avoidRoutes[i], i));
    out["avoidRoutes"] = std::move(avoidRoutes);
    return out;
}

}  // namespace

OrderedJson PatternSetToJson(const PatternSetDesc& desc) {
    OrderedJson out;
    out["patternCode"] = desc.patternCode;
    AddUnused(out, "unused", desc.unused);
    out["sheet"] = desc.sheetName;
    out["actions"] = desc.actionNames;
    // Patterns are numbered by position, which is the number that targetPattern in a link and
    // attackPattern in a route refer to.
    OrderedJson patterns = OrderedJson::array();
    for (size_t i = 0; i < desc.patterns.size(); ++i)
        patterns.push_back(PatternToJson(desc.patterns[i], i));
    out["patterns"] = std::move(patterns);
    OrderedJson made = OrderedJson::array();
    for (size_t i = 0; i < desc.madeAttackRoutes.size(); ++i)
        made.push_back(MadeAttackRouteToJson(desc.madeAttackRoutes[i], i));
    out["madeAttackRoutes"] = std::move(made);
    out["averageCrashWidth"] = FloatToJson(desc.averageCrashWidth);
    return out;
}

}  // namespace content
