#include "content/compiler/CompileStage.h"

#include "content/compiler/ActionStage.h"
#include "content/compiler/ImageStage.h"
#include "content/compiler/MapStage.h"
#include "content/compiler/ObjectTypeStage.h"
#include "content/compiler/PatternStage.h"
#include "content/compiler/SheetStage.h"

namespace content {
namespace {

// Build order: a stage resolves names only against what the rows above it registered (actions
// name sheet frames, pattern sets name motions, object types name pattern sets, and so on).
constexpr Stage kStages[] = {
    {"sheets", CompileSheets},
    {"actions", CompileActions},
    {"pattern sets", CompilePatternSets},
    {"object-type lists", CompileObjectTypeLists},
    {"maps", CompileMaps},
    {"images", CompileImages},
};

}  // namespace

std::span<const Stage> BuildStages() {
    return kStages;
}

}  // namespace content
