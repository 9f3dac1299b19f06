/*
 * Passes a panel's apply and cancel calls on to its events while canInvoke is on.
 */
#include "Core/Base/UI/Menu/TabPanelEvents.h"

void TabPanelEvents::Apply() {
    if (canInvoke) OnApply.Invoke();
}

void TabPanelEvents::Cancel() {
    if (canInvoke) OnCancel.Invoke();
}

// Calls made while this is off are dropped, not raised later when it is on again.
void TabPanelEvents::SetInvokeEnable(bool state) { canInvoke = state; }

void TabPanelEvents::Reflect(engine::TypeBuilder<TabPanelEvents>& type) {
    type.Field("OnCancel", &TabPanelEvents::OnCancel);
    type.Field("OnApply", &TabPanelEvents::OnApply);
    type.Field("canInvoke", &TabPanelEvents::canInvoke);
    type.Method("Apply", &TabPanelEvents::Apply);
    type.Method("Cancel", &TabPanelEvents::Cancel);
    type.Method("SetInvokeEnable", &TabPanelEvents::SetInvokeEnable);
}
