#pragma once

#include <memory>

#include "engine/LayerColor.h"
#include "engine/Scene.h"

// The first scene: the intro image on opaque black, then a fade to the main menu.
class CIntroScene : public engine::LayerColor {
public:
    CIntroScene();
    static std::unique_ptr<engine::Scene> CreateScene();

    void OnEnter() override;
    void OnEnterTransitionDidFinish() override;
    void OnExit() override;

    void GoMainMenu(float dt);
};
