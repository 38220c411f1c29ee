#pragma once

#include <span>

namespace content {

class CompileContext;

// The compiler runs its stages in build order; each reads its source folder, resolves names
// against what earlier stages registered in the context's symbols, and adds its output files.
using StageFunction = void (*)(CompileContext& context);

struct Stage {
    const char* name;
    StageFunction run;
};

// Every stage of a build, in the order it runs: sheets, actions, pattern sets, object-type
// lists, maps, images. A stage may name only what the stages before it registered.
std::span<const Stage> BuildStages();

}  // namespace content
