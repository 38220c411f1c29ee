#pragma once

#include "content/dump/JsonValues.h"
#include "format/ActionFile.h"

namespace content {

// An action: its sheet's name, its name and its motions. A motion frame shows only the option
// parts its flags name; attribute words and option flags as names.
OrderedJson ActionToJson(const ActionFileDesc& desc);

}  // namespace content
