#pragma once

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The stage-select screen, entered from the main menu once the stage clear information has
// been read. Its content (the menu map, its buttons and the way into play) comes with the
// select-screen work; until then it is an empty layer.
class CSelectStageScene : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> CreateScene();
};
