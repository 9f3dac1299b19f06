#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
namespace Kestrane::Input {
class InputHandler;
}

namespace Vorlun::Systems {

class Vorlun_GameManager;

// A volume that shows its hint once when the player walks in, optionally after a delay and with a
// sound. "{Action}" in the hint becomes the text of the control bound to that action.
class TriggerHint : public engine::Component, public engine::ITriggerListener, public ISaveable {
public:
    std::string Hint;
    float TimeShow = 0;
    float ShowAfter = 0;
    std::shared_ptr<engine::AudioClip> HintSound;

    engine::Ref<Vorlun_GameManager> gameManager;
    engine::Ref<Kestrane::Input::InputHandler> inputHandler;
    engine::Ref<engine::AudioSource> soundEffects;
    float timer = 0;  // unscaled seconds since the delayed hint was armed
    bool timedShow = false;
    bool isShown = false;

    // True spends the trigger, false arms it again.
    void SetTrigger(bool state) { isShown = state; }

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<TriggerHint>& type);

private:
    void Fire();
};

}  // namespace Vorlun::Systems
