#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/SharedTypes.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "scene/SceneKit.h"

namespace engine {
class SpriteBatchNode;
struct Touch;
}  // namespace engine
class CXFrameInfo;
class CXMap;
class CXPatternMgr;
class CXWorld;

// The stage select: a grid of the 18 stage buttons that scrolls vertically, each with its stage
// number and, once cleared, its best time; locked stages are dimmed and refused. Above it the
// menu map's title plays its loop; interface object 0 leads back to the main menu. The menu set
// with the stage-select map is loaded when the layer is built, so a scene that cannot be set up
// is never shown (the main menu then stays).
class CSelectStageScene : public engine::Layer {
public:
    static constexpr int kStageCount = 18;
    static constexpr float kCellWidth = 202;
    static constexpr float kCellHeight = 240;
    // Where the grid starts, and the line above which a button does not react.
    static constexpr float kGridTop = 200;
    // Taps on the locked last stage that, followed by the back button, open every stage but the
    // last from the next visit on.
    static constexpr int kUnlockTaps = 7;

    enum class StageLook { Open, Cleared, Locked };
    // With reached stages N: stage i (0-based) is cleared below N, open at N, locked above.
    static StageLook LookOf(int stage, int reached);
    // The scroll kept within 0 … rows · 240 − screen height + 200, never below 0.
    static float ClampScroll(float scroll, int rows, float screenHeight);

    CSelectStageScene();
    ~CSelectStageScene() override;

    static std::unique_ptr<engine::Scene> CreateScene();
    bool Init() override;
    void OnEnter() override;
    void OnExit() override;

    bool LoadData();
    bool InitData();
    void Running(float dt);
    void GoStage(int stage);
    void GoMainMenu();

    void TouchesBegan(const engine::TouchList& touches);
    void TouchesMoved(const engine::TouchList& touches);
    void TouchesEnded(const engine::TouchList& touches);
    void TouchesCancelled(const engine::TouchList& touches);

    // For the tests.
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    float GetLeftMargin() const { return m_leftMargin; }
    float GetScroll() const { return m_scroll; }
    int GetPressedStage() const { return m_pressedStage; }
    int GetPressedButton() const { return m_pressedButton; }
    int GetLockedTaps() const { return m_lockedTaps; }
    int GetReached() const { return m_reached; }
    // A stage's cell centre in touch coordinates (view pixels, y down) at the current scroll.
    POS_POINT CellCentre(int stage) const;
    // What the last frame drew on a stage button: its number's opacity and whether a time shows.
    int GetNumberOpacity(int stage) const { return m_numberOpacity[static_cast<size_t>(stage)]; }
    // The clear time shown ("m:ss" as drawn), empty when none.
    const std::string& GetShownTime(int stage) const {
        return m_shownTime[static_cast<size_t>(stage)];
    }
    float GetButtonScale(int stage) const { return m_buttonScale[static_cast<size_t>(stage)]; }
    const POS_POINT* GetInterfacePos(int i) const;
    int GetCountMenuObj() const { return m_cast.MenuCount(); }
    int GetCountInterface() const { return m_cast.InterfaceCount(); }
    const scene_kit::TitleAnimation& GetTitle() const { return m_title; }

private:
    void SetEventMenu();
    void InitSpriteBatch();
    void SetMenu();
    void SetMapObject();
    void SetInterface();
    void DrawStageNumber(int stage, POS_POINT centre, bool bright);
    void DrawTime(int seconds, POS_POINT at);
    void ReleaseAll();
    // Whether a touch point (touch coordinates) lies in the interface object's box.
    bool InInterfaceBox(int i, POS_POINT p) const;
    int StageAt(POS_POINT p) const;

    scene_kit::MenuCast m_cast;
    std::unique_ptr<CXWorld> m_world;
    CXMap* m_map = nullptr;
    const CXPatternMgr* m_numberSet = nullptr;
    const CXPatternMgr* m_timeSet = nullptr;
    std::vector<engine::SpriteBatchNode*> m_mapObjBatches;  // owned by the layer
    std::vector<std::shared_ptr<engine::Texture>> m_batchTextures;
    int m_frameSpriteCount = 0;
    int m_cycle = 1;
    float m_scroll = 0;
    int m_columns = 1;
    int m_rows = kStageCount;
    float m_leftMargin = 0;
    float m_screenWidth = 0;
    float m_screenHeight = 0;
    int m_reached = 0;
    const engine::Touch* m_trackedTouch = nullptr;
    POS_POINT m_touch{};
    POS_POINT m_moved{};
    int m_pressedStage = 0;
    int m_pressedButton = 0;
    int m_lockedTaps = 0;
    int m_leaveKind = 0;
    // Touches count only between entering and asking to leave: the next scene's set-up replaces
    // the menu map this scene's world stands on, and a scene built during a fade must not act
    // before it is shown.
    bool m_active = false;
    std::array<float, kStageCount> m_buttonScale{};
    std::vector<float> m_interfaceScale;
    std::array<int, kStageCount> m_numberOpacity{};
    std::array<std::string, kStageCount> m_shownTime{};
    scene_kit::TitleAnimation m_title{2, 100, 200};
};
