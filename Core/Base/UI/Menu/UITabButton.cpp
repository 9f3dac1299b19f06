#include "Core/Base/UI/Menu/UITabButton.h"

// Placeholders until the tab button's colours land.
void UITabButton::Select() {
    if (interactable) holdColor = true;
}

void UITabButton::Unhold() {
    if (interactable) holdColor = false;
}

void UITabButton::Reflect(engine::TypeBuilder<UITabButton>& type) {
    type.Field("holdColor", &UITabButton::holdColor);
    type.Method("Select", &UITabButton::Select);
    type.Method("Unhold", &UITabButton::Unhold);
}
