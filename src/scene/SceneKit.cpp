/*
 * Turns a menu map into what the screen shows: it creates the cast, gives map objects their batch
 * sprites, animates the title and swaps scenes. A map object's index ties its sprite to it, since
 * InitMapObjSprites files the sprite under a tag made from the index and StepMapObjSprites looks
 * it up by the same tag, so the map's object order must hold in between. TitleAnimation changes
 * only the objects' move and scale; PlaceMapObjSprite later carries both over to the sprites. The
 * scene switches load the records they need, build the next scene and only then hand it to the
 * director.
 */
#include "scene/SceneKit.h"

#include <string>

#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "character/CXCharacter.h"
#include "combat/CXFighterCharacter.h"
#include "data/CXFileManager.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "map/CXMap.h"
#include "map/CXMapObj.h"
#include "map/S_MAP_OBJ_GROUP.h"
#include "resource/CXFrameInfo.h"
#include "resource/CXMotion.h"
#include "resource/CXMotionFrame.h"
#include "resource/CXPattern.h"
#include "resource/CXPatternMgr.h"
#include "resource/MotionFrameAttr.h"
#include "scene/CMainMenuScene.h"
#include "scene/CSelectMapScene.h"
#include "scene/CSelectStageScene.h"
#include "world/CXMenuObj.h"
#include "world/CXWorld.h"

namespace scene_kit {

MenuCast::MenuCast() = default;
MenuCast::~MenuCast() = default;

bool MenuCast::Build(CXWorld* world, const CXMap* map) {
    // Starts from an empty cast, since the loops below append and would otherwise put new
    // characters behind the old ones. A world still using the old cast has to be released before
    // this.
    Release();
    const int menuCount = map->GetCountMenuObj();
    const int interfaceCount = map->GetCountInterfaceObj();
    // Fighters are what remains: 12 placements with 3 interface and 4 menu objects leave 5. A
    // negative remainder ends the build with the cast still empty.
    const int fighterCount = map->GetCountObjInMap() - interfaceCount - menuCount;
    if (fighterCount < 0) return false;
    for (int i = 0; i < fighterCount; ++i) {
        m_fighters.push_back(std::make_unique<CXFighterCharacter>());
        // The raw pointer stays valid while m_fighters grows, because growing moves the unique_ptr
        // and not the character it owns.
        m_fighterPtrs.push_back(m_fighters.back().get());
    }
    for (int i = 0; i < interfaceCount; ++i) {
        m_interfaces.push_back(std::make_unique<CXCharacter>());
        m_interfacePtrs.push_back(m_interfaces.back().get());
    }
    for (int i = 0; i < menuCount; ++i) {
        m_menus.push_back(std::make_unique<CXMenuObj>());
        m_menuPtrs.push_back(m_menus.back().get());
    }
    std::vector<CXPatternMgr*> common(
        gpFileManager->GetPatternMgrPP(),
        gpFileManager->GetPatternMgrPP() + gpFileManager->GetCountPatternMgr());
    std::vector<CXPatternMgr*> menuSets(
        gpFileManager->GetPatternMgrPPMenu(),
        gpFileManager->GetPatternMgrPPMenu() + gpFileManager->GetCountPatternMgrMenu());
    return world->InitCharacter(m_fighterPtrs.data(), fighterCount, m_interfacePtrs.data(),
                                interfaceCount, m_menuPtrs.data(), menuCount, common.data(),
                                static_cast<int>(common.size()), menuSets.data(),
                                static_cast<int>(menuSets.size()), false) != 0;
}

void MenuCast::Release() {
    // Each pointer array is emptied before the vector that owns its characters, so no array ever
    // lists a destroyed one.
    m_fighterPtrs.clear();
    m_fighters.clear();
    m_menuPtrs.clear();
    m_menus.clear();
    m_interfacePtrs.clear();
    m_interfaces.clear();
}

bool InLevelRange(const CXMapObj* obj, char minLevel, char maxLevel) {
    return obj->GetLevel() >= minLevel && obj->GetLevel() <= maxLevel;
}

// A missing frame counts as visible, so callers may pass a null motion frame.
bool IsHidden(const CXMotionFrame* frame) {
    return frame && frame->GetAttr(kFrameAttrInvisible);
}

// A direction of exactly 0 gives 1, the side that is drawn unmirrored.
int Facing(float direction) {
    return direction < 0 ? -1 : 1;
}

std::unique_ptr<engine::Sprite> CharacterSprite(const CXCharacter* character, float s) {
    const S_CHARACTER_INFO* info = character->GetCharacterInfo();
    if (!info->frameInfo || IsHidden(info->motionFrame)) return nullptr;
    const int facing = Facing(info->direction);
    POS_POINT screen;
    // A screen-fixed character is placed without the map scale s; the others have their map
    // position converted with it.
    if (character->GetAttr(CXCharacter::kAttrScreenFixed))
        gpUtilForHW->GetScreenPosWithScreenPos(&screen, info->pos, info->frameInfo, facing);
    else
        gpUtilForHW->GetScreenPos(&screen, info->pos, info->frameInfo, facing, s);
    std::unique_ptr<engine::Sprite> sprite = info->frameInfo->CreateSprite();
    sprite->SetPosition(screen.x, screen.y);
    sprite->SetFlippedX(facing < 0);
    return sprite;
}

std::shared_ptr<engine::Texture> MapObjTexture(const CXMapObj* obj) {
    return obj->GetFrameInfo() ? obj->GetFrameInfo()->GetTexture() : nullptr;
}

std::shared_ptr<engine::Texture> FirstTexture(const CXMap* map, const MapObjFilter& filter) {
    for (int i = 0; i < map->GetCountMapObj(); ++i) {
        const CXMapObj* obj = map->GetMapObj(i);
        // An accepted object without a frame does not end the search; the next accepted one is
        // tried.
        if (filter(obj) && obj->GetFrameInfo()) return obj->GetFrameInfo()->GetTexture();
    }
    return nullptr;
}

int InitMapObjSprites(const CXMap* map, const MapObjFilter& filter, float s,
                      engine::SpriteBatchNode* batch) {
    int lastLevel = 0;
    if (!batch) return lastLevel;
    for (int i = 0; i < map->GetCountMapObj(); ++i) {
        const CXMapObj* obj = map->GetMapObj(i);
        if (!filter(obj) || !obj->GetFrameInfo()) continue;
        // Object 5 gets tag 10 and, at level 3, z -3. A null result means the batch took no
        // sprite, and such an object does not count towards the returned level.
        if (auto* sprite = batch->AddChild(obj->GetFrameInfo()->CreateSprite(), -obj->GetLevel(),
                                           kMapObjTagStride * i)) {
            PlaceMapObjSprite(obj, sprite, s);
            lastLevel = obj->GetLevel();
        }
    }
    return lastLevel;
}

void StepMapObjSprites(CXMap* map, const MapObjFilter& filter, float s,
                       engine::SpriteBatchNode* batch,
                       const std::vector<CXFighterCharacter*>& fighters) {
    for (int i = 0; i < map->GetCountMapObj(); ++i) {
        CXMapObj* obj = map->GetMapObj(i);
        if (!filter(obj)) continue;
        // The object steps before its sprite is placed, so the sprite shows the new frame and move
        // rather than those of the previous step.
        obj->SetNext();
        if (obj->IsCharCrashEvent()) {
            for (CXFighterCharacter* fighter : fighters) {
                const S_CHARACTER_INFO* info = fighter->GetCharacterInfo();
                // The crash test needs the fighter's current frame, so a fighter without one is
                // passed over.
                if (info->frameInfo)
                    obj->CheckMapObjCharCrashEvent(&info->pos, info->frameInfo->GetFrameInfo());
            }
        }
        // Without a batch the objects still step and test their crash events; only the drawing is
        // left out.
        if (!batch) continue;
        // Sprites are never created here. An object that got none in InitMapObjSprites, for lack
        // of a frame or by refusal, stays undrawn even if it gains a frame later.
        if (auto* sprite = static_cast<engine::Sprite*>(batch->GetChildByTag(kMapObjTagStride * i)))
            PlaceMapObjSprite(obj, sprite, s);
    }
}

void PlaceMapObjSprite(const CXMapObj* obj, engine::Sprite* sprite, float s) {
    const CXFrameInfo* frame = obj->GetFrameInfo();
    // With no current frame the sprite is left exactly as it was last placed.
    if (!frame) return;
    // The move is an offset on top of the fixed position; this sum is how the title's slide
    // reaches the screen.
    const POS_POINT p{obj->GetPos()->x + obj->GetCurMove()->x,
                      obj->GetPos()->y + obj->GetCurMove()->y};
    POS_POINT screen;
    const float scroll = obj->GetScrollValue();
    // The comparisons are exact: only 1 and 0 take the first two conversions, while a value such
    // as 0.5 is passed on as a factor.
    if (scroll == 1)
        gpUtilForHW->GetScreenPos(&screen, &p, frame, s);
    else if (scroll == 0)
        gpUtilForHW->GetScreenPosAdoptZeroScroll(&screen, &p, frame, s);
    else
        gpUtilForHW->GetScreenPosAdoptScroll(&screen, &p, frame, scroll, s);
    frame->SetSpriteTextureRect(sprite, false);
    sprite->SetPosition(screen.x, screen.y);
    sprite->SetFlippedX(obj->GetFlipX() < 0);
    sprite->SetRotation(obj->GetRotation());
    // The object's own scale multiplies the map scale: 1.4 at s = 0.5 gives 0.7.
    sprite->SetScaleX(obj->GetScaleX() * s);
    sprite->SetScaleY(obj->GetScaleY() * s);
    sprite->SetVisible(!IsHidden(obj->GetCurMotionFrame()));
}

int ButtonTouches::Press(const engine::Touch* touch, const std::function<bool(int)>& hit) {
    for (int k = 0; k < Count(); ++k) {
        // A held button is skipped before its area is tested, so where two areas overlap a second
        // touch can take the next button.
        if (m_touch[static_cast<size_t>(k)] || !hit(k)) continue;
        m_touch[static_cast<size_t>(k)] = touch;
        return k;
    }
    return -1;
}

// Free buttons store null, so the touch passed in must not be null or the first free button would
// match.
int ButtonTouches::HeldBy(const engine::Touch* touch) const {
    for (int k = 0; k < Count(); ++k)
        if (m_touch[static_cast<size_t>(k)] == touch) return k;
    return -1;
}

void ButtonTouches::Clear() {
    for (const engine::Touch*& t : m_touch)
        t = nullptr;
}

void TitleAnimation::Reset(CXMap* map) {
    // Any positive value means sliding out; Step returns to 1 after each slide back.
    m_slide = 1;
    m_phase = kPhaseSlide;
    for (int g = 0; g < map->GetCountMapObjGroup(); ++g) {
        const S_MAP_OBJ_GROUP* group = map->GetMapObjGroup(g);
        for (int j = group->firstObject; j <= group->lastObject; ++j) {
            map->GetMapObj(j)->InitMove();
            map->GetMapObj(j)->SetScale(1, 1);
        }
    }
}

// The phase and slide value are shared by all groups and can change in the middle of the loops, so
// objects handled later in the same frame already follow the new state.
void TitleAnimation::Step(CXMap* map) {
    constexpr float kGrowX = 0.05f;
    constexpr float kGrowY = 0.04f;
    constexpr float kGrownY = 1.4f;
    constexpr float kPause = -10;
    for (int g = 0; g < map->GetCountMapObjGroup(); ++g) {
        const S_MAP_OBJ_GROUP* group = map->GetMapObjGroup(g);
        const int first = group->firstObject;
        const int last = group->lastObject;
        if (first < 0 || last >= map->GetCountMapObj()) continue;
        for (int j = first; j <= last; ++j) {
            CXMapObj* obj = map->GetMapObj(j);
            POS_POINT* move = obj->GetCurMove();
            const float m = move->x;
            if (m_phase == kPhaseSlide) {
                // Uses the move from before this frame's change. With m_squash 200, a move of 100
                // gives (200 - 80) / 200 = 0.6. m_squash must not be 0.
                obj->SetScale(1, (m_squash - 0.8f * m) / m_squash);
                if (m_slide > 0) {
                    // Later letters run faster, so the word bunches up against the first.
                    if (m < m_reach) move->x += m_step * ((j - first) * 0.5f + 1);
                    // The first object is the slowest and ends the slide for the whole title. With
                    // step 2 and reach 100 that takes 50 frames from 0, while the second object
                    // moves 3 a frame and stops at 102.
                    if (j == first && move->x >= m_reach) m_slide = kPause;
                } else if (m_slide < -1) {
                    // Only a group's last object counts the pause up, so it advances once per
                    // group and frame, not once per letter. At -1 the slide back begins.
                    if (j == last) m_slide += 1;
                } else {
                    // The speeds are now reversed, with the last object slowest. It moves whatever
                    // its offset, so the end test below is sure to be met. The others stop at or
                    // just below 0.
                    if (m > 0 || j == last) move->x -= m_step * ((last - j) * 0.5f + 1);
                    if (j == last && move->x <= 0) {
                        m_slide = 1;
                        m_phase = kPhaseGrow;
                    }
                }
            } else if (m_phase == kPhaseGrow) {
                obj->SetScale(obj->GetScaleX() + kGrowX, obj->GetScaleY() + kGrowY);
                // The last object's y scale decides for every letter. From about 1, steps of 0.04
                // need ten or eleven frames to reach 1.4.
                if (j == last && obj->GetScaleY() >= kGrownY) m_phase = kPhaseShrink;
            } else {
                obj->SetScale(obj->GetScaleX() - kGrowX, obj->GetScaleY() - kGrowY);
                if (obj->GetScaleY() <= 1) {
                    // Snaps to exactly 1, since the steps need not land there. Only y is tested,
                    // although x shrinks faster.
                    obj->SetScale(1, 1);
                    // m_slide is already 1 from the end of the slide back, so the loop starts
                    // again with the slide out.
                    if (j == last) m_phase = kPhaseSlide;
                }
            }
        }
    }
}

const CXFrameInfo* GlyphFrame(const CXPatternMgr* set, int pattern) {
    // A set of 10 patterns accepts 0 to 9; 10, -1 or a null set yields no glyph.
    if (!set || pattern < 0 || pattern >= set->GetCountPattern()) return nullptr;
    const CXMotion* motion = set->GetPattern(pattern)->GetMotion();
    // The frame count is checked first because frame 0 is read next.
    if (!motion || motion->GetCountMotionFrame() == 0) return nullptr;
    return motion->GetMotionFrame(0)->GetFrameInfo();
}

}  // namespace scene_kit

namespace SceneFlow {

bool Replace(std::unique_ptr<engine::Scene> next) {
    // A scene that failed to build arrives as null, and the director is not touched.
    if (!next) return false;
    engine::Engine::Get()->GetDirector().ReplaceScene(std::move(next),
                                                      scene_kit::kSceneFadeSeconds);
    return true;
}

bool GoToMainMenu() {
    return Replace(CMainMenuScene::CreateScene());
}

bool GoToStageSelect() {
    // The clear info is loaded before the scene is built; a result other than 1 stops here and the
    // running scene stays.
    if (gpFileManager->LoadStageClearInfo() != 1) return false;
    return Replace(CSelectStageScene::CreateScene());
}

bool GoToMapSelect() {
    if (gpFileManager->LoadMapRecordInfo() != 1) return false;
    return Replace(CSelectMapScene::CreateScene());
}

PlayResult GoToPlay() {
    const bool mapMode = gpFileManager->GetPlayMode() != 0;
    // The map index counts from 0 and the log from 1, so index 4 in stage mode is logged as stage
    // 5.
    engine::Log::WriteLine(std::string("SceneFlow: no play scene yet; would play ") +
                           (mapMode ? "score map " : "stage ") +
                           std::to_string(gpFileManager->GetMapIndexToLoad() + 1) +
                           ", back to the select screen");
    // Either call can fail on its records or on building the scene, which is reported as NoSwitch.
    const bool back = mapMode ? GoToMapSelect() : GoToStageSelect();
    return back ? PlayResult::BackToSelect : PlayResult::NoSwitch;
}

}  // namespace SceneFlow
