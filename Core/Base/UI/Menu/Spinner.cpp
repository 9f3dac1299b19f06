/*
 * Turns the object each frame by speed times the elapsed time of its own timekeeper: 90 degrees
 * per second over 0.02 seconds gives -1.8.
 */
#include "Core/Base/UI/Menu/Spinner.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/RectTransform.h"

namespace Vorlun::UI {

void Spinner::OnCreate() {
    isSpinning = true;
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    timekeeper_.UpdateTime();
}

void Spinner::OnFrame() {
    // Also while stopped, so the pause is not added to the first turn afterwards.
    timekeeper_.UpdateTime();
    if (!isSpinning) return;
    // About the view axis; negative turns clockwise on screen.
    transform().Rotate(engine::Vector3{0, 0, -RotateSpeed * timekeeper_.deltaTime()});
}

void Spinner::Reflect(engine::TypeBuilder<Spinner>& type) {
    type.Field("RotateSpeed", &Spinner::RotateSpeed);
    type.Field("isSpinning", &Spinner::isSpinning);
}

}  // namespace Vorlun::UI
