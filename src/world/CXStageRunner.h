#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/SharedTypes.h"

class CSoundManager;
class CXCharacter;
class CXFighterCharacter;
class CXMap;
class CXMenuObj;
class CXPatternMgr;
class CXWorldStage;

// One step's hero command: nothing, a move to a map point, or an attack to one side.
struct S_STAGE_COMMAND {
    enum class Kind : uint8_t { None, MoveTo, Attack, Stop };
    Kind kind = Kind::None;
    POS_POINT pos;  // MoveTo: the map point
    int side = 0;   // Attack: -1 left, +1 right
};

// A command of a script: from step `step` (0 = the first step run) on.
struct S_STAGE_SCRIPT_LINE {
    int step = 0;
    S_STAGE_COMMAND command;
};

// What one step did.
struct S_STAGE_STEP_REPORT {
    int cycle = 0;
    int hits = 0;     // damaging hits resolved this step
    int damage = 0;   // hit points they took
    int defeats = 0;  // fighters that stopped being active this step
    int heroHitPoint = 0;
    int score = 0;
    int clearState = 0;
    uint64_t hash = 0;  // of the whole world state after the step
};

// Runs a stage without a screen: builds the stage world over a loaded map and its pattern sets
// (the caller loads them through the resource sets: the common set, then the game set), places
// the characters, and runs simulation steps with one hero command per step, exactly the step
// the play scene runs. Used by the tests, the benchmarks and the play scene.
class CXStageRunner {
public:
    CXStageRunner();
    ~CXStageRunner();
    CXStageRunner(const CXStageRunner&) = delete;
    CXStageRunner& operator=(const CXStageRunner&) = delete;

    // Seeds the game's generator with seed, then sets up the world (mode as for
    // CXWorldStage::InitStateWorld) and starts play. sound may be null. False when the map's
    // placements cannot be set up.
    bool Init(CXMap* map, CXPatternMgr* const* sets1, int count1, CXPatternMgr* const* sets2,
              int count2, CSoundManager* sound, const SIZE_WH& screen, uint32_t seed, int mode);

    // One step with this command.
    S_STAGE_STEP_REPORT Step(const S_STAGE_COMMAND& command);
    // Runs steps, each with the command of the script's last line at or before it (each line's
    // command is given once, at its step; other steps have none); calls back after each step
    // when given. Returns the last report.
    S_STAGE_STEP_REPORT Run(const std::vector<S_STAGE_SCRIPT_LINE>& script, int steps,
                            std::vector<S_STAGE_STEP_REPORT>* reports = nullptr);

    // A command script: one command a line, `STEP move X Y`, `STEP attack left|right` or
    // `STEP stop`; `#` starts a comment line; lines in step order. False with *error naming
    // the line and what is wrong.
    static bool ParseScript(const std::string& text, std::vector<S_STAGE_SCRIPT_LINE>* out,
                            std::string* error);

    // A hash of everything the simulation carries from step to step: every fighter's playback,
    // physics, fight and formation state, the map objects and triggers, the world's scores,
    // clear state and hit scores.
    uint64_t HashState() const;

    CXWorldStage* GetWorld() const { return m_world.get(); }
    CXFighterCharacter* GetHero() const;
    int GetCycle() const { return m_cycle; }
    int GetCountFighter() const { return static_cast<int>(m_fighters.size()); }
    CXFighterCharacter* GetFighter(int i) const { return m_fighters[static_cast<size_t>(i)].get(); }

private:
    CXMap* m_map = nullptr;
    std::unique_ptr<CXWorldStage> m_world;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
    std::vector<std::unique_ptr<CXCharacter>> m_plains;
    std::vector<std::unique_ptr<CXMenuObj>> m_menus;
    std::vector<CXFighterCharacter*> m_fighterPtrs;
    std::vector<CXCharacter*> m_plainPtrs;
    std::vector<CXMenuObj*> m_menuPtrs;
    int m_cycle = 0;
};
