#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace Vorlun::Systems {

// Turns a clip's named events into sounds.
class AnimationSoundEvents : public engine::Component {
public:
    // Stored as an int: only append.
    enum class SoundMode { Default = 0, Once = 1 };

    struct SoundEvents {
        std::string eventName;
        std::shared_ptr<engine::AudioClip> eventSound;
        SoundMode playMode = SoundMode::Default;
        bool isPlayed = false;
        static void Reflect(engine::TypeBuilder<SoundEvents>& type) {
            type.Field("eventName", &SoundEvents::eventName);
            type.Field("eventSound", &SoundEvents::eventSound);
            type.Field("playMode", &SoundEvents::playMode);
        }
    };

    float soundVolume = 0.75f;
    std::vector<SoundEvents> soundEvents;
    engine::Ref<engine::AudioSource> Audio;  // this object's own source, when it has one

    // Called by the clips' events with the event's name.
    void EventPlaySound(std::string SoundEvent);

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<AnimationSoundEvents>& type);
};

}  // namespace Vorlun::Systems
