#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/SharedTypes.h"

class CSoundManager;
class CXCharacter;
class CXFighterCharacter;
class CXMap;
class CXMapObj;
class CXMapTrigger;
class CXMenuObj;
class CXPatternMgr;
struct S_CHARACTER_INFO;

// The common base of every playing field (the stage, the main menu, the select screens). A world
// owns neither the map nor the characters: it is given the map and the scene's character arrays,
// places every character at the map's placements and sorts them into roles (hero, enemies,
// interface objects, menu objects), keeps the table of jump steps, plays the sounds that motion
// frames and events call for, runs the map's triggers and drives the interface objects (the
// move-to marker, the two attack buttons) and the menus.
//
// The sources are split by topic: CXWorld.cpp (set-up, roles, sounds, queries),
// CXWorldTriggers.cpp, CXWorldInterface.cpp (marker, attack buttons, touch rects) and
// CXWorldMenu.cpp (menu events, the bottom menu cascade, the main menu's step).
class CXWorld {
public:
    // The upward step per cycle of a jump, ending with 0.
    static constexpr int kJumpStepCount = 7;
    static constexpr float kJumpSteps[kJumpStepCount] = {23, 17, 11, 6, 3, 1, 0};
    // The step counter wraps by this much (ResetObjCycle).
    static constexpr int kCycleWrap = 1000000;

    // Sounds are heard up to this squared distance (1024 units).
    static constexpr float kHearingRangeSq = 1024.0f * 1024.0f;
    // Effects of the play set the world plays for landings and walls.
    static constexpr int kEffectBeatHero = 0;   // anyone but an enemy
    static constexpr int kEffectBeatLight = 1;  // an enemy of at most kHeavyEnemyHitPoint
    static constexpr int kEffectBeatHeavy = 5;  // a heavier enemy, at half the volume
    static constexpr int kHeavyEnemyHitPoint = 2500;
    // A landing from this drop on is heard at full volume, shorter ones in proportion.
    static constexpr float kLandingFullVolumeDrop = 240;
    // An attack striking a wall with this attack value on is heard at full volume.
    static constexpr float kWallHitFullAttackValue = 300;

    // Interface objects pinned by pattern code sit this far from the screen's side.
    static constexpr float kPinMargin = 80;
    // Bottom menu items start below the screen's bottom, this far apart.
    static constexpr float kBottomMenuSpacing = 68;
    // Their rest positions (moving down) and top positions (moving up) in the cascade.
    static constexpr float kBottomMenuRestSpacing = 122;
    static constexpr float kBottomMenuTopSpacing = 150;
    static constexpr float kBottomMenuTopMargin = 10;

    // The main menu's parade.
    static constexpr int kMenuFigureHitPoint = 2000;  // figures never die
    static constexpr float kMenuWalkStep = 3;         // x per step times the menu walk
    static constexpr float kMenuParadeExitX = -100;   // walked off to the left beyond this
    static constexpr float kMenuParadeSpacing = 69;   // re-entry behind the figure before
    static constexpr uint8_t kMenuFigureGrey = 128;   // the figures' tint at set-up and re-entry
    // Depth colouring: red grows and green fades with the depth; blue fades in the band below
    // the middle of the map.
    static constexpr float kMenuColourRed = 255;
    static constexpr float kMenuColourGreen = 220;
    static constexpr float kMenuColourBlueFade = 128;

    CXWorld();
    ~CXWorld();
    CXWorld(const CXWorld&) = delete;
    CXWorld& operator=(const CXWorld&) = delete;

    void InitMap(CXMap* map, const SIZE_WH* screen);
    void InitSound(CSoundManager* soundManager);
    // Places every character at the map's placements, in placement order: interface objects take
    // the next plain character, menu objects the next menu object, everything else the next
    // fighter. Returns 0 when a placement's pattern code is in neither list of sets, when its
    // start pattern is not one of its set's (logged), or when an array runs out before the
    // placements do; 1 otherwise.
    int InitCharacter(CXFighterCharacter** fighters, int fighterCount, CXCharacter** plains,
                      int plainCount, CXMenuObj** menus, int menuCount, CXPatternMgr** sets1,
                      int count1, CXPatternMgr** sets2, int count2, bool scatter);
    // The first set with that pattern code, or null.
    static CXPatternMgr* GetPatternMgrWithCode(uint32_t code, CXPatternMgr** sets, int count);

    // The scene's step counter wrapped: every character's cycles shift back by kCycleWrap.
    void ResetObjCycle();
    // Every enemy's tint.
    void InitObjColor(uint8_t r, uint8_t g, uint8_t b);

    // Sounds. The volume of a sound made at `at` heard at listener: 1 without a listener, else
    // falling with the squared distance to 0 at kHearingRangeSq.
    static float GetEffectVolume(const POS_POINT* at, const POS_POINT* listener);
    // The sound of the character's current motion frame, every step the frame is current.
    void SetEffect(const S_CHARACTER_INFO* info, const POS_POINT* listener);
    // The sound of a map object's current motion frame, heard at the world's listener.
    void SetEffect(const CXMapObj* obj);
    // Landing and wall sounds of the events pending on the character.
    void SetEventSoundEffect(CXCharacter* character, const POS_POINT* listener);

    // The wall check, then the feet test; the wall check's result.
    int CheckEvent(CXCharacter* character);

    // Triggers. Wall gates and firing for one character, after its event handling.
    void CheckTrigger(CXCharacter* character);
    // Turns the trigger on (by may be null) with its messages and its chain; a chain that
    // comes back to a trigger it has turned on already stops there, and a spent one-shot
    // trigger is not turned on again.
    void TurnTriggerOn(CXMapTrigger* trigger, CXCharacter* by);
    // Turns the trigger off with its messages and its chain, cut the same way.
    void TurnTriggerOff(CXMapTrigger* trigger);
    // The first fighter, else plain character, else menu object placed from that placement.
    CXCharacter* GetObjInAllObj(int objectIndex) const;

    // The move-to marker. Only kCmdMoveTo is handled (others: -1): the touched point is found
    // in an area (a point in a special area is first put on the land below it, and *touch takes
    // the point so adjusted); the area index is returned, negative when there is none, and the
    // marker is sent down there.
    int SetEventInterfaceMoveTo(int command, POS_POINT* touch);
    // The marker's step. The point is not read.
    void SetInterfaceMoveTo(int cycle, const POS_POINT* point);

    // The attack buttons: 0 left, 1 right.
    void SetInterfaceAttack(int cycle);
    void SetEventInterfaceAttack(int command, int side);
    void SetAttackButtonScale(float scale);
    // Places the button and keeps the two apart: the other one gives way, and at the screen's
    // side this one gives back what the other could not.
    void SetPosObjAttackButton(int button, float x, float y);
    void SetPosObjAttackButton(int button, const POS_POINT* point) {
        SetPosObjAttackButton(button, point->x, point->y);
    }
    // Null when there is no such button.
    const POS_POINT* GetPosObjAttackButton(int button) const;
    POS_RECT GetPosRectObjAttackButton(int button) const;
    // The touch rects of the main menu's buttons: menu objects 0 and 1 (empty when missing).
    POS_RECT GetPosRectObjGoStageButton() const;
    POS_RECT GetPosRectObjGoScoreGameButton() const;
    // The character's crash rect about its frame's centre, scaled by its scale.
    static void GetRectObj(const CXCharacter* character, POS_RECT* out);

    // Menus. The result of that menu object's (bottom menu item's) SetEventMenu, or
    // kMenuResultNone when there is none with that index.
    int SetEventMenu(int menuEvent, int index);
    int SetEventBottomMenu(int menuEvent, int index);
    // One step of the bottom menu cascade.
    void SetObjectMenu(int cycle);
    // One step of the select screens' menu objects.
    void SetMenuSelStageTV(int cycle);
    // One step of the main menu: map objects, the parade of figures, the buttons.
    void SetObjectForMainMenu(int cycle);

    // From the right edge of a's crash rect to the left edge of b's, both mirrored by facing.
    static float GetDistCharacterCrash(const S_CHARACTER_INFO* a, const S_CHARACTER_INFO* b);
    // An enemy that scatters is still active and entered.
    bool IsNPCActiveSurvival() const;

    CXMap* GetMap() const { return m_map; }
    SIZE_WH GetScreenSize() const { return {m_screenWidth, m_screenHeight}; }
    CSoundManager* GetSoundManager() const { return m_soundManager; }
    const POS_POINT* GetListener() const { return m_listener; }
    void SetListener(const POS_POINT* listener) { m_listener = listener; }
    const float* GetJumpArray() const { return m_jumpArray; }

    int GetCountFighter() const { return m_fighterCount; }
    CXFighterCharacter* GetFighter(int index) const { return m_fighters[index]; }
    int GetCountPlainCharacter() const { return m_plainCount; }
    CXCharacter* GetPlainCharacter(int index) const { return m_plains[index]; }
    int GetCountMenuObj() const { return m_menuObjCount; }
    CXMenuObj* GetMenuObj(int index) const { return m_menuObjs[index]; }
    // Null without a hero.
    CXFighterCharacter* GetPC() const { return m_hero; }
    S_CHARACTER_INFO* GetPCInfo() const;
    const POS_POINT* GetPosPC() const;
    int GetCountEnemy() const { return static_cast<int>(m_enemies.size()); }
    CXFighterCharacter* GetEnemy(int index) const { return m_enemies[static_cast<size_t>(index)]; }
    CXCharacter* GetMoveToMarker() const { return m_moveToMarker; }
    // 0 left, 1 right; null when the map places none.
    CXCharacter* GetAttackButton(int button) const;
    int GetCountBottomMenu() const { return static_cast<int>(m_bottomMenus.size()); }
    CXMenuObj* GetBottomMenu(int index) const { return m_bottomMenus[static_cast<size_t>(index)]; }

    int GetCurScore() const { return m_curScore; }
    bool IsPlaying() const { return m_playing; }
    void ResumePlaying() { m_playing = true; }
    void PausePlaying() { m_playing = false; }
    void SetMenuOn(bool on) { m_menuOn = on; }
    bool GetMenuOn() const { return m_menuOn; }
    // The drop of the hero's last landing.
    float GetFallingDist() const { return m_fallingDist; }

protected:
    // Turns one trigger on with its messages (no chain).
    void TurnOneTriggerOn(CXMapTrigger* trigger, CXCharacter* by);
    void TurnOneTriggerOff(CXMapTrigger* trigger);
    // The trigger a trigger's chain leads to, or null.
    CXMapTrigger* GetChainedTrigger(const CXMapTrigger* trigger);
    // Whether the first `length` triggers of the chain from first include trigger.
    bool IsInChain(CXMapTrigger* first, int length, const CXMapTrigger* trigger);
    // Plays a landing or wall beat for the character at volume (nothing when silent).
    void PlayBeat(const CXCharacter* character, float volume);
    // The main menu's depth colouring of one figure, after its step.
    void SetMenuFigureColour(CXFighterCharacter* figure);

    float m_screenWidth = 0;
    float m_screenHeight = 0;
    CXMap* m_map = nullptr;
    CSoundManager* m_soundManager = nullptr;
    const POS_POINT* m_listener = nullptr;
    int m_menuObjCount = 0;
    CXMenuObj** m_menuObjs = nullptr;
    int m_plainCount = 0;
    CXCharacter** m_plains = nullptr;
    int m_fighterCount = 0;
    CXFighterCharacter** m_fighters = nullptr;
    CXFighterCharacter* m_hero = nullptr;
    std::vector<CXFighterCharacter*> m_enemies;
    int m_curScore = 0;
    bool m_playing = false;
    bool m_menuOn = false;
    CXCharacter* m_moveToMarker = nullptr;
    CXCharacter* m_attackButtons[2] = {nullptr, nullptr};
    std::vector<CXMenuObj*> m_bottomMenus;
    float m_jumpArray[kJumpStepCount];
    float m_fallingDist = 0;
};
