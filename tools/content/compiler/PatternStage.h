#pragma once

namespace content {

class CompileContext;

// Compiles every content/patterns/NAME.json into the pattern set NAME.pts: patterns keyed by
// name in file order, each playing a motion of a registered action, with its links, damage links,
// attack and avoid routes and the set's made attack routes, every reference by name. Registers
// the set's code, patterns and link names for the later stages. Needs the sheets and actions
// registered first. Warns about patterns no start pattern leads to and link entries that leave
// the last frames of the current motion without a switch.
void CompilePatternSets(CompileContext& context);

}  // namespace content
