#include "PostProcessingScript/BlurEffect.h"

#include "PostProcessingScript/Blur.h"

#include "Engine/Rendering/PostProcessRenderContext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
using Context = engine::PostProcessRenderContext;

// A halving count outside 0-16 would shift by a negative or oversized amount; the picture never
// needs more than that.
constexpr int MaxDownsample = 16;
// Each iteration records two passes; a runaway authored count must not grow them without end.
constexpr int MaxIterations = 64;
}  // namespace

void BlurEffect::Render(Context& context) {
    const Blur& blur = settings();
    context.BeginSample(Sample);
    engine::PropertySheet& sheet = context.GetSheet(Shader);

    const int d = std::clamp(blur.Downsample.value, 0, MaxDownsample);
    const float s = blur.BlurSize.value;
    const float k = 1.0f / std::ldexp(1.0f, d);
    sheet.SetVector("_Parameter", {s * k, -s * k, 0, 0});

    // At least one pixel: a tiny picture still has something to blur.
    const int width = std::max(1, context.width() >> d);
    const int height = std::max(1, context.height() >> d);

    std::string current = TargetName;
    context.GetTemporaryRT(current, width, height, 0, Context::FilterMode::Bilinear);
    context.BlitFullscreenTriangle(context.source(), current, sheet, 0);

    const int offset = blur.Mode.value == Mode::SgxGaussian ? 2 : 0;
    int running = 0;
    const int iterations = std::clamp(blur.BlurIterations.value, 0, MaxIterations);
    for (int i = 0; i < iterations; ++i) {
        const float fi = static_cast<float>(i);
        sheet.SetVector("_Parameter", {s * k + fi, -s * k - fi, 0, 0});

        std::string vertical = TargetName + std::to_string(++running);
        context.GetTemporaryRT(vertical, width, height, 0, Context::FilterMode::Bilinear);
        context.BlitFullscreenTriangle(current, vertical, sheet, 1 + offset);
        context.ReleaseTemporaryRT(current);
        current = vertical;

        std::string horizontal = TargetName + std::to_string(++running);
        context.GetTemporaryRT(horizontal, width, height, 0, Context::FilterMode::Bilinear);
        context.BlitFullscreenTriangle(current, horizontal, sheet, 2 + offset);
        context.ReleaseTemporaryRT(current);
        current = horizontal;
    }

    context.Blit(current, context.destination());
    context.ReleaseTemporaryRT(current);
    context.EndSample(Sample);
}
