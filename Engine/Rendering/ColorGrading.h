/*
 * Declares three float settings that start at 0 and registers each under a text name, which stays
 * as it is when a member is renamed unless it is changed here too.
 */
#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Colour grading; saturation -100 (grey) to 100.
class ColorGrading : public PostProcessEffect {
public:
    FloatParameter saturation{0, false};
    FloatParameter contrast{0, false};
    FloatParameter postExposure{0, false};

    static void Reflect(TypeBuilder<ColorGrading>& type) {
        type.Base<PostProcessEffect>();
        type.Field("saturation", &ColorGrading::saturation);
        type.Field("contrast", &ColorGrading::contrast);
        type.Field("postExposure", &ColorGrading::postExposure);
    }
};

}  // namespace engine
