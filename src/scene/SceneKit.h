#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/SharedTypes.h"

namespace engine {
class Layer;
class Node;
class Scene;
class Sprite;
class SpriteBatchNode;
class Texture;
struct Touch;
}  // namespace engine
class CXCharacter;
class CXFighterCharacter;
class CXFrameInfo;
class CXMap;
class CXMapObj;
class CXMenuObj;
class CXMotionFrame;
class CXPatternMgr;
class CXWorld;

// Small pieces every menu-map scene shares: its cast of characters, the map objects' sprites,
// button touches and the switches between scenes.
namespace scene_kit {

// The fade between two scenes.
constexpr float kSceneFadeSeconds = 0.4f;

// The characters a menu map places, by role, with the pointer arrays the world takes. Interface
// objects and menu objects are counted by the map; every other placement is a fighter.
class MenuCast {
public:
    MenuCast();
    ~MenuCast();
    MenuCast(const MenuCast&) = delete;
    MenuCast& operator=(const MenuCast&) = delete;

    // Creates the characters for the map and hands them to the world with the common pattern
    // sets first, then the menu sets (a code both have is the common one), without scatter.
    // False when the map's counts do not add up or the world refuses them.
    bool Build(CXWorld* world, const CXMap* map);
    // The world refers to the characters: release it before calling this.
    void Release();

    int FighterCount() const { return static_cast<int>(m_fighterPtrs.size()); }
    int InterfaceCount() const { return static_cast<int>(m_interfacePtrs.size()); }
    int MenuCount() const { return static_cast<int>(m_menuPtrs.size()); }
    CXFighterCharacter* Fighter(int i) const { return m_fighterPtrs[static_cast<size_t>(i)]; }
    CXCharacter* Interface(int i) const { return m_interfacePtrs[static_cast<size_t>(i)]; }
    CXMenuObj* Menu(int i) const { return m_menuPtrs[static_cast<size_t>(i)]; }
    const std::vector<CXFighterCharacter*>& Fighters() const { return m_fighterPtrs; }
    const std::vector<CXMenuObj*>& Menus() const { return m_menuPtrs; }
    const std::vector<CXCharacter*>& Interfaces() const { return m_interfacePtrs; }

private:
    std::vector<std::unique_ptr<CXFighterCharacter>> m_fighters;
    std::vector<CXFighterCharacter*> m_fighterPtrs;
    std::vector<std::unique_ptr<CXCharacter>> m_interfaces;
    std::vector<CXCharacter*> m_interfacePtrs;
    std::vector<std::unique_ptr<CXMenuObj>> m_menus;
    std::vector<CXMenuObj*> m_menuPtrs;
};

// Which map objects a batch draws.
using MapObjFilter = std::function<bool(const CXMapObj*)>;

bool InLevelRange(const CXMapObj* obj, char minLevel, char maxLevel);
// Whether a motion frame asks to be hidden.
bool IsHidden(const CXMotionFrame* frame);
int Facing(float direction);
// The texture of a map object's current frame, or none.
std::shared_ptr<engine::Texture> MapObjTexture(const CXMapObj* obj);
// The texture of the first map object the filter takes, or none.
std::shared_ptr<engine::Texture> FirstTexture(const CXMap* map, const MapObjFilter& filter);

// A sprite of a character's current frame where the screen shows it at map scale s (a
// screen-fixed character at its own screen position), mirrored by its facing; the caller sets
// its scale and adds it. Null when the character has no frame or its frame asks to be hidden.
std::unique_ptr<engine::Sprite> CharacterSprite(const CXCharacter* character, float s);

// A map object's batch sprite is found by this multiple of the object's index.
constexpr int kMapObjTagStride = 2;

// Gives every map object the filter takes its batch sprite (z = -level, tag 2 · index), placed
// at once so the frame drawn before the first step already shows the scenery. A sprite of
// another texture is refused by the batch and not drawn. Yields the level of the last object
// placed (0 when none).
int InitMapObjSprites(const CXMap* map, const MapObjFilter& filter, float s,
                      engine::SpriteBatchNode* batch);
// Steps every map object the filter takes (its next frame, its crash events against the
// fighters) and places its batch sprite, when the batch has one.
void StepMapObjSprites(CXMap* map, const MapObjFilter& filter, float s,
                       engine::SpriteBatchNode* batch,
                       const std::vector<CXFighterCharacter*>& fighters);
// Places a map object's sprite from its current frame, position, move, flip, scale and scroll.
void PlaceMapObjSprite(const CXMapObj* obj, engine::Sprite* sprite, float s);

// Per-button touch tracking: which touch holds each button.
class ButtonTouches {
public:
    explicit ButtonTouches(int buttons) : m_touch(static_cast<size_t>(buttons), nullptr) {}
    int Count() const { return static_cast<int>(m_touch.size()); }
    const engine::Touch* Holder(int button) const { return m_touch[static_cast<size_t>(button)]; }
    // The first free button whose area (hit) takes the touch is held by it; yields its index or -1.
    int Press(const engine::Touch* touch, const std::function<bool(int)>& hit);
    // The button this touch holds, or -1.
    int HeldBy(const engine::Touch* touch) const;
    void Release(int button) { m_touch[static_cast<size_t>(button)] = nullptr; }
    void Clear();

private:
    std::vector<const engine::Touch*> m_touch;
};

// The select screens' looping title: the grouped map objects slide right, pause, slide back,
// then grow and shrink once. One slide value and one phase for the whole scene.
class TitleAnimation {
public:
    // step: x per frame of the first object; reach: how far it slides; squash: the y scale is
    // (squash - 0.8 · move) / squash while sliding.
    TitleAnimation(float step, float reach, float squash)
        : m_step(step), m_reach(reach), m_squash(squash) {}
    // Every grouped object back to its start.
    void Reset(CXMap* map);
    // One frame of the animation for every group of the map.
    void Step(CXMap* map);
    int Phase() const { return m_phase; }
    float Slide() const { return m_slide; }

    static constexpr int kPhaseSlide = 0;
    static constexpr int kPhaseGrow = 1;
    static constexpr int kPhaseShrink = 2;

private:
    float m_step;
    float m_reach;
    float m_squash;
    float m_slide = 1;
    int m_phase = kPhaseSlide;
};

// The glyph of a digit pattern set: pattern (digit)'s first motion frame, or none.
const CXFrameInfo* GlyphFrame(const CXPatternMgr* set, int pattern);

}  // namespace scene_kit

// The switches between scenes. Each builds the next scene first; one that cannot be built
// yields false and the running scene stays.
namespace SceneFlow {

bool Replace(std::unique_ptr<engine::Scene> next);
bool GoToMainMenu();
bool GoToStageSelect();
bool GoToMapSelect();
// Into play, with the file manager's play mode (0 stage, 1 map) and map index already set.
// The play scene is not part of the game yet: this logs one line naming what would be played
// and goes back to the select screen of that mode.
enum class PlayResult { Entered, BackToSelect, NoSwitch };
PlayResult GoToPlay();

}  // namespace SceneFlow
