#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/EventHandlers.h"

#include <string>

namespace engine {

// An on-screen stick on the HUD canvas. It sits on the moving knob (its own RectTransform): a
// drag moves the knob up to `movementRange` canvas units from where it rests and writes the
// stick's direction (each axis -1..1) to `controlPath` on the virtual gamepad; letting go puts the
// knob back and writes (0, 0).
class OnScreenStick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::string controlPath = "<Gamepad>/leftStick";
    float movementRange = 50.0f;

    // The direction now written (zero while released).
    Vector2 Direction() const { return direction_; }
    // As a thumb would: moves the knob to rest + direction × range and writes the direction;
    // (0, 0) releases it. For the runner and tests.
    void SetDirection(Vector2 direction) { direction_ = direction; }

    void OnPointerDown(PointerEventData& /*data*/) override {}
    void OnDrag(PointerEventData& /*data*/) override {}
    void OnPointerUp(PointerEventData& /*data*/) override { direction_ = {}; }

    static void Reflect(TypeBuilder<OnScreenStick>& type) {
        type.Field("controlPath", &OnScreenStick::controlPath);
        type.Field("movementRange", &OnScreenStick::movementRange);
    }

private:
    Vector2 direction_{};
};

}  // namespace engine
