/*
 * Turns pointer positions or a given direction into knob movement and stick output. Grab checks
 * the range and records where the knob rests, MoveBy shifts it from there, and Release puts it
 * back. A press or SetDirection starts the hold, while a drag acts only during one. Output goes
 * through Write, which passes on changed values only.
 */
#include "Engine/UI/OnScreenStick.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/RectTransform.h"

#include <cmath>

namespace engine {

void OnScreenStick::SetDirection(Vector2 direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || direction.SqrMagnitude() == 0) {
        Release();
        return;
    }
    if (!Grab()) return;
    MoveBy(ClampMagnitude(direction, 1.0f) * movementRange);
}

void OnScreenStick::OnPointerDown(PointerEventData& data) {
    if (Grab()) MoveBy(OffsetTo(data.position));
}

void OnScreenStick::OnDrag(PointerEventData& data) {
    if (held_) MoveBy(OffsetTo(data.position));
}

void OnScreenStick::OnPointerUp(PointerEventData& /*data*/) { Release(); }

void OnScreenStick::OnDisable() { Release(); }

Vector2 OnScreenStick::OffsetTo(Vector2 screenPoint) const {
    Vector3 point{screenPoint.x, screenPoint.y, transform().position().z};
    if (const Transform* parent = transform().parent()) point = parent->InverseTransformPoint(point);
    // Measured from the rest and not from the knob's present place, so successive drags do not add
    // up.
    return Vector2{point.x, point.y} - restLocal_;
}

bool OnScreenStick::Grab() {
    // Written as a negated comparison so that NaN is refused too.
    if (!(movementRange > 0) || !std::isfinite(movementRange)) {
        if (!rangeReported_) LogError("OnScreenStick", "movementRange must be above 0 on " + gameObject().Path());
        rangeReported_ = true;
        return false;
    }
    if (held_) return true;
    // The rest is taken at each press, so a layout that moved the stick meanwhile is honoured.
    RectTransform& rect = RectTransform::Ensure(gameObject());
    restAnchored_ = rect.anchoredPosition();
    const Vector3 local = transform().localPosition();
    restLocal_ = {local.x, local.y};
    held_ = true;
    return true;
}

void OnScreenStick::MoveBy(Vector2 offset) {
    // With a range of 50, an offset of (60, 80) is cut to (30, 40) and written as (0.6, 0.8).
    offset = ClampMagnitude(offset, movementRange);
    RectTransform::Ensure(gameObject()).SetAnchoredPosition(restAnchored_ + offset);
    Write(offset * (1.0f / movementRange));
}

void OnScreenStick::Release() {
    // Without a hold the recorded rest may be outdated, so disabling an idle stick must not move
    // the knob there.
    if (!held_) return;
    held_ = false;
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->SetAnchoredPosition(restAnchored_);
    Write({});
}

void OnScreenStick::Write(Vector2 direction) {
    direction_ = direction;
    if (direction.x == written_.x && direction.y == written_.y) return;
    written_ = direction;
    Input().OnScreenWrite(controlPath, direction);
}

}  // namespace engine
