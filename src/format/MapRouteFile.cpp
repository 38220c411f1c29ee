/*
 * Converts a map's patrol routes between bytes and MapRouteDesc: a route count, then for each
 * route a kept word, a spot count and that many x, y pairs, in the same order both ways.
 */
#include "format/MapRouteFile.h"

#include <string>

#include "format/ByteReader.h"
#include "format/ByteWriter.h"

bool ParseMapRouteFile(ByteReader& r, MapRouteFileDesc* out) {
    *out = MapRouteFileDesc{};
    const int32_t count = r.ReadI32();
    if (!r.Ok()) return false;
    if (!r.CanHold(count, kMapRouteMinSize)) {
        return r.FailAt(0, "route count " + std::to_string(count) + " does not fit in the " +
                               std::to_string(r.Remaining()) + " bytes left");
    }
    out->routes.resize(static_cast<size_t>(count));
    for (MapRouteDesc& route : out->routes) {
        route.offset = r.Offset();
        route.unused = r.ReadI32();
        // Taken before the count is read, so that a failure points at the count itself and not
        // past it.
        const size_t spotCountAt = r.Offset();
        const int32_t spots = r.ReadI32();
        if (!r.Ok()) return false;
        // A negative count leaves the spots empty and is written back as 0, so such a file does
        // not come back byte for byte.
        if (spots <= 0) continue;
        // With 20 bytes left at most 2 spots fit, so a count of 3 fails before the resize.
        if (!r.CanHold(spots, kMapRouteSpotSize)) {
            return r.FailAt(spotCountAt, "spot count " + std::to_string(spots) +
                                             " does not fit in the " +
                                             std::to_string(r.Remaining()) + " bytes left");
        }
        route.spots.resize(static_cast<size_t>(spots));
        for (MapRouteSpotDesc& s : route.spots) {
            s.x = r.ReadI32();
            s.y = r.ReadI32();
        }
    }
    if (!r.Ok()) return false;
    if (!r.ExpectEnd("the last route")) return false;
    return true;
}

std::vector<uint8_t> WriteMapRouteFile(const MapRouteFileDesc& desc) {
    ByteWriter w;
    w.WriteI32(static_cast<int32_t>(desc.routes.size()));
    for (const MapRouteDesc& route : desc.routes) {
        w.WriteI32(route.unused);
        w.WriteI32(static_cast<int32_t>(route.spots.size()));
        for (const MapRouteSpotDesc& s : route.spots) {
            w.WriteI32(s.x);
            w.WriteI32(s.y);
        }
    }
    return w.Take();
}
