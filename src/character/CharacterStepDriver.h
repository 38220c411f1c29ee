#pragma once

#include <functional>
#include <utility>
#include <vector>

class CXSmartCharacter;

// Drives a set of smart characters through whole steps the way the stage drives its fighters,
// without a world around them: for tests, benchmarks and tools that need characters to walk a
// map. It owns the world's jump table and hands it to every character it is given.
//
// One step, for each character in the order they were added:
//   1. UnsetChangeMotion
//   2. the step's commands (the optional callback of Step)
//   3. ManageEventPattern
//   4. SetAnimate(cycle, false)
//   5. CheckEventWall, then CheckEventFalling
//   6. CheckEventMeetCeiling, for the hero (object type 0) only
//   7. ManageEvent
//   8. the after-events hook, when set: where the world checks the map's triggers
//   9. CheckMoveTo
//  10. the fall damage of the step is taken off the hit points (and cleared)
//  11. Unset
// The cycle handed to SetAnimate counts from 1, one per step.
class CharacterStepDriver {
public:
    // Upward steps of a jump, one per cycle; the 0 ends the rise.
    static constexpr float kJumpTable[] = {23, 17, 11, 6, 3, 1, 0};

    CharacterStepDriver() = default;
    CharacterStepDriver(const CharacterStepDriver&) = delete;
    CharacterStepDriver& operator=(const CharacterStepDriver&) = delete;

    // Not owned; the character must be set up (InitCharacter) and outlive the driver's use.
    void Add(CXSmartCharacter* character);
    void Clear() { m_characters.clear(); }
    int GetCount() const { return static_cast<int>(m_characters.size()); }

    // One step of every character. commands, when given, runs for each character right after
    // UnsetChangeMotion, where the game raises the step's command events.
    void Step(const std::function<void(CXSmartCharacter&)>& commands = {});
    // steps whole steps.
    void Run(int steps);
    // Runs for each character after its events are handled and before its move goes on (a test
    // puts the world's trigger check there); an empty function removes it.
    void SetAfterEvents(std::function<void(CXSmartCharacter&)> hook) {
        m_afterEvents = std::move(hook);
    }
    // The cycle of the last step, 0 before the first.
    int GetCycle() const { return m_cycle; }
    const float* GetJumpArray() const { return kJumpTable; }

private:
    void StepOne(CXSmartCharacter& character,
                 const std::function<void(CXSmartCharacter&)>& commands);

    std::vector<CXSmartCharacter*> m_characters;
    std::function<void(CXSmartCharacter&)> m_afterEvents;
    int m_cycle = 0;
};
