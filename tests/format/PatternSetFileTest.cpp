/*
 * Exercises the nested pattern set format: a header with names, then patterns holding links and
 * routes, then the made attack routes and an average width. SmallSet builds a valid set,
 * WritePatternSetFile turns it into bytes, and the parser reads them back along with the offset of
 * each record. Most failure tests take those offsets from a good parse, damage one value without
 * moving anything, and expect one log line at that place. Route steps get special attention,
 * because a step is valid only in the pattern that the steps before it lead to.
 */
#include "format/PatternSetFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/ByteReader.h"
#include "support/LogCapture.h"
#include "support/TruncationSweep.h"

namespace {

using testing_support::LogCapture;

// Builds a link that carries its own info: sharedInfoIndex keeps its default, so the target and
// the entries are stored in the record.
PatternSetLinkDesc OwnLink(int32_t target, std::vector<PatternSetLinkEntryDesc> entries) {
    PatternSetLinkDesc link;
    link.actionIndex = 0;
    link.motionIndex = 1;
    link.targetPatternIndex = target;
    link.entries = std::move(entries);
    return link;
}

// Builds a link that takes its target and entries from link x of the same pattern, so its own
// entries stay empty. Link x must carry its own info; a link that shares in turn is refused.
PatternSetLinkDesc SharedLink(int32_t x) {
    PatternSetLinkDesc link;
    link.sharedInfoIndex = x;
    return link;
}

// Two patterns with every kind of record: own and shared links, attack routes of 0 and 2 steps
// with a second order, made-route links, an avoid route, and made routes of 1 and 3 steps whose
// stored steps walk on from the made-route links' targets.
PatternSetDesc SmallSet() {
    PatternSetDesc d;
    d.patternCode = 0x1234;
    d.unused = 7;
    d.sheetName = "S";
    d.actionNames = {"A_Move", "A_Attack"};
    d.averageCrashWidth = 41.5f;

    PatternSetPatternDesc p0;
    // Distinct values in the reserved and unused fields let the round trip show a dropped or
    // swapped byte.
    p0.reserved = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    p0.name = "Stand";
    // Bit 0x40 makes the writer store attackValue and pushValue; without it both would read back
    // as 0.
    p0.attr = 0x40;
    p0.attackValue = 30;
    p0.pushValue = 5;
    p0.unused1 = -9;
    p0.eventNumbers = {0, 5, 31, 40};
    // Link 0 leads to pattern 1 and has two entries, so entry indices 0 and 1 are valid for a
    // route step that uses it.
    p0.links.push_back(OwnLink(1, {{3, 3, 0, 10, -2}, {7, 99, 1, 0, 0}}));
    p0.links.back().eventTermsAttr = 0x20;
    p0.links.back().eventTriggerBits = 0x1;
    // Sharing link 0's info gives this link the same target and the same two entries, at a record
    // size of 14 bytes instead of 74.
    p0.links.push_back(SharedLink(0));
    p0.links.back().orEventTerms = 1;
    p0.links.back().addOption = 0x00200000;
    p0.links.push_back(OwnLink(0, {{12, 12, 0, 0, 0}}));
    PatternSetAttackRouteDesc r0;
    r0.attr = 0x80000000;
    r0.cycleToAttack = 4;
    r0.attackMotionFrameCount = 2;
    r0.xRangeFrom = -20;
    r0.xRangeTo = 80;
    r0.actionIndex = 1;
    r0.attackPatternIndex = 1;
    // Only the steps differ from r0, so the two records measure 64 and 64 + 2 * 8 = 80 bytes.
    PatternSetAttackRouteDesc r1 = r0;
    r1.routeLinks = {{0, 1}, {0, 0}};  // pattern 0 link 0 → pattern 1, then its link 0
    p0.attackRoutes = {r0, r1};
    // This count may be at most the number of attack routes, here 2.
    p0.exAttackRouteCount = 1;
    p0.secondOrder = {1, 0};
    p0.unused2 = 3;
    // Each pair is a made route index and the link of this pattern that joins it. Route 1 is
    // joined through link 2, which leads back to pattern 0, so its stored steps start there.
    p0.madeRouteLinks = {{0, 0}, {1, 2}};
    p0.madeRouteLinkOrders = {std::vector<int32_t>{0, 1}, std::vector<int32_t>{1, 0}};
    PatternSetAvoidRouteDesc v0;
    v0.attr = 0x80000000;
    v0.cycleToAvoid = 9;
    // Link 2 has a single entry, so 0 is the only entry index this step can use.
    v0.routeLinks = {{2, 0}};
    p0.avoidRoutes = {v0};

    PatternSetPatternDesc p1;
    p1.name = "Walk";
    p1.motionIndex = 1;
    p1.links.push_back(OwnLink(0, {{1, 1, 0, 0, 0}}));
    d.patterns = {p0, p1};

    PatternSetMadeAttackRouteDesc m0;
    // With no stored steps the record still counts one, the joining link, and takes the minimum of
    // 44 bytes.
    m0.attr = 0x1;
    m0.attackPatternIndex = 1;
    PatternSetMadeAttackRouteDesc m1 = m0;
    // Joined through pattern 0's link 2 (back to pattern 0): its link 0 leads to pattern 1.
    m1.routeLinks = {{5, 0, 1}, {6, 0, 0}};
    // Route 1 has two stored steps and a count of 3. Its step 1 takes entry 1 of pattern 0's link
    // 0 to pattern 1, and its step 2 takes entry 0 of pattern 1's link 0.
    d.madeAttackRoutes = {m0, m1};
    return d;
}

bool Parse(const std::vector<uint8_t>& bytes, PatternSetDesc* out) {
    ByteReader r(bytes, "X.pts");
    return ParsePatternSetFile(r, out);
}

// Uses EXPECT because ASSERT macros need a function returning void. After a failed parse the
// caller still gets a description, perhaps a partly filled one, so sizes should be asserted before
// indexing.
PatternSetDesc MustParse(const std::vector<uint8_t>& bytes) {
    PatternSetDesc d;
    EXPECT_TRUE(Parse(bytes, &d));
    return d;
}

TEST(PatternSetFile, RoundTripKeepsEveryFieldAndTheRecordSizes) {
    const std::vector<uint8_t> bytes = WritePatternSetFile(SmallSet());
    const PatternSetDesc d = MustParse(bytes);
    // Comparing bytes covers every stored field at once; the checks below pin values to the right
    // fields, since a swap made alike by reader and writer would pass here.
    EXPECT_EQ(WritePatternSetFile(d), bytes);

    EXPECT_EQ(d.patternCode, 0x1234u);
    EXPECT_EQ(d.sheetName, "S");
    EXPECT_EQ(d.actionNames, (std::vector<std::string>{"A_Move", "A_Attack"}));
    EXPECT_EQ(d.averageCrashWidth, 41.5f);
    ASSERT_EQ(d.patterns.size(), 2u);
    const PatternSetPatternDesc& p0 = d.patterns[0];
    EXPECT_EQ(p0.name, "Stand");
    EXPECT_EQ(p0.attackValue, 30);
    EXPECT_EQ(p0.pushValue, 5);
    EXPECT_EQ(p0.eventNumbers, (std::vector<int32_t>{0, 5, 31, 40}));
    ASSERT_EQ(p0.links.size(), 3u);
    EXPECT_EQ(p0.links[0].entries[1].switchFrame, 99);
    EXPECT_EQ(p0.links[0].entries[0].yOffset, -2);
    EXPECT_EQ(p0.links[1].sharedInfoIndex, 0);
    EXPECT_TRUE(p0.links[1].entries.empty());
    EXPECT_EQ(p0.links[1].addOption, 0x00200000u);
    EXPECT_EQ(p0.exAttackRouteCount, 1);
    EXPECT_EQ(p0.secondOrder, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(p0.madeRouteLinks[1].madeAttackRouteIndex, 1);
    EXPECT_EQ(p0.madeRouteLinks[1].linkIndex, 2);
    EXPECT_EQ(p0.madeRouteLinkOrders[1], (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(p0.avoidRoutes[0].cycleToAvoid, 9);
    ASSERT_EQ(d.madeAttackRoutes.size(), 2u);
    EXPECT_TRUE(d.madeAttackRoutes[0].routeLinks.empty());
    EXPECT_EQ(d.madeAttackRoutes[1].routeLinks[1].unused, 6);

    // Record sizes as laid out: links 34 + 20 × C bytes with their own info and 14 when shared,
    // attack routes 64 + 8 × C, made routes 44 + 12 × (C − 1).
    EXPECT_EQ(p0.links[1].offset - p0.links[0].offset, 34u + 2 * 20);
    // The 14 bytes of a sharing link are the part that both kinds have; an own link adds 20 bytes
    // of info and 20 per entry.
    EXPECT_EQ(p0.links[2].offset - p0.links[1].offset, 14u);
    EXPECT_EQ(p0.attackRoutes[1].offset - p0.attackRoutes[0].offset, 64u);
    EXPECT_EQ(d.madeAttackRoutes[1].offset - d.madeAttackRoutes[0].offset, 44u);
    // The 4 bytes taken off are the average crash width at the end of the file, leaving 44 + 12 *
    // 2 = 68 for the route.
    EXPECT_EQ(bytes.size() - 4 - d.madeAttackRoutes[1].offset, 68u);
    // Pattern 1 follows pattern 0 directly, while the 4-byte made route count stands between
    // pattern 1 and the first made route. The size helpers must agree with these measured
    // distances.
    EXPECT_EQ(PtsPatternRecordSize(p0), d.patterns[1].offset - p0.offset);
    EXPECT_EQ(PtsPatternRecordSize(d.patterns[1]),
              d.madeAttackRoutes[0].offset - 4 - d.patterns[1].offset);
    EXPECT_EQ(PtsAttackRouteRecordSize(p0.attackRoutes[1]), 64u + 16);
    EXPECT_EQ(PtsMadeAttackRouteRecordSize(d.madeAttackRoutes[0]), 44u);
    EXPECT_EQ(PtsMadeAttackRouteRecordSize(d.madeAttackRoutes[1]), 68u);
    EXPECT_EQ(PtsAvoidRouteRecordSize(p0.avoidRoutes[0]), 40u + 8);
}

TEST(PatternSetFile, HeaderLayoutAndValuesOnlyWhenTheAttributeAsksForThem) {
    PatternSetDesc d;
    d.patternCode = 0xA1B2C3D4;
    d.sheetName = "Sh";
    d.actionNames = {"Ac"};
    PatternSetPatternDesc p;
    p.attackValue = 77;  // not stored: the attribute word has neither 0x40 nor 0x80000
    p.pushValue = 66;
    d.patterns = {p};
    const std::vector<uint8_t> bytes = WritePatternSetFile(d);
    // code, unused, action count, sheet name, action name, pattern count, a 60-byte pattern,
    // made route count, average width.
    ASSERT_EQ(bytes.size(), 12u + 4 + 2 + 4 + 2 + 4 + 60 + 4 + 4);
    EXPECT_EQ(bytes[0], 0xD4);
    EXPECT_EQ(bytes[3], 0xA1);
    EXPECT_EQ(bytes[8], 1);   // action count
    EXPECT_EQ(bytes[12], 2);  // sheet name length
    EXPECT_EQ(bytes[16], 'S');
    const PatternSetDesc back = MustParse(bytes);
    EXPECT_EQ(back.patterns[0].attackValue, 0);
    EXPECT_EQ(back.patterns[0].pushValue, 0);

    // Either bit alone is enough to store both values, which add two 4-byte words to the pattern.
    for (const uint32_t attr : {0x40u, 0x80000u}) {
        d.patterns[0].attr = attr;
        const std::vector<uint8_t> withValues = WritePatternSetFile(d);
        EXPECT_EQ(withValues.size(), bytes.size() + 8) << attr;
        EXPECT_EQ(MustParse(withValues).patterns[0].pushValue, 66) << attr;
    }
}

TEST(PatternSetFile, EveryTruncationFailsWithOneLineNamingTheOffset) {
    testing_support::ExpectEveryTruncationFails("X.pts", WritePatternSetFile(SmallSet()),
                                                ParsePatternSetFile);
}

// Overwrites four bytes in place, low byte first, so nothing behind them moves. The caller must
// keep at + 3 inside the vector.
void PatchI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(PatternSetFile, CorruptCountsFailAtTheCount) {
    const std::vector<uint8_t> good = WritePatternSetFile(SmallSet());
    const PatternSetDesc d = MustParse(good);
    const PatternSetPatternDesc& p0 = d.patterns[0];
    struct CountCase {
        const char* what;
        size_t at;
    };
    // The positions come from a good parse plus fixed distances inside the records. For the link
    // count, the 4 event numbers take 16 bytes after the event count, which gives 8 + 4 + 16 = 28
    // from actionIndexOffset.
    const CountCase cases[] = {
        {"action count", 8},
        {"pattern count", p0.offset - 4},
        {"event count", p0.actionIndexOffset + 8},
        {"link count", p0.actionIndexOffset + 12 + 16},
        {"link entry count", p0.links[0].offset + 20},
        {"attack route count", p0.attackRoutes[0].offset - 8},
        {"route link count", p0.attackRoutes[1].offset + 60},
        {"avoid route count", p0.avoidRoutes[0].offset - 4},
        {"route link count", p0.avoidRoutes[0].offset + 36},
        {"made attack route count", d.madeAttackRoutes[0].offset - 4},
        {"made attack route link count", d.madeAttackRoutes[1].offset + 40},
    };
    for (const CountCase& c : cases) {
        for (const int32_t value : {-1, 0x7FFFFFFF}) {
            std::vector<uint8_t> bytes = good;
            PatchI32(bytes, c.at, value);
            LogCapture log;
            PatternSetDesc out;
            EXPECT_FALSE(Parse(bytes, &out)) << c.what << " " << value;
            ASSERT_EQ(log.Lines().size(), 1u) << c.what << " " << value;
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // line begins with this text.
            EXPECT_EQ(
                log.Lines()[0].rfind("X.pts: offset " + std::to_string(c.at) + ": " + c.what, 0),
                0u)
                << log.Lines()[0];
        }
    }
}

TEST(PatternSetFile, AMadeRouteWithoutStepsIsRejected) {
    // Route link 0 of a made route is filled in by the fighter, so a stored count of 0 leaves it
    // nowhere to go.
    std::vector<uint8_t> bytes = WritePatternSetFile(SmallSet());
    const PatternSetDesc d = MustParse(bytes);
    // The count has to be patched in the bytes: the writer stores one more than the number of
    // stored steps, so no description gives 0.
    const size_t at = d.madeAttackRoutes[0].offset + 40;
    PatchI32(bytes, at, 0);
    LogCapture log;
    PatternSetDesc out;
    EXPECT_FALSE(Parse(bytes, &out));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "X.pts: offset " + std::to_string(at) +
                                  ": made attack route link count 0 (at least 1)");
}

// 64 characters is the first length refused, for the sheet, action and pattern names alike, and 63
// is the longest accepted. The writer puts out the long name unchecked, so the refusal comes from
// the parser.
TEST(PatternSetFile, NamesOf64BytesAreRejected) {
    for (int which = 0; which < 3; ++which) {
        PatternSetDesc d = SmallSet();
        const std::string longName(64, 'n');
        if (which == 0) d.sheetName = longName;
        if (which == 1) d.actionNames[1] = longName;
        if (which == 2) d.patterns[1].name = longName;
        LogCapture log;
        PatternSetDesc out;
        EXPECT_FALSE(Parse(WritePatternSetFile(d), &out)) << which;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("name length 64"), std::string::npos) << log.Lines()[0];
    }
    PatternSetDesc d = SmallSet();
    d.patterns[1].name = std::string(63, 'n');
    EXPECT_EQ(MustParse(WritePatternSetFile(d)).patterns[1].name.size(), 63u);
}

// Indices into the same file are checked by the parser: each bad one fails at the place where
// it is stored, with one line saying what it names.
TEST(PatternSetFile, IndicesIntoTheSetAreChecked) {
    // Gives the offsets that the cases expect. They also hold for the spoiled sets, because each
    // case changes index values only and leaves every record's size alone.
    const PatternSetDesc good = MustParse(WritePatternSetFile(SmallSet()));
    const PatternSetPatternDesc& p0 = good.patterns[0];
    struct IndexCase {
        const char* name;
        // Applied to a fresh SmallSet before writing, so a case holds one bad index and does not
        // affect the next.
        std::function<void(PatternSetDesc&)> spoil;
        size_t at;
        const char* says;
    };
    // Some of these indices point forward: a step may use links of a later pattern, and a
    // made-route link names a route stored after all patterns. Such an index can be judged only
    // once its target has been read, yet the error must give the place where the index itself is
    // stored.
    const IndexCase cases[] = {
        {"shared index past the links",
         [](PatternSetDesc& d) { d.patterns[0].links[1].sharedInfoIndex = 3; }, p0.links[1].offset,
         "shared-info index 3 is outside the pattern's 3 links"},
        {"shared index naming a sharing link",
         [](PatternSetDesc& d) { d.patterns[0].links[1].sharedInfoIndex = 1; }, p0.links[1].offset,
         "shared-info index 1 names a link without its own info"},
        {"link target", [](PatternSetDesc& d) { d.patterns[1].links[0].targetPatternIndex = 2; },
         good.patterns[1].links[0].offset + 16, "link target pattern 2 is outside"},
        {"negative link target",
         [](PatternSetDesc& d) { d.patterns[1].links[0].targetPatternIndex = -1; },
         good.patterns[1].links[0].offset + 16, "link target pattern -1 is outside"},
        {"attack pattern",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[1].attackPatternIndex = 2; },
         p0.attackRoutes[1].offset + 52, "attack pattern index 2 is outside"},
        {"made route attack pattern",
         [](PatternSetDesc& d) { d.madeAttackRoutes[1].attackPatternIndex = -1; },
         good.madeAttackRoutes[1].offset + 32, "attack pattern index -1 is outside"},
        {"preferred count", [](PatternSetDesc& d) { d.patterns[0].exAttackRouteCount = 3; },
         p0.attackRoutes[0].offset - 4, "preferred attack route count 3 is outside 0 … 2"},
        {"second order", [](PatternSetDesc& d) { d.patterns[0].secondOrder[1] = 2; },
         p0.attackRoutes[1].offset + 64 + 16 + 4, "second-order route index 2"},
        {"made-route link's route",
         [](PatternSetDesc& d) { d.patterns[0].madeRouteLinks[1].madeAttackRouteIndex = 2; },
         p0.madeRouteLinks[1].offset, "made attack route index 2 is outside the set's 2"},
        {"made-route link's link",
         [](PatternSetDesc& d) { d.patterns[0].madeRouteLinks[0].linkIndex = 3; },
         p0.madeRouteLinks[0].offset + 4, "made-route link index 3 is outside the pattern's 3"},
        {"route step 0 link",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[1].routeLinks[0].linkIndex = 3; },
         p0.attackRoutes[1].routeLinks[0].offset,
         "attack route 1 of pattern 0 step 0: link index 3"},
        {"route step 0 entry",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[1].routeLinks[0].entryIndex = 2; },
         p0.attackRoutes[1].routeLinks[0].offset + 4,
         "step 0: entry index 2 is outside the 2 entries"},
        // Step 1 is in pattern 1, which has one link: link 1 is out of range there although
        // pattern 0 has three.
        {"route step 1 in the reached pattern",
         [](PatternSetDesc& d) { d.patterns[0].attackRoutes[1].routeLinks[1].linkIndex = 1; },
         p0.attackRoutes[1].routeLinks[1].offset,
         "step 1: link index 1 is outside pattern 1's 1 links"},
        {"shared link's entry",
         [](PatternSetDesc& d) {
             // Link 1 stores no entries, so the limit comes from link 0, whose info it shares: 2
             // entries, which makes index 2 the first one out of range.
             d.patterns[0].avoidRoutes[0].routeLinks[0] = {1, 2};
         },
         p0.avoidRoutes[0].routeLinks[0].offset + 4,
         "avoid route 0 of pattern 0 step 0: entry index 2"},
        {"made route step from the joining link's target",
         [](PatternSetDesc& d) { d.madeAttackRoutes[1].routeLinks[1].entryIndex = 1; },
         good.madeAttackRoutes[1].routeLinks[1].offset + 8,
         "made attack route 1 step 2 (joined from pattern 0): entry index 1"},
    };
    // The last case depends on the whole walk: made route 1 is joined through link 2 into pattern
    // 0, step 1 goes on to pattern 1, and the only link there has one entry, so entry 1 fails at
    // step 2.
    for (const IndexCase& c : cases) {
        PatternSetDesc d = SmallSet();
        c.spoil(d);
        LogCapture log;
        PatternSetDesc out;
        EXPECT_FALSE(Parse(WritePatternSetFile(d), &out)) << c.name;
        // One bad index must give one line, even where other routes walk through the same link.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].rfind("X.pts: offset " + std::to_string(c.at) + ": ", 0), 0u)
            << c.name << ": " << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos)
            << c.name << ": " << log.Lines()[0];
    }
}

}  // namespace
