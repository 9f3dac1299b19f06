/*
 * Stages a one-time scare when the player enters: an animation, a 2D sound and the camera effects,
 * each skipped when its reference is empty. OnStart finds the effects component unless the scene
 * assigned one, and the entry hands it a newly built shake together with the aberration, vignette
 * and breathing settings. The isPlayed flag gates the whole sequence and is reflected as saveable.
 */
#include "Core/Base/Triggers/Jumpscare/JumpscareTrigger.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShakeInstance.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShakePresets.h"
#include "Core/Base/Player/Camera/JumpscareEffects.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Camera.h"

namespace Vorlun::Systems {

using Kestrane::Utility::Utilities;

void JumpscareTrigger::OnStart() {
    // An assigned component wins. Without a script manager there is nothing to search, and the
    // entry later leaves out the camera effects.
    if (effects.IsValid() || !ScriptManager::HasReference()) return;
    ScriptManager* rig = ScriptManager::Instance();
    if (engine::Camera* camera = rig->MainCamera.Get())
        effects = camera->gameObject().GetComponent<Player::JumpscareEffects>();
    // The main camera's own object is tried first; this lookup through the script manager runs
    // when the camera is absent or carries no such component.
    if (!effects.IsValid()) effects = rig->C<Player::JumpscareEffects>();
}

void JumpscareTrigger::OnTriggerEnter(engine::Collider& other) {
    if (isPlayed || !other.gameObject().CompareTag("Player")) return;
    if (engine::Animation* animation = AnimationObject.Get()) animation->Play();
    if (JumpscareSound) Utilities::PlayOneShot2D(transform().position(), JumpscareSound, scareVolume);
    if (enableEffects) {
        if (Player::JumpscareEffects* scare = effects.Get()) {
            std::shared_ptr<Player::CameraShakeInstance> shake;
            if (shakeByPreset) {
                // The preset replaces the whole custom setup: magnitude, roughness, both times and
                // both influences are ignored here.
                shake = std::make_shared<Player::CameraShakeInstance>(Player::CameraShakePresets::Scare());
            } else {
                shake = std::make_shared<Player::CameraShakeInstance>(magnitude, roughness, startTime, durationTime);
                // The influences are not constructor arguments, so they must be set before the
                // shake is handed to Scare.
                shake->PositionInfluence = PositionInfluence;
                shake->RotationInfluence = RotationInfluence;
            }
            scare->Scare(shake, chromaticAberrationAmount, vignetteAmount, scaredBreathTime, effectsTime, ScaredBreath);
        }
    }
    // Set even when the effects are disabled or not found, so the entry itself spends the trigger.
    isPlayed = true;
}

void JumpscareTrigger::Reflect(engine::TypeBuilder<JumpscareTrigger>& type) {
    type.Field("effects", &JumpscareTrigger::effects);
    type.Field("AnimationObject", &JumpscareTrigger::AnimationObject);
    type.Field("JumpscareSound", &JumpscareTrigger::JumpscareSound);
    type.Field("ScaredBreath", &JumpscareTrigger::ScaredBreath);
    type.Field("scareVolume", &JumpscareTrigger::scareVolume).Range(0, 1);
    type.Field("scaredBreathTime", &JumpscareTrigger::scaredBreathTime);
    type.Field("enableEffects", &JumpscareTrigger::enableEffects);
    type.Field("chromaticAberrationAmount", &JumpscareTrigger::chromaticAberrationAmount);
    type.Field("vignetteAmount", &JumpscareTrigger::vignetteAmount);
    type.Field("effectsTime", &JumpscareTrigger::effectsTime);
    type.Field("shakeByPreset", &JumpscareTrigger::shakeByPreset);
    type.Field("magnitude", &JumpscareTrigger::magnitude);
    type.Field("roughness", &JumpscareTrigger::roughness);
    type.Field("startTime", &JumpscareTrigger::startTime);
    type.Field("durationTime", &JumpscareTrigger::durationTime);
    type.Field("PositionInfluence", &JumpscareTrigger::PositionInfluence);
    type.Field("RotationInfluence", &JumpscareTrigger::RotationInfluence);
    type.Field("isPlayed", &JumpscareTrigger::isPlayed).Saveable();
    // Takes a bool: true spends the trigger, false arms it for another scare.
    type.Method("IsPlayed", &JumpscareTrigger::IsPlayed);
}

}  // namespace Vorlun::Systems
