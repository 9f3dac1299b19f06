/*
 * Sways the arms against the look: start stores the rest position, then each frame turns
 * MouseLook's delta into a clamped offset and eases the local position toward rest plus that
 * offset. With a delta of zero the target is the rest position itself, so the arms return on their
 * own.
 */
#include "Core/Base/Player/Camera/DelayEffect.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Controller/MouseLook.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/SmoothDamp.h"
#include "Engine/Platform/Cursor.h"

namespace Vorlun::Player {

void DelayEffect::OnStart() {
    scriptManager = Systems::ScriptManager::Instance();
    mouseLook = gameObject().GetComponent<MouseLook>();
    isEnabled = true;
    def = transform().localPosition();
}

void DelayEffect::OnFrame() {
    // A free cursor (a desktop menu) holds the arms where they are.
    if (engine::Cursor::Instance().lockState() == engine::Cursor::LockMode::None) return;
    MouseLook* look = mouseLook.Get();
    if (!look) {
        if (!reportedMissing_) {
            reportedMissing_ = true;
            engine::LogError("DelayEffect", "No MouseLook on " + gameObject().name() + "; the arms do not sway.");
        }
        return;
    }
    // With the default amount of 0.02 and cap of 0.03, a delta of 1 gives -0.02, while a delta of
    // 5 gives -0.1 and is held at -0.03.
    factorX = engine::Mathf::Clamp(-look->deltaInputX * amount, -maxAmount, maxAmount);
    factorY = engine::Mathf::Clamp(-look->deltaInputY * amount, -maxAmount, maxAmount);
    if (!isEnabled) return;
    const float dt = engine::Time::deltaTime();
    // vel carries the damping's speed from frame to frame, so it has to outlive the call.
    transform().SetLocalPosition(engine::SmoothDamp(transform().localPosition(), def + engine::Vector3(factorX, factorY, 0),
                                                    vel, dt * smooth, engine::Mathf::Infinity, dt));
}

void DelayEffect::Reflect(engine::TypeBuilder<DelayEffect>& type) {
    type.Field("amount", &DelayEffect::amount);
    type.Field("maxAmount", &DelayEffect::maxAmount);
    type.Field("smooth", &DelayEffect::smooth);
    type.Field("isEnabled", &DelayEffect::isEnabled);
}

}  // namespace Vorlun::Player
