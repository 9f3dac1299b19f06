#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

// The ears of the scene, and the global volume and pause that apply to every source.
class AudioListener : public Component {
public:
    // 0-1, clamped.
    static float volume();
    static void SetVolume(float volume);
    // While set, no source advances.
    static bool pause();
    static void SetPause(bool paused);
    // The first enabled listener on an active object, or none.
    static AudioListener* active();

    static void Reflect(TypeBuilder<AudioListener>&) {}
};

}  // namespace engine
