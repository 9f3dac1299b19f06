/*
 * Plays an animation and a one-shot sound when the player enters, then sets a flag that blocks
 * later entries. Both outputs are optional: a missing target, Animation component or clip drops
 * its own part, and the flag is set regardless. The flag is reflected as saveable, so a loaded
 * game keeps a used trigger spent.
 */
#include "Core/Base/Triggers/Events/TriggerAnimation.h"

#include "Core/Helpers/Utilities.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

using Kestrane::Utility::Utilities;

void TriggerAnimation::OnTriggerEnter(engine::Collider& other) {
    if (isPlayed || !other.gameObject().CompareTag("Player")) return;
    engine::GameObject* target = AnimationObject.Get();
    if (target) {
        if (engine::Animation* animation = target->GetComponent<engine::Animation>()) animation->Play();
    }
    if (AnimationSound) {
        // The sound comes from the animated object, or from the trigger itself when there is no
        // target.
        const engine::Vector3 at = target ? target->transform().position() : transform().position();
        if (is2D)
            Utilities::PlayOneShot2D(at, AnimationSound, Volume);
        else
            Utilities::PlayOneShot3D(at, AnimationSound, Volume);
    }
    isPlayed = true;
}

void TriggerAnimation::Reflect(engine::TypeBuilder<TriggerAnimation>& type) {
    type.Field("AnimationObject", &TriggerAnimation::AnimationObject);
    type.Field("AnimationSound", &TriggerAnimation::AnimationSound);
    type.Field("Volume", &TriggerAnimation::Volume).Range(0, 1);
    type.Field("is2D", &TriggerAnimation::is2D);
    type.Field("isPlayed", &TriggerAnimation::isPlayed).Saveable();
}

}  // namespace Vorlun::Systems
