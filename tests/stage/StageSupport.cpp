#include "stage/StageSupport.h"

#include "data/CXFileManager.h"

namespace testing_support {

bool StageRun::Start(int mapIndex, uint32_t seed, int mode) {
    if (!m_stage.Load(mapIndex)) return false;
    CXFileManager& fm = m_stage.Files();
    return m_runner.Init(m_stage.Map(), fm.GetPatternMgrPP(), fm.GetCountPatternMgr(),
                         fm.GetPatternMgrPPGame(), fm.GetCountPatternMgrGame(), nullptr,
                         SIZE_WH{1280, 720}, seed, mode);
}

}  // namespace testing_support
