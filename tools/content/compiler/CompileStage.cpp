#include "content/compiler/CompileStage.h"

#include <algorithm>

namespace content {
namespace {

std::vector<Stage>& Registry() {
    static std::vector<Stage> stages;
    return stages;
}

}  // namespace

StageRegistration::StageRegistration(int order, const char* name, StageFunction run) {
    Registry().push_back({order, name, run});
}

std::vector<Stage> RegisteredStages() {
    std::vector<Stage> stages = Registry();
    std::stable_sort(stages.begin(), stages.end(),
                     [](const Stage& a, const Stage& b) { return a.order < b.order; });
    return stages;
}

}  // namespace content
