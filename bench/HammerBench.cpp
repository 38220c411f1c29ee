// One swing step of a multi-joint hammer as the play loop runs it every simulation step (and on
// every display-only frame): the joints turn by the swing rule, take their offsets from the
// precomputed tables and the head spins. The hammer is a chain of four joints and a head (a
// cycle of 210 steps) on a map loaded from files written with the format writers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "map/CXMap.h"
#include "map/MapObjGroupFlag.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "support/PngBytes.h"
#include "support/TestEngine.h"

namespace {

constexpr int kJoints = 4;  // plus the head

// A map holding one hammer, with the sheet and action it draws from, in a temporary folder.
class HammerMap {
public:
    HammerMap() {
        // Links 64 units long (feet y2 less origin x, plus 1), a head with a 90-unit mace.
        FrameSheetDesc sheet;
        sheet.name = "Hammer";
        sheet.textureCount = 1;
        FrameSheetFrameDesc link;
        link.width = 24;
        link.height = 72;
        link.frameInfo = {12, 4, 0, 0, 0, 0, -6, 0, 6, 75, -6, 0, 6, 64};
        FrameSheetFrameDesc head;
        head.width = 96;
        head.height = 96;
        head.frameInfo = {48, 10, -45, 0, 45, 86, -20, 0, 20, 86, -40, 0, 40, 86};
        sheet.frames = {link, head};
        ActionFileDesc action;
        action.sheetName = "Hammer";
        action.actionName = "HammerParts";
        action.motions.resize(2);
        for (int m = 0; m < 2; ++m) {
            MotionFrameDesc frame;
            frame.frameIndex = m;
            frame.seconds = 0.04f;
            action.motions[static_cast<size_t>(m)].frames = {frame};
        }
        MapFileDesc xmm;
        xmm.sheetNames = {"Hammer"};
        xmm.actionNames = {{"HammerParts", 0, 0}};
        xmm.width = 4000;
        xmm.height = 1200;
        for (int k = 0; k <= kJoints; ++k) {
            MapObjDesc o;
            o.motionIndex = k < kJoints ? 0 : 1;
            o.x = 1800;
            o.y = 200 + 64 * k;
            xmm.objects.push_back(o);
        }
        xmm.groups = {{kGroupHammer, 0, kJoints, 0, 0, 0}};
        m_engine.WriteAsset("Hammer.anf", WriteFrameSheetFile(sheet));
        m_engine.WriteAsset("Hammer00.png", testing_support::PngHeaderBytes(512, 512));
        m_engine.WriteAsset("HammerParts.act", WriteActionFile(action));
        m_engine.WriteAsset("Hammer.xmm", WriteMapFile(xmm));

        CXFrame* sheets[] = {&m_sheet};
        CXAction* actions[] = {&m_action};
        m_ok = m_sheet.InitData("Hammer") == 1 &&
               m_action.InitData("HammerParts", sheets, 1) == 1 &&
               m_map.InitData("Hammer", sheets, 1, actions, 1, nullptr, 0, nullptr, {1280, 960}) ==
                   1 &&
               m_map.GetCountTrap() == 1;
    }
    ~HammerMap() {
        m_map.ReleaseData();
        m_action.ReleaseData();
        m_sheet.ReleaseData();
    }
    HammerMap(const HammerMap&) = delete;
    HammerMap& operator=(const HammerMap&) = delete;

    bool Ok() const { return m_ok; }
    CXMap& Map() { return m_map; }

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine{{1280, 960}, m_dir.Path()};
    CXFrame m_sheet;
    CXAction m_action;
    CXMap m_map;
    bool m_ok = false;
};

void BM_HammerStep(benchmark::State& state) {
    HammerMap hammer;
    if (!hammer.Ok()) {
        state.SkipWithError("the hammer map does not load");
        return;
    }
    CXMap& map = hammer.Map();
    for (auto _ : state) {
        map.ProcessGroupMultiJointHammer();
        benchmark::DoNotOptimize(map.GetTrapInfo(0)->head->GetCurMove());
        benchmark::ClobberMemory();
    }
    state.counters["joints"] = kJoints + 1;
    state.counters["steps_per_cycle"] = map.GetTrapInfo(0)->stepsPerCycle;
}
BENCHMARK(BM_HammerStep)->Unit(benchmark::kNanosecond);

}  // namespace
