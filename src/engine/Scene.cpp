/*
 * Gives a new scene the view's size when an Engine exists.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

namespace engine {

Scene::Scene() {
    if (Engine* engine = Engine::Get()) SetContentSize(engine->GetView().GetWinSize());
}

}  // namespace engine
