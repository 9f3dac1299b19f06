#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {
class Camera;
}

namespace Vorlun::Systems {

// Steps a sprite sheet on the renderer's main texture, tile by tile, and can turn a flat sheet
// to face the player's camera.
class AnimatedTiledTexture : public engine::Component {
public:
    int columns = 2;
    int rows = 2;
    float framesPerSecond = 10;
    bool faceRotation = false;
    bool lookVertically = false;
    int index = 0;
    engine::Ref<engine::Camera> mainCamera;  // the player's, found at enabling when empty

    void OnEnable() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<AnimatedTiledTexture>& type);

private:
    engine::Routine UpdateTiling();
};

}  // namespace Vorlun::Systems
