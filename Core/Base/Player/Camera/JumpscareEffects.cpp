/*
 * Runs a scare in parallel parts: Scare starts the camera shake, notifies a held flashlight, sets
 * the breath clip and launches two timers. One timer plays the breath and, when its time is over,
 * lets OnFrame fade the source to a stop; the other clears the flag behind effectsEnabled. OnStart
 * has to come first, since it finds the item switcher and reads the breath volume that every new
 * breath starts from. A missing shaker or breath source is logged and the rest of the scare still
 * runs.
 */
#include "Core/Base/Player/Camera/JumpscareEffects.h"

#include "Core/Base/ArmsItems/Item/FlashlightItem.h"
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ChromaticAberration.h"
#include "Engine/Rendering/PostProcessProfile.h"
#include "Engine/Rendering/Vignette.h"
#include "Engine/Rendering/Volume.h"

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "PostProcessing";
}

void JumpscareEffects::OnStart() {
    auto* rig = gameObject().GetComponent<Systems::ScriptManager>();
    engine::Camera* arms = rig ? rig->ArmsCamera.Get() : nullptr;
    if (!arms) {
        engine::LogError("JumpscareEffects", "No arms camera on the ScriptManager of " + gameObject().name() +
                                                 "; a scare has no post-processing.");
    } else if (auto* volume = arms->gameObject().GetComponent<engine::Volume>()) {
        postProcessing = volume;
        const std::string& name = arms->gameObject().name();
        profile_ = volume->profile();
        // Without a profile both pointers end up null, and each absent effect then gets its own
        // error.
        chromatic = profile_ ? profile_->TryGetSettings<engine::ChromaticAberration>() : nullptr;
        vignette = profile_ ? profile_->TryGetSettings<engine::Vignette>() : nullptr;
        if (!chromatic)
            engine::LogError(Tag, "Please add Chromatic Aberration Effect to a " + name +
                                      " profile in order to use Jumpscare Effects!");
        if (!vignette)
            engine::LogError(Tag, "Please add Vignette Effect to a " + name + " profile in order to use Jumpscare Effects!");
    } else {
        engine::LogError(Tag, "There is no PostProcessVolume script added to a " + arms->gameObject().name() + "!");
    }
    itemSwitcher = gameObject().GetComponentInChildren<ItemSwitcher>(true);
    // Read before any fade has lowered the volume.
    if (engine::AudioSource* breath = PlayerBreath.Get())
        defaultVolume = breath->volume;
    else
        engine::LogError("JumpscareEffects", "No PlayerBreath source set on " + gameObject().name() +
                                                 "; scares play no breathing.");
}

void JumpscareEffects::Scare(std::shared_ptr<CameraShakeInstance> shakeInstance, float chromaticAmount,
                             float vigneteAmount, float scaredBreath, float effectsTime,
                             std::shared_ptr<engine::AudioClip> scaredBreathSound) {
    if (CameraShaker* shaker = CameraShaker::Instance.Get())
        shaker->Shake(std::move(shakeInstance));
    else
        engine::LogError("JumpscareEffects", "No CameraShaker in the scene; the scare does not shake the camera.");
    chromaticMax = chromaticAmount;
    vigneteMax = vigneteAmount;
    // An index of -1 is treated as an empty hand, so the item is not asked for.
    if (ItemSwitcher* switcher = itemSwitcher.Get(); switcher && switcher->currentItem != -1)
        if (engine::GameObject* held = switcher->GetCurrentItem())
            if (auto* light = held->GetComponent<FlashlightItem>()) light->Event_Scare();

    engine::AudioSource* breath = PlayerBreath.Get();
    if (breath) {
        // A null clip leaves the source with whatever clip it already has.
        if (scaredBreathSound) breath->clip = std::move(scaredBreathSound);
    } else {
        engine::LogError("JumpscareEffects", "No PlayerBreath source; the scare plays no breathing.");
    }

    // Raised before WaitEffects starts, since that routine is what clears it.
    enableEffects = true;
    if (breath) StartRoutine(ScareBreath(scaredBreath));
    StartRoutine(WaitEffects(effectsTime));
}

engine::Routine JumpscareEffects::ScareBreath(float scaredBreath) {
    if (engine::AudioSource* breath = PlayerBreath.Get()) {
        // An earlier fade may have left the source almost silent, so the volume goes back up
        // before playing.
        breath->volume = defaultVolume;
        breath->Play();
    }
    co_await engine::WaitForSeconds(scaredBreath);
    // Hands the source over to OnFrame: a scaredBreath of 4 gives four seconds at the default
    // volume, then the fade.
    isFeelingBetter = true;
}

engine::Routine JumpscareEffects::WaitEffects(float effectsTime) {
    co_await engine::WaitForSeconds(effectsTime);
    enableEffects = false;
}

// Fades the breath by lerpSpeed per second and cuts it at 0.05: from 0.55 at a speed of 1 this
// takes about half a second. The return inside the fade keeps isFeelingBetter up until the cut; if
// the source is gone, the flag is just cleared.
void JumpscareEffects::OnFrame() {
    if (!isFeelingBetter) return;
    engine::AudioSource* breath = PlayerBreath.Get();
    if (breath && breath->volume > 0.05f) {
        breath->volume = engine::Mathf::MoveTowards(breath->volume, 0, engine::Time::deltaTime() * lerpSpeed);
        return;
    }
    if (breath) breath->Stop();
    isFeelingBetter = false;
}

void JumpscareEffects::Reflect(engine::TypeBuilder<JumpscareEffects>& type) {
    type.Field("scareEffectSpeed", &JumpscareEffects::scareEffectSpeed);
    type.Field("chromaticOutSpeed", &JumpscareEffects::chromaticOutSpeed);
    type.Field("vignetteOutSpeed", &JumpscareEffects::vignetteOutSpeed);
    type.Field("PlayerBreath", &JumpscareEffects::PlayerBreath);
}

}  // namespace Vorlun::Player
