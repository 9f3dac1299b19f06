/*
 * Declares two float settings, intensity starting at 0 and size at 1, and registers both by name
 * after the base effect.
 */
#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Film grain.
class Grain : public PostProcessEffect {
public:
    FloatParameter intensity{0, false};
    FloatParameter size{1, false};

    static void Reflect(TypeBuilder<Grain>& type) {
        type.Base<PostProcessEffect>();
        type.Field("intensity", &Grain::intensity);
        type.Field("size", &Grain::size);
    }
};

}  // namespace engine
