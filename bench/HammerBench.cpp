// One swing step of a multi-joint hammer as the play loop runs it every simulation step (and on
// every display-only frame): the joints turn by the swing rule, take their offsets from the
// precomputed tables and the head spins. The hammer is a chain of four joints and a head (a
// cycle of 210 steps) on a map loaded from files written with the format writers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/PngHeaderTextureFactory.h"
#include "engine/RecordingAudioPlayer.h"
#include "format/ActionFile.h"
#include "format/FrameSheetFile.h"
#include "format/MapFile.h"
#include "map/CXMap.h"
#include "map/MapObjGroupFlag.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "support/PngBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kJoints = 4;  // plus the head

std::vector<uint8_t> PngHeader() {
    return testing_support::PngHeaderBytes(512, 512);
}

bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A map holding one hammer, with the sheet and action it draws from, in a temporary folder.
class HammerMap {
public:
    HammerMap() {
        std::string pattern =
            (fs::temp_directory_path() / "sidestrike-hammerbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_dir = pattern;
        m_engine = std::make_unique<engine::Engine>(
            engine::Size{1280, 960}, engine::FileUtils(m_dir, (fs::path(m_dir) / "saved").string()),
            std::make_unique<engine::PngHeaderTextureFactory>(),
            std::make_unique<engine::RecordingAudioPlayer>());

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
        const fs::path dir(m_dir);
        if (!Write(dir / "Hammer.anf", WriteFrameSheetFile(sheet)) ||
            !Write(dir / "Hammer00.png", PngHeader()) ||
            !Write(dir / "HammerParts.act", WriteActionFile(action)) ||
            !Write(dir / "Hammer.xmm", WriteMapFile(xmm)))
            return;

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
        m_engine.reset();
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    HammerMap(const HammerMap&) = delete;
    HammerMap& operator=(const HammerMap&) = delete;

    bool Ok() const { return m_ok; }
    CXMap& Map() { return m_map; }

private:
    std::string m_dir;
    std::unique_ptr<engine::Engine> m_engine;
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
