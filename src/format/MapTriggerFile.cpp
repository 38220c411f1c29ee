/*
 * Converts a map's triggers between bytes and MapTriggerDesc records of eleven 32-bit words behind
 * a leading count; parsing then checks the links between triggers, while the writer checks
 * nothing.
 */
#include "format/MapTriggerFile.h"

#include <string>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"

bool ParseMapTriggerFile(ByteReader& r, MapTriggerFileDesc* out) {
    *out = MapTriggerFileDesc{};
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return false;
    if (!r.CanHold(count, kMapTriggerRecordSize)) {
        return r.FailAt(0, "trigger count " + std::to_string(count) + " does not fit in the " +
                               std::to_string(r.Remaining()) + " bytes left");
    }
    out->triggers.resize(static_cast<size_t>(count));
    for (MapTriggerDesc& t : out->triggers) {
        // Kept because the link check below runs when the reader has already passed all the
        // records.
        t.offset = r.Offset();
        t.attr = r.ReadU32();
        t.value1 = r.ReadI32();
        t.value2 = r.ReadI32();
        t.centerX = r.ReadI32();
        t.centerY = r.ReadI32();
        t.width = r.ReadI32();
        t.height = r.ReadI32();
        t.subjectIndex = r.ReadI32();
        t.objectIndex = r.ReadI32();
        t.objectMapObjIndex = r.ReadI32();
        t.objectTriggerIndex = r.ReadI32();
    }
    if (!r.Ok()) return false;
    if (!r.ExpectEnd("the last trigger")) return false;
    // Runs once the reads are known to have succeeded, so it judges stored values and not the
    // leftovers of a failed read.
    for (size_t i = 0; i < out->triggers.size(); ++i) {
        const MapTriggerDesc& t = out->triggers[i];
        // Compares with the signed count and not with size(), since a negative index means none
        // and would turn into a huge unsigned number. With 3 triggers, -1 and 2 pass and 3 fails.
        if (t.objectTriggerIndex >= count) {
            return r.FailAt(t.offset, "trigger " + std::to_string(i) + ": object trigger index " +
                                          std::to_string(t.objectTriggerIndex) + " outside the " +
                                          std::to_string(count) + " triggers");
        }
    }
    return true;
}

std::vector<uint8_t> WriteMapTriggerFile(const MapTriggerFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(static_cast<int32_t>(desc.triggers.size()));
    for (const MapTriggerDesc& t : desc.triggers) {
        w.WriteU32(t.attr);
        w.WriteI32(t.value1);
        w.WriteI32(t.value2);
        w.WriteI32(t.centerX);
        w.WriteI32(t.centerY);
        w.WriteI32(t.width);
        w.WriteI32(t.height);
        w.WriteI32(t.subjectIndex);
        w.WriteI32(t.objectIndex);
        w.WriteI32(t.objectMapObjIndex);
        w.WriteI32(t.objectTriggerIndex);
    }
    return w.Take();
}
