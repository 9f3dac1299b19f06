#include "Engine/Audio/AudioTypes.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<AudioClip>("AudioClip");
    r.Add<AudioSource>("AudioSource");
    r.Add<AudioListener>("AudioListener");
}

void InstallAudio() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Positions advance at the start of a frame by that frame's unscaled time, so a sound started
    // in one frame first moves in the next.
    Runtime::Get().AddHook(Stage::Input, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); });
    RegisterResetHook([] { AudioSystem::Reset(); });
}

}  // namespace engine
