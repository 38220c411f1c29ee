/*
 * Converts a list of 61-byte object-type records between bytes and ObjectTypeDesc, behind a
 * leading count, with the same field order both ways.
 */
#include "format/ObjectTypeListFile.h"

#include <string>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"

bool ParseObjectTypeListFile(ByteReader& r, ObjectTypeListDesc* out) {
    *out = ObjectTypeListDesc{};
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return false;
    if (!r.CanHold(count, kObjectTypeRecordSize)) {
        return r.FailAt(0, "object type count " + std::to_string(count) + " does not fit in the " +
                               std::to_string(r.Remaining()) + " bytes left");
    }
    out->types.resize(static_cast<size_t>(count));
    for (ObjectTypeDesc& t : out->types) {
        t.offset = r.Offset();
        t.type = r.ReadI32();
        t.attr = r.ReadU32();
        // These 41 bytes must be read because patternCode follows them, and kept so that writing
        // gives the same bytes back.
        r.ReadBytes(t.unused.data(), t.unused.size());
        t.patternCode = r.ReadU32();
        t.hitPoint = r.ReadI32();
        t.npcImageIndex = r.ReadI32();
    }
    if (!r.Ok()) return false;
    if (!r.ExpectEnd("the last object type")) return false;
    return true;
}

std::vector<uint8_t> WriteObjectTypeListFile(const ObjectTypeListDesc& desc) {
    ByteWriter w;
    w.WriteI32(static_cast<int32_t>(desc.types.size()));
    for (const ObjectTypeDesc& t : desc.types) {
        w.WriteI32(t.type);
        w.WriteU32(t.attr);
        // 4 + 4 + 41 + 4 + 4 + 4 bytes make the 61 of kObjectTypeRecordSize; a change here must
        // also reach the parser and that constant.
        w.WriteBytes(t.unused.data(), t.unused.size());
        w.WriteU32(t.patternCode);
        w.WriteI32(t.hitPoint);
        w.WriteI32(t.npcImageIndex);
    }
    return w.Take();
}
