#pragma once

#include <vector>

namespace content {

class CompileContext;

// The compiler runs its stages in order; each reads its source folder, resolves names against
// what earlier stages registered in the context's symbols, and adds its output files. A stage
// registers itself from its own source file:
//   const StageRegistration kActions(200, "actions", CompileActions);
// Orders: 100 sheets, 200 actions, 300 pattern sets, 400 object-type lists, 500 maps,
// 600 sounds and music, 700 images.
using StageFunction = void (*)(CompileContext& context);

struct Stage {
    int order;
    const char* name;
    StageFunction run;
};

class StageRegistration {
public:
    StageRegistration(int order, const char* name, StageFunction run);
};

// Every registered stage, in order.
std::vector<Stage> RegisteredStages();

}  // namespace content
