#pragma once

#include <memory>

#include "support/BuiltInStage.h"
#include "world/CXStageRunner.h"

namespace testing_support {

// A built-in stage loaded through the resource sets and a stage runner over it.
class StageRun {
public:
    // Loads stage mapIndex (mode 0) or score map mapIndex (mode 1) and sets the runner up with
    // seed in that mode; false when either fails.
    bool Start(int mapIndex, uint32_t seed, int mode = 0);
    CXStageRunner& Runner() { return m_runner; }
    BuiltInStage& Stage() { return m_stage; }

private:
    BuiltInStage m_stage;
    CXStageRunner m_runner;
};

}  // namespace testing_support
