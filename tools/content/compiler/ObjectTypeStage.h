#pragma once

namespace content {

class CompileContext;

// Compiles every content/objtypes/NAME.json into NAME.xoi and registers the list's type names
// (with each type's kind and pattern set) for the maps.
void CompileObjectTypeLists(CompileContext& context);

}  // namespace content
