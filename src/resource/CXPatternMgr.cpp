/*
 * Loads a pattern set by parsing its file, matching sheet and action names against the resources
 * already loaded, and building first the patterns and then the made attack routes, which take
 * their motions from those patterns. The patterns and routes are owned here, while the sheet is
 * borrowed. A load that fails midway keeps what it has built until the next load or release.
 */
#include "resource/CXPatternMgr.h"

#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "format/AssetBytes.h"
#include "format/ByteReader.h"
#include "format/PatternSetFile.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXMotion.h"
#include "resource/FindByName.h"
#include "resource/PatternSetActionList.h"

CXPatternMgr::~CXPatternMgr() {
    m_frame = nullptr;
    ReleaseData();
}

int CXPatternMgr::InitData(const std::string& name, CXFrame* const* sheets, int sheetCount,
                           CXAction* const* actions, int actionCount) {
    ReleaseData();
    // ReleaseData leaves the sheet pointer alone, so it is cleared here; otherwise a failed reload
    // would still show the previous set's sheet.
    m_frame = nullptr;
    const std::string fileName = name + ".pts";
    const std::optional<std::vector<uint8_t>> bytes = ReadAssetOrLog(fileName);
    if (!bytes) return 0;
    ByteReader r(*bytes, fileName);
    PatternSetDesc desc;
    if (!ParsePatternSetFile(r, &desc)) return 0;
    m_patternCode = desc.patternCode;
    m_name = name;

    m_frame = FindFirstByName(sheets, sheetCount, desc.sheetName);
    // Skipped names close the gap: if the file names A, B, C and B is not loaded, C gets index 1.
    // The list is local to this call, so nothing may keep a pointer to it.
    PatternSetActionList actionList;
    for (const std::string& actionName : desc.actionNames) {
        if (CXAction* action = FindFirstByName(actions, actionCount, actionName))
            actionList.Add(action);
    }

    m_countPattern = static_cast<int>(desc.patterns.size());
    m_patterns = std::make_unique<CXPattern[]>(desc.patterns.size());
    for (size_t i = 0; i < desc.patterns.size(); ++i) {
        if (m_patterns[i].InitData(static_cast<int>(i), desc.patterns[i], actionList, r) < 0) {
            return 0;
        }
    }

    m_countMadeAttackRoute = static_cast<int>(desc.madeAttackRoutes.size());
    m_madeAttackRoutes = std::make_unique<CXAttackRoute[]>(desc.madeAttackRoutes.size());
    for (size_t i = 0; i < desc.madeAttackRoutes.size(); ++i) {
        const PatternSetMadeAttackRouteDesc& record = desc.madeAttackRoutes[i];
        CXAttackRoute& route = m_madeAttackRoutes[i];
        route.InitDataMadeAttackRoute(record);
        const CXMotion* motion = GetPattern(record.attackPatternIndex)->GetMotion();
        if (!route.SetAttackMotion(motion)) {
            engine::Log::WriteLine(kAttackMotionFailLine);
            return 0;
        }
        // The made-route search judges the attack from this frame on without a range test.
        if (record.attackMotionFrameIndex < 0 ||
            record.attackMotionFrameIndex >= motion->GetCountMotionFrame()) {
            // The offset points at the frame index inside the route's record. A motion of 5 frames
            // accepts 0 to 4.
            return r.FailAt(record.offset + kPtsMadeAttackRouteFrameIndexAt,
                            "made attack route: attack frame " +
                                std::to_string(record.attackMotionFrameIndex) +
                                " is outside the attack motion's " +
                                std::to_string(motion->GetCountMotionFrame()) + " frames");
        }
    }
    // Reached only when every pattern and route was accepted; after a failure the width stays at
    // the 0 set by ReleaseData.
    m_averageCrashWidth = desc.averageCrashWidth;
    return 1;
}

void CXPatternMgr::ReleaseData() {
    m_madeAttackRoutes.reset();
    m_countMadeAttackRoute = 0;
    m_patterns.reset();
    m_countPattern = 0;
    m_patternCode = 0;
    m_name.clear();
    m_averageCrashWidth = 0;
}
