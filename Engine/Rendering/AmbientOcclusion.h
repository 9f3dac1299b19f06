#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Darkening of creases and contact areas.
class AmbientOcclusion : public PostProcessEffect {
public:
    FloatParameter intensity{0, false};

    static void Reflect(TypeBuilder<AmbientOcclusion>& type) {
        type.Base<PostProcessEffect>();
        type.Field("intensity", &AmbientOcclusion::intensity);
    }
};

}  // namespace engine
