#pragma once

namespace content {

class CompileContext;

// Compiles every content/maps/NAME.json into the map's packaged files: NAME.xmm always, and
// NAME.xor, NAME.xom and NAME.xtg when the map has patrol routes, placements or triggers.
void CompileMaps(CompileContext& context);

}  // namespace content
