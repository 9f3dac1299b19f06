/*
 * Turns the movement of the on-screen stick's knob into a look delta. OnStart measures the canvas
 * once and keeps the inverse of its width as the scale. Each GetDelta call then takes the knob's
 * canvas position from KnobPoint and returns its difference from the position stored by the call
 * before. Reading uses the movement up, so a second read with the knob unmoved gets zero.
 */
#include "Root/Input/Scripts/LookJoystickController.h"

#include "Root/Common/SettingsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/RectTransform.h"

#include <cmath>

namespace Root::Input {

namespace {
constexpr const char* Tag = "LookJoystickController";
// Compared with a squared length, so a stick direction shorter than 1e-5 counts as released.
constexpr float ReleasedSqrLength = 1e-10f;

engine::RectTransform* CanvasRect(const engine::Ref<engine::Canvas>& canvas) {
    engine::Canvas* c = canvas.Get();
    return c ? c->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void LookJoystickController::OnStart() {
    engine::RectTransform* canvas = CanvasRect(Canvas);
    if (!canvas || !Pointer || !Joystick) {
        // Not a fault: a look area without its stick (a scene not wired for touch yet) only keeps
        // the view still.
        engine::Log(
            Tag, "No Canvas, Pointer or Joystick is set on " + gameObject().Path() + "; the touch look turns nothing.");
        return;
    }
    const float width = canvas->rect().width;
    // 1 / 0 would turn the first touch into an infinite turn.
    if (!(width > 0.0f) || !std::isfinite(width)) {
        engine::LogError(Tag, "The canvas of " + gameObject().Path() + " is " + std::to_string(width) +
                                  " units wide; the touch look turns nothing.");
        _scaleMultiplier = 0.0f;
        return;
    }
    // On a canvas 1000 units wide this is 0.001, so a knob move of 50 units gives 0.05 before the
    // speed and sensitivity factors.
    _scaleMultiplier = 1.0f / width;
}

bool LookJoystickController::KnobPoint(engine::Vector2& out) const {
    engine::RectTransform* canvas = CanvasRect(Canvas);
    engine::RectTransform* knob = Pointer.Get();
    if (!canvas || !knob) return false;
    // The world x and y serve as a screen point and z is dropped. The conversion to canvas units
    // makes the movement comparable with the width measured in OnStart.
    const engine::Vector3 world = knob->transform().position();
    out = canvas->ScreenPointToLocalPoint({world.x, world.y});
    return true;
}

engine::Vector2 LookJoystickController::GetDelta() {
    if (pointerOverride_)
        return {pointerOverride_->x * LookSpeedMultiplier.x, pointerOverride_->y * LookSpeedMultiplier.y};

    engine::OnScreenStick* stick = Joystick.Get();
    if (!stick || stick->Direction().SqrMagnitude() < ReleasedSqrLength) {
        _isActive = false;
        return {};
    }
    engine::Vector2 point;
    if (!KnobPoint(point)) {
        _isActive = false;
        return {};
    }
    // A new drag starts from the knob's present place; without this the view would jump by the
    // distance from where the last drag ended.
    if (!_isActive) {
        _lastPosition = point;
        _isActive = true;
    }
    // The sensitivity is read on each call, so a changed setting applies even in the middle of a
    // drag.
    const float scale = _scaleMultiplier * Common::SettingsManager::MouseSensitivity();
    const engine::Vector2 moved = point - _lastPosition;
    _lastPosition = point;
    return {moved.x * LookSpeedMultiplier.x * scale, moved.y * LookSpeedMultiplier.y * scale};
}

void LookJoystickController::Reflect(engine::TypeBuilder<LookJoystickController>& type) {
    type.Field("Canvas", &LookJoystickController::Canvas);
    type.Field("Pointer", &LookJoystickController::Pointer);
    type.Field("Joystick", &LookJoystickController::Joystick);
    type.Field("LookSpeedMultiplier", &LookJoystickController::LookSpeedMultiplier);
}

}  // namespace Root::Input
