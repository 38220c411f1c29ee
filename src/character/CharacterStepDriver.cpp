/*
 * Advances the added characters by one shared cycle count, finishing one character's whole step
 * before starting the next. Within a step, commands and the wall, fall and ceiling checks run
 * before ManageEvent, and CheckMoveTo follows it.
 */
#include "character/CharacterStepDriver.h"

#include "character/CXSmartCharacter.h"
#include "map/CXObjTypeInMap.h"
#include "map/ObjTypeKind.h"

// No duplicate check: a character added twice is stepped twice per cycle.
void CharacterStepDriver::Add(CXSmartCharacter* character) {
    character->SetJumpArray(kJumpTable);
    m_characters.push_back(character);
}

void CharacterStepDriver::Step(const std::function<void(CXSmartCharacter&)>& commands) {
    ++m_cycle;
    for (CXSmartCharacter* character : m_characters)
        StepOne(*character, commands);
}

void CharacterStepDriver::Run(int steps) {
    for (int i = 0; i < steps; ++i)
        Step();
}

void CharacterStepDriver::StepOne(CXSmartCharacter& character,
                                  const std::function<void(CXSmartCharacter&)>& commands) {
    character.UnsetChangeMotion();
    if (commands) commands(character);
    character.ManageEventPattern();
    character.SetAnimate(m_cycle, false);
    character.CheckEventWall();
    character.CheckEventFalling();
    // The type may be null; such a character skips the ceiling check.
    const CXObjTypeInMap* type = character.GetCharacterStaticInfo()->objType;
    if (type && type->GetType() == kObjTypeHero) character.CheckEventMeetCeiling();
    character.ManageEvent();
    if (m_afterEvents) m_afterEvents(character);
    character.CheckMoveTo();
    // Zeroed once charged, so the next step doesn't subtract it again. Hit points aren't clamped:
    // 10 less 25 leaves -15.
    if (const int damage = character.GetFallDamage(); damage != 0) {
        character.GetCharacterInfo()->hitPoint -= damage;
        character.SetFallDamage(0);
    }
    character.Unset();
}
