#pragma once

#include "engine/Node.h"

namespace engine {

// A full-window node that game screens derive from. Init is the layer's own initialisation,
// run by the factory after construction; returning false discards the layer.
class Layer : public Node {
public:
    Layer();
    virtual bool Init();

    // The engine's usual factory: construct, run Init, and yield null when it fails.
    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args) {
        auto layer = std::make_unique<T>(std::forward<Args>(args)...);
        if (!layer->Init()) return nullptr;
        return layer;
    }
};

}  // namespace engine
