#pragma once

namespace engine {

// Easing curves of tweens: each maps progress 0–1 to eased progress, 0 to 0 and 1 to 1.
// OutQuad is the default of every tween (fast start, gentle landing).
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack };

float EaseValue(Ease ease, float t);

}  // namespace engine
