/*
 * Shows a hint popup, with an optional sound, when the player first walks in. The entry resolves a
 * control name inside the hint text and then either calls Fire directly or arms a timer that
 * OnFrame runs up to the same call. The isShown flag closes both paths once the hint is out, and
 * it is saved together with the component's enabled state. OnCreate and OnStart gather the
 * references, and an entry does nothing without the game manager and the input handler.
 */
#include "Core/Base/Triggers/TriggerHint.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

using Kestrane::Input::InputHandler;
using Kestrane::Utility::Utilities;

void TriggerHint::OnCreate() {
    if (!InputHandler::HasReference()) {
        // The trigger stays inert: an entry finds no facade and shows nothing.
        engine::LogError("TriggerHint", gameObject().name() + ": Cannot find Input handler script!");
        return;
    }
    inputHandler = InputHandler::Instance();
}

void TriggerHint::OnStart() {
    gameManager = Vorlun_GameManager::Instance();
    soundEffects = gameObject().GetComponent<engine::AudioSource>();
    if (HintSound && !soundEffects.IsValid())
        engine::LogError("TriggerHint", "HintSound require an a AudioSource Component!");
    // A blend of 0 makes the source plain 2D sound, so distance from the volume does not matter.
    if (engine::AudioSource* source = soundEffects.Get()) source->spatialBlend = 0;
}

void TriggerHint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (isShown || !gameManager.IsValid() || !inputHandler.IsValid()) return;

    // "Press {Use}" with a control displayed as E becomes "Press E". An unknown action, or one
    // with no binding found, leaves the text as written. The result overwrites Hint, so it is kept
    // for later entries.
    if (Hint.find('{') != std::string::npos && Hint.find('}') != std::string::npos) {
        const std::string action = Utilities::GetBetween(Hint, '{', '}');
        if (InputHandler::IsActionExist(action, "Default")) {
            if (auto part = InputHandler::CompositeOf(action, "Default"))
                Hint = Utilities::ReplacePart(Hint, '{', '}', part->displayString);
        }
    }

    if (ShowAfter > 0) {
        timedShow = true;
    } else {
        Fire();
    }
}

void TriggerHint::OnFrame() {
    if (!timedShow || isShown) return;
    // Unscaled time keeps the delay running while the game is paused or slowed through its time
    // scale. Leaving the volume does not stop it either.
    timer += engine::Time::unscaledDeltaTime();
    if (timer >= ShowAfter) Fire();
}

void TriggerHint::Fire() {
    Vorlun_GameManager* manager = gameManager.Get();
    // An empty hint shows no popup, yet the sound still plays and the trigger is spent.
    if (manager && !Hint.empty()) manager->ShowHintPopup(Hint, TimeShow, nullptr);
    if (engine::AudioSource* source = soundEffects.Get(); source && HintSound) {
        source->clip = HintSound;
        source->Play();
    }
    isShown = true;
}

// Disabling spends the trigger, so a delayed hint still waiting is dropped.
void TriggerHint::OnDisable() { isShown = true; }

std::optional<nlohmann::ordered_json> TriggerHint::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["enabled"] = enabled();
    block["isShown"] = isShown;
    return block;
}

void TriggerHint::OnLoad(const nlohmann::ordered_json& token) {
    // A damaged block keeps the trigger as the scene made it.
    if (!token.is_object() || !token.contains("isShown") || !token["isShown"].is_boolean() ||
        !token.contains("enabled") || !token["enabled"].is_boolean()) {
        engine::LogError("TriggerHint", "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    isShown = token["isShown"].get<bool>();
    SetEnabled(token["enabled"].get<bool>());
}

void TriggerHint::Reflect(engine::TypeBuilder<TriggerHint>& type) {
    type.Field("Hint", &TriggerHint::Hint);
    type.Field("TimeShow", &TriggerHint::TimeShow);
    type.Field("ShowAfter", &TriggerHint::ShowAfter);
    type.Field("HintSound", &TriggerHint::HintSound);
    type.Field("isShown", &TriggerHint::isShown);
    type.Method("SetTrigger", &TriggerHint::SetTrigger);
}

}  // namespace Vorlun::Systems
