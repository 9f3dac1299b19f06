/*
 * Turns pointer down and up into a press and release of one control. Every change goes through
 * SetPressed, which ignores repeats, so disabling an idle button sends no release.
 */
#include "Engine/UI/OnScreenButton.h"

#include "Engine/Input/InputSystem.h"

namespace engine {

void OnScreenButton::OnPointerDown(PointerEventData& /*data*/) { SetPressed(true); }
void OnScreenButton::OnPointerUp(PointerEventData& /*data*/) { SetPressed(false); }
void OnScreenButton::OnDisable() { SetPressed(false); }

void OnScreenButton::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (pressed)
        Input().OnScreenPress(controlPath);
    else
        Input().OnScreenRelease(controlPath);
}

}  // namespace engine
