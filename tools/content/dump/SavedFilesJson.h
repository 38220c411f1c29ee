#pragma once

#include "content/dump/JsonValues.h"
#include "format/SavedFiles.h"

namespace content {

// The saved files as the game stores them: switches as their stored words, the button
// positions as [x, y], clear times in stage order (stage 1 first).
OrderedJson OptionFileToJson(const OptionFileDesc& desc);
OrderedJson StageClearFileToJson(const StageClearFileDesc& desc);
OrderedJson MapRecordFileToJson(const MapRecordFileDesc& desc);

}  // namespace content
