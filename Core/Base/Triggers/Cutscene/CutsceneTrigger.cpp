/*
 * Queues a list of cutscenes when the player enters the volume, and does so once. OnCreate takes
 * the CutsceneManager, OnTriggerEnter passes it the names in list order, and isTriggered blocks
 * later entries. That flag is also what the save block carries, so a loaded game does not replay a
 * spent trigger.
 */
#include "Core/Base/Triggers/Cutscene/CutsceneTrigger.h"

#include "Core/Base/Managers/MainScripts/CutsceneManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"

namespace Vorlun::Systems {

void CutsceneTrigger::OnCreate() {
    // If no manager exists yet, the reference stays as it was, and OnTriggerEnter and SkipCutscene
    // both test it before use.
    if (CutsceneManager::HasReference()) manager = CutsceneManager::Reference.Get();
}

void CutsceneTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || isTriggered) return;
    // An empty list still spends the trigger, so the error is logged once and not at each entry.
    if (cutscenesQueue.empty()) {
        engine::LogError("Cutscene Trigger", "Cutscenes Queue could not be empty!");
    } else if (CutsceneManager* queue = manager.Get()) {
        for (const std::string& name : cutscenesQueue)
            if (!name.empty()) queue->PlayOrAddCutscene(name);
    } else {
        // Unspent: a scene that gains its manager later still plays the cutscenes.
        engine::LogError("Cutscene Trigger", gameObject().Path() + ": there is no CutsceneManager in the scene.");
        return;
    }
    isTriggered = true;
}

void CutsceneTrigger::SkipCutscene() {
    if (CutsceneManager* queue = manager.Get()) queue->SkipCutscene();
}

std::optional<nlohmann::ordered_json> CutsceneTrigger::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    // OnLoad looks for this exact key and accepts only a boolean under it.
    block["isTriggered"] = isTriggered;
    return block;
}

void CutsceneTrigger::OnLoad(const nlohmann::ordered_json& token) {
    // A damaged block keeps the trigger as the scene made it.
    if (!token.is_object() || !token.contains("isTriggered") || !token["isTriggered"].is_boolean()) {
        engine::LogError("Cutscene Trigger", "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    // Overwrites the flag both ways: a saved false makes a trigger ready again even if the scene
    // set it as fired.
    isTriggered = token["isTriggered"].get<bool>();
}

void CutsceneTrigger::Reflect(engine::TypeBuilder<CutsceneTrigger>& type) {
    type.Field("cutscenesQueue", &CutsceneTrigger::cutscenesQueue);
    type.Field("isTriggered", &CutsceneTrigger::isTriggered).Saveable();
    type.Method("SkipCutscene", &CutsceneTrigger::SkipCutscene);
}

}  // namespace Vorlun::Systems
