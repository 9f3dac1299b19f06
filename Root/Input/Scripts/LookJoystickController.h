#pragma once

#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <optional>

namespace engine {
class Canvas;
class OnScreenStick;
class RectTransform;
}  // namespace engine

namespace Root::Input {

// The touch look of the phone HUD: while the look stick is held, the knob's movement across the
// canvas becomes this frame's look delta, as a fraction of the canvas width, which the camera look
// reads once per frame.
class LookJoystickController : public Singleton<LookJoystickController> {
public:
    engine::Ref<engine::Canvas> Canvas;
    engine::Ref<engine::RectTransform> Pointer;  // the stick's moving knob
    engine::Ref<engine::OnScreenStick> Joystick;
    engine::Vector2 LookSpeedMultiplier{1, 1};

    // Zero on the first frame of a drag (it only marks where the knob is) and while released.
    engine::Vector2 GetDelta();

    // Test hook for rigs without a canvas: from now on GetDelta answers this movement, times
    // LookSpeedMultiplier, every frame instead of reading the stick.
    void MovePointer(engine::Vector2 delta) { pointerOverride_ = delta; }

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<LookJoystickController>& type);

private:
    bool KnobPoint(engine::Vector2& out) const;

    engine::Vector2 _lastPosition;
    bool _isActive = false;
    float _scaleMultiplier = 0.0f;  // 1 / canvas width; 0 keeps the view still until a width is known

    std::optional<engine::Vector2> pointerOverride_;
};

}  // namespace Root::Input
