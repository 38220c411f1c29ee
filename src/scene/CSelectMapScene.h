#pragma once

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

// The map-select screen, entered from the main menu once the map records have
// been read. Its content (the menu map, its buttons and the way into play) comes with the
// select-screen work; until then it is an empty layer.
class CSelectMapScene : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> CreateScene();
};
