#pragma once

#include <cstdint>

namespace content {

class CompileContext;

// Compiles every content/actions/NAME.json into the action NAME.act: its motions in file order,
// their frames named in the action's sheet, durations in seconds or steps, attribute bits and
// option parts by name. Registers each action's motions, with their frame labels, for the later
// stages. Needs the sheets registered first.
void CompileActions(CompileContext& context);

// The seconds to store so that the game's conversion gives exactly `steps` steps.
float SecondsForSteps(int32_t steps);

}  // namespace content
