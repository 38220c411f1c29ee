/*
 * Converts between a map description and its bytes. The parser takes the sections in a fixed
 * order: object count and name tables, map size and play type, attributes, reserved counts, areas,
 * objects, groups and point lists. Each count is checked against the bytes left before a vector is
 * sized from it, and parsing stops at the first section that fails, with *out possibly partly
 * filled. WriteMapFile emits the same fields in the same order, so a change to one side needs the
 * same change in the other.
 */
#include "format/MapFile.h"

#include <string>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"

namespace {

// Labels a record by its zero-based position for error messages, such as "area 2" for the third
// area.
std::string Index(const char* what, size_t i) {
    return std::string(what) + " " + std::to_string(i);
}

// A count read at the current offset that must fit records of at least recordSize bytes each in
// what is left. Returns -1 after failing the reader.
int32_t ReadCount(ByteReader& r, const char* what, size_t recordSize) {
    // Taken before the read, so that a failure points at the count itself and not at the bytes
    // after it.
    const size_t at = r.Offset();
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return -1;
    // CanHold also refuses a negative count, so callers can take any negative result as a failure
    // that is already logged.
    if (!r.CanHold(count, recordSize)) {
        r.FailAt(at, std::string(what) + " " + std::to_string(count) + " does not fit in the " +
                         std::to_string(r.Remaining()) + " bytes left");
        return -1;
    }
    return count;
}

// A link is either none (negative) or an index into its own table.
bool CheckLink(ByteReader& r, size_t at, const std::string& what, int32_t link, size_t count) {
    // The sign is tested first because a negative link cast to size_t would become a huge number.
    // With 5 entries, -1 and 4 pass and 5 fails.
    if (link < 0 || static_cast<size_t>(link) < count) return true;
    r.FailAt(at, what + " " + std::to_string(link) + " outside the " + std::to_string(count) +
                     " entries");
    return false;
}

// Reads one object: a fixed part, then two counted lists. Its size varies, so each list's count is
// checked against the bytes left when it is reached.
bool ParseObject(ByteReader& r, MapObjDesc* o) {
    o->offset = r.Offset();
    o->unused = r.ReadI32();
    o->actionIndex = r.ReadI32();
    o->motionIndex = r.ReadI32();
    o->x = r.ReadI32();
    o->y = r.ReadI32();
    const size_t levelAt = r.Offset();
    // The level is stored as one signed byte, so 0xFF reads as -1.
    o->level = static_cast<int8_t>(r.ReadU8());
    o->scrollPercent = r.ReadI32();
    o->scaleX = r.ReadF32();
    o->scaleY = r.ReadF32();
    o->flipX = r.ReadF32();
    r.ReadBytes(o->unused2.data(), o->unused2.size());
    // After a truncation the fields hold zeros, so the level is judged only when all the reads
    // succeeded.
    if (!r.Ok()) return false;
    if (o->level < kMapObjMinLevel || o->level > kMapObjMaxLevel) {
        r.FailAt(levelAt, "map object level " + std::to_string(o->level) + " outside " +
                              std::to_string(kMapObjMinLevel) + " to " +
                              std::to_string(kMapObjMaxLevel));
        return false;
    }

    const int32_t motionCount = ReadCount(r, "pattern-motion count", kMapObjPatternMotionSize);
    if (motionCount < 0) return false;
    o->patternMotions.resize(static_cast<size_t>(motionCount));
    for (MapObjPatternMotionDesc& m : o->patternMotions) {
        m.offset = r.Offset();
        m.actionIndex = r.ReadI32();
        m.motionIndex = r.ReadI32();
        m.startFrame = r.ReadI32();
        m.extra = r.ReadI32();
        m.extraX = r.ReadI32();
        m.extraY = r.ReadI32();
    }

    // If a read in the loop above failed, ReadCount returns -1 here, so that loop needs no check
    // of its own.
    const int32_t eventCount = ReadCount(r, "event-pattern count", kMapObjEventPatternSize);
    if (eventCount < 0) return false;
    o->eventPatterns.resize(static_cast<size_t>(eventCount));
    for (MapObjEventPatternDesc& e : o->eventPatterns) {
        e.offset = r.Offset();
        e.patternCode = r.ReadU32();
        e.startPatternIndex = r.ReadI32();
        e.offsetX = r.ReadI32();
        e.offsetY = r.ReadI32();
    }
    return r.Ok();
}

// The attribute count comes before the skipped table but counts the records after it, so it is
// checked against the bytes left only here.
bool ParseAttrs(ByteReader& r, int32_t count, size_t countAt, MapFileDesc* out) {
    // A cliff record takes 1 + 4 * 4 = 17 bytes and the others 1 + 6 * 4 = 25, so the shorter kind
    // sets the bound. Longer records may still run out of bytes, which the loop catches.
    if (!r.CanHold(count, kMapCliffRecordSize)) {
        r.FailAt(countAt, "map attribute count " + std::to_string(count) + " does not fit in the " +
                              std::to_string(r.Remaining()) + " bytes left");
        return false;
    }
    out->attrs.resize(static_cast<size_t>(count));
    for (MapAttrDesc& a : out->attrs) {
        a.offset = r.Offset();
        a.id = r.ReadU8();
        // The id decides how long the record is, so an unknown one must stop the parse before the
        // following bytes are taken for the wrong fields.
        if (r.Ok() && a.id > kMapFileAttrIdLast) {
            r.FailAt(a.offset, "map attribute id " + std::to_string(a.id) + " unknown");
            return false;
        }
        a.x1 = r.ReadI32();
        a.y1 = r.ReadI32();
        // A cliff has no second point in the file, and x2 and y2 keep their initial values.
        // WriteMapFile has the same condition; if the two differed, every record after a cliff
        // would be read out of step.
        if (a.id != kMapFileAttrIdCliff) {
            a.x2 = r.ReadI32();
            a.y2 = r.ReadI32();
        }
        a.link0 = r.ReadI32();
        a.link1 = r.ReadI32();
        if (!r.Ok()) return false;
    }
    // A link may point forward to a later record, so the bound is the size of the whole table.
    for (size_t i = 0; i < out->attrs.size(); ++i) {
        const MapAttrDesc& a = out->attrs[i];
        const std::string what = Index("map attribute", i);
        if (!CheckLink(r, a.offset, what + ": link 0", a.link0, out->attrs.size()) ||
            !CheckLink(r, a.offset, what + ": link 1", a.link1, out->attrs.size()))
            return false;
    }
    return true;
}

bool ParseAreas(ByteReader& r, MapFileDesc* out) {
    const int32_t count = ReadCount(r, "area count", kMapAreaRecordSize);
    if (count < 0) return false;
    out->areas.resize(static_cast<size_t>(count));
    for (MapAreaDesc& a : out->areas) {
        a.offset = r.Offset();
        a.attr = r.ReadU8();
        a.level = r.ReadI32();
        a.x1 = r.ReadI32();
        a.y1 = r.ReadI32();
        a.x2 = r.ReadI32();
        a.y2 = r.ReadI32();
        for (int32_t& link : a.links)
            link = r.ReadI32();
    }
    // The loop above runs on after a failure and fills the remaining areas with zeros; this test
    // stops before those are checked as links.
    if (!r.Ok()) return false;
    for (size_t i = 0; i < out->areas.size(); ++i) {
        const MapAreaDesc& a = out->areas[i];
        // An area's links index the area table itself, not the attributes.
        for (size_t k = 0; k < a.links.size(); ++k) {
            const std::string what = Index("area", i) + ": link " + std::to_string(k);
            if (!CheckLink(r, a.offset, what, a.links[k], out->areas.size())) return false;
        }
    }
    return true;
}

// Must run after the objects are parsed, because the ranges are checked against the size of
// out->objects.
bool ParseGroups(ByteReader& r, MapFileDesc* out) {
    const int32_t count = ReadCount(r, "group count", kMapGroupRecordSize);
    if (count < 0) return false;
    out->groups.resize(static_cast<size_t>(count));
    for (MapGroupDesc& g : out->groups) {
        g.offset = r.Offset();
        g.flags = r.ReadU32();
        g.firstObject = r.ReadI32();
        g.lastObject = r.ReadI32();
        g.speed = r.ReadI32();
        g.cycle = r.ReadI32();
    }
    if (!r.Ok()) return false;
    // Signed and 64 bits wide, so the comparison with the int32 indexes below stays a signed one.
    const int64_t objectCount = static_cast<int64_t>(out->objects.size());
    for (size_t i = 0; i < out->groups.size(); ++i) {
        const MapGroupDesc& g = out->groups[i];
        // Both ends are inclusive, so a group covers at least one object. With 10 objects, 9 to 9
        // passes, while 9 to 10 and 5 to 4 fail; in a map without objects no group can pass.
        if (g.firstObject < 0 || g.firstObject > g.lastObject || g.lastObject >= objectCount) {
            r.FailAt(g.offset, Index("group", i) + ": objects " + std::to_string(g.firstObject) +
                                   " to " + std::to_string(g.lastObject) + " outside the " +
                                   std::to_string(objectCount) + " map objects");
            return false;
        }
    }
    return true;
}

bool ParsePointLists(ByteReader& r, MapFileDesc* out) {
    const int32_t count = ReadCount(r, "point list count", kMapPointListMinSize);
    if (count < 0) return false;
    out->pointLists.resize(static_cast<size_t>(count));
    for (MapPointListDesc& l : out->pointLists) {
        l.offset = r.Offset();
        l.unused = r.ReadI32();
        if (!r.Ok()) return false;
        // The lists differ in length, so each point count is checked on its own. A count of 0 is
        // valid and leaves the list empty.
        const int32_t points = ReadCount(r, "point count", kMapPointSize);
        if (points < 0) return false;
        l.points.resize(static_cast<size_t>(points));
        for (MapPointDesc& p : l.points) {
            p.x = r.ReadI32();
            p.y = r.ReadI32();
        }
    }
    return r.Ok();
}

}  // namespace

bool ParseMapFile(ByteReader& r, MapFileDesc* out) {
    *out = MapFileDesc{};
    const int32_t objectCount = ReadCount(r, "map object count", kMapObjRecordMinSize);
    if (objectCount < 0) return false;
    // The name tables exist in the file only when there are objects; after an object count of 0
    // the next field is the width.
    if (objectCount > 0) {
        // The shortest name entry is an empty name, which is just its 4-byte length.
        const int32_t sheetCount = ReadCount(r, "sheet name count", 4);
        if (sheetCount < 0) return false;
        // An action entry takes at least 8 bytes, the name's length and the sheet index. Both
        // counts come before both tables, so this is a loose bound, and a table that runs out of
        // bytes fails in its own reads.
        const int32_t actionCount = ReadCount(r, "action name count", 8);
        if (actionCount < 0) return false;
        out->sheetNames.resize(static_cast<size_t>(sheetCount));
        for (std::string& name : out->sheetNames)
            name = r.ReadName("sheet name");
        out->actionNames.resize(static_cast<size_t>(actionCount));
        for (MapActionNameDesc& a : out->actionNames) {
            a.offset = r.Offset();
            a.name = r.ReadName("action name");
            a.sheetIndex = r.ReadI32();
        }
        if (!r.Ok()) return false;
    }

    out->width = r.ReadI32();
    out->height = r.ReadI32();
    out->playType = r.ReadU32();
    if (!r.Ok()) return false;
    // Kept for ParseAttrs, which reports a bad count at this position although the reader has by
    // then moved past the skipped table.
    const size_t attrCountAt = r.Offset();
    const int32_t attrCount = r.ReadI32();
    if (!r.Ok()) return false;
    const int32_t skipped = ReadCount(r, "skipped table size", 4);
    if (skipped < 0) return false;
    // The values are not interpreted here, but they are kept so that WriteMapFile can put them
    // back.
    out->skippedTable.resize(static_cast<size_t>(skipped));
    for (int32_t& v : out->skippedTable)
        v = r.ReadI32();
    if (!ParseAttrs(r, attrCount, attrCountAt, out)) return false;

    const size_t reserved1At = r.Offset();
    out->reservedCount1 = r.ReadI32();
    const size_t reserved2At = r.Offset();
    out->reservedCount2 = r.ReadI32();
    if (!r.Ok()) return false;
    // Zero and negative values pass and are stored as read, so a -1 survives a round trip. No
    // records are read for either reserved count.
    if (out->reservedCount1 > 0) {
        r.FailAt(reserved1At, "reserved count 1 is " + std::to_string(out->reservedCount1) +
                                  " (must be 0 or less)");
        return false;
    }
    if (out->reservedCount2 > 0) {
        r.FailAt(reserved2At, "reserved count 2 is " + std::to_string(out->reservedCount2) +
                                  " (must be 0 or less)");
        return false;
    }

    if (!ParseAreas(r, out)) return false;
    // The object count was checked against the whole rest of the file; the records still have
    // to fit after the areas.
    if (!r.CanHold(objectCount, kMapObjRecordMinSize)) {
        // The object count is the first field of the file, hence offset 0.
        r.FailAt(0, "map object count " + std::to_string(objectCount) + " does not fit in the " +
                        std::to_string(r.Remaining()) + " bytes left after the areas");
        return false;
    }
    out->objects.resize(static_cast<size_t>(objectCount));
    for (MapObjDesc& o : out->objects) {
        if (!ParseObject(r, &o)) return false;
    }
    // The order matters twice: it is the file's order, and ParseGroups needs the finished object
    // list.
    if (!ParseGroups(r, out) || !ParsePointLists(r, out)) return false;
    return r.ExpectEnd("the point lists");
}

namespace {

// Mirrors ParseObject field by field, with the list counts taken from the vectors.
void WriteObject(ByteWriter& w, const MapObjDesc& o) {
    w.WriteI32(o.unused);
    w.WriteI32(o.actionIndex);
    w.WriteI32(o.motionIndex);
    w.WriteI32(o.x);
    w.WriteI32(o.y);
    // The cast keeps the bits, so -1 is written as 0xFF and ParseObject turns it back into -1.
    w.WriteU8(static_cast<uint8_t>(o.level));
    w.WriteI32(o.scrollPercent);
    w.WriteF32(o.scaleX);
    w.WriteF32(o.scaleY);
    w.WriteF32(o.flipX);
    w.WriteBytes(o.unused2.data(), o.unused2.size());
    w.WriteI32(static_cast<int32_t>(o.patternMotions.size()));
    for (const MapObjPatternMotionDesc& m : o.patternMotions) {
        w.WriteI32(m.actionIndex);
        w.WriteI32(m.motionIndex);
        w.WriteI32(m.startFrame);
        w.WriteI32(m.extra);
        w.WriteI32(m.extraX);
        w.WriteI32(m.extraY);
    }
    w.WriteI32(static_cast<int32_t>(o.eventPatterns.size()));
    for (const MapObjEventPatternDesc& e : o.eventPatterns) {
        w.WriteU32(e.patternCode);
        w.WriteI32(e.startPatternIndex);
        w.WriteI32(e.offsetX);
        w.WriteI32(e.offsetY);
    }
}

}  // namespace

// Checks nothing: a link or group range outside its table is written as it stands, and
// ParseMapFile then refuses the file. The recorded offsets are not written.
std::vector<uint8_t> WriteMapFile(const MapFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(static_cast<int32_t>(desc.objects.size()));
    // Matches the parser's condition. Without objects the sheet and action names are left out, so
    // a description that has names but no objects does not come back the same.
    if (!desc.objects.empty()) {
        w.WriteI32(static_cast<int32_t>(desc.sheetNames.size()));
        w.WriteI32(static_cast<int32_t>(desc.actionNames.size()));
        for (const std::string& name : desc.sheetNames)
            w.WriteName(name);
        for (const MapActionNameDesc& a : desc.actionNames) {
            w.WriteName(a.name);
            w.WriteI32(a.sheetIndex);
        }
    }
    w.WriteI32(desc.width);
    w.WriteI32(desc.height);
    w.WriteU32(desc.playType);
    // Both counts come before both tables, and the skipped table comes before the attributes, as
    // ParseMapFile expects.
    w.WriteI32(static_cast<int32_t>(desc.attrs.size()));
    w.WriteI32(static_cast<int32_t>(desc.skippedTable.size()));
    for (const int32_t v : desc.skippedTable)
        w.WriteI32(v);
    for (const MapAttrDesc& a : desc.attrs) {
        w.WriteU8(a.id);
        w.WriteI32(a.x1);
        w.WriteI32(a.y1);
        if (a.id != kMapFileAttrIdCliff) {
            w.WriteI32(a.x2);
            w.WriteI32(a.y2);
        }
        w.WriteI32(a.link0);
        w.WriteI32(a.link1);
    }
    w.WriteI32(desc.reservedCount1);
    w.WriteI32(desc.reservedCount2);
    w.WriteI32(static_cast<int32_t>(desc.areas.size()));
    for (const MapAreaDesc& a : desc.areas) {
        w.WriteU8(a.attr);
        w.WriteI32(a.level);
        w.WriteI32(a.x1);
        w.WriteI32(a.y1);
        w.WriteI32(a.x2);
        w.WriteI32(a.y2);
        for (const int32_t link : a.links)
            w.WriteI32(link);
    }
    // The object count opens the file, but the records themselves belong here, between the areas
    // and the groups.
    for (const MapObjDesc& o : desc.objects)
        WriteObject(w, o);
    w.WriteI32(static_cast<int32_t>(desc.groups.size()));
    for (const MapGroupDesc& g : desc.groups) {
        w.WriteU32(g.flags);
        w.WriteI32(g.firstObject);
        w.WriteI32(g.lastObject);
        w.WriteI32(g.speed);
        w.WriteI32(g.cycle);
    }
    // The point lists must stay last, because ParseMapFile requires the file to end right after
    // them.
    w.WriteI32(static_cast<int32_t>(desc.pointLists.size()));
    for (const MapPointListDesc& l : desc.pointLists) {
        w.WriteI32(l.unused);
        w.WriteI32(static_cast<int32_t>(l.points.size()));
        for (const MapPointDesc& p : l.points) {
            w.WriteI32(p.x);
            w.WriteI32(p.y);
        }
    }
    return w.Take();
}
