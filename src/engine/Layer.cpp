/*
 * Gives a new layer the window's size when an engine is live, and a default Init that succeeds.
 */
#include "engine/Layer.h"

#include "engine/Engine.h"

namespace engine {

Layer::Layer() {
    if (Engine* engine = Engine::Get()) SetContentSize(engine->GetView().GetWinSize());
}

bool Layer::Init() {
    return true;
}

}  // namespace engine
