#include "Core/Base/Player/Camera/StabilizeKickback.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"

#include <cmath>

namespace Vorlun::Player {

void StabilizeKickback::ApplyKickback(engine::Vector3 offset, float time, float speed) {
    // A speed that is not a number would turn the pivot's rotation into NaN in the ease-back.
    returnSpeed = std::isfinite(speed) ? speed : 0.0f;
    StartRoutine(StartKickback(offset, time));
}

engine::Routine StabilizeKickback::StartKickback(engine::Vector3 offset, float time) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
        engine::LogError("StabilizeKickback", "a kickback offset that is not finite is ignored");
        co_return;
    }
    const engine::Quaternion s = transform().localRotation();
    const engine::Quaternion e = s * engine::Quaternion::Euler(-offset);
    // A time of 0 reaches the target on the first step, also at time scale 0.
    const bool instant = !(time > 0) || !std::isfinite(time);
    float t = 0;
    for (;;) {
        t = instant ? 1.0f : t + engine::Time::deltaTime() / time;
        transform().SetLocalRotation(engine::Quaternion::Slerp(s, e, engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame{};
        if (t >= 1) co_return;
    }
}

void StabilizeKickback::OnAfterFrame() {
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * returnSpeed);
    transform().SetLocalRotation(engine::Quaternion::Slerp(transform().localRotation(), engine::Quaternion::Identity(), k));
}

void StabilizeKickback::Reflect(engine::TypeBuilder<StabilizeKickback>& /*type*/) {}

}  // namespace Vorlun::Player
