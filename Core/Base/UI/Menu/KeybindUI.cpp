/*
 * Shows an action's name and its binding, with the binding kept apart in KeyBind. KeyText changes
 * just the button's label, so a caller can show another text for a while and bring the binding
 * back with ResetKey.
 */
#include "Core/Base/UI/Menu/KeybindUI.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

void KeybindUI::Initialize(const std::string& binding, const std::string& action, const std::string& name) {
    if (engine::Text* text = ActionNameText.Get()) text->SetText(name.empty() ? action : name);
    ActionName = action;
    KeyText(binding);
    KeyBind = binding;
}

void KeybindUI::RebindKey(const std::string& newBinding) {
    // Kept as well as shown, so a later ResetKey returns to the new binding.
    KeyBind = newBinding;
    KeyText(newBinding);
}

void KeybindUI::ResetKey() { KeyText(KeyBind); }

void KeybindUI::KeyText(const std::string& text) {
    engine::Button* button = KeybindButton.Get();
    if (!button) return;
    // The search includes inactive children, so a hidden label is updated too.
    if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

void KeybindUI::Reflect(engine::TypeBuilder<KeybindUI>& type) {
    type.Field("KeybindButton", &KeybindUI::KeybindButton);
    type.Field("ActionNameText", &KeybindUI::ActionNameText);
    type.Field("KeyBind", &KeybindUI::KeyBind);
    type.Field("ActionName", &KeybindUI::ActionName);
    type.Method("RebindKey", &KeybindUI::RebindKey);
    type.Method("ResetKey", &KeybindUI::ResetKey);
    type.Method("KeyText", &KeybindUI::KeyText);
}
