#pragma once

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The title screen. It is entered from the intro and leads to the two select screens; its map,
// parade and buttons are built over the menu world.
class CMainMenuScene : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> CreateScene();
    bool Init() override;
};
