/*
 * Shows the stages as a scrolling grid of buttons with numbers and best times, and leads into play
 * or back to the main menu. Init loads menu map 1, builds world and cast and works out the grid;
 * OnEnter makes the scenery batches and schedules Running, which steps the world and redraws
 * buttons, digits and interface. The touch handlers write m_pressedStage, m_pressedButton and
 * m_scroll, which the drawing reads on the next frame. Both press fields hold an index plus one,
 * with 0 for none. OnExit uses m_leaveKind, set by GoStage or GoMainMenu, to decide whether the
 * menu map is still needed.
 */
#include "scene/CSelectStageScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "character/CXCharacter.h"
#include "character/CXEventManager.h"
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
#include "sound/CSoundManager.h"
#include "world/CXMenuObj.h"
#include "world/CXWorld.h"
#include "world/MenuEvent.h"

namespace {

constexpr const char* kRunningKey = "Running";
constexpr int kMenuMapIndex = 1;
constexpr uint32_t kNumberSetCode = 10006;
constexpr uint32_t kTimeSetCode = 10007;
// Glyph index of the colon in the time set, right after the digits 0 to 9.
constexpr int kTimeColon = 10;
constexpr size_t kBatchCapacity = 29;
// Interface objects lie over the grid, so stage buttons scroll beneath them; digits sit one step
// above the buttons they label.
constexpr int kInterfaceZ = 10;
constexpr int kButtonZ = -10;
constexpr int kDigitZ = -9;
// Scale change per frame: a pressed stage button grows from 1 to 1.4 in about five frames and
// shrinks back at the same pace.
constexpr float kPressedGrow = 0.08f;
constexpr float kPressedMax = 1.4f;
constexpr float kInterfaceGrow = 0.1f;
constexpr float kInterfaceMin = 0.7f;
constexpr float kCellHalfWidth = 101;
constexpr float kCellHalfHeight = 120;
constexpr float kTouchHalfWidth = 60;
constexpr float kTouchHalfHeight = 50;
// A press turns into a scroll past these sums of movement.
constexpr float kPressSlackX = 16;
constexpr float kPressSlackY = 10;
constexpr float kNumberAbove = 16;
constexpr float kNumberSpacing = 32;
constexpr float kTimeBelow = 24;
constexpr float kTimeSpacing = 20;
constexpr uint8_t kDimOpacity = 128;
constexpr engine::Color3B kNumberColour{255, 255, 16};
constexpr engine::Color3B kTimeColour{255, 144, 144};
constexpr float kTimeScaleX = 0.6f;
constexpr float kTimeScaleY = 0.5f;
// OnExit drops the menu map for kLeaveForPlay and keeps it otherwise.
constexpr int kLeaveForPlay = 1;
constexpr int kLeaveForMenu = -1;

}  // namespace

// reached is the number of stages cleared, which is also the index of the next one to play. With
// reached = 3, stages 0 to 2 are cleared, 3 is open and 4 onwards are locked; with reached =
// kStageCount no stage is merely open.
CSelectStageScene::StageLook CSelectStageScene::LookOf(int stage, int reached) {
    if (stage < reached) return StageLook::Cleared;
    if (stage == reached) return StageLook::Open;
    return StageLook::Locked;
}

// At the largest scroll the bottom of the last row meets the bottom of the screen. If the rows
// take 1000, kGridTop is 100 and the screen is 800 high, the range is 0 to 300. A grid that fits
// gives a negative limit, which the outer max turns into 0, so it does not scroll.
float CSelectStageScene::ClampScroll(float scroll, int rows, float screenHeight) {
    const float most = rows * kCellHeight - screenHeight + kGridTop;
    return std::max(0.0f, std::min(scroll, most));
}

CSelectStageScene::CSelectStageScene() = default;

CSelectStageScene::~CSelectStageScene() {
    ReleaseAll();
}

std::unique_ptr<engine::Scene> CSelectStageScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CSelectStageScene");
    auto layer = engine::Layer::Create<CSelectStageScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}

bool CSelectStageScene::Init() {
    if (!engine::Layer::Init()) return false;
    // Has to come before AddTouchListener, or this layer's own listener would be removed as well.
    engine::Engine::Get()->GetDirector().GetTouchDispatcher().RemoveAllListeners();
    AddTouchListener({[this](const engine::TouchList& t) { TouchesBegan(t); },
                      [this](const engine::TouchList& t) { TouchesMoved(t); },
                      [this](const engine::TouchList& t) { TouchesEnded(t); },
                      [this](const engine::TouchList& t) { TouchesCancelled(t); }});
    if (!gpFileManager || !gpUtilForHW) return false;
    if (!LoadData() || !InitData()) {
        engine::Log::WriteLine("CSelectStageScene: the stage select cannot be set up");
        // InitData may have stopped halfway, with the world already built on a cast that is
        // incomplete.
        ReleaseAll();
        return false;
    }
    return true;
}

bool CSelectStageScene::LoadData() {
    if (gpFileManager->LoadObject() != 1) return false;
    gpFileManager->SetMapIndexToLoad(kMenuMapIndex);
    return gpFileManager->LoadObjOnlyMenu() == 1;
}

bool CSelectStageScene::InitData() {
    m_map = gpFileManager->GetCurMapMenu();
    if (!m_map) return false;
    m_world = std::make_unique<CXWorld>();
    SIZE_WH* screen = gpUtilForHW->GetScrSizePixel();
    m_screenWidth = screen->width;
    m_screenHeight = screen->height;
    // The map spans the screen; its scenery stays centred across.
    m_map->SetWidth(m_screenWidth, (m_screenWidth - m_map->GetWidth()) / 2);
    m_map->SetHeight(m_screenHeight, 0);
    // Reads the size back from the map, so it has to follow the resizing above. The shift given to
    // SetWidth is half the added width: a 600 wide map on an 800 wide screen moves its scenery by
    // 100.
    gpUtilForHW->SetMapSize(m_map->GetWidth(), m_map->GetHeight());
    m_world->InitMap(m_map, screen);
    m_title.Reset(m_map);

    m_numberSet = gpFileManager->GetPatternMgrWithCode(kNumberSetCode);
    m_timeSet = gpFileManager->GetPatternMgrWithCode(kTimeSetCode);
    if (!m_numberSet || !m_timeSet) return false;

    if (!m_cast.Build(m_world.get(), m_map)) return false;
    m_world->InitObjColor(CXWorld::kMenuFigureGrey, CXWorld::kMenuFigureGrey,
                          CXWorld::kMenuFigureGrey);
    const POS_POINT centre{m_map->GetWidth() / 2, m_map->GetHeight() / 2};
    gpUtilForHW->SetMapOriginInit(&centre, 1);
    // Entry 0 of the clear info is the number of cleared stages; entry i + 1 holds the time of
    // stage i. The clamp matters for odd saved values: a negative count would leave even stage 0
    // locked.
    m_reached = std::clamp(gpFileManager->GetStageClearInfo()[0], 0, kStageCount);
    // Needs m_reached and the built cast, so it cannot move further up.
    SetEventMenu();
    m_interfaceScale.assign(static_cast<size_t>(m_cast.InterfaceCount()), 1.0f);
    m_buttonScale.fill(1.0f);

    // At least one column is kept even on a screen narrower than a cell, because CellCentre
    // divides by m_columns. The rows are rounded up: 50 stages in 4 columns give (50 + 3) / 4 = 13
    // rows, the last with two stages. What is left of the width is split evenly between both
    // margins.
    m_columns = std::max(1, static_cast<int>(m_screenWidth) / static_cast<int>(kCellWidth));
    m_rows = (kStageCount + m_columns - 1) / m_columns;
    m_leftMargin = (m_screenWidth - kCellWidth * m_columns) / 2;
    m_scroll = 0;
    return true;
}

// The test i > m_reached is the Locked case of LookOf, so the two must agree.
void CSelectStageScene::SetEventMenu() {
    // Locked buttons show their locked look from the start.
    for (int i = 0; i < m_cast.MenuCount(); ++i)
        if (i > m_reached) m_cast.Menu(i)->GetEventManager()->AddEvent1(kMenuObjEventStop);
}

// The world refers to the cast and goes first. The map belongs to the file manager and is only
// forgotten here. Init, OnExit and the destructor may call this one after another, so it has to
// work on an already empty scene.
void CSelectStageScene::ReleaseAll() {
    m_world.reset();
    m_cast.Release();
    m_map = nullptr;
}

void CSelectStageScene::OnEnter() {
    engine::Layer::OnEnter();
    m_lockedTaps = 0;
    if (gpSoundManager) gpSoundManager->SetSoundFileForMenu();
    m_pressedStage = 0;
    m_pressedButton = 0;
    InitSpriteBatch();
    Schedule(kRunningKey, [this](float dt) { Running(dt); });
    // Set last, once batches and schedule are in place; until then the touch handlers ignore
    // press, move and release.
    m_active = true;
}

void CSelectStageScene::OnExit() {
    // Cleared first so that no touch can start a press or a switch while the scene is taken apart.
    m_active = false;
    Unschedule(kRunningKey);
    // The batches are emptied while the pointers are still valid; RemoveAllChildren then destroys
    // the batches themselves, and the lists are cleared after that.
    for (engine::SpriteBatchNode* batch : m_mapObjBatches)
        batch->RemoveAllChildren(true);
    RemoveAllChildren(true);
    m_mapObjBatches.clear();
    m_batchTextures.clear();
    m_frameSpriteCount = 0;
    // The menu map is not needed in play; a menu scene coming next loads its own.
    if (m_leaveKind == kLeaveForPlay) gpFileManager->ReleaseObjectMenu();
    ReleaseAll();
    engine::Layer::OnExit();
}

// m_batchTextures and m_mapObjBatches grow together, one entry per texture at the same index, and
// SetMapObject relies on that pairing.
void CSelectStageScene::InitSpriteBatch() {
    if (!m_map) return;
    // One batch per texture of the map objects, in the order of first use.
    for (int i = 0; i < m_map->GetCountMapObj(); ++i) {
        std::shared_ptr<engine::Texture> texture = scene_kit::MapObjTexture(m_map->GetMapObj(i));
        if (!texture || std::find(m_batchTextures.begin(), m_batchTextures.end(), texture) !=
                            m_batchTextures.end())
            continue;
        m_batchTextures.push_back(texture);
        auto batch = std::make_unique<engine::SpriteBatchNode>(texture, kBatchCapacity);
        const int level = scene_kit::InitMapObjSprites(
            m_map, [&](const CXMapObj* obj) { return scene_kit::MapObjTexture(obj) == texture; }, 1,
            batch.get());
        // A higher level lies further back, hence the minus sign: level 20 gives z -20, behind the
        // stage buttons at -10, while level 5 gives -5 and covers them.
        m_mapObjBatches.push_back(AddChild(std::move(batch), -level));
    }
    m_frameSpriteCount = 0;
}

// Stages fill the grid row by row. With 3 columns, stage 7 is in column 7 % 3 = 1 and row 7 / 3 =
// 2. Scrolling lifts the whole grid, so drawing and touch tests both go through here to stay in
// step.
POS_POINT CSelectStageScene::CellCentre(int stage) const {
    const float top = kGridTop - m_scroll;
    return {m_leftMargin + kCellHalfWidth + static_cast<float>(stage % m_columns) * kCellWidth,
            top + kCellHalfHeight + static_cast<float>(stage / m_columns) * kCellHeight};
}

const POS_POINT* CSelectStageScene::GetInterfacePos(int i) const {
    return &m_cast.Interface(i)->GetCharacterInfo()->pos;
}

// The world moves first so that the sprites show the new step. Old sprites are removed by their
// tags, 0 to m_frameSpriteCount - 1, which the drawing methods hand out again from 0.
void CSelectStageScene::Running(float) {
    if (!m_world) return;
    m_world->SetMenuSelStageTV(m_cycle);
    for (int tag = 0; tag < m_frameSpriteCount; ++tag)
        RemoveChildByTag(tag, true);
    m_frameSpriteCount = 0;

    SetMenu();
    m_title.Step(m_map);
    SetMapObject();
    SetInterface();

    // Plays the effects that touches have queued with AddEffect since the last frame.
    if (gpSoundManager) gpSoundManager->PlayAllEffect();
    ++m_cycle;
    // The counter is raised before the test, so the world sees the steps 0 to kCycleWrap - 1. The
    // object cycles restart along with it.
    if (m_cycle >= CXWorld::kCycleWrap) {
        m_cycle = 0;
        m_world->ResetObjCycle();
    }
}

// Menu object i stands for stage i; objects beyond kStageCount are ignored. The position is set
// anew on each frame, which is how the buttons follow m_scroll.
void CSelectStageScene::SetMenu() {
    const int count = std::min(m_cast.MenuCount(), kStageCount);
    for (int i = 0; i < count; ++i) {
        CXMenuObj* menu = m_cast.Menu(i);
        const POS_POINT centre = CellCentre(i);
        menu->SetPos(&centre);
        float& scale = m_buttonScale[static_cast<size_t>(i)];
        scale = m_pressedStage == i + 1 ? std::min(kPressedMax, scale + kPressedGrow)
                                        : std::max(1.0f, scale - kPressedGrow);
        if (std::unique_ptr<engine::Sprite> sprite = scene_kit::CharacterSprite(menu, 1)) {
            sprite->SetScale(scale);
            AddChild(std::move(sprite), kButtonZ, m_frameSpriteCount);
            ++m_frameSpriteCount;
        }
        const StageLook look = LookOf(i, m_reached);
        DrawStageNumber(i, centre, look != StageLook::Locked);
        // Emptied first, so that an open or locked stage keeps no text.
        m_shownTime[static_cast<size_t>(i)].clear();
        if (look == StageLook::Cleared) {
            DrawTime(gpFileManager->GetStageClearInfo()[i + 1], centre);
            const int seconds = std::max(0, gpFileManager->GetStageClearInfo()[i + 1]);
            char text[16];
            // Must match the digits DrawTime shows. Minutes wrap at 100 to stay two digits long:
            // 6125 seconds are 102 minutes and 5 seconds and read 02:05.
            std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
            m_shownTime[static_cast<size_t>(i)] = text;
        }
    }
}

// The digits are centred on the cell. Stage 11 shows 12: the 1 is placed at (0 - 0.5) * 32 = -16
// and the 2 at +16, while a single digit sits at 0. Numbers up to 99 are covered, as number / 10
// has to be one glyph.
void CSelectStageScene::DrawStageNumber(int stage, POS_POINT centre, bool bright) {
    const int number = stage + 1;
    const int digits = number >= 10 ? 2 : 1;
    const uint8_t opacity = bright ? 255 : kDimOpacity;
    m_numberOpacity[static_cast<size_t>(stage)] = opacity;
    for (int d = 0; d < digits; ++d) {
        const int digit = d == digits - 1 ? number % 10 : number / 10;
        const CXFrameInfo* glyph = scene_kit::GlyphFrame(m_numberSet, digit);
        // A missing glyph leaves a gap; the other digit keeps its place because positions depend
        // on d alone.
        if (!glyph) continue;
        const POS_POINT at{
            centre.x + (static_cast<float>(d) - (digits - 1) / 2.0f) * kNumberSpacing,
            centre.y - kNumberAbove};
        POS_POINT screen;
        gpUtilForHW->GetScreenPos(&screen, at, glyph, 1, 1);
        std::unique_ptr<engine::Sprite> sprite = glyph->CreateSprite();
        sprite->SetPosition(screen.x, screen.y);
        sprite->SetColor(kNumberColour);
        sprite->SetOpacity(opacity);
        AddChild(std::move(sprite), kDigitZ, m_frameSpriteCount);
        ++m_frameSpriteCount;
    }
}

// The colon is the middle one of five glyphs, so it sits on the cell centre with the others at
// -40, -20, 20 and 40. For 125 seconds the glyphs are 0, 2, colon, 0, 5. Negative times count as
// 0.
void CSelectStageScene::DrawTime(int seconds, POS_POINT centre) {
    seconds = std::max(0, seconds);
    // Minutes and seconds: mm:ss, centred under the stage number.
    const int minutes = (seconds / 60) % 100;
    const int glyphs[5] = {minutes / 10, minutes % 10, kTimeColon, (seconds % 60) / 10,
                           seconds % 10};
    for (int k = 0; k < 5; ++k) {
        const CXFrameInfo* glyph = scene_kit::GlyphFrame(m_timeSet, glyphs[k]);
        if (!glyph) continue;
        const POS_POINT at{centre.x + static_cast<float>(k - 2) * kTimeSpacing,
                           centre.y + kTimeBelow};
        POS_POINT screen;
        gpUtilForHW->GetScreenPos(&screen, at, glyph, 1, 1);
        std::unique_ptr<engine::Sprite> sprite = glyph->CreateSprite();
        sprite->SetPosition(screen.x, screen.y);
        sprite->SetScaleX(kTimeScaleX);
        sprite->SetScaleY(kTimeScaleY);
        sprite->SetColor(kTimeColour);
        AddChild(std::move(sprite), kDigitZ, m_frameSpriteCount);
        ++m_frameSpriteCount;
    }
}

// Uses the same texture test as InitSpriteBatch, so a batch steps just the objects its sprites
// were made for.
void CSelectStageScene::SetMapObject() {
    for (size_t b = 0; b < m_mapObjBatches.size(); ++b) {
        const std::shared_ptr<engine::Texture>& texture = m_batchTextures[b];
        scene_kit::StepMapObjSprites(
            m_map, [&](const CXMapObj* obj) { return scene_kit::MapObjTexture(obj) == texture; }, 1,
            m_mapObjBatches[b], m_cast.Fighters());
    }
}

// Idle interface buttons rest at 0.7 and grow to full size while pressed. They start at 1, so they
// shrink over the first few frames.
void CSelectStageScene::SetInterface() {
    for (int i = 0; i < m_cast.InterfaceCount(); ++i) {
        CXCharacter* iface = m_cast.Interface(i);
        float& scale = m_interfaceScale[static_cast<size_t>(i)];
        scale = m_pressedButton == i + 1 ? std::min(1.0f, scale + kInterfaceGrow)
                                         : std::max(kInterfaceMin, scale - kInterfaceGrow);
        std::unique_ptr<engine::Sprite> sprite = scene_kit::CharacterSprite(iface, 1);
        if (!sprite) continue;
        sprite->SetScale(scale);
        AddChild(std::move(sprite), kInterfaceZ, m_frameSpriteCount);
        ++m_frameSpriteCount;
    }
}

// Finds the stage whose touch box, 60 to each side and 50 up and down from the cell centre, holds
// the point, or -1. A cell whose centre has scrolled up to kGridTop or beyond takes no touches.
int CSelectStageScene::StageAt(POS_POINT p) const {
    for (int i = 0; i < kStageCount; ++i) {
        const POS_POINT c = CellCentre(i);
        if (c.y <= kGridTop) continue;
        if (std::fabs(p.x - c.x) <= kTouchHalfWidth && std::fabs(p.y - c.y) <= kTouchHalfHeight)
            return i;
    }
    return -1;
}

// Interface objects do not scroll, so their own position is the centre of the box.
bool CSelectStageScene::InInterfaceBox(int i, POS_POINT p) const {
    const POS_POINT& c = m_cast.Interface(i)->GetCharacterInfo()->pos;
    return std::fabs(p.x - c.x) <= kTouchHalfWidth && std::fabs(p.y - c.y) <= kTouchHalfHeight;
}

// The newest touch becomes the tracked one, and moves or releases of an earlier finger are then
// ignored. Locked stages cannot be pressed, but taps on the last one are counted for GoMainMenu.
// Hitting an interface button ends the search, including any further touches in the list.
void CSelectStageScene::TouchesBegan(const engine::TouchList& touches) {
    if (!m_world || !m_active) return;
    for (const engine::Touch* touch : touches) {
        const POS_POINT p{touch->location.x, touch->location.y};
        m_trackedTouch = touch;
        m_touch = p;
        m_moved = {0, 0};
        const int stage = StageAt(p);
        if (stage >= 0) {
            if (LookOf(stage, m_reached) != StageLook::Locked) {
                m_pressedStage = stage + 1;
                if (gpSoundManager) gpSoundManager->AddEffect(0, 1);
            } else if (stage == kStageCount - 1) {
                ++m_lockedTaps;
            }
        }
        for (int k = 0; k < m_cast.InterfaceCount(); ++k) {
            if (!InInterfaceBox(k, p)) continue;
            m_pressedButton = k + 1;
            if (gpSoundManager) gpSoundManager->AddEffect(0, 1);
            return;
        }
    }
}

void CSelectStageScene::TouchesMoved(const engine::TouchList& touches) {
    if (!m_world || !m_active) return;
    for (const engine::Touch* touch : touches) {
        if (touch != m_trackedTouch) continue;
        const POS_POINT p{touch->location.x, touch->location.y};
        if (m_pressedStage) {
            // Distances add up whatever their direction: 10 to the right and 10 back make 20, past
            // the slack of 16, so the press is dropped although the finger is back where it began.
            m_moved.x += std::fabs(p.x - m_touch.x);
            m_moved.y += std::fabs(p.y - m_touch.y);
            if (m_moved.x > kPressSlackX || m_moved.y > kPressSlackY) m_pressedStage = 0;
        }
        // Unlike the main menu's buttons, a press that has left the box is gone; sliding back does
        // not restore it.
        if (m_pressedButton && !InInterfaceBox(m_pressedButton - 1, p)) m_pressedButton = 0;
        // The content follows the finger: moving it from y 300 to 280 at scroll 100 gives 100 + 20
        // = 120. The step is measured from the last position, so m_touch has to be updated
        // afterwards.
        m_scroll = ClampScroll(m_scroll - (p.y - m_touch.y), m_rows, m_screenHeight);
        m_touch = p;
    }
}

void CSelectStageScene::TouchesEnded(const engine::TouchList& touches) {
    if (!m_world || !m_active) return;
    for (const engine::Touch* touch : touches) {
        if (touch != m_trackedTouch) continue;
        m_trackedTouch = nullptr;
        // The presses are copied and cleared before acting, so if a switch fails the screen
        // carries on with nothing pressed. A stage takes precedence over an interface button, and
        // of the latter only the first one does anything.
        const int stage = m_pressedStage;
        const int button = m_pressedButton;
        m_pressedStage = 0;
        m_pressedButton = 0;
        if (stage)
            GoStage(stage - 1);
        else if (button == 1)
            GoMainMenu();
    }
}

// Forgets the press without acting on it. It touches nothing but its own fields and so needs no
// world.
void CSelectStageScene::TouchesCancelled(const engine::TouchList& touches) {
    for (const engine::Touch* touch : touches) {
        if (touch != m_trackedTouch) continue;
        m_trackedTouch = nullptr;
        m_pressedStage = 0;
        m_pressedButton = 0;
    }
}

// Drawing stops before the switch is tried, and NoSwitch schedules it again so that the screen
// goes on. With any other result the scene is being left: m_leaveKind tells OnExit what to keep,
// and m_active shuts out further touches.
void CSelectStageScene::GoStage(int stage) {
    Unschedule(kRunningKey);
    gpFileManager->SetMapIndexToLoad(stage);
    gpFileManager->SetPlayMode(0);
    const SceneFlow::PlayResult result = SceneFlow::GoToPlay();
    if (result == SceneFlow::PlayResult::NoSwitch) {
        Schedule(kRunningKey, [this](float dt) { Running(dt); });
        return;
    }
    m_leaveKind = result == SceneFlow::PlayResult::Entered ? kLeaveForPlay : kLeaveForMenu;
    m_active = false;
}

void CSelectStageScene::GoMainMenu() {
    // The hidden unlock: exactly kUnlockTaps taps on the locked last stage, then back.
    if (m_lockedTaps == kUnlockTaps) {
        gpFileManager->SaveAllStageClear();
        // Starts the count afresh, so a second try after a failed switch does not save again.
        m_lockedTaps = 0;
    }
    // Nothing has been stopped yet, so after a failed switch the screen simply keeps running.
    if (!SceneFlow::GoToMainMenu()) return;
    Unschedule(kRunningKey);
    m_leaveKind = kLeaveForMenu;
    m_active = false;
}
