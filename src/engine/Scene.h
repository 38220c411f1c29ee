#pragma once

#include "engine/Node.h"

namespace engine {

// The root of what the director shows. Its content size is the game's pixel space.
class Scene : public Node {
public:
    Scene();
};

}  // namespace engine
