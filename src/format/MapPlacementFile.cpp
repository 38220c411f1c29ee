/*
 * Converts a map's character placements between bytes and MapPlacementDesc records, with reader
 * and writer handling the same fields in the same order: a 32-bit count, then 25 bytes per record.
 */
#include "format/MapPlacementFile.h"

#include <string>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"

// Empties *out first, so a failure later in the read can leave it partly filled; use it only when
// this returns true.
bool ParseMapPlacementFile(ByteReader& r, MapPlacementFileDesc* out) {
    *out = MapPlacementFileDesc{};
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return false;
    // Stands before the resize so that a damaged count does not become an allocation: 50 bytes
    // left have room for at most 2 records.
    if (!r.CanHold(count, kMapPlacementRecordSize)) {
        return r.FailAt(0, "placement count " + std::to_string(count) + " does not fit in the " +
                               std::to_string(r.Remaining()) + " bytes left");
    }
    out->placements.resize(static_cast<size_t>(count));
    for (MapPlacementDesc& p : out->placements) {
        p.offset = r.Offset();
        p.objTypeIndex = r.ReadI32();
        p.attr = r.ReadU8();
        p.x = r.ReadI32();
        p.y = r.ReadI32();
        p.linkedRoute = r.ReadI32();
        p.startSpot = r.ReadI32();
        p.startPatternIndex = r.ReadI32();
    }
    if (!r.Ok()) return false;
    if (!r.ExpectEnd("the last placement")) return false;
    return true;
}

std::vector<uint8_t> WriteMapPlacementFile(const MapPlacementFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(static_cast<int32_t>(desc.placements.size()));
    for (const MapPlacementDesc& p : desc.placements) {
        w.WriteI32(p.objTypeIndex);
        w.WriteU8(p.attr);
        w.WriteI32(p.x);
        w.WriteI32(p.y);
        w.WriteI32(p.linkedRoute);
        w.WriteI32(p.startSpot);
        w.WriteI32(p.startPatternIndex);
    }
    return w.Take();
}
