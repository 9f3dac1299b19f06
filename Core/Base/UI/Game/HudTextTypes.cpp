/*
 * Enters the HUD's types in the shared type registry under fixed names and arranges for the static
 * text state to be cleared on a reset. The registrations run on each call, while the reset hook is
 * added on the first call only. Records and base types come before the types that use them, so a
 * new entry must be placed with that order in mind.
 */
#include "Core/Base/UI/Game/HudTextTypes.h"

#include "Core/Base/Animation/AnimationEvent.h"
#include "Core/Base/Animation/AnimatorStateChange.h"
#include "Core/Base/UI/Game/Notification.h"
#include "Core/Base/UI/Game/TextsSource.h"
#include "Core/Base/UI/Game/UIPointerEvent.h"
#include "Core/Base/UI/Objective/Objective.h"
#include "Core/Base/UI/Objective/ObjectiveEvent.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/ObjectivesScriptable.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Core/Helpers/Fader.h"
#include "Core/Helpers/UIFade.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterHudTextTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // Records before the types that hold them.
    registry.Add<Vorlun::Systems::TextData>("TextData");
    // TextTableScriptable names this type as its base in Reflect, so the base goes in first.
    registry.Add<Vorlun::Systems::TextTableAsset>("TextTableAsset");
    registry.Add<Vorlun::Systems::TextTableScriptable>("TextTableScriptable");
    registry.Add<Vorlun::Systems::TextsSource>("TextsSource");
    registry.Add<Kestrane::Helpers::UIFade>("UIFade");
    registry.Add<Kestrane::Helpers::Fader>("Fader");
    registry.Add<Vorlun::UI::Notification>("Notification");
    registry.Add<Vorlun::UI::UIPointerEvent>("UIPointerEvent");
    registry.Add<Vorlun::Systems::AnimatorStateChange>("AnimatorStateChange");
    registry.Add<Vorlun::Systems::AnimationEvent::AnimEvents>("AnimationEvent.AnimEvents");
    registry.Add<Vorlun::Systems::AnimationEvent>("AnimationEvent");
    registry.Add<Vorlun::Systems::Objective>("Objective");
    registry.Add<Vorlun::Systems::ObjectivesScriptable>("ObjectivesScriptable");
    registry.Add<Vorlun::Systems::ObjectiveEvent>("ObjectiveEvent");
    registry.Add<Vorlun::Systems::ObjectiveManager>("ObjectiveManager");
    registry.Add<Vorlun::Systems::TriggerObjective>("TriggerObjective");

    // The flag lasts for the process, so calling this function again does not add a second hook.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The text event and its ready flag live for the process in the game; tests start afresh.
        engine::RegisterResetHook([] {
            // Drops the subscriptions left over from earlier scenes.
            Vorlun::Systems::TextsSource::OnInitTexts.Clear();
            // If this stayed set, Subscribe would run a new callback at once, before the new scene
            // had loaded its table.
            Vorlun::Systems::TextsSource::IsInitialized = false;
        });
    }
}
