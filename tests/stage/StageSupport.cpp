/*
 * Brings up a map by one of two loading paths, then hands the file manager's current map and both
 * pattern tables to the runner.
 */
#include "stage/StageSupport.h"

#include "data/CXFileManager.h"

namespace testing_support {

bool StageRun::Start(int mapIndex, uint32_t seed, int mode) {
    CXFileManager& fm = m_stage.Files();
    if (mode == 0) {
        if (!m_stage.Load(mapIndex)) return false;
    } else {
        // The score maps of map mode.
        if (fm.LoadObject() != 1) return false;
        fm.SetMapIndexToLoad(mapIndex);
        // The current map is checked here because this path bypasses BuiltInStage::Load, which
        // refuses a null map itself.
        if (fm.LoadObjOnlyGame(false, 1) != 1 || fm.GetCurMap() == nullptr) return false;
    }
    return m_runner.Init(fm.GetCurMap(), fm.GetPatternMgrPP(), fm.GetCountPatternMgr(),
                         fm.GetPatternMgrPPGame(), fm.GetCountPatternMgrGame(), nullptr,
                         SIZE_WH{1280, 720}, seed, mode);
}

}  // namespace testing_support
