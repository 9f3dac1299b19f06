/*
 * Declares two float settings for a post-process effect, intensity starting at 0 and threshold at
 * 1, and registers them by name.
 */
#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Glow around bright areas.
class Bloom : public PostProcessEffect {
public:
    FloatParameter intensity{0, false};
    FloatParameter threshold{1, false};

    static void Reflect(TypeBuilder<Bloom>& type) {
        type.Base<PostProcessEffect>();
        type.Field("intensity", &Bloom::intensity);
        type.Field("threshold", &Bloom::threshold);
    }
};

}  // namespace engine
