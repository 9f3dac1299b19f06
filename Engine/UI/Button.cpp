/*
 * Funnels left clicks, submits and calls from code through Press, which raises onClick only while
 * the button is interactable.
 */
#include "Engine/UI/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>();
    type.Field("onClick", &Button::onClick);
}

}  // namespace engine
