#include "app/CIntroScene.h"

#include <string>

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
        // Never show a scene without its layer. The loader has logged which file failed and
        // why; without the menu the game cannot go on, so the run ends with that reason.
        const std::string reason = engine::Log::GetLastLine();
        engine::Log::Write("CIntroScene: the main menu could not be built");
        engine::Engine::Get()->GetDirector().EndWithError(
            "The main menu's resources cannot be loaded.\n" + reason);
        return;
    }
    engine::Engine::Get()->GetDirector().ReplaceScene(std::move(next), kFadeToMainMenuSeconds);
}

void CIntroScene::OnExit() {
    RemoveAllChildren(true);
    engine::LayerColor::OnExit();
}
