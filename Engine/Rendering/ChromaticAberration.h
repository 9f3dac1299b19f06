#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Colour fringes towards the screen edges.
class ChromaticAberration : public PostProcessEffect {
public:
    FloatParameter intensity{0, false};

    static void Reflect(TypeBuilder<ChromaticAberration>& type) {
        type.Base<PostProcessEffect>();
        type.Field("intensity", &ChromaticAberration::intensity);
    }
};

}  // namespace engine
