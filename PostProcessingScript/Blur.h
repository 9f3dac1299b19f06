#pragma once

#include "PostProcessingScript/BlurEffect.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/PostProcessEffect.h"

// The blur's settings in a post-process profile; drawn by BlurEffect when the profile enables it.
class Blur : public engine::PostProcessEffect {
public:
    engine::PostProcessParameter<BlurEffect::Mode> Mode{BlurEffect::Mode::StandardGaussian, false};
    engine::IntParameter Downsample{1, false};      // halvings of the picture's size
    engine::IntParameter BlurIterations{1, false};  // vertical and horizontal pass pairs
    engine::FloatParameter BlurSize{3.0f, false};

    static void Reflect(engine::TypeBuilder<Blur>& type);
};
