#include "scene/CSelectStageScene.h"

std::unique_ptr<engine::Scene> CSelectStageScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CSelectStageScene");
    auto layer = engine::Layer::Create<CSelectStageScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}
