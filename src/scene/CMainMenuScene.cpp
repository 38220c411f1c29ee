/*
 * Runs the title menu: menu map 0 is loaded and fitted to the screen, the menu world plays on it,
 * and a tap on one of two button objects leads to another scene. Init loads the data and builds
 * world, cast and touch areas; OnEnter makes the scenery batches and schedules Running, which
 * steps the world and rebuilds the figure sprites. The touch handlers do not switch scenes
 * themselves but leave a request in m_request for Running to pick up. World and cast are built in
 * Init and dropped in OnExit, so a layer serves for a single showing.
 */
#include "scene/CMainMenuScene.h"

#include <algorithm>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "base/GameRandom.h"
#include "character/CXCharacter.h"
#include "combat/CXFighterCharacter.h"
#include "data/CXFileManager.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotionFrame.h"
#include "resource/MotionFrameAttr.h"
#include "scene/CSelectMapScene.h"
#include "scene/CSelectStageScene.h"
#include "scene/SceneKit.h"
#include "world/CXMenuObj.h"
#include "world/CXWorldMainMenu.h"
#include "world/MenuEvent.h"

namespace {

// The back batch holds the scenery behind the figures, the front batch what stands before them.
constexpr char kBackLevelMin = 0;
constexpr char kBackLevelMax = 100;
constexpr char kFrontLevelMin = -100;
constexpr char kFrontLevelMax = -1;
// Fighters (0) and menu objects (1) must stay between the two batch values, or they would vanish
// behind the back scenery or cover the front scenery.
constexpr int kBackBatchZ = -100;
constexpr int kFrontBatchZ = 100;
constexpr int kFighterZ = 0;
constexpr int kMenuObjZ = 1;
constexpr size_t kBatchCapacity = 29;
// Menu objects are drawn stretched, and their touch areas are widened to match.
constexpr float kMenuObjScaleX = 5.0f;
constexpr float kMenuObjScaleY = 2.0f;
// The warm-up runs (random % kWarmUpChoices) * kWarmUpStride + kWarmUpMin steps: 33 … 700.
constexpr int kWarmUpChoices = 30;
constexpr int kWarmUpStride = 23;
constexpr int kWarmUpMin = 33;
constexpr const char* kRunningKey = "Running";

bool InBack(const CXMapObj* obj) {
    return scene_kit::InLevelRange(obj, kBackLevelMin, kBackLevelMax);
}

bool InFront(const CXMapObj* obj) {
    return scene_kit::InLevelRange(obj, kFrontLevelMin, kFrontLevelMax);
}

}  // namespace

CMainMenuScene::CMainMenuScene() = default;

// OnExit has normally released the characters already; this call covers a layer that was built but
// never shown, for example after a failed Init.
CMainMenuScene::~CMainMenuScene() {
    // The world refers to the characters, so it goes first.
    ReleaseCharacters();
}

namespace {
int gFirstStep = 1;
}

// InitData reads the value, so it has to be set before CreateScene. It stays in force for later
// menus too, while a menu already built keeps its own counter.
void CMainMenuScene::SetFirstStep(int step) {
    gFirstStep = step;
}

std::unique_ptr<engine::Scene> CMainMenuScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CMainMenuScene");
    auto layer = engine::Layer::Create<CMainMenuScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}

bool CMainMenuScene::Init() {
    if (!engine::Layer::Init()) return false;
    // Touches of the previous scene must never reach this one.
    engine::Engine::Get()->GetDirector().GetTouchDispatcher().RemoveAllListeners();
    AddTouchListener({[this](const engine::TouchList& t) { TouchesBegan(t); },
                      [this](const engine::TouchList& t) { TouchesMoved(t); },
                      [this](const engine::TouchList& t) { TouchesEnded(t); },
                      [this](const engine::TouchList& t) { TouchesCancelled(t); }});

    // InitData and the drawing use both globals without another check, so a missing one has to
    // stop the scene here.
    if (!gpFileManager || !gpUtilForHW) return false;
    if (gpFileManager->LoadObject() != 1) return false;
    // The index has to be chosen before LoadObjOnlyMenu, which loads the map it names.
    gpFileManager->SetMapIndexToLoad(0);
    if (gpFileManager->LoadObjOnlyMenu() != 1) return false;
    if (!InitData()) {
        engine::Log::Write("CMainMenuScene: the menu world cannot be set up");
        return false;
    }
    return true;
}

// The order matters: the world needs the map, the cast is built into the world, and SetButtonPos
// asks the world for button rects that exist once the cast is in place.
bool CMainMenuScene::InitData() {
    CXMap* map = gpFileManager->GetCurMapMenu();
    if (!map) return false;
    m_world = std::make_unique<CXWorldMainMenu>();
    gpUtilForHW->SetMapSize(map->GetWidth(), map->GetHeight());
    SIZE_WH* screen = gpUtilForHW->GetScrSizePixel();
    m_world->InitMap(map, screen);

    if (!m_cast.Build(m_world.get(), map)) return false;
    const int menuCount = m_cast.MenuCount();
    // The two buttons are menu objects 0 and 1; a map without them cannot leave the menu.
    if (menuCount < kButtonCount) return false;
    SetButtonPos();
    m_world->InitObjColor(CXWorld::kMenuFigureGrey, CXWorld::kMenuFigureGrey,
                          CXWorld::kMenuFigureGrey);

    const float mapWidth = map->GetWidth();
    const float mapHeight = map->GetHeight();
    // The smaller ratio shows the whole map without distortion. A 1000 x 500 map on an 800 x 600
    // screen gives min(0.8, 1.2) = 0.8 and is drawn 800 x 400.
    m_scale = std::min(screen->width / mapWidth, screen->height / mapHeight);
    const POS_POINT centre{mapWidth / 2, mapHeight / 2};
    gpUtilForHW->SetMapOriginInit(&centre, 1);

    // Start somewhere into the parade, not with the line at its starting places.
    m_stepCounter = gFirstStep;
    const int warmUp = (GameRandom::Rand() % kWarmUpChoices) * kWarmUpStride + kWarmUpMin;
    for (int i = 0; i < warmUp; ++i) {
        // Same sequence as in Running (world step, wrap, increment) but without drawing, so the
        // first visible frame continues the count without a jump.
        m_world->SetObjectForMainMenu(m_stepCounter);
        StepCounterWrap();
        ++m_stepCounter;
    }
    return true;
}

// The array index is the button number used by the touch handlers, and index + 1 is the request: 0
// leads to the stage select, 1 to the map select. The rects stay in map units.
void CMainMenuScene::SetButtonPos() {
    m_buttonRect[0] = m_world->GetPosRectObjGoStageButton();
    m_buttonRect[1] = m_world->GetPosRectObjGoScoreGameButton();
    // Widened about the centre to the size the button is drawn at.
    for (POS_RECT& r : m_buttonRect) {
        // Width and height are taken before any edge moves. A button from x 40 to 60 has w = 20,
        // so each side moves by 20 * 4 / 2 = 40 and the area becomes 0 to 100, five times as wide;
        // the height doubles in the same way.
        const float w = r.x2 - r.x1;
        const float h = r.y2 - r.y1;
        r.x1 -= w * (kMenuObjScaleX - 1) / 2;
        r.x2 += w * (kMenuObjScaleX - 1) / 2;
        r.y1 -= h * (kMenuObjScaleY - 1) / 2;
        r.y2 += h * (kMenuObjScaleY - 1) / 2;
    }
}

// Scenery sprites are made once here and afterwards only stepped by SetMapObject, unlike the
// figures, which are rebuilt per frame. A batch draws from one texture, so the first one found in
// the level range serves the whole range; with none found, the batch pointer stays null.
void CMainMenuScene::OnEnter() {
    engine::Layer::OnEnter();
    const CXMap* map = gpFileManager->GetCurMapMenu();
    if (std::shared_ptr<engine::Texture> back = scene_kit::FirstTexture(map, InBack)) {
        m_backBatch =
            AddChild(std::make_unique<engine::SpriteBatchNode>(back, kBatchCapacity), kBackBatchZ);
        InitSetMapObject(kBackLevelMin, kBackLevelMax, m_scale, m_backBatch);
    }
    if (std::shared_ptr<engine::Texture> front = scene_kit::FirstTexture(map, InFront)) {
        m_frontBatch = AddChild(std::make_unique<engine::SpriteBatchNode>(front, kBatchCapacity),
                                kFrontBatchZ);
        InitSetMapObject(kFrontLevelMin, kFrontLevelMax, m_scale, m_frontBatch);
    }
    m_frameSpriteCount = 0;
    Schedule(kRunningKey, [this](float dt) { Running(dt); });
}

// Running is stopped before anything it uses goes away. RemoveAllChildren destroys the batches, so
// the raw pointers to them are cleared right after.
void CMainMenuScene::OnExit() {
    Unschedule(kRunningKey);
    if (m_backBatch) m_backBatch->RemoveAllChildren(true);
    if (m_frontBatch) m_frontBatch->RemoveAllChildren(true);
    RemoveAllChildren(true);
    m_backBatch = nullptr;
    m_frontBatch = nullptr;
    m_frameSpriteCount = 0;
    ReleaseCharacters();
    engine::Layer::OnExit();
}

void CMainMenuScene::ReleaseCharacters() {
    m_world.reset();
    m_cast.Release();
}

// Called after a world step and before the increment, so after a wrap the next step is 1, not 0.
// The world's object cycles are reset together with the counter to keep both in line.
void CMainMenuScene::StepCounterWrap() {
    if (m_stepCounter < CXWorld::kCycleWrap) return;
    m_stepCounter = 0;
    m_world->ResetObjCycle();
}

void CMainMenuScene::Running(float) {
    if (!m_world) return;
    // A switch that cannot happen yet keeps the request, and it is tried again next frame.
    if (m_request == kRequestGoStage) {
        GoToMenuSelStage();
        return;
    }
    if (m_request == kRequestGoMap) {
        GoToMenuSelMap();
        return;
    }
    m_world->SetObjectForMainMenu(m_stepCounter);

    // The figure sprites of the last frame carry the tags 0 to m_frameSpriteCount - 1, handed out
    // by AddFrameSprite. The count returns to 0 so that the new sprites reuse the same tags.
    for (int tag = 0; tag < m_frameSpriteCount; ++tag)
        RemoveChildByTag(tag, true);
    m_frameSpriteCount = 0;

    SetMapObject(kBackLevelMin, kBackLevelMax, m_scale, m_backBatch);
    SetObject(m_scale);
    SetInterface();
    SetMenu(m_scale);
    SetMapObject(kFrontLevelMin, kFrontLevelMax, m_scale, m_frontBatch);

    StepCounterWrap();
    ++m_stepCounter;
}

// The tag has to equal the running count, since Running removes the sprites by counting through
// the tags.
void CMainMenuScene::AddFrameSprite(std::unique_ptr<engine::Node> sprite, int z) {
    AddChild(std::move(sprite), z, m_frameSpriteCount);
    ++m_frameSpriteCount;
}

void CMainMenuScene::InitSetMapObject(char minLevel, char maxLevel, float s,
                                      engine::SpriteBatchNode* batch) {
    scene_kit::InitMapObjSprites(
        gpFileManager->GetCurMapMenu(),
        [=](const CXMapObj* obj) { return scene_kit::InLevelRange(obj, minLevel, maxLevel); }, s,
        batch);
}

void CMainMenuScene::SetMapObject(char minLevel, char maxLevel, float s,
                                  engine::SpriteBatchNode* batch) {
    scene_kit::StepMapObjSprites(
        gpFileManager->GetCurMapMenu(),
        [=](const CXMapObj* obj) { return scene_kit::InLevelRange(obj, minLevel, maxLevel); }, s,
        batch, m_cast.Fighters());
}

// Built by hand instead of through scene_kit::CharacterSprite because a fighter also takes its
// tint from its private info. Fighters without a frame or with a hidden motion frame get no sprite
// and use up no tag.
void CMainMenuScene::SetObject(float s) {
    for (CXFighterCharacter* fighter : m_cast.Fighters()) {
        const S_CHARACTER_INFO* info = fighter->GetCharacterInfo();
        if (!info->frameInfo || scene_kit::IsHidden(info->motionFrame)) continue;
        const int facing = scene_kit::Facing(info->direction);
        POS_POINT screen;
        gpUtilForHW->GetScreenPos(&screen, info->pos, info->frameInfo, facing, s);
        std::unique_ptr<engine::Sprite> sprite = info->frameInfo->CreateSprite();
        sprite->SetFlippedX(facing < 0);
        sprite->SetPosition(screen.x, screen.y);
        const S_CHARACTER_INFO_PRIVATE* priv = fighter->GetCharacterInfoPrivate();
        sprite->SetColor({priv->colorR, priv->colorG, priv->colorB});
        sprite->SetScale(s);
        AddFrameSprite(std::move(sprite), kFighterZ);
    }
}

void CMainMenuScene::SetInterface() {
    // The main-menu map has no interface objects worth drawing; they only exist for the world.
}

void CMainMenuScene::SetMenu(float s) {
    for (CXMenuObj* menu : m_cast.Menus()) {
        std::unique_ptr<engine::Sprite> sprite = scene_kit::CharacterSprite(menu, s);
        if (!sprite) continue;
        // Replaces the even scale with the stretch that SetButtonPos assumes for the touch areas;
        // the two must change together.
        sprite->SetScaleX(kMenuObjScaleX * s);
        sprite->SetScaleY(kMenuObjScaleY * s);
        AddFrameSprite(std::move(sprite), kMenuObjZ);
    }
}

void CMainMenuScene::GoToMenuSelStage() {
    // Running stops once the switch is under way; a failed one is tried again next frame.
    if (SceneFlow::GoToStageSelect()) Unschedule(kRunningKey);
}

// Works like GoToMenuSelStage: on failure m_request stays set and Running comes back here next
// frame without stepping the world.
void CMainMenuScene::GoToMenuSelMap() {
    if (SceneFlow::GoToMapSelect()) Unschedule(kRunningKey);
}

// The touch comes in view pixels and the rects are in map units, so the point is converted with
// the scale the map is drawn at.
bool CMainMenuScene::IsInButton(int button, const engine::Touch* touch) const {
    const POS_POINT p = gpUtilForHW->GetMapPos(touch->location.x, touch->location.y, m_scale);
    return CXUtilForHW::isPointInRect(&p, &m_buttonRect[button]);
}

// m_buttons remembers which touch holds which button, so two fingers can hold the two buttons
// independently. A negative result means that this touch took none.
void CMainMenuScene::TouchesBegan(const engine::TouchList& touches) {
    if (!m_world) return;
    for (const engine::Touch* touch : touches) {
        const int k = m_buttons.Press(touch, [&](int b) { return IsInButton(b, touch); });
        if (k >= 0) m_world->SetEventMenu(kMenuEventLit, k);
    }
}

// Sliding off a button turns its light off but does not let go of it; sliding back lights it
// again, and a release there still counts.
void CMainMenuScene::TouchesMoved(const engine::TouchList& touches) {
    if (!m_world) return;
    for (const engine::Touch* touch : touches) {
        const int k = m_buttons.HeldBy(touch);
        if (k >= 0) m_world->SetEventMenu(IsInButton(k, touch) ? kMenuEventLit : kMenuEventStop, k);
    }
}

// The button is released and unlit wherever the finger lifts, but a request arises only inside its
// area. It is stored as k + 1 because 0 means no request: button 0 gives kRequestGoStage, button 1
// gives kRequestGoMap.
void CMainMenuScene::TouchesEnded(const engine::TouchList& touches) {
    if (!m_world) return;
    for (const engine::Touch* touch : touches) {
        const int k = m_buttons.HeldBy(touch);
        if (k < 0) continue;
        m_buttons.Release(k);
        m_world->SetEventMenu(kMenuEventStop, k);
        // The first button released wins; a later one does not overwrite it.
        if (IsInButton(k, touch) && m_request == kRequestNone) m_request = k + 1;
    }
}

// Lets go of the button as TouchesEnded does, but never makes a request, even when the touch lies
// on the button.
void CMainMenuScene::TouchesCancelled(const engine::TouchList& touches) {
    if (!m_world) return;
    for (const engine::Touch* touch : touches) {
        const int k = m_buttons.HeldBy(touch);
        if (k < 0) continue;
        m_buttons.Release(k);
        m_world->SetEventMenu(kMenuEventStop, k);
    }
}
