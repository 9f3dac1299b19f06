/*
 * Flips an on/off option when sideways navigation arrives while it is selected, and mirrors the
 * state in a text label. The navigation subscription lasts from OnCreate to OnDestroy, so
 * isSelected, not the subscription, decides whether an input counts. A flip by the player goes on
 * to ReportChange, while a value set through Assign changes only the state and the label.
 */
#include "Core/Base/UI/Selectables/ToggleUI.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/UI/Selectables/NavigateSubscription.h"

#include "Engine/Storage/NumberText.h"
#include "Engine/UI/TextLabel.h"

void ToggleUI::OnCreate() {
    engine::Ref<ToggleUI> self(this);
    // The callback goes through a Ref instead of the raw pointer, so a call that comes after the
    // toggle is gone does nothing.
    navigateToken_ = NavigateSubscription::Subscribe(navigateFacade_, [self](engine::Vector2 value) {
        if (ToggleUI* toggle = self.Get()) toggle->OnNavigate(value.x);
    });
}

void ToggleUI::OnDestroy() { NavigateSubscription::Unsubscribe(navigateFacade_, navigateToken_); }

void ToggleUI::OnSelect(engine::BaseEventData&) { isSelected = true; }
void ToggleUI::OnDeselect(engine::BaseEventData&) { isSelected = false; }
// The subscription outlives disabling, so a flag left set here would let a disabled toggle keep
// flipping.
void ToggleUI::OnDisable() { isSelected = false; }

std::string ToggleUI::GetValue() const { return isOn ? "True" : "False"; }

bool ToggleUI::Assign(std::string_view value, bool) {
    std::optional<bool> parsed = engine::NumberText::ParseBool(value);
    if (!parsed) return false;
    isOn = *parsed;
    ShowText();
    return true;
}

void ToggleUI::OnNavigate(float x) {
    // The sign of x does not matter: -1 and 1 both flip. A purely vertical input has x 0 and is
    // ignored.
    if (!isSelected || x == 0) return;
    isOn = !isOn;
    ShowText();
    ReportChange();
}

void ToggleUI::OnFrame() { ShowText(); }

void ToggleUI::ShowText() {
    engine::TextLabel* label = ToggleText.Get();
    if (!label) return;
    const std::string& text = isOn ? EnabledText : DisabledText;
    if (label->text() != text) label->SetText(text);  // only real changes: a set text is reported
}

void ToggleUI::Reflect(engine::TypeBuilder<ToggleUI>& type) {
    type.Base<OptionBehaviour>();
    type.Field("isOn", &ToggleUI::isOn);
    type.Field("ToggleText", &ToggleUI::ToggleText);
    type.Field("EnabledText", &ToggleUI::EnabledText);
    type.Field("DisabledText", &ToggleUI::DisabledText);
}
