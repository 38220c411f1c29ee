#include "scene/CMainMenuScene.h"

std::unique_ptr<engine::Scene> CMainMenuScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CMainMenuScene");
    auto layer = engine::Layer::Create<CMainMenuScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}

bool CMainMenuScene::Init() {
    return engine::Layer::Init();
}
