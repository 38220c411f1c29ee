/*
 * Wraps the map-select layer in a named scene, or returns null when the layer cannot be created.
 */
#include "scene/CSelectMapScene.h"

std::unique_ptr<engine::Scene> CSelectMapScene::CreateScene() {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName("CSelectMapScene");
    auto layer = engine::Layer::Create<CSelectMapScene>();
    if (!layer) return nullptr;
    scene->AddChild(std::move(layer));
    return scene;
}
