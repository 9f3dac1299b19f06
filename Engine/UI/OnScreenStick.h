#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/EventHandlers.h"

#include <string>

namespace engine {

// An on-screen stick on the HUD canvas. It sits on the moving knob (its own RectTransform): a
// press or drag moves the knob's centre toward the pointer, up to `movementRange` canvas units
// from where it rested when the press began, and writes the stick's direction (offset / range,
// length at most 1) to `controlPath` on the virtual gamepad; letting go, or disabling the stick,
// puts the knob back and writes (0, 0). The knob really moves (its anchored position, hence its
// world position), so a reader that follows the knob sees the thumb's movement.
class OnScreenStick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::string controlPath = "<Gamepad>/leftStick";
    float movementRange = 50.0f;  // canvas units

    // The direction now written (zero while released).
    Vector2 Direction() const { return direction_; }
    bool IsHeld() const { return held_; }
    // As a thumb would: moves the knob to rest + direction × range (the length clamped to 1) and
    // writes the direction; (0, 0) releases it. For the runner and tests.
    void SetDirection(Vector2 direction);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<OnScreenStick>& type) {
        type.Field("controlPath", &OnScreenStick::controlPath);
        type.Field("movementRange", &OnScreenStick::movementRange);
    }

private:
    // The pointer at a screen point, in the knob's parent space, relative to the rest position.
    Vector2 OffsetTo(Vector2 screenPoint) const;
    bool Grab();
    void MoveBy(Vector2 offset);
    void Release();
    void Write(Vector2 direction);

    Vector2 direction_{};
    Vector2 written_{};
    Vector2 restAnchored_{};  // the knob's anchored position when the press began
    Vector2 restLocal_{};     // and its local position (the parent space a pointer converts into)
    bool held_ = false;
    bool rangeReported_ = false;
};

}  // namespace engine
