#pragma once

#include "Engine/Rendering/PostProcessEffectRenderer.h"

class Blur;

// Draws the full-screen blur: a downsample, then a vertical and a horizontal pass per iteration
// with the blur shader's widening offsets, and a copy to the destination.
class BlurEffect : public engine::PostProcessEffectRendererOf<Blur> {
public:
    // Stored in data as an int: only append.
    enum class Mode { StandardGaussian = 0, SgxGaussian = 1 };

    static constexpr const char* Shader = "Blur";
    static constexpr const char* Sample = "BlurPostEffect";
    static constexpr const char* TargetName = "_BlurPostProcessEffect";

    void Render(engine::PostProcessRenderContext& context) override;
};
