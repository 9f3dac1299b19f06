/*
 * Declares the motion blur settings as overridable parameters and registers them, along with the
 * base effect's fields.
 */
#pragma once

#include "Engine/Rendering/PostProcessEffect.h"

namespace engine {

// Blur along camera and object motion.
class MotionBlur : public PostProcessEffect {
public:
    // The braces give value, then overrideState: 270, not overridden.
    FloatParameter shutterAngle{270, false};
    IntParameter sampleCount{10, false};

    static void Reflect(TypeBuilder<MotionBlur>& type) {
        type.Base<PostProcessEffect>();
        type.Field("shutterAngle", &MotionBlur::shutterAngle);
        type.Field("sampleCount", &MotionBlur::sampleCount);
    }
};

}  // namespace engine
