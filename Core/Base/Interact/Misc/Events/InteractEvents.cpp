/*
 * Turns one use of an object into a message to a target, an animation clip or a bound event.
 * OnCreate settles the target and, if wanted, the examine manager; UseObject then picks the action
 * by InteractType, while RepeatMode and isInteracted decide whether it may run again. Sounds go
 * through PlaySound, except for a one-time animation, and ending examine mode comes last.
 */
#include "Core/Base/Interact/Misc/Events/InteractEvents.h"

#include "Core/Base/Managers/MainScripts/ExamineManager.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"

namespace Vorlun::Systems {

void InteractEvents::OnCreate() {
    if (!InteractObject.IsValid()) InteractObject = &gameObject();
    // The manager is looked up once, and only if CancelExamine is already set here. Turning the
    // flag on later leaves examine_ empty, and UseObject then skips the cancel.
    if (!CancelExamine) return;
    // The examine manager sits on the player's camera rig beside the registry.
    if (ScriptManager::HasReference())
        examine_ = ScriptManager::Instance()->C<Player::ExamineManager>();
    if (!examine_.IsValid()) examine_ = engine::Runtime::Get().FindObjectOfType<Player::ExamineManager>(true);
}

void InteractEvents::UseObject() {
    engine::GameObject* target = InteractObject.Get();
    switch (InteractType) {
    case Type::InteractCall:
        if (target) target->SendMessage(InteractCall);
        break;
    case Type::Animation: {
        engine::Animation* animation = target ? target->GetComponent<engine::Animation>() : nullptr;
        if (!animation) break;
        // Once goes by the flag, so the clip plays a single time; the other modes, OnOff included,
        // only need the animation to be idle. A refused use plays no sound but still reaches the
        // examine step below.
        const bool allowed = RepeatMode == Repeat::Once ? !isInteracted : !animation->isPlaying();
        if (!allowed) break;
        if (engine::AnimationState* state = animation->GetState(AnimationName)) state->speed = AnimationSpeed;
        animation->Play(AnimationName);
        if (RepeatMode == Repeat::Once) {
            if (InteractSound)
                engine::AudioSource::PlayClipAtPoint(InteractSound, transform().position(), InteractVolume);
            isInteracted = true;
        } else {
            PlaySound();
        }
        break;
    }
    case Type::Event:
        // OnOff alternates: the first and third use fire InteractEvent, the second and fourth
        // InteractBackEvent. Here isInteracted means "now on", while for Once it means "already
        // done". Each event runs before the flag changes, so a listener sees the old value.
        if (RepeatMode == Repeat::OnOff) {
            if (!isInteracted) {
                InteractEvent.Invoke();
                isInteracted = true;
            } else {
                InteractBackEvent.Invoke();
                isInteracted = false;
            }
        } else if (RepeatMode == Repeat::MoreTimes) {
            InteractEvent.Invoke();
        } else if (!isInteracted) {
            InteractEvent.Invoke();
            isInteracted = true;
        }
        PlaySound();
        break;
    }
    if (CancelExamine) {
        if (Player::ExamineManager* examine = examine_.Get()) examine->CancelExamine();
    }
}

void InteractEvents::PlaySound() {
    if (!InteractSound) return;
    if (!WaitForNextSound) {
        engine::AudioSource::PlayClipAtPoint(InteractSound, transform().position(), InteractVolume);
        return;
    }
    // With WaitForNextSound, a use during the last sound stays silent instead of overlapping it.
    // An empty reference, as before the first sound, counts as finished.
    if (engine::AudioSource* last = sound.Get(); last && (last->isPlaying() || last->isPlayingOneShot())) return;
    sound = engine::AudioSource::PlayClipAtPoint(InteractSound, transform().position(), InteractVolume);
}

void InteractEvents::Reflect(engine::TypeBuilder<InteractEvents>& type) {
    type.Field("InteractType", &InteractEvents::InteractType);
    type.Field("RepeatMode", &InteractEvents::RepeatMode);
    type.Field("InteractObject", &InteractEvents::InteractObject);
    type.Field("InteractCall", &InteractEvents::InteractCall);
    type.Field("AnimationName", &InteractEvents::AnimationName);
    type.Field("AnimationSpeed", &InteractEvents::AnimationSpeed);
    type.Field("InteractEvent", &InteractEvents::InteractEvent);
    type.Field("InteractBackEvent", &InteractEvents::InteractBackEvent);
    type.Field("CancelExamine", &InteractEvents::CancelExamine);
    type.Field("WaitForNextSound", &InteractEvents::WaitForNextSound);
    type.Field("InteractSound", &InteractEvents::InteractSound);
    type.Field("InteractVolume", &InteractEvents::InteractVolume).Range(0, 1);
    type.Method("UseObject", &InteractEvents::UseObject);
    type.Method("Interact", &InteractEvents::Interact);
}

}  // namespace Vorlun::Systems
