/*
 * Turns tween progress into eased progress with one closed formula per curve; t is not clamped
 * here, so the caller keeps it within 0 to 1.
 */
#include "Engine/Tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseValue(Ease ease, float t) {
    constexpr float Pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Both halves give 0.5 at t = 0.5, so the curve has no step where they meet.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * Pi)) / 2;
        case Ease::OutBack: {
            constexpr float S = 1.70158f;
            float u = t - 1;
            // Rises above 1 before settling: the peak is about 1.1 near t = 0.58, so users of the
            // result must accept values beyond the end.
            return 1 + u * u * ((S + 1) * u + S);
        }
    }
    return t;
}

}  // namespace engine
