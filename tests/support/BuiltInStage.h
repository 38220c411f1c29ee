#pragma once

#include <cstdint>
#include <memory>

#include "base/SharedTypes.h"
#include "data/CXFileManager.h"
#include "support/TestEngine.h"

class CXMap;
class CXObjTypeInMap;
class CXFighterCharacter;
class CXSmartCharacter;

namespace testing_support {

// A stage of the built-in pack loaded through the game's own loaders (the common set, then the
// game set with the stage's map), and fighters of the pack set up on it.
class BuiltInStage {
public:
    // Pattern codes of the fighters' sets: the hero, the soldier, the heavy.
    static constexpr uint32_t kCodeHero = 1;
    static constexpr uint32_t kCodeSoldier = 2;
    static constexpr uint32_t kCodeHeavy = 3;

    BuiltInStage();

    // Loads entry mapIndex of the stage list, or of the score-map list when mapMode is 1 (keeping
    // the game set once loaded); false when it does not load.
    bool Load(int mapIndex, int mapMode = 0);
    CXMap* Map() const { return m_fm.GetCurMap(); }
    CXFileManager& Files() { return m_fm; }

    // The stage's object type whose pattern set has that code, or null.
    const CXObjTypeInMap* TypeWithSet(uint32_t code) const;
    // A fighter of the set with that code standing at point on the stage, in the set's first
    // pattern, with its type's attribute word; null when it cannot be set up.
    std::unique_ptr<CXSmartCharacter> MakeFighter(uint32_t code, POS_POINT at, int index) const;
    // The same as a fighter (with its fight record and action plan), facing left if asked.
    std::unique_ptr<CXFighterCharacter> MakeCombatant(uint32_t code, POS_POINT at, int index,
                                                      bool faceLeft = false) const;

private:
    TestEngine m_engine;
    CXFileManager m_fm;
    bool m_gameSetLoaded = false;
};

}  // namespace testing_support
