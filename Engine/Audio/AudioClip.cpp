/*
 * Builds clips in code, given a name and a length, with a negative length stored as 0.
 */
#include "Engine/Audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->length = lengthSeconds < 0 ? 0 : lengthSeconds;
    return clip;
}

}  // namespace engine
