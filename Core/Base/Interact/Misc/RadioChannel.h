#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace Vorlun::Systems {

// One station of a radio: its clip and where it was left.
struct RadioChannel {
    std::shared_ptr<engine::AudioClip> channelAudio;
    bool loopable = false;
    float tunerPosition = 0;  // needle target, local X; exactly 0 picks a random spot each time
    float playBackTime = 0;   // seconds into the clip where the channel was left

    static void Reflect(engine::TypeBuilder<RadioChannel>& type) {
        type.Field("channelAudio", &RadioChannel::channelAudio);
        type.Field("loopable", &RadioChannel::loopable);
        type.Field("tunerPosition", &RadioChannel::tunerPosition);
        type.Field("playBackTime", &RadioChannel::playBackTime).Range(0, 1e9);
    }
};

}  // namespace Vorlun::Systems
