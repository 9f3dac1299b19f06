/*
 * Reports a click on one wheel to its padlock and turns the wheel towards its new angle. Interact
 * moves the target in nextDigitRot by one step, and OnFrame eases euler after it on the axis that
 * Axis selects. The padlock supplies both step and smoothing, so the wheel stands still until
 * numberPadlock is set.
 */
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlockDigits.h"

#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/SmoothDamp.h"

namespace Vorlun::Systems {

void NumberPadlockDigits::OnStart() { euler = transform().localEulerAngles(); }

// Returns a reference so that callers can write the chosen component; a value outside the enum
// falls through to x.
float& NumberPadlockDigits::Axis(engine::Vector3& angles) const {
    switch (rotateAround) {
        case RotateAround::Y: return angles.y;
        case RotateAround::Z: return angles.z;
        case RotateAround::X: break;
    }
    return angles.x;
}

void NumberPadlockDigits::Interact() {
    NumberPadlock* padlock = numberPadlock.Get();
    if (!padlock || !isUsable) return;
    padlock->InteractDigit(digitIndex);
    // The target keeps growing and is not wrapped: with 36 degrees a step, ten clicks from 0 make
    // it 360.
    const float next = Axis(nextDigitRot) + padlock->DigitRotateAngle;
    nextDigitRot = engine::Vector3::Zero();
    Axis(nextDigitRot) = next;
}

void NumberPadlockDigits::OnFrame() {
    const NumberPadlock* padlock = numberPadlock.Get();
    if (!padlock) return;
    const float dt = engine::Time::deltaTime();
    float& angle = Axis(euler);
    // The smoothing time scales with the frame time: RotateSpeed 10 at a frame of 0.02 s gives 0.2
    // s.
    angle = engine::SmoothDampAngle(angle, Axis(nextDigitRot), velocity, dt * padlock->RotateSpeed, engine::Mathf::Infinity, dt);
    transform().SetLocalEulerAngles(euler);
}

void NumberPadlockDigits::Reflect(engine::TypeBuilder<NumberPadlockDigits>& type) {
    type.Field("numberPadlock", &NumberPadlockDigits::numberPadlock);
    type.Field("digitIndex", &NumberPadlockDigits::digitIndex);
    type.Field("rotateAround", &NumberPadlockDigits::rotateAround);
    type.Field("isUsable", &NumberPadlockDigits::isUsable);
    type.Field("euler", &NumberPadlockDigits::euler);
    type.Field("nextDigitRot", &NumberPadlockDigits::nextDigitRot);
    type.Field("velocity", &NumberPadlockDigits::velocity);
    type.Method("Interact", &NumberPadlockDigits::Interact);
}

}  // namespace Vorlun::Systems
