#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Renderer.h"

#include <vector>

namespace engine {

// The renderer of a mesh deformed by bones. Headless nothing is skinned: the bones are ordinary
// objects (an animator or after-frame code moves them), and the renderer is its bounds, materials
// and flags, as every renderer is. Bones are weak references; a destroyed bone reads as none.
class SkinnedMeshRenderer : public Renderer {
public:
    std::vector<Ref<GameObject>> bones;
    Ref<GameObject> rootBone;

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
        type.Base<Renderer>();
        type.Field("bones", &SkinnedMeshRenderer::bones);
        type.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    }
};

}  // namespace engine
