/*
 * Plays a stage from commands instead of a screen and measures what each step did. Init builds a
 * character for each map placement, hands the arrays to a CXWorldStage and starts play; Step turns
 * a command into an interface event, runs the simulation once and compares the fighters before and
 * after. Run feeds Step from a script, which ParseScript can read from text. The steps share the
 * counter m_cycle, which Init sets back to 0. HashState condenses the resulting state to one
 * number, so that two runs can be compared step by step.
 */
#include "world/CXStageRunner.h"

#include <cstring>
#include <sstream>

#include "base/GameRandom.h"
#include "character/CXCharacter.h"
#include "character/CharacterState.h"
#include "character/S_CHARACTER_INFO_PRIVATE.h"
#include "combat/CXActionPlan.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "map/CXMapTrigger.h"
#include "resource/CXPattern.h"
#include "world/CXMenuObj.h"
#include "world/CXWorldStage.h"

namespace {

// FNV-1a, 64 bits, fed field by field so that padding never counts.
class StateHash {
public:
    // The exclusive or comes before the multiplication, which is what makes this FNV-1a and not
    // FNV-1.
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_h ^= p[i];
            m_h *= 0x100000001b3ULL;
        }
    }
    template <typename T>
    void Add(T value) {
        // The bytes are hashed as they lie in memory, so widening a field's type changes the hash
        // even when its value stays the same.
        Bytes(&value, sizeof value);
    }
    // For a point this overload wins over the template, because a non-template function is
    // preferred when both match equally well.
    void Add(const POS_POINT& p) {
        Add(p.x);
        Add(p.y);
    }
    uint64_t Get() const { return m_h; }

private:
    uint64_t m_h = 0xcbf29ce484222325ULL;
};

// Command numbers passed to the world; Step uses 0 for a step without a command.
constexpr int kCommandAttack = 1;
constexpr int kCommandMoveTo = 3;
constexpr int kCommandStop = 4;

}  // namespace

// Defined here because the header only forward-declares the world and character types, and
// unique_ptr needs the complete type to delete its object.
CXStageRunner::CXStageRunner() = default;
// Members are destroyed in reverse order of declaration, and m_world is declared before the
// character vectors, so without the explicit reset it would outlive them.
CXStageRunner::~CXStageRunner() {
    // The world refers to the characters; it goes first.
    m_world.reset();
}

bool CXStageRunner::Init(CXMap* map, CXPatternMgr* const* sets1, int count1,
                         CXPatternMgr* const* sets2, int count2, CSoundManager* sound,
                         const SIZE_WH& screen, uint32_t seed, int mode) {
    // On a repeated Init the old world must go before the characters it points to are cleared.
    m_world.reset();
    m_fighters.clear();
    m_plains.clear();
    m_menus.clear();
    m_cycle = 0;
    m_map = map;
    if (map == nullptr) return false;
    // Seeded before the world and the characters are built, so that random numbers drawn during
    // set-up depend on the seed too.
    GameRandom::Seed(seed);

    const int menuCount = map->GetCountMenuObj();
    const int plainCount = map->GetCountInterfaceObj();
    // Whatever is neither an interface nor a menu object becomes a fighter, the same split
    // InitCharacter makes: 12 placements with 3 interface and 2 menu objects leave 7 fighters.
    const int fighterCount = map->GetCountObjInMap() - plainCount - menuCount;
    if (fighterCount < 0) return false;
    // The world keeps pointers into these arrays.
    std::vector<CXFighterCharacter*>& fighters = m_fighterPtrs;
    std::vector<CXCharacter*>& plains = m_plainPtrs;
    std::vector<CXMenuObj*>& menus = m_menuPtrs;
    fighters.clear();
    plains.clear();
    menus.clear();
    for (int i = 0; i < fighterCount; ++i) {
        m_fighters.push_back(std::make_unique<CXFighterCharacter>());
        fighters.push_back(m_fighters.back().get());
    }
    for (int i = 0; i < plainCount; ++i) {
        m_plains.push_back(std::make_unique<CXCharacter>());
        plains.push_back(m_plains.back().get());
    }
    for (int i = 0; i < menuCount; ++i) {
        m_menus.push_back(std::make_unique<CXMenuObj>());
        menus.push_back(m_menus.back().get());
    }
    // InitCharacter takes lists of mutable pointers while sets1 and sets2 are read-only, hence the
    // copies; they last until Init returns.
    std::vector<CXPatternMgr*> first(sets1, sets1 + count1);
    std::vector<CXPatternMgr*> second(sets2, sets2 + count2);

    m_world = std::make_unique<CXWorldStage>();
    m_world->InitSound(sound);
    // The map and screen size must be set before InitCharacter, which reads the placements and
    // positions buttons and menus by them.
    m_world->InitMap(map, &screen);
    if (!m_world->InitCharacter(fighters.data(), fighterCount, plains.data(), plainCount,
                                menus.data(), menuCount, first.data(), count1, second.data(),
                                count2, true))
        return false;
    // A map without a hero is refused, since commands and reports both centre on the hero.
    if (m_world->GetPC() == nullptr) return false;
    m_world->InitStateWorld(mode);
    m_world->ResumePlaying();
    return true;
}

CXFighterCharacter* CXStageRunner::GetHero() const {
    return m_world ? m_world->GetPC() : nullptr;
}

S_STAGE_STEP_REPORT CXStageRunner::Step(const S_STAGE_COMMAND& command) {
    S_STAGE_STEP_REPORT report;
    // Without a world or a hero the default report goes back, and the counter does not advance.
    if (!m_world || m_world->GetPC() == nullptr) return report;
    ++m_cycle;
    // The counter runs from 1 to 999999 and then starts at 1 again. The characters' stored cycles
    // shift back by kCycleWrap in the same step, so a frame begun at 999990 becomes -10 and still
    // lies in the past.
    if (m_cycle >= CXWorld::kCycleWrap) {
        m_cycle = 1;
        m_world->ResetObjCycle();
    }

    // Taken before the step for the comparison below; index i stays the same fighter because Step
    // does not change m_fighters.
    std::vector<int> hitPoints;
    std::vector<bool> active;
    for (const auto& f : m_fighters) {
        hitPoints.push_back(f->GetCharacterInfo()->hitPoint);
        active.push_back(f->GetState(kCharStateActive) != 0);
    }

    int type = 0;
    int side = 0;
    // A copy, because the move event may adjust the point and the adjusted one has to reach
    // SetObjectStage.
    POS_POINT pos = command.pos;
    switch (command.kind) {
        case S_STAGE_COMMAND::Kind::MoveTo:
            // As a tap does: the marker takes the point (adjusted onto the land); no area, no move.
            if (m_world->SetEventInterfaceMoveTo(kCommandMoveTo, &pos) >= 0) type = kCommandMoveTo;
            break;
        case S_STAGE_COMMAND::Kind::Attack:
            type = kCommandAttack;
            // A negative side means left and anything else right, so the default 0 attacks to the
            // right.
            side = command.side < 0 ? -1 : 1;
            m_world->SetEventInterfaceAttack(kCommandAttack, side);
            break;
        case S_STAGE_COMMAND::Kind::Stop:
            type = kCommandStop;
            break;
        case S_STAGE_COMMAND::Kind::None:
            break;
    }
    // Runs with type 0 as well: the simulation advances even when there is no command or the move
    // found no area.
    m_world->SetObjectStage(m_cycle, type, side, &pos);

    report.cycle = m_cycle;
    report.hits = m_world->GetStepHitCount();
    for (size_t i = 0; i < m_fighters.size(); ++i) {
        // This is the net change over the step: 100 to 70 adds 30, while a fighter that ends with
        // more hit points than before adds nothing.
        const int lost = hitPoints[i] - m_fighters[i]->GetCharacterInfo()->hitPoint;
        if (lost > 0) report.damage += lost;
        // Counts the change from active to inactive, so a fighter that was already down is not
        // counted again.
        if (active[i] && !m_fighters[i]->GetState(kCharStateActive)) ++report.defeats;
    }
    report.heroHitPoint = m_world->GetPC()->GetCharacterInfo()->hitPoint;
    report.score = m_world->GetCurScore();
    report.clearState = m_world->IsClearStage();
    report.hash = HashState();
    return report;
}

// Script steps count from the start of this call and not from m_cycle. Reports are appended to
// what the vector already holds, and with no steps to run the default report is returned.
S_STAGE_STEP_REPORT CXStageRunner::Run(const std::vector<S_STAGE_SCRIPT_LINE>& script, int steps,
                                       std::vector<S_STAGE_STEP_REPORT>* reports) {
    S_STAGE_STEP_REPORT last;
    size_t next = 0;
    for (int i = 0; i < steps; ++i) {
        S_STAGE_COMMAND command;
        // Relies on the lines being in step order, as next moves forward only. Of several lines
        // for one step the last wins: with move and stop both at 5, step 5 gets stop.
        while (next < script.size() && script[next].step <= i) {
            if (script[next].step == i) command = script[next].command;
            ++next;
        }
        last = Step(command);
        if (reports) reports->push_back(last);
    }
    return last;
}

bool CXStageRunner::ParseScript(const std::string& text, std::vector<S_STAGE_SCRIPT_LINE>* out,
                                std::string* error) {
    out->clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int lastStep = -1;
    // A failure also empties out, so a caller is not left with half a script; error may be null.
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(number) + ": " + what + ": \"" + line + "\"";
        out->clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string first;
        // Reading a word skips white space, so blank lines and indented comments are passed over,
        // yet they still count in the reported line number.
        if (!(in >> first) || first[0] == '#') continue;
        S_STAGE_SCRIPT_LINE entry;
        try {
            size_t used = 0;
            entry.step = std::stoi(first, &used);
            // std::stoi stops at the first character that does not fit, so "12x" would pass as 12;
            // comparing the used length rejects it. Text without a number, or one too large for
            // int, throws and ends in the catch.
            if (used != first.size()) return fail("the step is not a number");
        } catch (...) {
            return fail("the step is not a number");
        }
        if (entry.step < 0) return fail("the step is negative");
        // Equal steps are allowed; lastStep starts at -1 so that step 0 can come first.
        if (entry.step < lastStep) return fail("the steps are not in order");
        std::string verb;
        if (!(in >> verb)) return fail("no command");
        if (verb == "move") {
            entry.command.kind = S_STAGE_COMMAND::Kind::MoveTo;
            if (!(in >> entry.command.pos.x >> entry.command.pos.y))
                return fail("move needs a point X Y");
        } else if (verb == "attack") {
            // If the word is missing, side stays empty and falls through to the error below.
            std::string side;
            in >> side;
            entry.command.kind = S_STAGE_COMMAND::Kind::Attack;
            if (side == "left") {
                entry.command.side = -1;
            } else if (side == "right") {
                entry.command.side = 1;
            } else {
                return fail("attack needs left or right");
            }
        } else if (verb == "stop") {
            entry.command.kind = S_STAGE_COMMAND::Kind::Stop;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        std::string rest;
        if (in >> rest) return fail("unexpected text after the command");
        lastStep = entry.step;
        out->push_back(entry);
    }
    return true;
}

// The order of the Add calls is part of the result, so adding, removing or moving one changes the
// hashes. Pointers enter as an index or as null or not null, because addresses differ between
// runs.
uint64_t CXStageRunner::HashState() const {
    StateHash h;
    if (!m_world) return h.Get();
    for (const auto& f : m_fighters) {
        const S_CHARACTER_INFO* info = f->GetCharacterInfo();
        h.Add(info->hitPoint);
        h.Add(info->pos);
        h.Add(info->oldPos);
        h.Add(info->pattern ? info->pattern->GetIndex() : -1);
        h.Add(info->motionFrameIndex);
        h.Add(info->frameStartCycle);
        h.Add(info->state);
        h.Add(info->direction);
        h.Add(info->link != nullptr);
        h.Add(info->landAttr1);
        h.Add(info->landAttr2);
        h.Add(info->fallAttr);
        h.Add(info->push);
        h.Add(f->GetEventBit());
        h.Add(f->GetStateF(0xffffffffU));
        h.Add(f->GetAttackReserved());
        h.Add(f->GetTargetting());
        h.Add(f->GetCurTargetting());
        h.Add(f->GetHitCooldown());
        h.Add(f->GetBonusPoints());
        h.Add(f->GetAvoidCredit());
        h.Add(f->GetDamageMeter());
        h.Add(f->GetStay());
        h.Add(f->GetStepBW());
        h.Add(f->GetCurAreaIndex());
        const S_CHARACTER_INFO_FIGHT* fight = f->GetCharacterInfoFight();
        h.Add(fight->attackRoute != nullptr);
        h.Add(fight->avoidRoute != nullptr);
        h.Add(fight->routeStep);
        h.Add(fight->curTarget);
        h.Add(fight->reachExtension);
        h.Add(f->GetActionPlan()->GetAttr());
        h.Add(f->GetActionPlan()->GetCountStep());
        const S_INFO_IN_ATTACK_FORMATION* place = f->GetInfoInAttackFormation();
        h.Add(place->place);
        h.Add(place->index);
        h.Add(place->slotX);
    }
    // m_map is set whenever m_world exists, as Init stores it first; the runner does not own it,
    // so the caller must keep the map alive.
    for (int i = 0; i < m_map->GetCountMapObj(); ++i) {
        const CXMapObj* obj = m_map->GetMapObj(i);
        h.Add(*obj->GetPos());
        h.Add(*obj->GetCurMove());
        h.Add(obj->GetCurFrameIndex());
    }
    for (int i = 0; i < m_map->GetCountTrigger(); ++i) {
        const CXMapTrigger* t = m_map->GetTrigger(i);
        h.Add(t->GetTurnOn());
        h.Add(t->GetAttr());
    }
    h.Add(m_world->GetCurScore());
    h.Add(m_world->IsClearStage());
    h.Add(m_world->IsPlaying());
    h.Add(m_world->GetHeroBonusLevel());
    h.Add(m_world->GetHeroAttackCurCycle());
    h.Add(m_world->GetCountRock());
    for (int i = 0; i < CXWorldStage::kHitScoreCount; ++i) {
        const S_HIT_SCORE_INFO* s = m_world->GetHitScore(i);
        h.Add(s->remaining);
        h.Add(s->value);
        h.Add(s->x);
        h.Add(s->y);
    }
    return h.Get();
}
