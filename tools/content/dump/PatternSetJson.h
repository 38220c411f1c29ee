#pragma once

#include "content/dump/JsonValues.h"
#include "format/PatternSetFile.h"

namespace content {

// A pattern set with its patterns, links, routes and made attack routes. Indices stay as stored
// (actions index the set's own action name list, patterns the set's patterns); a link's trigger
// bits read as event numbers like the pattern's own event list. Fields the game never reads are
// shown only when they are not zero.
OrderedJson PatternSetToJson(const PatternSetDesc& desc);

}  // namespace content
