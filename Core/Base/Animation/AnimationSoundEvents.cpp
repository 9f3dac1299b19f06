/*
 * Plays the sounds listed under a clip event's name, through the assigned or own audio source, or
 * at the object's position when there is none.
 */
#include "Core/Base/Animation/AnimationSoundEvents.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

void AnimationSoundEvents::OnCreate() {
    if (!Audio.IsValid()) Audio = gameObject().GetComponent<engine::AudioSource>();
}

void AnimationSoundEvents::EventPlaySound(std::string SoundEvent) {
    for (SoundEvents& entry : soundEvents) {
        if (entry.eventName != SoundEvent || !entry.eventSound) continue;
        // Comes after the check for a sound, so an entry without one does not use up its single
        // turn.
        if (entry.playMode == SoundMode::Once) {
            if (entry.isPlayed) continue;
            entry.isPlayed = true;
        }
        if (engine::AudioSource* source = Audio.Get()) {
            // The source holds one clip at a time, so when several entries match, the last one's
            // clip is the one left on it.
            source->clip = entry.eventSound;
            source->volume = soundVolume;
            source->Play();
        } else {
            engine::AudioSource::PlayClipAtPoint(entry.eventSound, transform().position(), soundVolume);
        }
    }
}

void AnimationSoundEvents::Reflect(engine::TypeBuilder<AnimationSoundEvents>& type) {
    type.Field("soundVolume", &AnimationSoundEvents::soundVolume).Range(0, 1);
    type.Field("soundEvents", &AnimationSoundEvents::soundEvents);
    type.Field("Audio", &AnimationSoundEvents::Audio);
    type.Method("EventPlaySound", &AnimationSoundEvents::EventPlaySound);
}

}  // namespace Vorlun::Systems
