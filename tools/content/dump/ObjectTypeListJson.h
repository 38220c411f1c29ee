#pragma once

#include "content/dump/JsonValues.h"
#include "format/ObjectTypeListFile.h"

namespace content {

// An object-type list: each type's kind by name (a further fighter's number as it stands), its
// attribute bits by name and the pattern set it plays by pattern code.
OrderedJson ObjectTypeListToJson(const ObjectTypeListDesc& desc);

}  // namespace content
