#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ITriggerListener.h"

#include <memory>

namespace engine {
class Animation;
class AudioClip;
}  // namespace engine
namespace Vorlun::Player {
class JumpscareEffects;
}

namespace Vorlun::Systems {

// The first time the player walks in: a clip, a scare sound, and the camera's scare effects.
class JumpscareTrigger : public engine::Component, public engine::ITriggerListener {
public:
    engine::Ref<Player::JumpscareEffects> effects;  // the player camera's, found at start when empty
    engine::Ref<engine::Animation> AnimationObject;
    std::shared_ptr<engine::AudioClip> JumpscareSound;
    std::shared_ptr<engine::AudioClip> ScaredBreath;
    float scareVolume = 0.5f;
    float scaredBreathTime = 33;

    // ---- Effects
    bool enableEffects = true;
    float chromaticAberrationAmount = 0.8f;
    float vignetteAmount = 0.3f;
    float effectsTime = 5;

    // ---- Shake
    bool shakeByPreset = false;
    float magnitude = 3;
    float roughness = 3;
    float startTime = 0.1f;
    float durationTime = 3;
    engine::Vector3 PositionInfluence{0.15f, 0.15f, 0};
    engine::Vector3 RotationInfluence{1, 1, 1};

    bool isPlayed = false;  // saved by the save game

    void IsPlayed(bool played) { isPlayed = played; }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<JumpscareTrigger>& type);
};

}  // namespace Vorlun::Systems
