#pragma once

#include "Engine/Rendering/Renderer.h"

namespace engine {

// The renderer of a static mesh; headless it is its bounds and materials.
class MeshRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& type) { type.Base<Renderer>(); }
};

}  // namespace engine
