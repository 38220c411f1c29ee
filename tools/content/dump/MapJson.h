#pragma once

#include "content/dump/JsonValues.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"

namespace content {

// The four files of a map. Coordinates as [x, y] and rects as [x1, y1, x2, y2]; indices into
// the map's own tables, its local sheet and action lists and the resource set's object types as
// stored; ids, kinds and attribute bits as names.
OrderedJson MapToJson(const MapFileDesc& desc);
OrderedJson MapRoutesToJson(const MapRouteFileDesc& desc);
OrderedJson MapPlacementsToJson(const MapPlacementFileDesc& desc);
// A trigger's subject and object show the special negative values by name; value 1, the event
// bits it sends, as event numbers.
OrderedJson MapTriggersToJson(const MapTriggerFileDesc& desc);

}  // namespace content
