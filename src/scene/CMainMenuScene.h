#pragma once

#include <memory>
#include <vector>

#include "base/SharedTypes.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "scene/SceneKit.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
struct Touch;
}  // namespace engine
class CXCharacter;
class CXFighterCharacter;
class CXMapObj;
class CXMenuObj;
class CXWorldMainMenu;

// The title screen. The whole menu map is shown at once while the menu world plays its parade
// on it; two button objects of the map lead to the stage select and to the map select. The
// menu set (and the main-menu map) is loaded when the layer is built, so a scene whose
// resources cannot be loaded is never shown.
class CMainMenuScene : public engine::Layer {
public:
    // What a released button asks for; acted on at the start of the next frame.
    static constexpr int kRequestNone = 0;
    static constexpr int kRequestGoStage = 1;
    static constexpr int kRequestGoMap = 2;

    CMainMenuScene();
    ~CMainMenuScene() override;

    static std::unique_ptr<engine::Scene> CreateScene();
    // The step the menu world counts from when a menu is built (1; the warm-up runs from
    // there). Only soak runs change it, to start near the counter's wrap at
    // CXWorld::kCycleWrap and cross it within minutes.
    static void SetFirstStep(int step);
    bool Init() override;
    void OnEnter() override;
    void OnExit() override;

    // The world over the menu map, its characters, the button rects and the warm-up.
    bool InitData();
    // One display frame: a pending request, else one world step and the drawing.
    void Running(float dt);

    // Drawing of one frame. s is the map-to-screen scale.
    void SetObject(float s);
    void SetMenu(float s);
    void SetInterface();
    void InitSetMapObject(char minLevel, char maxLevel, float s, engine::SpriteBatchNode* batch);
    void SetMapObject(char minLevel, char maxLevel, float s, engine::SpriteBatchNode* batch);
    void SetButtonPos();

    // Scene switches; each happens only when the saved data its screen shows can be read.
    void GoToMenuSelStage();
    void GoToMenuSelMap();

    // Touches, all at once (view pixels, y down).
    void TouchesBegan(const engine::TouchList& touches);
    void TouchesMoved(const engine::TouchList& touches);
    void TouchesEnded(const engine::TouchList& touches);
    void TouchesCancelled(const engine::TouchList& touches);

    // For the tests and the benchmark.
    int GetRequest() const { return m_request; }
    int GetStepCounter() const { return m_stepCounter; }
    float GetScale() const { return m_scale; }
    const POS_RECT& GetButtonRect(int button) const { return m_buttonRect[button]; }
    int GetFrameSpriteCount() const { return m_frameSpriteCount; }
    CXWorldMainMenu* GetWorld() const { return m_world.get(); }
    int GetCountFighter() const { return m_cast.FighterCount(); }
    CXFighterCharacter* GetFighter(int i) const { return m_cast.Fighter(i); }
    int GetCountMenuObj() const { return m_cast.MenuCount(); }
    CXMenuObj* GetMenuObj(int i) const { return m_cast.Menu(i); }
    engine::SpriteBatchNode* GetBackBatch() const { return m_backBatch; }
    engine::SpriteBatchNode* GetFrontBatch() const { return m_frontBatch; }

    static constexpr int kButtonCount = 2;

private:
    // Whether the touch's current location (view pixels) lies in the button's touch area.
    bool IsInButton(int button, const engine::Touch* touch) const;
    // Adds a sprite for this frame with the next frame tag.
    void AddFrameSprite(std::unique_ptr<engine::Node> sprite, int z);
    void StepCounterWrap();
    void ReleaseCharacters();

    engine::SpriteBatchNode* m_backBatch = nullptr;   // owned by the layer as a child
    engine::SpriteBatchNode* m_frontBatch = nullptr;  // likewise
    int m_frameSpriteCount = 0;
    scene_kit::MenuCast m_cast;
    std::unique_ptr<CXWorldMainMenu> m_world;
    int m_stepCounter = 0;
    float m_scale = 1.0f;
    scene_kit::ButtonTouches m_buttons{kButtonCount};
    POS_RECT m_buttonRect[kButtonCount];
    int m_request = kRequestNone;
};
