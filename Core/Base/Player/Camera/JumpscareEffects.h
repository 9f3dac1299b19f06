#pragma once

#include "Core/Base/Player/Camera/CameraShake/CameraShakeInstance.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class ChromaticAberration;
class PostProcessProfile;
class Vignette;
class Volume;
}  // namespace engine

namespace Vorlun::Player {

class ItemSwitcher;

// The player's reaction to a scare: a camera shake, a flicker of the held flashlight and a scared
// breath that fades out. The level's scare volume calls Scare.
class JumpscareEffects : public engine::Component {
public:
    float scareEffectSpeed = 0;
    float chromaticOutSpeed = 0;
    float vignetteOutSpeed = 0;
    // The breathing source on the player; a scene reference, so a rearranged rig cannot pick the
    // wrong object.
    engine::Ref<engine::AudioSource> PlayerBreath;

    void Scare(std::shared_ptr<CameraShakeInstance> shakeInstance, float chromaticAmount, float vigneteAmount,
               float scaredBreath, float effectsTime, std::shared_ptr<engine::AudioClip> scaredBreathSound);

    void OnStart() override;
    void OnFrame() override;

    // Whether the effects of the last scare still run (its effects time has not passed).
    bool effectsEnabled() const { return enableEffects; }

    static void Reflect(engine::TypeBuilder<JumpscareEffects>& type);

private:
    engine::Routine ScareBreath(float scaredBreath);
    engine::Routine WaitEffects(float effectsTime);

    engine::Ref<engine::Volume> postProcessing;
    std::shared_ptr<engine::PostProcessProfile> profile_;  // keeps the two settings below alive
    engine::ChromaticAberration* chromatic = nullptr;
    engine::Vignette* vignette = nullptr;
    engine::Ref<ItemSwitcher> itemSwitcher;
    float lerpSpeed = 1;  // breath fade, volume per second
    float defaultVolume = 0;
    bool isFeelingBetter = false;
    bool enableEffects = false;
    float chromaticMax = 0;
    float vigneteMax = 0;
};

}  // namespace Vorlun::Player
