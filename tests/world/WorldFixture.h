#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/SharedTypes.h"
#include "combat/CXFighterCharacter.h"
#include "engine/RecordingAudioPlayer.h"
#include "format/MapFile.h"
#include "format/MapPlacementFile.h"
#include "format/MapRouteFile.h"
#include "format/MapTriggerFile.h"
#include "map/CXMap.h"
#include "map/CXObjTypeInMap.h"
#include "resource/CXAction.h"
#include "resource/CXFrame.h"
#include "resource/CXPatternMgr.h"
#include "sound/CSoundManager.h"
#include "support/TestEngine.h"
#include "world/CXMenuObj.h"
#include "world/CXWorldMainMenu.h"

namespace world_test {

// Sheet "W", one texture:
//   frame 0, a body: 20 x 40, origin (5, 40), feet rect (-4, 0, 6, 2), crash rect (-6, -38, 8, 0)
//   frame 1, a button: 60 x 40, origin (30, 20), crash rect (-30, -20, 30, 20)
constexpr float kBodyOriginX = 5;
constexpr float kBodyOriginY = 40;
constexpr float kBodyWidth = 20;
constexpr float kBodyHeight = 40;
constexpr float kCrashX1 = -6;
constexpr float kCrashY1 = -38;
constexpr float kCrashX2 = 8;
constexpr float kCrashY2 = 0;
constexpr float kButtonCrashX1 = -30;

// Motions of action "W_Act".
enum Motion : int32_t {
    kMStand,       // body, ground-following, 1 step
    kMFlat,        // body, no attributes, 1 step
    kMSound,       // body with sound kSoundNumber
    kMSoundQuiet,  // body with sound kQuietSoundNumber, not while in the air
    kMAttack,      // attacking frame
    kMAttackBack,  // attacking frame that strikes backwards
    kMWallFront,   // a motion that sounds on a wall in front
    kMWallBack,    // a motion that sounds on a wall behind
    kMFade,        // 4 frames of 1 step
    kMButton,      // the button frame
    kMDown,        // 2 frames of 1 step, the second moves 20 down
    kMUp,          // 2 frames of 1 step, the second moves 20 up
    kMotionCount
};
constexpr int32_t kSoundNumber = 3;
constexpr int32_t kQuietSoundNumber = 4;

// Pattern codes of the fixture's sets.
constexpr uint32_t kCodeBody = 1;
constexpr uint32_t kCodeMenu = 10101;
constexpr uint32_t kCodeObjEvents = 500;
constexpr uint32_t kCodeMissing = 9999;  // no set has it

// Patterns of the body set (code kCodeBody).
enum BodyPattern : int32_t {
    kPStand,  // ground-following; kCharEventGuard leads to kPFall
    kPSound,
    kPSoundQuiet,
    kPAttack,      // attack value 150
    kPAttackBack,  // attack value 600
    kPWallFront,
    kPWallBack,
    kPRebound,  // pattern attribute: rebounds off walls
    kPFade,     // not in play, 4 frames
    kPFall,     // falling pattern; a landing leads back to kPStand
};
// Patterns of the bottom menu set.
enum BottomPattern : int32_t { kPIdle, kPDown, kPUp };
// Patterns of the menu set: one plain, one whose attribute marks it as moving down.
enum MenuPattern : int32_t { kPMenuPlain, kPMenuDown };

// Object types, by index into the fixture's list.
enum Type : int32_t {
    kTHero,
    kTEnemy,     // 2000 hit points
    kTHeavy,     // 3000 hit points
    kTSteady,    // an enemy that does not scatter
    kTMarker,    // interface: move-to marker
    kTButton,    // interface: attack button, screen-fixed
    kTPinLeft,   // interface, code 12
    kTPinRight,  // interface, code 14
    kTMenu,      // menu object
    kTBottom,    // bottom menu item
    kTMissing,   // enemy whose pattern code no set has
    kTMenuSet,   // enemy of a set found only in the second list
    kTypeCount
};

MapPlacementDesc Place(Type type, float x, float y, int32_t pattern = 0, bool faceLeft = false,
                       int32_t route = -1);
// A trigger with its zone centred on (x, y); value1 goes to objectIndex.
MapTriggerDesc Trigger(uint32_t attr, int32_t subject, float x, float y, float width, float height,
                       int32_t objectIndex = -1, int32_t value1 = 0);

// Sheet, action, pattern sets and object types written with the format writers and loaded with
// the game's loaders; maps built from placements and triggers; a world with the scene's
// character arrays and a sound manager over a recording audio player, with the play set.
class WorldFixture {
public:
    static constexpr SIZE_WH kScreen = {400, 300};

    WorldFixture();

    // 1000 x 600, one area (0, 100)-(1000, 600), a land line at y 400 across it and one map
    // object (body frame at (900, 300)) with two event patterns of code kCodeObjEvents.
    static MapFileDesc BaseMap();
    // Writes map "W", loads it, creates the characters each kind needs and places them; the
    // world's InitCharacter result.
    int Build(const std::vector<MapPlacementDesc>& placements,
              const std::vector<MapTriggerDesc>& triggers = {}, const MapFileDesc& xmm = BaseMap(),
              const MapRouteFileDesc& routes = {}, SIZE_WH screen = kScreen);

    CXWorldMainMenu& World() { return m_world; }
    CXMap& Map() { return *m_map; }
    CXFighterCharacter& Fighter(int i) { return *m_fighters[static_cast<size_t>(i)]; }
    CXCharacter& Plain(int i) { return *m_plains[static_cast<size_t>(i)]; }
    CXMenuObj& Menu(int i) { return *m_menus[static_cast<size_t>(i)]; }
    CSoundManager& Sound() { return *m_sound; }
    const CXPatternMgr& BodySet() const { return m_body; }

    // Plays the queued effects and returns what reached the audio player since the last call,
    // as (file, gain) pairs.
    struct Played {
        std::string file;
        float gain;
    };
    std::vector<Played> PlayEffects();

private:
    testing_support::TempDir m_dir;
    testing_support::TestEngine m_engine;
    CXFrame m_sheet;
    CXAction m_action;
    CXPatternMgr m_body;
    CXPatternMgr m_marker;
    CXPatternMgr m_button;
    CXPatternMgr m_pinLeft;
    CXPatternMgr m_pinRight;
    CXPatternMgr m_bottom;
    CXPatternMgr m_menu;
    CXPatternMgr m_objEvents;
    std::vector<CXPatternMgr*> m_sets1;  // the game's sets
    std::vector<CXPatternMgr*> m_sets2;  // the menu set
    std::vector<CXObjTypeInMap> m_types;
    engine::RecordingAudioPlayer m_audio;
    std::unique_ptr<CSoundManager> m_sound;

    std::unique_ptr<CXMap> m_map;
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
    std::vector<std::unique_ptr<CXCharacter>> m_plains;
    std::vector<std::unique_ptr<CXMenuObj>> m_menus;
    std::vector<CXFighterCharacter*> m_fighterPtrs;
    std::vector<CXCharacter*> m_plainPtrs;
    std::vector<CXMenuObj*> m_menuPtrs;
    CXWorldMainMenu m_world;
};

}  // namespace world_test
