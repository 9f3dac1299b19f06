/*
 * Drives a tab button's colours from pointer events and from outside calls. While holdColor is
 * off, entering, pressing and leaving pick the matching colours; a click or Select turns it on,
 * and the pointer then changes no colours until Unhold. All of these do nothing while interactable
 * is off, which the menu's rebind events switch.
 */
#include "Core/Base/UI/Menu/UITabButton.h"

#include "Core/Base/UI/Menu/MenuController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

void UITabButton::OnEnable() {
    interactable = true;
    if (useTextColor && gameObject().childCount() > 0) {
        // ButtonText is replaced only if the first child has a Text; otherwise an assigned label
        // stays in use.
        if (engine::Text* text = gameObject().GetChild(0)->GetComponent<engine::Text>()) {
            ButtonText = text;
            text->color = TextNormalColor;
        }
    }
    // A tab that is held when enabled gets its hold colours back, over the normal text colour set
    // above.
    if (holdColor) SetColors(HoldColor, TextHoldColor);
    // Once: the rebind lock must reach the button also while it is hidden.
    if (!subscribed_) {
        subscribed_ = true;
        MenuController::OnBeforeRebind.Subscribe(*this, [this] { interactable = false; });
        MenuController::OnAfterRebind.Subscribe(*this, [this] { interactable = true; });
    }
}

void UITabButton::SetImageColor(engine::Color color) {
    if (engine::Image* image = ButtonImage.Get()) image->color = color;
}

void UITabButton::SetTextColor(engine::Color color) {
    if (!useTextColor) return;
    if (engine::Text* text = ButtonText.Get()) text->color = color;
}

void UITabButton::SetColors(engine::Color image, engine::Color text) {
    SetImageColor(image);
    SetTextColor(text);
}

void UITabButton::OnPointerDown(engine::PointerEventData&) {
    if (interactable && !holdColor) SetColors(PressedColor, TextPressedColor);
}

void UITabButton::OnPointerEnter(engine::PointerEventData&) {
    if (interactable && !holdColor) SetColors(HoverColor, TextHoverColor);
}

void UITabButton::OnPointerExit(engine::PointerEventData&) {
    if (interactable && !holdColor) SetColors(NormalColor, TextNormalColor);
}

void UITabButton::OnPointerClick(engine::PointerEventData&) {
    if (!interactable) return;
    // Set before the listeners run, so they find the tab held; the text colour goes on after them
    // and replaces whatever they gave the label.
    holdColor = true;
    SetImageColor(HoldColor);
    OnClick.Invoke();
    SetTextColor(TextHoldColor);
}

// Ends in the same state as a click, but without raising OnClick.
void UITabButton::Select() {
    if (!interactable) return;
    holdColor = true;
    SetColors(HoldColor, TextHoldColor);
}

void UITabButton::Unhold() {
    // Under the rebind lock a held tab stays held.
    if (!interactable) return;
    holdColor = false;
    SetColors(NormalColor, TextNormalColor);
}

void UITabButton::Reflect(engine::TypeBuilder<UITabButton>& type) {
    type.Field("holdColor", &UITabButton::holdColor);
    type.Field("ButtonImage", &UITabButton::ButtonImage);
    type.Field("ButtonText", &UITabButton::ButtonText);
    type.Field("NormalColor", &UITabButton::NormalColor);
    type.Field("HoverColor", &UITabButton::HoverColor);
    type.Field("PressedColor", &UITabButton::PressedColor);
    type.Field("HoldColor", &UITabButton::HoldColor);
    type.Field("useTextColor", &UITabButton::useTextColor);
    type.Field("TextNormalColor", &UITabButton::TextNormalColor);
    type.Field("TextHoverColor", &UITabButton::TextHoverColor);
    type.Field("TextPressedColor", &UITabButton::TextPressedColor);
    type.Field("TextHoldColor", &UITabButton::TextHoldColor);
    type.Field("OnClick", &UITabButton::OnClick);
    type.Method("Select", &UITabButton::Select);
    type.Method("Unhold", &UITabButton::Unhold);
}
