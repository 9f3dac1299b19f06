#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine
namespace Vorlun::Player {
class ExamineManager;
}

namespace Vorlun::Systems {

// The general use target: on "UseObject" it relays a message, plays a named clip or fires editor
// events, with a sound and an optional end of examine mode.
class InteractEvents : public engine::Component {
public:
    // Stored as ints: only append.
    enum class Type { InteractCall = 0, Animation = 1, Event = 2 };
    enum class Repeat { Once = 0, MoreTimes = 1, OnOff = 2 };

    Type InteractType = Type::InteractCall;
    Repeat RepeatMode = Repeat::MoreTimes;
    engine::Ref<engine::GameObject> InteractObject;  // empty: this object

    // ---- Modes
    std::string InteractCall = "UseObject";
    std::string AnimationName;
    float AnimationSpeed = 1;
    engine::UIEvent<> InteractEvent;
    engine::UIEvent<> InteractBackEvent;

    // ---- Examine and sound
    bool CancelExamine = false;
    bool WaitForNextSound = false;
    std::shared_ptr<engine::AudioClip> InteractSound;
    float InteractVolume = 1;

    engine::Ref<engine::AudioSource> sound;  // the last waited-for one-shot
    bool isInteracted = false;

    void UseObject();
    // A cursor click in examine mode acts as a use.
    void Interact() { UseObject(); }

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<InteractEvents>& type);

private:
    void PlaySound();

    engine::Ref<Player::ExamineManager> examine_;
};

}  // namespace Vorlun::Systems
