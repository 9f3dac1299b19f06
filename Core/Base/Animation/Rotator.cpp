/*
 * Turns the object by speed times frame time, so the rate does not depend on the frame rate: 90
 * degrees per second over a 0.02 second frame gives 1.8 degrees, or -1.8 when inverse.
 */
#include "Core/Base/Animation/Rotator.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Vector.h"

namespace Vorlun::Systems {

void Rotator::OnFrame() {
    float angle = rotateSpeed * engine::Time::unscaledDeltaTime();
    if (inverse) angle = -angle;
    engine::Vector3 turn;
    if (rotateAxis == axis::X) turn.x = angle;
    else if (rotateAxis == axis::Y) turn.y = angle;
    else turn.z = angle;
    transform().Rotate(turn);
}

void Rotator::Reflect(engine::TypeBuilder<Rotator>& type) {
    type.Field("rotateAxis", &Rotator::rotateAxis);
    type.Field("rotateSpeed", &Rotator::rotateSpeed);
    type.Field("inverse", &Rotator::inverse);
}

}  // namespace Vorlun::Systems
