/*
 * Loads a stage through the file manager and sets up fighters on its map. Load has to succeed
 * before the two fighter makers can work, since both look up a pattern set and an object type by
 * code and return null when either, or the map, is absent.
 */
#include "support/BuiltInStage.h"

#include "character/CXSmartCharacter.h"
#include "combat/CXFighterCharacter.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXPatternMgr.h"

namespace testing_support {

// The engine is declared before the file manager and so exists when its data directory is asked
// for.
BuiltInStage::BuiltInStage() : m_fm(SIZE_WH{1280, 720}, m_engine.DataDir()) {}

bool BuiltInStage::Load(int mapIndex, int mapMode) {
    if (m_fm.LoadObject() != 1) return false;
    m_fm.SetMapIndexToLoad(mapIndex);
    if (m_fm.LoadObjOnlyGame(m_gameSetLoaded, mapMode) != 1) return false;
    // Set only after success, so a failed first load asks for the game set again next time.
    m_gameSetLoaded = true;
    return Map() != nullptr;
}

const CXObjTypeInMap* BuiltInStage::TypeWithSet(uint32_t code) const {
    for (const CXObjTypeInMap& t : m_fm.GetObjTypeInMap())
        if (t.GetPatternCode() == code) return &t;
    return nullptr;
}

std::unique_ptr<CXSmartCharacter> BuiltInStage::MakeFighter(uint32_t code, POS_POINT at,
                                                            int index) const {
    const CXPatternMgr* set = m_fm.GetPatternMgrWithCode(code);
    const CXObjTypeInMap* type = TypeWithSet(code);
    if (!set || !type || !Map()) return nullptr;
    auto c = std::make_unique<CXSmartCharacter>();
    c->SetMap(Map());
    if (c->InitCharacter(set, set->GetPattern(0), &at, index, index, type, 0, false) != 1)
        return nullptr;
    c->SetAttr(type->GetAttr());
    return c;
}

std::unique_ptr<CXFighterCharacter> BuiltInStage::MakeCombatant(uint32_t code, POS_POINT at,
                                                                int index, bool faceLeft) const {
    const CXPatternMgr* set = m_fm.GetPatternMgrWithCode(code);
    const CXObjTypeInMap* type = TypeWithSet(code);
    if (!set || !type || !Map()) return nullptr;
    auto c = std::make_unique<CXFighterCharacter>();
    c->SetMap(Map());
    // The start direction is passed as 1 for left and 0 otherwise.
    if (c->InitCharacter(set, set->GetPattern(0), &at, index, index, type, faceLeft ? 1 : 0,
                         false) != 1)
        return nullptr;
    c->SetAttr(type->GetAttr());
    return c;
}

}  // namespace testing_support
