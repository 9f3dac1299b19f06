/*
 * Registers the menu's component types by name and hooks the clearing of MenuController's static
 * rebind events into the engine reset.
 */
#include "Core/Base/UI/Menu/MenuTypes.h"

#include "Core/Base/UI/Menu/InputActionProperties.h"
#include "Core/Base/UI/Menu/KeybindUI.h"
#include "Core/Base/UI/Menu/MenuController.h"
#include "Core/Base/UI/Menu/TabPanelEvents.h"
#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterMenuTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<UITabButton>("UITabButton");
    registry.Add<TabPanelEvents>("TabPanelEvents");
    registry.Add<InputActionProperties>("InputActionProperties");
    registry.Add<KeybindUI>("KeybindUI");

    // Lives across calls, so a repeated registration adds no second hook.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] {
            // These events are static and outlive any controller, so handlers would otherwise
            // carry over a reset.
            MenuController::OnBeforeRebind.Clear();
            MenuController::OnAfterRebind.Clear();
        });
    }
}
