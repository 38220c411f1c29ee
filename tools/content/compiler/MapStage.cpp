/*
 * Gives each source under "maps" a MapStageCompiler of its own, so no tables carry over between
 * maps.
 */
#include "content/compiler/MapStage.h"

#include "content/compiler/CompileContext.h"
#include "content/compiler/MapStageCompiler.h"

namespace content {

void CompileMaps(CompileContext& context) {
    for (const std::filesystem::path& file : context.SourcesIn("maps"))
        MapStageCompiler(context, file).Compile();
}

}  // namespace content
