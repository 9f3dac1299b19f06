#include "Engine/Rendering/VideoClip.h"

#include <cmath>

namespace engine {

std::shared_ptr<VideoClip> VideoClip::Create(std::string name, double lengthSeconds, double framesPerSecond) {
    auto clip = std::make_shared<VideoClip>();
    clip->name_ = std::move(name);
    clip->length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0;
    clip->frameRate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0;
    return clip;
}

int64_t VideoClip::frameCount() const {
    if (!std::isfinite(length) || !std::isfinite(frameRate) || length <= 0 || frameRate <= 0) return 0;
    // Rounded: a 30 s clip at 30 fps has 900 frames even when the product lands a hair below.
    return static_cast<int64_t>(std::llround(length * frameRate));
}

}  // namespace engine
