/*
 * Holds the two float settings of a post-process effect and describes them, with its base type, to
 * the type builder under their field names.
 */
#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Darkened screen edges.
class Vignette : public PostProcessEffect {
public:
    FloatParameter intensity{0, false};
    FloatParameter smoothness{0.2f, false};

    static void Reflect(TypeBuilder<Vignette>& type) {
        type.Base<PostProcessEffect>();
        type.Field("intensity", &Vignette::intensity);
        type.Field("smoothness", &Vignette::smoothness);
    }
};

}  // namespace engine
