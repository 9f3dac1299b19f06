/*
 * Holds one volume and one pause flag for the whole process, outside any listener object, so both
 * keep their values when no listener exists.
 */
#include "Engine/Audio/AudioListener.h"

#include "Engine/Core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float globalVolume = 1;
bool globalPause = false;
}  // namespace

float AudioListener::volume() { return globalVolume; }

void AudioListener::SetVolume(float v) {
    // NaN would pass through std::clamp unchanged, so non-finite input leaves the old volume.
    if (std::isfinite(v)) globalVolume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() { return globalPause; }
void AudioListener::SetPause(bool paused) { globalPause = paused; }

AudioListener* AudioListener::active() {
    for (AudioListener* l : Runtime::Get().FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
