#include "app/CIntroScene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "scene/CMainMenuScene.h"

namespace {
constexpr float kIntroHoldSeconds = 0.5f;
constexpr float kFadeToMainMenuSeconds = 0.8f;
}  // namespace

CIntroScene::CIntroScene() : engine::LayerColor({0, 0, 0, 255}) {}

std::unique_ptr<engine::Scene> CIntroScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CIntroScene");
    auto layer = engine::Layer::Create<CIntroScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}

void CIntroScene::OnEnter() {
    engine::LayerColor::OnEnter();
    // A missing image leaves the black layer; the game goes on to the menu regardless.
    if (auto sprite = engine::Sprite::Create("Default~iphone.png")) {
        const engine::Size win = engine::Engine::Get()->GetView().GetWinSize();
        sprite->SetPosition(win.width / 2, win.height / 2);
        sprite->SetRotation(90);
        AddChild(std::move(sprite));
    }
}

void CIntroScene::OnEnterTransitionDidFinish() {
    engine::LayerColor::OnEnterTransitionDidFinish();
    ScheduleOnce("GoMainMenu", kIntroHoldSeconds, [this](float dt) { GoMainMenu(dt); });
}

void CIntroScene::GoMainMenu(float) {
    std::unique_ptr<engine::Scene> next = CMainMenuScene::CreateScene();
    if (!next) {
        // Never show a scene without its layer; stay on the intro.
        engine::Log::Write("CIntroScene: the main menu could not be built");
        return;
    }
    engine::Engine::Get()->GetDirector().ReplaceScene(std::move(next), kFadeToMainMenuSeconds);
}

void CIntroScene::OnExit() {
    RemoveAllChildren(true);
    engine::LayerColor::OnExit();
}
