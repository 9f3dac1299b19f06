#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

// A panel's apply and cancel events, raised by the pause menu's Apply and Cancel inputs.
class TabPanelEvents : public engine::Component {
public:
    engine::UIEvent<> OnCancel;
    engine::UIEvent<> OnApply;
    // Off: apply and cancel are swallowed.
    bool canInvoke = true;

    void Apply();
    void Cancel();
    void SetInvokeEnable(bool state);

    static void Reflect(engine::TypeBuilder<TabPanelEvents>& type);
};
