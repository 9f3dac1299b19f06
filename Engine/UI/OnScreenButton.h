#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

#include <string>

namespace engine {

// An on-screen button on the HUD canvas: held down while the pointer is down on it, it holds
// `controlPath` down on the virtual gamepad.
class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string controlPath = "<Gamepad>/buttonSouth";

    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& /*data*/) override { pressed_ = true; }
    void OnPointerUp(PointerEventData& /*data*/) override { pressed_ = false; }

    static void Reflect(TypeBuilder<OnScreenButton>& type) { type.Field("controlPath", &OnScreenButton::controlPath); }

private:
    bool pressed_ = false;
};

}  // namespace engine
