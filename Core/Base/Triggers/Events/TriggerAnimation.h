#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <memory>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace Vorlun::Systems {

// Plays an object's default clip and a sound the first time the player walks in.
class TriggerAnimation : public engine::Component, public engine::ITriggerListener {
public:
    engine::Ref<engine::GameObject> AnimationObject;
    std::shared_ptr<engine::AudioClip> AnimationSound;
    float Volume = 0.5f;
    bool is2D = false;
    bool isPlayed = false;  // saved by the save game

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<TriggerAnimation>& type);
};

}  // namespace Vorlun::Systems
