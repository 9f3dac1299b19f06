#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/EventHandlers.h"

#include <string>

namespace engine {

// An on-screen button on the HUD canvas: held down while the pointer is down on it, it holds
// `controlPath` down on the virtual gamepad. Disabling it while held lets go, so a button hidden
// under the thumb leaves no control stuck down.
class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string controlPath = "<Gamepad>/buttonSouth";

    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<OnScreenButton>& type) { type.Field("controlPath", &OnScreenButton::controlPath); }

private:
    void SetPressed(bool pressed);

    bool pressed_ = false;
};

}  // namespace engine
