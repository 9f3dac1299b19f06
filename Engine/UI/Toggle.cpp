/*
 * Holds an on/off state and fades a graphic to match it. Clicks, submits and code all go through
 * Set, which ignores a value equal to the current one.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/UI/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    // State and fade are settled before listeners run, so they read the new value from isOn().
    ShowGraphic(false);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Data fills isOn_ without Set, so the graphic is matched here, at once and without an event.
    ShowGraphic(true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>();
    type.Field("isOn", &Toggle::isOn_);
    type.Field("graphic", &Toggle::graphic);
    type.Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
